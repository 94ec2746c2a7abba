/*
 * Assembles font files in memory from shape specs, and keeps the temporary files and the corpus
 * paths of the tests. BuildShx and BuildBigFont share the same helpers for records, lengths and
 * signatures, and write what a spec overrides without checking it, so broken files come from the
 * same path as good ones. The offset functions repeat the layouts as arithmetic and must change
 * with the builders.
 */
#include "ShxBuilder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Low byte first; bits above the sixteenth are dropped, so 12345h is written as 45 23.
void PutU16(std::string& AOut, uint32_t AValue) {
    AOut += static_cast<char>(AValue & 0xFF);
    AOut += static_cast<char>((AValue >> 8) & 0xFF);
}

// WithoutNul leaves out the code bytes as well as the NUL. An unnamed shape still begins with its
// NUL.
std::string Record(const TShapeSpec& AShape) {
    std::string record = AShape.Name;
    if (!AShape.WithoutNul) {
        record += '\0';
        record.append(AShape.Code.begin(), AShape.Code.end());
    }
    return record;
}

// A length given in the spec changes only the number written, never the record's bytes. A true
// length above 65535 wraps to 16 bits.
uint16_t RecordLength(const TShapeSpec& AShape, const std::string& ARecord) {
    return AShape.Length ? *AShape.Length : static_cast<uint16_t>(ARecord.size());
}

const char* Signature(TLayout ALayout) {
    switch (ALayout) {
        case TLayout::Shapes10: return "AutoCAD-86 shapes 1.0";
        case TLayout::Shapes11: return "AutoCAD-86 shapes 1.1";
        case TLayout::Unifont: return "AutoCAD-86 unifont 1.0";
        case TLayout::Bigfont: return "AutoCAD-86 bigfont 1.0";
    }
    return "";
}

}  // namespace

TShapeSpec HeaderShape(const std::string& AName, std::vector<uint8_t> ACode) {
    TShapeSpec header;
    header.Name = AName;
    header.Code = std::move(ACode);
    return header;
}

TShapeSpec Shape(uint16_t ANumber, std::string AName, std::vector<uint8_t> ACode) {
    return TShapeSpec(ANumber, std::move(AName), std::move(ACode));
}

// 21 signature bytes, 3 for CR LF 1Ah, and three 16-bit words make 30. Each index entry adds 4, so
// the records of three shapes begin at 42.
size_t ShapesIndexOffset() { return 30; }
size_t ShapesRecordsOffset(size_t AShapeCount) { return 30 + 4 * AShapeCount; }

std::string BuildShx(TLayout ALayout, const std::vector<TShapeSpec>& AShapes, const TBuildOptions& AOptions) {
    std::string out = Signature(ALayout);
    out += "\r\n\x1a";
    const uint16_t count = AOptions.Count ? *AOptions.Count : static_cast<uint16_t>(AShapes.size());
    if (ALayout == TLayout::Unifont) {
        // Only the low half of the count is written here; the number of the first record supplies
        // the high half, so a header shape must come first with number 0.
        PutU16(out, count);
        for (const TShapeSpec& shape : AShapes) {
            const std::string record = Record(shape);
            PutU16(out, shape.Number);
            PutU16(out, RecordLength(shape, record));
            out += record;
        }
    } else {
        // Bigfont takes this branch too, giving a big font's signature over a shapes layout. The
        // bounds come from the shapes themselves, in whatever order they stand, and are 0 and 0
        // when there are none.
        uint16_t lowest = 0, highest = 0;
        if (!AShapes.empty()) {
            auto [lo, hi] = std::minmax_element(AShapes.begin(), AShapes.end(),
                                                [](const auto& a, const auto& b) { return a.Number < b.Number; });
            lowest = lo->Number;
            highest = hi->Number;
        }
        PutU16(out, lowest);
        PutU16(out, highest);
        PutU16(out, count);
        // Gathered apart because the whole index precedes the records. Its entries hold no
        // offsets, so both must keep the same order.
        std::string records;
        for (const TShapeSpec& shape : AShapes) {
            const std::string record = Record(shape);
            PutU16(out, shape.Number);
            PutU16(out, RecordLength(shape, record));
            records += record;
        }
        out += records;
        out += "EOF";
    }
    if (AOptions.TruncateTo && *AOptions.TruncateTo < out.size()) out.resize(*AOptions.TruncateTo);
    return out;
}

