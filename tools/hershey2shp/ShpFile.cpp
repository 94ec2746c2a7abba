/*
 * Assembles the text of a .shp file in memory and returns it. ShpFileText sorts pointers to the
 * font's shapes, writes the comments and the header that fits the font's kind, then has ShapeText
 * add one shape after another. The font itself is only read, and a failure part way returns no
 * text at all.
 */
#include "ShpFile.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace hershey {

namespace {

constexpr const char* kLineEnd = "\r\n";

bool IsBigFont(const TFontDef& AFont) {
    return AFont.Header == THeader::BigFont || AFont.Header == THeader::ExtendedBigFont;
}

// Numbers in hex with the leading 0 that marks them so: 2 digits for a
// one-byte code, 4 for a two-byte one.
std::string HexNumber(int ANumber) {
    char text[16];
    std::snprintf(text, sizeof text, ANumber > 0xFF ? "0%.4X" : "0%.2X", static_cast<unsigned>(ANumber));
    return text;
}

// "*BIGFONT shapes,ranges,first,last,...": the shape count, which sizes
// the compiled index, and the lead-byte ranges.
std::string BigFontLine(const TFontDef& AFont) {
    std::string text = "*BIGFONT ";
    text += std::to_string(AFont.Shapes.size());
    text += ',';
    text += std::to_string(AFont.Ranges.size());
    for (const TLeadRange& range : AFont.Ranges) {
        text += ',';
        text += HexNumber(range.First);
        text += ',';
        text += HexNumber(range.Last);
    }
    return text + kLineEnd;
}

// The number after "*0," or "*UNIFONT," counts the header's values including the closing 0 that
// the lambda appends: three values make 4, four make 5 and five make 6. Adding a value to a list
// means raising its count too.
std::string HeaderLines(const TFontDef& AFont) {
    const auto values = [](std::initializer_list<int> AValues) {
        std::string text;
        for (int value : AValues) text += std::to_string(value) + ",";
        return text + "0" + kLineEnd;
    };
    switch (AFont.Header) {
        case THeader::None:
            return {};
        case THeader::Shapes:
            return "*0,4," + AFont.Name + kLineEnd + values({AFont.Above, AFont.Below, AFont.Modes});
        case THeader::Unifont:
            return "*UNIFONT,6," + AFont.Name + kLineEnd +
                   values({AFont.Above, AFont.Below, AFont.Modes, AFont.Encoding, AFont.Type});
        case THeader::BigFont:
            return BigFontLine(AFont) + "*0,4," + AFont.Name + kLineEnd +
                   values({AFont.Above, AFont.Below, AFont.Modes});
        case THeader::ExtendedBigFont:
            return BigFontLine(AFont) + "*0,5," + AFont.Name + kLineEnd +
                   values({AFont.CharHeight, 0, AFont.Modes, AFont.CharWidth});
    }
    return {};
}

// The size comes from the code bytes, not from the text lines, so both must describe the same
// codes. A line feed of 32 gives "*10,5,lf" and then "2,8,(0,-32),0", whose five bytes include the
// end code.
std::string ShapeText(const TShapeDef& AShape, bool ABigFont) {
    std::string text = "*";
    text += (ABigFont ? HexNumber(AShape.Number) : std::to_string(AShape.Number)) + "," +
            std::to_string(AShape.Code.size());
    if (!AShape.Name.empty()) text += "," + AShape.Name;
    text += kLineEnd;
    for (const std::string& line : AShape.Lines) text += line + kLineEnd;
    return text;
}

}  // namespace

std::string ShpFileText(const TFontDef& AFont) {
    // Sorting pointers leaves the font's own order alone and copies no code or text.
    std::vector<const TShapeDef*> shapes;
    for (const TShapeDef& shape : AFont.Shapes) shapes.push_back(&shape);
    std::stable_sort(shapes.begin(), shapes.end(), [](auto a, auto b) { return a->Number < b->Number; });
    std::string text;
    for (const std::string& comment : AFont.Comments) text += (comment.empty() ? ";" : "; " + comment) + kLineEnd;
    if (!AFont.Comments.empty()) text += kLineEnd;
    text += HeaderLines(AFont);
    for (size_t i = 0; i < shapes.size(); ++i) {
        // After the sort equal numbers are neighbours, so comparing with the previous shape finds
        // every duplicate.
        if (i > 0 && shapes[i]->Number == shapes[i - 1]->Number)
            throw std::runtime_error("shape " + std::to_string(shapes[i]->Number) + " is defined twice");
        text += ShapeText(*shapes[i], IsBigFont(AFont));
    }
    return text + kLineEnd;
}

}  // namespace hershey
