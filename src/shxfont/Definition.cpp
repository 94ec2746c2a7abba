// A shape's code bytes written back as .shp definition text, and the survey
// of the special codes a shape uses.
#include "Definition.h"

#include <algorithm>

#include "CodeGrammar.h"
#include "Font.h"
#include "Text.h"

namespace shxfont {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Text written in place into a block of fixed size: a token costs no
// formatting call and no append of its own. The caller keeps room for what
// it writes.
template <typename TChar, size_t NSize>
class TTextBlock {
public:
    // Values run from -128 to 65535.
    TTextBlock& Dec(int AValue) {
        if (AValue < 0) {
            FText[FSize++] = '-';
            AValue = -AValue;
        }
        TChar digits[8];
        int count = 0;
        do {
            digits[count++] = static_cast<TChar>('0' + AValue % 10);
            AValue /= 10;
        } while (AValue > 0);
        while (count > 0) FText[FSize++] = digits[--count];
        return *this;
    }
    TTextBlock& Signed(uint8_t AByte) { return Dec(static_cast<int8_t>(AByte)); }
    TTextBlock& Hex(unsigned AValue, int ADigits) {
        for (int shift = 4 * (ADigits - 1); shift >= 0; shift -= 4) FText[FSize++] = kHexDigits[(AValue >> shift) & 0xF];
        return *this;
    }
    TTextBlock& Text(const char* AText) {
        while (*AText) FText[FSize++] = static_cast<TChar>(*AText++);
        return *this;
    }
    TTextBlock& Octant(uint8_t AByte) {
        if (AByte & 0x80) FText[FSize++] = '-';
        FText[FSize++] = '0';
        return Hex((AByte & 0x70) >> 4, 1).Hex(AByte & 0x07, 1);
    }
    const TChar* Data() const { return FText; }
    size_t Size() const { return FSize; }
    size_t Room() const { return NSize - FSize; }
    void Clear() { FSize = 0; }

private:
    TChar FText[NSize];
    size_t FSize = 0;
};

// The longest token, code 11 with five arguments, takes 27 characters.
constexpr size_t kLongestToken = 32;

void AppendName(std::u16string& AOut, const std::u16string& AName) { AOut += AName; }
void AppendName(std::string& AOut, const std::u16string& AName) { AOut += EncodeShpName(AName); }

// Writes the code bytes as tokens and wraps the lines by a budget counted
// in code bytes. Codes 9 and 13 count their sequences differently; both
// ways are kept, since they decide where existing texts break.
template <typename TString>
class TDefinitionWriter {
    using TChar = typename TString::value_type;
    static constexpr size_t kBlockSize = 4096;

public:
    TDefinitionWriter(TString& AOut, const uint8_t* AGlyph, int AHigh, unsigned ABudget, TCodeGrammar AGrammar,
                      const TShxFont* ABigFont = nullptr)
        : FOut(AOut), FGlyph(AGlyph), FHigh(AHigh), FBudget(ABudget), FGrammar(AGrammar), FBigFont(ABigFont) {}

    void WriteCodes() {
        for (int i = 0; i <= FHigh; ++i) {
            i = WriteCode(i);
            Count(1);
        }
        Flush();
    }

private:
    // Writes the code at AIndex; returns the index of its last byte.
    int WriteCode(int AIndex) {
        const uint8_t code = FGlyph[AIndex];
        if (FBigFont && code < scFirstVector && code != scEnd) return WriteBigFontCode(AIndex, code);
        if (code >= scFirstVector) {
            Token().Text("0").Hex(code, 2).Text(",");
            return AIndex;
        }
        switch (code) {
            case scEnd:
                // An inner 0 keeps its comma: a bare 0 would run into the
                // next token and read back as other bytes.
                Token().Text(AIndex < FHigh ? "0," : "0");
                return AIndex;
            case scDisplacements: return WritePairs(AIndex);
            case scBulgeArcs: return WriteBulges(AIndex);
            default: return WriteFixed(AIndex, code);
        }
    }

