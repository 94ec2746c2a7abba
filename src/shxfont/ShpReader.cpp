#include "ShpReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "BoundedFile.h"
#include "CodeTable.h"
#include "Errors.h"
#include "Messages.h"
#include "ShxWriter.h"
#include "Text.h"

namespace shxfont {

namespace {

constexpr size_t kMaxRecordBytes = 0xFFFF;
// Accumulating stops here; any larger number is out of every range.
constexpr uint32_t kNumberCap = 0x1000000;

bool IsBlank(char AChar) { return AChar == ' ' || AChar == '\t'; }
bool IsDigit(char AChar) { return AChar >= '0' && AChar <= '9'; }
bool IsSeparator(char AChar) {
    return IsBlank(AChar) || AChar == ',' || AChar == '(' || AChar == ')' || AChar == ';';
}

bool EqualsIgnoreCase(std::string_view AText, std::string_view AUpper) {
    if (AText.size() != AUpper.size()) return false;
    for (size_t i = 0; i < AText.size(); ++i) {
        const char c = AText[i] >= 'a' && AText[i] <= 'z' ? static_cast<char>(AText[i] - 'a' + 'A') : AText[i];
        if (c != AUpper[i]) return false;
    }
    return true;
}

int HexValue(char AChar) {
    if (IsDigit(AChar)) return AChar - '0';
    if (AChar >= 'A' && AChar <= 'F') return AChar - 'A' + 10;
    if (AChar >= 'a' && AChar <= 'f') return AChar - 'a' + 10;
    return -1;
}

// One number as written: its sign, its size and where it stands.
struct TNumber {
    bool Negative = false;
    uint32_t Magnitude = 0;
    size_t Column = 0;
    std::string_view Text;
};

// The code bytes of one definition being read.
struct TDefinition {
    int HeadLine = 0;
    bool IsHeader = false;
    uint16_t Number = 0;
    int Declared = 0;
    std::u16string Name;
    std::vector<uint8_t> Bytes;
};

// Where the next value of a shape's code bytes belongs. Only the octant
// place and the 16-bit subshape number of a Unicode font read differently;
// everything else is one byte.
struct TCodePlace {
    int ArgsLeft = 0;         // arguments of a fixed-length code still to come
    bool OctantLast = false;  // the last of them is an octant byte
    bool Wide = false;        // the next one is a 16-bit subshape number
    uint8_t Sequence = 0;     // code 9 or 13 while its pairs or entries come
    int SequencePos = 0;      // place within a pair or entry
    uint8_t SequenceFirst = 0;
    // Code 7 of a big font: 1 while its number comes, 2 after a 0 while
    // the primitive number comes (one 16-bit value or its high byte), 3
    // while that number's low byte comes.
    int BigSubshape = 0;
};

class TShpParser {
public:
    explicit TShpParser(std::string_view AText);
    TShpReadResult Run();

private:
    void ParseLine(std::string_view ALine);
    void ParseHeadLine(std::string_view ALine, size_t APos);
    bool ParseBigFontLine(std::string_view ALine, size_t APos);
    void AddBigSubshapeValue(const TNumber& AValue);
    void SkipComma(std::string_view ALine, size_t& APos) const;
    uint16_t ParseHeadNumber(std::string_view ALine, size_t& APos);
    void ParseCodeLine(std::string_view ALine, size_t APos);
    size_t ParseGroupMark(std::string_view ALine, size_t APos, bool& AAfterItem);
    TNumber ParseNumber(std::string_view ALine, size_t& APos) const;
    void AddValue(const TNumber& AValue);
    void AdvanceSequence(uint8_t AByte);
    void StartCode(uint8_t ACode);
    void PutByte(uint8_t AByte, size_t AColumn);
    void FinishDefinition();
    void ApplyHeader(const TDefinition& AHeader);
    int32_t CheckRange(const TNumber& AValue, int32_t AMin, int32_t AMax) const;
    [[noreturn]] void FailUnexpected(std::string_view ALine, size_t APos) const;
    [[noreturn]] void Fail(size_t AColumn, const std::string& AWhat) const;
    [[noreturn]] void FailAt(int ALine, size_t AColumn, const std::string& AWhat) const;

