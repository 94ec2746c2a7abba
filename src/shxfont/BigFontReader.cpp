// The big-font layout: after the signature, the entry size (8), the number
// of index slots and of lead-byte ranges, the ranges, the index (slots of
// number, record length and absolute offset, placed by a hash of the
// number, empty slots all zero) and the records.
#include <algorithm>
#include <cstring>

#include "ByteReader.h"
#include "Errors.h"
#include "Font.h"
#include "Messages.h"
#include "ReaderSupport.h"
#include "Text.h"

namespace shxfont {

namespace {

constexpr size_t kEntryBytes = 8;
// Every 16-bit number.
constexpr size_t kNumbers = 0x10000;

uint32_t U32(const uint8_t* ABytes) { return U16(ABytes) | static_cast<uint32_t>(U16(ABytes + 2)) << 16; }

struct TEntry {
    uint32_t Offset;
    uint16_t Length;
    uint16_t Number;
    uint16_t Slot;
};

// The shapes keep the order of their records in the file: the entries,
// in slot order, sorted by offset, equal offsets in slot order. A radix
// sort of 11 bits a pass: the tables are large and hashed, and the sort
// is most of a load's work otherwise.
void SortByOffset(std::vector<TEntry>& AEntries) {
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t{1} << kBits;
    uint32_t highest = 0;
    for (const TEntry& entry : AEntries) highest |= entry.Offset;
    std::vector<TEntry> other(AEntries.size());
    for (int shift = 0; shift < 32 && (highest >> shift) != 0; shift += kBits) {
        size_t starts[kBuckets + 1] = {};
        for (const TEntry& entry : AEntries) ++starts[((entry.Offset >> shift) & (kBuckets - 1)) + 1];
        for (size_t b = 1; b <= kBuckets; ++b) starts[b] += starts[b - 1];
        for (const TEntry& entry : AEntries) other[starts[(entry.Offset >> shift) & (kBuckets - 1)]++] = entry;
        AEntries.swap(other);
    }
}

// The used slots, each number once (the first slot that holds it), each
// record inside the file; what is left out is told in AWarnings.
std::vector<TEntry> ReadIndex(TByteReader& AReader, const std::vector<TEntry>& ASlots,
                              std::vector<std::string>& AWarnings) {
    uint64_t end = 0;
    for (const TEntry& entry : ASlots) end = std::max<uint64_t>(end, uint64_t{entry.Offset} + entry.Length);
    const size_t available = AReader.ReadUpTo(static_cast<size_t>(end));
    // The slot each number was first kept from, or -1.
    std::vector<int32_t> firstSlot(kNumbers, -1);
    std::vector<TEntry> kept;
    kept.reserve(ASlots.size());
    for (const TEntry& entry : ASlots) {
        if (uint64_t{entry.Offset} + entry.Length > available) {
            AWarnings.push_back(FormatMessage(msg::BigFontRecordOutside, entry.Slot, entry.Number, entry.Offset,
                                              entry.Length, static_cast<unsigned>(available)));
            continue;
        }
        if (firstSlot[entry.Number] >= 0) {
            AWarnings.push_back(FormatMessage(msg::BigFontDuplicate, entry.Slot, entry.Number, firstSlot[entry.Number]));
            continue;
        }
        firstSlot[entry.Number] = entry.Slot;
        kept.push_back(entry);
    }
    SortByOffset(kept);
    return kept;
}

}  // namespace

bool TShxFont::LoadBigFont(TByteReader& AReader, size_t ADataOffset, const std::string& AFileName) {
    std::vector<std::string> warnings;
    if (!AReader.Seek(static_cast<long>(ADataOffset))) RaiseError(msg::ErrorSeekingFile, static_cast<int>(ADataOffset), 0);
    long long got = AReader.Read(6);
    if (got != 6) RaiseError(msg::ErrorReadingBigFontHeader, static_cast<int>(got), 6);
    const uint16_t entrySize = U16(AReader.View());
    const uint16_t slotCount = U16(AReader.View() + 2);
    const uint16_t rangeCount = U16(AReader.View() + 4);
    // No reader takes the first word as anything but the entry size, and
    // every file holds 8 there; the layout does not depend on it.
    if (entrySize != kEntryBytes) warnings.push_back(FormatMessage(msg::BigFontEntrySize, entrySize));

    const int rangeBytes = 4 * rangeCount;
    got = AReader.Read(static_cast<size_t>(rangeBytes));
    if (got != rangeBytes) RaiseError(msg::ErrorReadingBigFontRanges, static_cast<int>(got), rangeBytes);
    std::vector<TEscapeRange> ranges(rangeCount);
    for (size_t i = 0; i < ranges.size(); ++i)
        ranges[i] = {U16(AReader.View() + 4 * i), U16(AReader.View() + 4 * i + 2)};

    const int indexBytes = static_cast<int>(kEntryBytes) * slotCount;
    got = AReader.Read(static_cast<size_t>(indexBytes));
    if (got != indexBytes) RaiseError(msg::ErrorReadingBigFontIndex, static_cast<int>(got), indexBytes);
    std::vector<TEntry> slots;
    slots.reserve(slotCount);
    for (uint16_t slot = 0; slot < slotCount; ++slot) {
        const uint8_t* entry = AReader.View() + kEntryBytes * slot;
        const TEntry used{U32(entry + 4), U16(entry + 2), U16(entry), slot};
        if (used.Number != 0 || used.Length != 0 || used.Offset != 0) slots.push_back(used);
    }

    const std::vector<TEntry> entries = ReadIndex(AReader, slots, warnings);
    const auto header = std::find_if(entries.begin(), entries.end(), [](const TEntry& e) { return e.Number == 0; });
    if (header == entries.end()) RaiseError("%s", msg::BigFontWithoutShape0);

    // Every record is in memory: the shapes view their code bytes in it.
    const TGlyphBytes::TBlock block = AReader.Block();
    std::vector<TShxShape> shapes;
    shapes.reserve(entries.size() - 1);
    std::u16string fontName;
    std::vector<uint8_t> fontRecord;
    std::deque<std::u16string> names;
    for (const TEntry& entry : entries) {
        TShxShape shape(this, entry.Number, entry.Length);
        const TCodePlace place = SplitRecord(shape, block.get() + entry.Offset, entry.Offset, entry.Length, names);
        if (entry.Number == 0 && &entry == &*header) {
            fontName = shape.Name();
            fontRecord.assign(block.get() + place.Offset, block.get() + place.Offset + place.Length);
            continue;
        }
        if (place.Length) shape.SetGlyphView(TGlyphBytes(block.get() + place.Offset, place.Length));
        shapes.push_back(std::move(shape));
    }
    // The name stays as the record has it, even empty, so that the font
    // is written back as it was read.

    std::string fileName = AFileName;
    TakeShapes(std::move(shapes), 0, block, std::move(names));
    SetBigFontHeader(std::move(ranges), slotCount, fontRecord.data(), fontRecord.size(), &warnings);
    FFontName = std::move(fontName);
    FFontFileName = std::move(fileName);
    FLoadWarnings = std::move(warnings);
    return true;
}

void TShxFont::SetBigFontHeader(std::vector<TEscapeRange> ARanges, uint16_t AIndexSize, const uint8_t* AFontRecord,
                                size_t ACount, std::vector<std::string>* AWarnings) {
    // Normal: above, below, modes, 0. Extended: character height, 0,
    // modes, character width, 0. Missing bytes read as 0.
    uint8_t tail[5] = {};
    if (ACount) std::memcpy(tail, AFontRecord, std::min<size_t>(ACount, 5));
    const bool extended = ACount >= 5;
    if (AWarnings && ACount != 4 && ACount != 5) AWarnings->push_back(FormatMessage(msg::BigFontOddRecord, static_cast<int>(ACount)));
    uint8_t above = tail[0];
    // A font that gives no height draws as 8 units tall: the one real font
    // that does has glyphs 8 units tall.
    if (above == 0) {
        above = 8;
        if (AWarnings) AWarnings->push_back(msg::BigFontAboveZero);
    }
    SetHeader(true, above, tail[1], tail[2], FHeader.UniEncoding, FHeader.UniType);
    FFontKind = fkBigFont;
    FEscapeRanges = std::move(ARanges);
    FIndexSize = AIndexSize;
    FFontRecord.assign(AFontRecord, AFontRecord + ACount);
    FExtended = extended;
    FCharHeight = extended ? tail[0] : 0;
    FCharWidth = extended ? tail[3] : 0;
}

}  // namespace shxfont