    // AFits: a big font's code, whose length is known to fit in the
    // record, its arguments the last byte too.
    int WriteFixed(int AIndex, uint8_t ACode, bool AFits = false) {
        const int args = AFits ? FGrammar.ArgBytes(FGlyph, AIndex) : FGrammar.CheckedArgBytes(FGlyph, AIndex, FHigh);
        const uint8_t* arg = FGlyph + AIndex + 1;
        auto& token = Token();
        token.Dec(ACode).Text(",");
        if (ACode == scSubshape && FGrammar.WideSubshape()) {
            token.Text("0").Hex(FGrammar.SubshapeNumber(FGlyph, AIndex), 4).Text(",");
        } else if (args > 0) {
            // 3, 4 and 7 write their byte bare; 8, 10, 11 and 12 a group.
            const bool group = ACode == scDisplacement || ACode >= scOctantArc;
            const bool isSigned = ACode == scDisplacement || ACode == scBulgeArc;
            const bool octantLast = ACode == scOctantArc || ACode == scFractionalArc;
            if (group) token.Text("(");
            for (int a = 0; a < args; ++a) {
                if (a > 0) token.Text(",");
                if (octantLast && a == args - 1)
                    token.Octant(arg[a]);
                else
                    isSigned ? token.Signed(arg[a]) : token.Dec(arg[a]);
            }
            token.Text(group ? ")," : ",");
        }
        FCount += static_cast<unsigned>(args);
        return AIndex + args;
    }

    // In a big font a record may end without its end code, so a code's
    // arguments may reach the last byte; a code cut off by the record's
    // end is written byte by byte, and nothing is lost. Code 7 takes one
    // byte, or 0 and a primitive number of two (high byte first) and, in an
    // extended font, the primitive's box: x, y, width, height.
    int WriteBigFontCode(int AIndex, uint8_t ACode) {
        const int length = BigFontCodeLength(FGlyph, AIndex, FHigh + 1, FBigFont->IsExtended());
        if (length == 0) return WritePlain(AIndex);
        if (ACode == scDisplacements) return WritePairs(AIndex, FHigh + 1);
        if (ACode == scBulgeArcs) return WriteBulges(AIndex, FHigh + 1);
        if (ACode != scSubshape) return WriteFixed(AIndex, ACode, true);
        const uint8_t* arg = FGlyph + AIndex + 1;
        auto& token = Token();
        token.Text("7,");
        if (arg[0] != 0) {
            token.Dec(arg[0]).Text(",");
        } else {
            token.Text("0,0").Hex(arg[1] * 256u + arg[2], 4).Text(",");
            for (int a = 3; a < length - 1; ++a) token.Dec(arg[a]).Text(",");
        }
        FCount += static_cast<unsigned>(length - 1);
        return AIndex + length - 1;
    }

    // The bytes from AIndex to the last, each as a number.
    int WritePlain(int AIndex) {
        for (int i = AIndex; i <= FHigh; ++i) {
            Token().Dec(FGlyph[i]).Text(",");
            if (i < FHigh) Count(1);
        }
        return FHigh;
    }

    // Code 9 counts its code byte and tests the budget after each pair,
    // the ending one too.
    int WritePairs(int AIndex, int AEnd = -1) {
        Token().Text("9,");
        FCount += 1;
        const int next = WalkPairs(
            FGlyph, AIndex, AEnd < 0 ? FHigh : AEnd,
            [this](uint8_t ADx, uint8_t ADy) {
                Token().Text("(").Signed(ADx).Text(",").Signed(ADy).Text("),");
                Count(2);
            },
            [this] {
                Token().Text("(0,0),");
                Count(2);
            });
        return next - 1;
    }

    // Code 13 does not count its code byte, tests the budget before an
    // entry's 3 is added and does not count the end pair.
    int WriteBulges(int AIndex, int AEnd = -1) {
        Token().Text("13,");
        const int next = WalkBulges(
            FGlyph, AIndex, AEnd < 0 ? FHigh : AEnd,
            [this](uint8_t ADx, uint8_t ADy, uint8_t ABulge) {
                Token().Text("(").Signed(ADx).Text(",").Signed(ADy).Text(",").Signed(ABulge).Text("),");
                if (FCount > FBudget) Break();
                FCount += 3;
            },
            [this] { Token().Text("(0,0),"); });
        return next - 1;
    }

    // Tokens gather in a block that goes to the text in one append: most
    // are a few characters long, and an append each would cost more than
    // writing them.
    TTextBlock<TChar, kBlockSize>& Token() {
        if (FBlock.Room() < kLongestToken) Flush();
        return FBlock;
    }
    void Flush() {
        FOut.append(FBlock.Data(), FBlock.Size());
        FBlock.Clear();
    }
    void Count(unsigned ASteps) {
        FCount += ASteps;
        if (FCount > FBudget) Break();
    }
    void Break() {
        Token().Text("\r\n");
        FCount = 0;
    }