size_t BigFontHomeSlot(uint16_t ANumber, size_t ASlots) {
    // Swaps the bytes of the number: 8140h becomes 4081h, 16513, which modulo 7 is slot 0. ASlots
    // must not be 0.
    const unsigned key = (ANumber & 0xFFu) << 8 | ANumber >> 8;
    return key % ASlots;
}

// 22 signature bytes, 3 for CR LF 1Ah and three words make 31. Two ranges put the index at 39, and
// 7 slots of 8 bytes put the records at 95.
size_t BigFontIndexOffset(size_t ARangeCount) { return 31 + 4 * ARangeCount; }
size_t BigFontRecordsOffset(size_t ARangeCount, size_t ASlots) { return BigFontIndexOffset(ARangeCount) + 8 * ASlots; }

std::string BuildBigFont(const TBigFontSpec& ASpec) {
    const size_t slots = ASpec.Slots ? ASpec.Slots : ASpec.Shapes.size() + 1;
    // A SlotOf from the spec is used as it is: it needs an entry for every shape, each below the
    // slot count or negative. Two shapes given one slot leave only the later in the index.
    std::vector<int> slotOf = ASpec.SlotOf;
    if (slotOf.empty()) {
        std::vector<bool> taken(slots);
        for (const TShapeSpec& shape : ASpec.Shapes) {
            size_t slot = BigFontHomeSlot(shape.Number, slots);
            for (size_t probes = 0; taken[slot]; slot = (slot + 1) % slots)
                if (++probes == slots) throw std::logic_error("the index has no free slot");
            taken[slot] = true;
            slotOf.push_back(static_cast<int>(slot));
        }
    }
    std::string out = Signature(TLayout::Bigfont);
    out += "\r\n\x1a";
    PutU16(out, ASpec.EntrySize);
    PutU16(out, static_cast<uint32_t>(slots));
    PutU16(out, static_cast<uint32_t>(ASpec.Ranges.size()));
    for (const auto& [first, last] : ASpec.Ranges) {
        PutU16(out, first);
        PutU16(out, last);
    }
    // Slots no shape takes stay eight zero bytes. Entries are always 8 bytes long, whatever
    // EntrySize says in the header.
    std::string index(8 * slots, '\0');
    std::string records;
    size_t offset = BigFontRecordsOffset(ASpec.Ranges.size(), slots);
    for (size_t i = 0; i < ASpec.Shapes.size(); ++i) {
        const std::string record = Record(ASpec.Shapes[i]);
        uint32_t at = static_cast<uint32_t>(offset);
        // Matched by the shape's position in Shapes, not by its number.
        for (const auto& [position, value] : ASpec.Offsets)
            if (position == i) at = value;
        if (slotOf[i] >= 0) {
            std::string entry;
            PutU16(entry, ASpec.Shapes[i].Number);
            PutU16(entry, RecordLength(ASpec.Shapes[i], record));
            // The 32-bit offset goes out low word first: 12345h becomes 45 23 01 00.
            PutU16(entry, at & 0xFFFF);
            PutU16(entry, at >> 16);
            index.replace(8 * static_cast<size_t>(slotOf[i]), 8, entry);
        }
        records += record;
        // Advances by the true size, so a false length or offset in one entry leaves the later
        // entries right.
        offset += record.size();
    }
    out += index;
    out += records;
    if (ASpec.TruncateTo && *ASpec.TruncateTo < out.size()) out.resize(*ASpec.TruncateTo);
    return out;
}

std::string TempDir() {
    // Made once, on first use; the process id keeps test programs running side by side apart.
    static const std::string dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("vellumark-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        // Static, so its destructor removes the folder at exit. The error code keeps a failed
        // removal from throwing there.
        static struct TCleanup {
            std::filesystem::path Path;
            ~TCleanup() {
                std::error_code ec;
                std::filesystem::remove_all(Path, ec);
            }
        } cleanup{path};
        return path.string();
    }();
    return dir;
}

std::string WriteTempFile(const std::string& AName, const std::string& ABytes) {
    const std::string path = TempDir() + "/" + AName;
    // Binary keeps CR LF and 1Ah as they are. A name used before replaces the earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
    return path;
}

// A file that cannot be opened gives "", just as an empty one does.
std::string ReadFileBytes(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string CorpusDir() {
    std::error_code ec;
    return std::filesystem::is_directory(VELLUMARK_CORPUS_DIR, ec) ? std::string(VELLUMARK_CORPUS_DIR) : std::string();
}

// Without the corpus this yields "/" and the name, so call REQUIRE_CORPUS first.
std::string CorpusFile(const std::string& AName) { return CorpusDir() + "/" + AName; }

}  // namespace testsupport