    std::string_view FText;
    bool FUtf8Names = false;
    int FLine = 0;
    std::unique_ptr<TShxFont> FFont = std::make_unique<TShxFont>();
    std::vector<TShpWarning> FWarnings;
    bool FInDefinition = false;
    int FDefinitions = 0;
    TDefinition FCurrent;
    TCodePlace FPlace;
    bool FInGroup = false;
    int FGroupLine = 0;
    size_t FGroupColumn = 0;
    // The *BIGFONT line: the character estimate and the lead-byte ranges.
    bool FBigFont = false;
    unsigned FBigFontEstimate = 0;
    std::vector<TEscapeRange> FBigFontRanges;
};

TShpParser::TShpParser(std::string_view AText) : FText(AText) {
    static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (FText.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        FText.remove_prefix(kUtf8Mark.size());
        FUtf8Names = true;
    }
    FFont->SetFontKind(fkShpFont);
}

TShpReadResult TShpParser::Run() {
    size_t start = 0;
    while (start < FText.size()) {
        size_t end = start;
        while (end < FText.size() && FText[end] != '\n' && FText[end] != '\r') ++end;
        ++FLine;
        ParseLine(FText.substr(start, end - start));
        const bool crlf = end + 1 < FText.size() && FText[end] == '\r' && FText[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    if (FInDefinition) FinishDefinition();
    if (FDefinitions == 0) FailAt(1, 1, msg::ShpNoDefinitions);
    // A big font without a font record of its own.
    if (FBigFont && !FFont->IsFont())
        FFont->SetBigFontHeader(FBigFontRanges, BigFontSlotsFor(FBigFontEstimate), nullptr, 0);
    return {std::move(FFont), std::move(FWarnings)};
}

void TShpParser::ParseLine(std::string_view ALine) {
    size_t pos = 0;
    while (pos < ALine.size() && IsBlank(ALine[pos])) ++pos;
    if (pos == ALine.size() || ALine[pos] == ';') return;
    if (ALine[pos] == '*') {
        if (FInDefinition) FinishDefinition();
        if (ParseBigFontLine(ALine, pos + 1)) return;
        ParseHeadLine(ALine, pos + 1);
        return;
    }
    if (!FInDefinition) Fail(pos + 1, msg::ShpCodeBeforeHead);
    ParseCodeLine(ALine, pos);
}

void TShpParser::ParseHeadLine(std::string_view ALine, size_t APos) {
    // Both compiled layouts count their records in 16 bits.
    if (FDefinitions == 0xFFFF) Fail(APos, msg::ShpTooManyDefinitions);
    ++FDefinitions;
    FInDefinition = true;
    FCurrent = TDefinition();
    FCurrent.HeadLine = FLine;
    FPlace = TCodePlace();
    while (APos < ALine.size() && IsBlank(ALine[APos])) ++APos;
    const size_t wordEnd = ALine.find_first_of(",; \t", APos);
    const std::string_view word = ALine.substr(APos, wordEnd == std::string_view::npos ? wordEnd : wordEnd - APos);
    if (word.size() == 7 && EqualsIgnoreCase(word, "UNIFONT")) {
        if (FDefinitions != 1) Fail(APos + 1, msg::ShpUnifontNotFirst);
        FCurrent.IsHeader = true;
        FFont->SetFontKind(fkUniFont);
        APos += word.size();
    } else {
        if (APos == ALine.size() || !IsDigit(ALine[APos])) Fail(APos + 1, msg::ShpHeadNumberExpected);
        FCurrent.Number = ParseHeadNumber(ALine, APos);
        FCurrent.IsHeader = FCurrent.Number == 0 && FDefinitions == 1;
    }
    SkipComma(ALine, APos);
    FCurrent.Declared = ParseHeadNumber(ALine, APos);
    while (APos < ALine.size() && IsBlank(ALine[APos])) ++APos;
    if (APos == ALine.size() || ALine[APos] == ';') return;
    // The name runs to the end of the line as it stands: a name may hold
    // any character, ';' and ',' included, and must come back unchanged.
    SkipComma(ALine, APos);
    const std::string_view name = ALine.substr(APos);
    if (name.size() + 1 > kMaxRecordBytes) Fail(APos + 1, msg::ShpRecordTooLong);
    FCurrent.Name = FUtf8Names ? Utf8ToUtf16(name) : DecodeAnsi(name);
    // A name the compiled file cannot give back as it is fails here, where
    // it stands: a NUL would end it early, a character without a byte in
    // the code page would turn into another.
    const size_t nul = name.find('\0');
    if (nul != std::string_view::npos) Fail(APos + nul + 1, FormatMessage(msg::ShapeNameWithNul, FCurrent.Number));
    if (DecodeAnsi(EncodeAnsi(FCurrent.Name)) != FCurrent.Name)
        Fail(APos + 1, FormatMessage(msg::ShapeNameOutsideCodePage, FCurrent.Number));
}

// "*BIGFONT estimate,count,first,last,...": the first line of a big
// font's source. False for any other head line.
bool TShpParser::ParseBigFontLine(std::string_view ALine, size_t APos) {
    while (APos < ALine.size() && IsBlank(ALine[APos])) ++APos;
    const size_t wordEnd = ALine.find_first_of(",; \t", APos);
    const std::string_view word = ALine.substr(APos, wordEnd == std::string_view::npos ? wordEnd : wordEnd - APos);
    if (word.size() != 7 || !EqualsIgnoreCase(word, "BIGFONT")) return false;
    if (FDefinitions != 0 || FBigFont) Fail(APos + 1, msg::ShpBigFontNotFirst);
    APos += word.size();
    std::vector<int32_t> values;
    for (;;) {
        while (APos < ALine.size() && IsBlank(ALine[APos])) ++APos;
        if (APos == ALine.size() || ALine[APos] == ';') break;
        if (!values.empty()) SkipComma(ALine, APos);
        while (APos < ALine.size() && IsBlank(ALine[APos])) ++APos;
        values.push_back(CheckRange(ParseNumber(ALine, APos), 0, 0xFFFF));
    }
    const size_t ranges = values.size() >= 2 ? static_cast<size_t>(values[1]) : 0;
    if (values.size() < 2 || values.size() != 2 + 2 * ranges) Fail(APos + 1, msg::ShpBigFontValues);
    FBigFont = true;
    FBigFontEstimate = static_cast<unsigned>(values[0]);
    for (size_t i = 0; i < ranges; ++i)
        FBigFontRanges.push_back({static_cast<uint16_t>(values[2 + 2 * i]), static_cast<uint16_t>(values[3 + 2 * i])});
    FFont->SetFontKind(fkBigFont);
    return true;
}

// Skips blanks and one comma; anything else is a fault.
void TShpParser::SkipComma(std::string_view ALine, size_t& APos) const {
    while (APos < ALine.size() && IsBlank(ALine[APos])) ++APos;
    if (APos == ALine.size() || ALine[APos] != ',') Fail(APos + 1, msg::ShpCommaExpected);
    ++APos;
}

uint16_t TShpParser::ParseHeadNumber(std::string_view ALine, size_t& APos) {
    while (APos < ALine.size() && IsBlank(ALine[APos])) ++APos;
    const TNumber number = ParseNumber(ALine, APos);
    return static_cast<uint16_t>(CheckRange(number, 0, 0xFFFF));
}

// Values separated by commas, or by the line end; parentheses group them
// and may span lines.
void TShpParser::ParseCodeLine(std::string_view ALine, size_t APos) {
    bool afterItem = false;
    for (;;) {
        while (APos < ALine.size() && IsBlank(ALine[APos])) ++APos;
        if (APos == ALine.size() || ALine[APos] == ';') return;
        const char c = ALine[APos];
        if (c == '(' || c == ')') {
            APos = ParseGroupMark(ALine, APos, afterItem);
        } else if (c == ',') {
            if (!afterItem) Fail(APos + 1, msg::ShpNumberExpected);
            afterItem = false;
            ++APos;
        } else {
            if (afterItem) Fail(APos + 1, msg::ShpCommaExpected);
            AddValue(ParseNumber(ALine, APos));
            afterItem = true;
        }
    }
}

size_t TShpParser::ParseGroupMark(std::string_view ALine, size_t APos, bool& AAfterItem) {
    if (ALine[APos] == '(') {
        if (AAfterItem) Fail(APos + 1, msg::ShpCommaExpected);
        if (FInGroup) Fail(APos + 1, msg::ShpNestedGroup);
        FInGroup = true;
        FGroupLine = FLine;
        FGroupColumn = APos + 1;
        return APos + 1;
    }
    if (!FInGroup) Fail(APos + 1, msg::ShpCloseWithoutOpen);
    if (!AAfterItem) Fail(APos + 1, msg::ShpNumberExpected);
    FInGroup = false;
    return APos + 1;
}

// A decimal number, or a hexadecimal one after a leading 0 ("012" is 18),
// with an optional minus. It must end at a separator.
TNumber TShpParser::ParseNumber(std::string_view ALine, size_t& APos) const {
    TNumber number;
    number.Column = APos + 1;
    const size_t start = APos;
    if (APos < ALine.size() && ALine[APos] == '-') {
        number.Negative = true;
        ++APos;
    }
    if (APos == ALine.size()) Fail(APos + 1, msg::ShpNumberExpected);
    if (!IsDigit(ALine[APos])) FailUnexpected(ALine, APos);
    const bool hex = ALine[APos] == '0' && APos + 1 < ALine.size() && HexValue(ALine[APos + 1]) >= 0;
    if (hex) ++APos;
    const uint32_t base = hex ? 16 : 10;
    for (; APos < ALine.size(); ++APos) {
        const int digit = hex ? HexValue(ALine[APos]) : IsDigit(ALine[APos]) ? ALine[APos] - '0' : -1;
        if (digit < 0) break;
        if (number.Magnitude < kNumberCap) number.Magnitude = number.Magnitude * base + static_cast<uint32_t>(digit);
    }
    number.Text = ALine.substr(start, APos - start);
    // A '(' right after a number is left to the caller, which reports the
    // missing comma.
    if (APos < ALine.size() && !IsSeparator(ALine[APos])) FailUnexpected(ALine, APos);
    return number;
}

void TShpParser::AddValue(const TNumber& AValue) {
    if (FCurrent.IsHeader) {
        PutByte(static_cast<uint8_t>(CheckRange(AValue, -128, 255)), AValue.Column);
        return;
    }
    if (FPlace.BigSubshape != 0) return AddBigSubshapeValue(AValue);
    if (FPlace.ArgsLeft > 0) {
        --FPlace.ArgsLeft;
        if (FPlace.Wide) {
            FPlace.Wide = false;
            const auto number = static_cast<uint16_t>(CheckRange(AValue, -0x8000, 0xFFFF));
            PutByte(static_cast<uint8_t>(number >> 8), AValue.Column);
            PutByte(static_cast<uint8_t>(number & 0xFF), AValue.Column);
        } else if (FPlace.OctantLast && FPlace.ArgsLeft == 0) {
            // "-043" is 43h with the clockwise bit: C3h.
            const int32_t octant = CheckRange(AValue, -0x7F, 0xFF);
            PutByte(static_cast<uint8_t>(AValue.Negative ? (-octant | 0x80) : octant), AValue.Column);
        } else {
            PutByte(static_cast<uint8_t>(CheckRange(AValue, -128, 255)), AValue.Column);
        }
        return;
    }
    const auto byte = static_cast<uint8_t>(CheckRange(AValue, -128, 255));
    PutByte(byte, AValue.Column);
    if (FPlace.Sequence != 0)
        AdvanceSequence(byte);
    else
        StartCode(byte);
}

// After code 7 in a big font: a one-byte number, or 0 and a primitive
// number, one value above 255 (or of more than two hexadecimal digits) or
// two bytes high byte first, followed in an extended font by the four
// bytes of its box.
void TShpParser::AddBigSubshapeValue(const TNumber& AValue) {
    const int stage = FPlace.BigSubshape;
    FPlace.BigSubshape = 0;
    if (stage == 2) {
        const std::string_view digits = AValue.Text.substr(AValue.Negative ? 1 : 0);
        const bool hex = digits.size() > 1 && digits[0] == '0';
        if (hex ? digits.size() > 3 : AValue.Magnitude > 0xFF) {
            const auto number = static_cast<uint16_t>(CheckRange(AValue, 0, 0xFFFF));
            PutByte(static_cast<uint8_t>(number >> 8), AValue.Column);
            PutByte(static_cast<uint8_t>(number & 0xFF), AValue.Column);
            FPlace.ArgsLeft = FFont->IsExtended() ? 4 : 0;
            return;
        }
    }
    const auto byte = static_cast<uint8_t>(CheckRange(AValue, -128, 255));
    PutByte(byte, AValue.Column);
    if (stage == 1 && byte == 0) FPlace.BigSubshape = 2;
    if (stage == 2) FPlace.BigSubshape = 3;
    if (stage == 3) FPlace.ArgsLeft = FFont->IsExtended() ? 4 : 0;
}

// Pairs of code 9 and entries of code 13 run until a (0, 0) pair; an
// entry of code 13 has a third byte, the bulge.
void TShpParser::AdvanceSequence(uint8_t AByte) {
    if (FPlace.SequencePos == 0) {
        FPlace.SequenceFirst = AByte;
        FPlace.SequencePos = 1;
    } else if (FPlace.SequencePos == 1 && FPlace.SequenceFirst == 0 && AByte == 0) {
        FPlace.Sequence = 0;
        FPlace.SequencePos = 0;
    } else if (FPlace.SequencePos == 1 && FPlace.Sequence == scBulgeArcs) {
        FPlace.SequencePos = 2;
    } else {
        FPlace.SequencePos = 0;
    }
}

void TShpParser::StartCode(uint8_t ACode) {
    if (ACode >= scFirstVector) return;
    if (ACode == scDisplacements || ACode == scBulgeArcs) {
        FPlace.Sequence = ACode;
        FPlace.SequencePos = 0;
        return;
    }
    const bool uniFont = FFont->FontKind() == fkUniFont;
    if (ACode == scSubshape && FBigFont) {
        FPlace.BigSubshape = 1;
        return;
    }
    FPlace.Wide = ACode == scSubshape && uniFont;
    FPlace.ArgsLeft = FPlace.Wide ? 1 : CodeArgBytes(ACode, uniFont);
    FPlace.OctantLast = ACode == scOctantArc || ACode == scFractionalArc;
}

void TShpParser::PutByte(uint8_t AByte, size_t AColumn) {
    // The record holds the name, its NUL and the code bytes.
    if (FCurrent.Name.size() + 1 + FCurrent.Bytes.size() + 1 > kMaxRecordBytes) Fail(AColumn, msg::ShpRecordTooLong);
    FCurrent.Bytes.push_back(AByte);
}

void TShpParser::FinishDefinition() {
    FInDefinition = false;
    if (FInGroup) FailAt(FGroupLine, FGroupColumn, msg::ShpGroupNotClosed);
    const int actual = static_cast<int>(FCurrent.Bytes.size());
    if (FCurrent.Declared != actual) {
        TShpWarning warning{FCurrent.HeadLine, FCurrent.Number, FCurrent.Declared, actual, {}};
        warning.Message = FormatMessage(msg::ShpBytesCountDiffers, warning.Line, warning.Number, warning.DeclaredBytes,
                                        warning.ActualBytes);
        FWarnings.push_back(std::move(warning));
    }
    if (FCurrent.IsHeader) {
        ApplyHeader(FCurrent);
        return;
    }
    const auto bytesCount = static_cast<uint16_t>(FCurrent.Name.size() + 1 + FCurrent.Bytes.size());
    auto shape = std::make_unique<TShxShape>(FFont.get(), FCurrent.Number, bytesCount);
    shape->SetName(std::move(FCurrent.Name));
    shape->SetGlyphBytes(FCurrent.Bytes.data(), FCurrent.Bytes.size());
    FFont->Add(std::move(shape));
}

void TShpParser::ApplyHeader(const TDefinition& AHeader) {
    if (FBigFont) {
        std::vector<std::string> warnings;
        FFont->SetBigFontHeader(FBigFontRanges, BigFontSlotsFor(FBigFontEstimate), AHeader.Bytes.data(),
                                AHeader.Bytes.size(), &warnings);
        for (std::string& message : warnings)
            FWarnings.push_back({AHeader.HeadLine, 0, 0, 0, FormatMessage(msg::ShpLineWarning, AHeader.HeadLine, message.c_str())});
        FFont->SetFontName(AHeader.Name);
        return;
    }
    const bool uniFont = FFont->FontKind() == fkUniFont;
    const int minimum = uniFont ? 5 : 3;
    const std::vector<uint8_t>& b = AHeader.Bytes;
    if (static_cast<int>(b.size()) < minimum)
        FailAt(AHeader.HeadLine, 1, FormatMessage(msg::ShpHeaderTooShort, static_cast<int>(b.size()), minimum));
    // A shapes font keeps the Unicode fields at their defaults.
    THeaderValues values{b[0], b[1], b[2]};
    if (uniFont) {
        values.UniEncoding = b[3];
        values.UniType = b[4];
    }
    FFont->SetHeader(true, values);
    FFont->SetFontName(AHeader.Name);
}

// A token as a message quotes it: a few dozen characters at most.
std::string Quoted(std::string_view AToken) {
    constexpr size_t kShown = 32;
    return AToken.size() <= kShown ? std::string(AToken) : std::string(AToken.substr(0, kShown)) + "...";
}

int32_t TShpParser::CheckRange(const TNumber& AValue, int32_t AMin, int32_t AMax) const {
    const int64_t value = AValue.Negative ? -static_cast<int64_t>(AValue.Magnitude) : AValue.Magnitude;
    if (value < AMin || value > AMax)
        Fail(AValue.Column, FormatMessage(msg::ShpValueOutOfRange, Quoted(AValue.Text).c_str(), AMin, AMax));
    return static_cast<int32_t>(value);
}

void TShpParser::FailUnexpected(std::string_view ALine, size_t APos) const {
    const auto c = static_cast<unsigned char>(ALine[APos]);
    const std::string shown = c > 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : FormatMessage("\\x%02X", c);
    Fail(APos + 1, FormatMessage(msg::ShpUnexpectedChar, shown.c_str()));
}

void TShpParser::Fail(size_t AColumn, const std::string& AWhat) const { FailAt(FLine, AColumn, AWhat); }

void TShpParser::FailAt(int ALine, size_t AColumn, const std::string& AWhat) const {
    RaiseError(msg::ShpErrorAt, ALine, static_cast<int>(AColumn), AWhat.c_str());
}

// The whole file in memory; files of shape sources are small.
constexpr size_t kLargestSource = size_t{1} << 30;

std::string ReadWholeFile(const std::string& AFileName) {
    std::string data;
    int error = 0;
    switch (ReadBoundedFile(AFileName, kLargestSource, true, data, error)) {
        case TReadFault::None: return data;
        case TReadFault::Folder: error = EISDIR; break;
        case TReadFault::TooLarge: error = EFBIG; break;
        case TReadFault::NotRegular:
        case TReadFault::System: break;
    }
    RaiseError(msg::ErrorReadingTextFile, AFileName.c_str(), std::strerror(error));
}

}  // namespace

TShpReadResult ReadShpText(std::string_view AText) { return TShpParser(AText).Run(); }

TShpReadResult ReadShpFile(const std::string& AFileName) {
    TShpReadResult result = ReadShpText(ReadWholeFile(AFileName));
    result.Font->SetFontFileName(AFileName);
    return result;
}

}  // namespace shxfont
