// The .shx writer: the shapes layout (signature, lowest and highest
// number, count, index, records, "EOF") and the Unicode font layout
// (signature, 32-bit record count, then every record with its head).
#include "ShxWriter.h"

#include <algorithm>

#include "AtomicFile.h"
#include "Errors.h"
#include "Messages.h"
#include "Text.h"

namespace shxfont {

namespace {

constexpr const char* kShapesSignature = "AutoCAD-86 shapes 1.1";
constexpr const char* kUnifontSignature = "AutoCAD-86 unifont 1.0";
// Ends the signature: CR LF and the byte 1Ah.
constexpr const char kSignatureEnd[] = "\r\n\x1a";
constexpr const char* kShapesEnd = "EOF";

// The reader takes a 16-bit count in both layouts; in the Unicode layout it
// also reads the count's high half as the header record's number, which
// must therefore be 0.
constexpr size_t kMaxRecords = 0xFFFF;

struct TRecord {
    uint16_t Number;
    std::string Bytes;  // name, NUL, code bytes
};

void PutU16(std::string& AOut, uint32_t AValue) {
    AOut += static_cast<char>(AValue & 0xFF);
    AOut += static_cast<char>((AValue >> 8) & 0xFF);
}

void PutU32(std::string& AOut, uint32_t AValue) {
    PutU16(AOut, AValue & 0xFFFF);
    PutU16(AOut, AValue >> 16);
}

// A record's bytes: the name in the 8-bit code page, its NUL, the code bytes.
// A name the file cannot give back as it is (a NUL would end it early, a
// character without a byte would turn into another) is refused.
TRecord MakeRecord(uint16_t ANumber, const std::u16string& AName, const uint8_t* ACode, size_t ACount) {
    if (AName.find(u'\0') != std::u16string::npos) RaiseError(msg::ShapeNameWithNul, ANumber);
    TRecord record{ANumber, EncodeAnsi(AName)};
    if (DecodeAnsi(record.Bytes) != AName) RaiseError(msg::ShapeNameOutsideCodePage, ANumber);
    record.Bytes += '\0';
    record.Bytes.append(reinterpret_cast<const char*>(ACode), ACount);
    if (record.Bytes.size() > 0xFFFF) RaiseError(msg::ShapeTooLong, ANumber, static_cast<int>(record.Bytes.size()));
    return record;
}

// The header shape 0: the font's name, then Above, Below and Modes, in the
// Unicode layout the encoding and type bytes too, and the end code.
TRecord HeaderRecord(const TShxFont& AFont, TShxFontKind AKind) {
    std::string code = {static_cast<char>(AFont.Above()), static_cast<char>(AFont.Below()),
                        static_cast<char>(AFont.Modes())};
    if (AKind == fkUniFont) {
        code += static_cast<char>(AFont.UniEncoding());
        code += static_cast<char>(AFont.UniType());
    }
    code += '\0';
    return MakeRecord(0, AFont.FontName(), reinterpret_cast<const uint8_t*>(code.data()), code.size());
}

std::vector<TRecord> CollectRecords(const TShxFont& AFont, TShxFontKind AKind) {
    const bool withHeader = AKind == fkUniFont || AFont.IsFont();
    const size_t total = static_cast<size_t>(AFont.Count()) + (withHeader ? 1 : 0);
    if (total == 0) RaiseError("%s", msg::NoShapesToWrite);
    if (total > kMaxRecords) RaiseError(msg::TooManyShapes, static_cast<int>(total), static_cast<int>(kMaxRecords));
    std::vector<TRecord> records;
    records.reserve(total);
    if (withHeader) records.push_back(HeaderRecord(AFont, AKind));
    for (int i = 0; i < AFont.Count(); ++i) {
        const TShxShape& shape = *AFont.Shapes(i);
        records.push_back(MakeRecord(shape.Number(), shape.Name(), shape.GlyphData(), shape.GlyphLength()));
    }
    return records;
}

std::string ShapesLayout(const std::vector<TRecord>& ARecords) {
    const auto [lowest, highest] = std::minmax_element(
        ARecords.begin(), ARecords.end(), [](const TRecord& a, const TRecord& b) { return a.Number < b.Number; });
    std::string out = std::string(kShapesSignature) + kSignatureEnd;
    PutU16(out, lowest->Number);
    PutU16(out, highest->Number);
    PutU16(out, static_cast<uint32_t>(ARecords.size()));
    for (const TRecord& record : ARecords) {
        PutU16(out, record.Number);
        PutU16(out, static_cast<uint32_t>(record.Bytes.size()));
    }
    for (const TRecord& record : ARecords) out += record.Bytes;
    return out + kShapesEnd;
}

// The header record is written without a number of its own: its place is
// taken by the high half of the count.
std::string UnifontLayout(const std::vector<TRecord>& ARecords) {
    std::string out = std::string(kUnifontSignature) + kSignatureEnd;
    PutU32(out, static_cast<uint32_t>(ARecords.size()));
    for (size_t i = 0; i < ARecords.size(); ++i) {
        if (i > 0) PutU16(out, ARecords[i].Number);
        PutU16(out, static_cast<uint32_t>(ARecords[i].Bytes.size()));
        out += ARecords[i].Bytes;
    }
    return out;
}

}  // namespace

std::string ShxFileBytes(const TShxFont& AFont, TShxFontKind AKind) {
    if (AKind != fkShpFont && AKind != fkUniFont) RaiseError(msg::ErrorFontKind, static_cast<int>(AKind));
    const std::vector<TRecord> records = CollectRecords(AFont, AKind);
    return AKind == fkShpFont ? ShapesLayout(records) : UnifontLayout(records);
}

void TShxFont::SaveToShxFile(const std::string& AFileName) const {
    // All bytes exist before the file is touched: a font the layout cannot
    // hold leaves an existing file as it was.
    WriteFileAtomically(AFileName, ShxFileBytes(*this, FFontKind));
}

}  // namespace shxfont