    TString& FOut;
    TTextBlock<TChar, kBlockSize> FBlock;
    const uint8_t* FGlyph;
    int FHigh;
    unsigned FBudget;
    TCodeGrammar FGrammar;
    const TShxFont* FBigFont;
    unsigned FCount = 0;  // code bytes on the current line
};

template <typename TString>
void AppendDefinition(TString& AOut, const TShxShape& AShape, int AHigh, uint8_t AMaxStrLen) {
    TTextBlock<typename TString::value_type, kLongestToken> head;
    const TShxFont* bigFont = AShape.Font() && AShape.Font()->FontKind() == fkBigFont ? AShape.Font() : nullptr;
    // A big font's two-byte numbers are written in hexadecimal, lead byte
    // first, as its sources write them.
    if (bigFont && AShape.Number() > 0xFF)
        head.Text("*0").Hex(AShape.Number(), 4).Text(",").Dec(AShape.GlyphLength());
    else
        head.Text("*").Dec(AShape.Number()).Text(",").Dec(AShape.GlyphLength());
    AOut.append(head.Data(), head.Size());
    if (!AShape.Name().empty()) {
        AOut += ',';
        AppendName(AOut, AShape.Name());
    }
    AOut += '\r';
    AOut += '\n';
    // A record that holds only its name has no code bytes: the head line
    // is all there is to write.
    if (AShape.GlyphLength() == 0) return;
    const unsigned budget = std::clamp<unsigned>(AMaxStrLen, kMinMaxStrLen, kMaxMaxStrLen);
    TDefinitionWriter<TString>(AOut, AShape.GlyphData(), AHigh, budget, TCodeGrammar(AShape.Font()), bigFont)
        .WriteCodes();
}

}  // namespace

std::string EncodeShpName(std::u16string_view AName) {
    std::string bytes = EncodeAnsi(AName);
    for (char& c : bytes)
        if (c == '\r' || c == '\n') c = ' ';
    return bytes;
}

std::string OctantSpecToStr(uint8_t AOctant) {
    TTextBlock<char, 8> text;
    text.Octant(AOctant);
    return std::string(text.Data(), text.Size());
}

void TShxShape::AppendGlyphDefinition(std::u16string& AOut, uint8_t AMaxStrLen) const {
    AppendDefinition(AOut, *this, GlyphLength() - 1, AMaxStrLen);
}

void TShxShape::AppendGlyphDefinition(std::string& AOut, uint8_t AMaxStrLen) const {
    AppendDefinition(AOut, *this, GlyphLength() - 1, AMaxStrLen);
}

std::u16string TShxShape::GetGlyphDefinition(uint8_t AMaxStrLen) const {
    // Built aside: on a failure the caller gets the exception only.
    std::u16string text;
    text.reserve(16 + Name().size() + 4u * GlyphLength());
    AppendGlyphDefinition(text, AMaxStrLen);
    return text;
}

void TShxShape::GetIncludedCodes(TCodeArray* ACodes) const {
    ACodes->fill(false);
    if (GlyphLength() == 0) return;
    const uint8_t* glyph = GlyphData();
    const int high = GlyphLength() - 1;
    const TCodeGrammar grammar(FFont);
    const bool bigFont = FFont && FFont->FontKind() == fkBigFont;
    // Fixed-length codes skip their arguments unchecked: the loop condition
    // alone keeps the scan inside the bytes.
    for (int i = 0; i <= high; ++i) {
        const uint8_t code = glyph[i];
        if (code >= scFirstVector) {
            (*ACodes)[15] = true;
            continue;
        }
        (*ACodes)[code] = true;
        if (code == scDisplacements)
            i = shxfont::WalkPairs(glyph, i, high, [](uint8_t, uint8_t) {}, [] {}) - 1;
        else if (code == scBulgeArcs)
            i = shxfont::WalkBulges(glyph, i, high, [](uint8_t, uint8_t, uint8_t) {}, [] {}) - 1;
        else if (bigFont && code == scSubshape) {
            // A code the end cuts off ends the scan.
            const int length = BigFontCodeLength(glyph, i, high + 1, FFont->IsExtended());
            i = length > 0 ? i + length - 1 : high;
        } else {
            i += grammar.ArgBytes(glyph, i);
        }
    }
}

}  // namespace shxfont
