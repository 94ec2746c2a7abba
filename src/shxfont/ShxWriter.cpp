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

constexpr const char* kBigFontSignature = "AutoCAD-86 bigfont 1.0";
constexpr uint16_t kBigFontEntrySize = 8;
constexpr uint16_t kLargestSlotPrime = 65521;
// The largest index; one slot always stays free.
constexpr size_t kMaxSlots = 0xFFFF;

bool IsPrime(unsigned AValue) {
    if (AValue < 2) return false;
    for (unsigned d = 2; d * d <= AValue; ++d)
        if (AValue % d == 0) return false;
    return true;
}

TRecord BigFontRecord(const TShxFont& AFont) {
    const std::vector<uint8_t> code = BigFontRecordBytes(AFont);
    return MakeRecord(0, AFont.FontName(), code.data(), code.size());
}

// Open addressing: the home slot is the number's two stored bytes read
// high byte first, modulo the slot count; a taken slot passes the record
// on to the next one, wrapping at the end.
std::vector<size_t> PlaceInIndex(const std::vector<TRecord>& ARecords, size_t ASlots) {
    std::vector<bool> taken(ASlots);
    std::vector<size_t> slots;
    slots.reserve(ARecords.size());
    for (const TRecord& record : ARecords) {
        const unsigned key = (record.Number & 0xFFu) << 8 | record.Number >> 8;
        size_t slot = key % ASlots;
        while (taken[slot]) slot = slot + 1 == ASlots ? 0 : slot + 1;
        taken[slot] = true;
        slots.push_back(slot);
    }
    return slots;
}

}  // namespace

std::vector<uint8_t> BigFontRecordBytes(const TShxFont& AFont) {
    if (!AFont.FontRecord().empty()) return AFont.FontRecord();
    if (AFont.IsExtended()) return {AFont.CharHeight(), 0, AFont.Modes(), AFont.CharWidth(), 0};
    return {AFont.Above(), AFont.Below(), AFont.Modes(), 0};
}

uint16_t BigFontSlotsFor(unsigned AEstimate) {
    unsigned slots = (static_cast<unsigned long long>(AEstimate) * 7 + 4) / 5;
    if (slots >= kLargestSlotPrime) return kLargestSlotPrime;
    while (!IsPrime(slots)) ++slots;
    return static_cast<uint16_t>(slots);
}

unsigned BigFontEstimateFor(uint16_t ASlots) {
    // 1.4 times an estimate steps by 1 or 2, and primes (but 2 and 3) lie
    // at least 2 apart: some estimate lands between a prime and the one
    // before it.
    const unsigned nearest = (ASlots * 5u + 3) / 7;
    for (unsigned estimate = nearest > 2 ? nearest - 2 : 0; estimate <= nearest + 2; ++estimate)
        if (BigFontSlotsFor(estimate) == ASlots) return estimate;
    // No estimate gives these slots: the one for the slots the nearest
    // estimate gives, so that reading and writing again changes nothing.
    return BigFontEstimateFor(BigFontSlotsFor(nearest));
}

std::string BigFontFileBytes(const TShxFont& AFont) {
    std::vector<TRecord> records;
    records.reserve(static_cast<size_t>(AFont.Count()) + 1);
    records.push_back(BigFontRecord(AFont));
    if (static_cast<size_t>(AFont.Count()) + 1 > kMaxSlots - 1)
        RaiseError(msg::TooManyShapes, AFont.Count() + 1, static_cast<int>(kMaxSlots - 1));
    for (int i = 0; i < AFont.Count(); ++i) {
        const TShxShape& shape = *AFont.Shapes(i);
        records.push_back(MakeRecord(shape.Number(), shape.Name(), shape.GlyphData(), shape.GlyphLength()));
    }
    size_t slots = AFont.IndexSize();
    if (slots <= records.size()) slots = BigFontSlotsFor(static_cast<unsigned>(records.size()));
    if (slots <= records.size()) slots = kMaxSlots;
    const std::vector<size_t> placed = PlaceInIndex(records, slots);

    std::string out = std::string(kBigFontSignature) + kSignatureEnd;
    PutU16(out, kBigFontEntrySize);
    PutU16(out, static_cast<uint32_t>(slots));
    const std::vector<TEscapeRange>& ranges = AFont.EscapeRanges();
    PutU16(out, static_cast<uint32_t>(ranges.size()));
    for (const TEscapeRange& range : ranges) {
        PutU16(out, range.First);
        PutU16(out, range.Last);
    }
    const size_t indexOffset = out.size();
    out.resize(indexOffset + 8 * slots, '\0');
    size_t offset = out.size();
    for (size_t i = 0; i < records.size(); ++i) {
        std::string entry;
        PutU16(entry, records[i].Number);
        PutU16(entry, static_cast<uint32_t>(records[i].Bytes.size()));
        PutU32(entry, static_cast<uint32_t>(offset));
        out.replace(indexOffset + 8 * placed[i], 8, entry);
        offset += records[i].Bytes.size();
    }
    for (const TRecord& record : records) out += record.Bytes;
    return out;
}

std::string ShxFileBytes(const TShxFont& AFont, TShxFontKind AKind) {
    if (AKind != fkShpFont && AKind != fkUniFont) RaiseError(msg::ErrorFontKind, static_cast<int>(AKind));
    const std::vector<TRecord> records = CollectRecords(AFont, AKind);
    return AKind == fkShpFont ? ShapesLayout(records) : UnifontLayout(records);
}

void TShxFont::SaveToShxFile(const std::string& AFileName) const {
    // All bytes exist before the file is touched: a font the layout cannot
    // hold leaves an existing file as it was.
    WriteFileAtomically(AFileName, FFontKind == fkBigFont ? BigFontFileBytes(*this) : ShxFileBytes(*this, FFontKind));
}

}  // namespace shxfont
