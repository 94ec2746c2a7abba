// Builds .shx file bytes for test fixtures, well-formed or broken on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

enum class TLayout {
    Shapes10,  // "AutoCAD-86 shapes 1.0"
    Shapes11,  // "AutoCAD-86 shapes 1.1"
    Unifont,   // "AutoCAD-86 unifont 1.0"
    Bigfont,   // "AutoCAD-86 bigfont 1.0" (only the signature matters)
};

struct TShapeSpec {
    TShapeSpec() = default;
    TShapeSpec(uint16_t ANumber, std::string AName, std::vector<uint8_t> ACode, bool AWithoutNul = false,
               std::optional<uint16_t> ALength = {})
        : Number(ANumber), Name(std::move(AName)), Code(std::move(ACode)), WithoutNul(AWithoutNul), Length(ALength) {}

    uint16_t Number = 0;
    std::string Name;             // 8-bit name bytes, without the NUL
    std::vector<uint8_t> Code;    // code bytes after the NUL
    bool WithoutNul = false;      // the record holds the name bytes only
    std::optional<uint16_t> Length;  // record length to write instead of the true one
};

struct TBuildOptions {
    std::optional<uint16_t> Count;      // record count to write instead of the true one
    std::optional<size_t> TruncateTo;   // cut the file to this many bytes
};

// The header shape 0 with the font name and its code bytes.
TShapeSpec HeaderShape(const std::string& AName, std::vector<uint8_t> ACode);

// A well-formed shape record: number, name bytes and code bytes.
TShapeSpec Shape(uint16_t ANumber, std::string AName, std::vector<uint8_t> ACode);

// The file's bytes. In the shapes layout: signature, CR LF, 1Ah, lowest and
// highest number, count at offset 28, index, records, "EOF". In the
// Unicode layout: signature, CR LF, 1Ah, 32-bit count at offset 25, then
// each record as number, length and bytes (the first record's number is
// the count's high half, which is how a header record with no number of
// its own reads).
std::string BuildShx(TLayout ALayout, const std::vector<TShapeSpec>& AShapes, const TBuildOptions& AOptions = {});

// A big font: signature, CR LF, 1Ah, the entry size, the slot count and the
// range count, the ranges, the index, then the records in the order given.
struct TBigFontSpec {
    std::vector<std::pair<uint16_t, uint16_t>> Ranges;  // lead bytes, both ends included
    std::vector<TShapeSpec> Shapes;  // in record order; the font record is number 0
    uint16_t Slots = 0;              // index slots; 0 gives one more than the shapes
    uint16_t EntrySize = 8;          // the first header word
    // A slot for each shape instead of the one the hash rule gives; -1
    // leaves the shape out of the index (its record stays).
    std::vector<int> SlotOf;
    // (shape position, offset) written into the index instead of the true one.
    std::vector<std::pair<size_t, uint32_t>> Offsets;
    std::optional<size_t> TruncateTo;
};

// The index places each shape, in record order, at its home slot, the two
// stored bytes of its number read high byte first modulo the slot count,
// or at the first free slot after it, wrapping at the end.
std::string BuildBigFont(const TBigFontSpec& ASpec);
size_t BigFontHomeSlot(uint16_t ANumber, size_t ASlots);
// Where the index and the records begin in a built big font.
size_t BigFontIndexOffset(size_t ARangeCount);
size_t BigFontRecordsOffset(size_t ARangeCount, size_t ASlots);

// Offsets of interest in a built shapes-layout file.
size_t ShapesIndexOffset();
size_t ShapesRecordsOffset(size_t AShapeCount);

// Writes bytes to a fresh file in a per-process temporary folder and
// returns its path. Files are removed when the process ends.
std::string WriteTempFile(const std::string& AName, const std::string& ABytes);
std::string TempDir();

std::string ReadFileBytes(const std::string& APath);

// The folder of real fonts, or empty when it is absent.
std::string CorpusDir();
std::string CorpusFile(const std::string& AName);

}  // namespace testsupport

// Skips the current test with a message when the real fonts are absent.
#define REQUIRE_CORPUS()                                                               \
    do {                                                                               \
        if (::testsupport::CorpusDir().empty()) GTEST_SKIP() << "corpus folder absent: " << VELLUMARK_CORPUS_DIR; \
    } while (0)
