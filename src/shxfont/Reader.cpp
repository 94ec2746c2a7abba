// The .shx reader: the shapes layout and the Unicode font layout.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ByteReader.h"
#include "Errors.h"
#include "Font.h"
#include "Messages.h"
#include "Text.h"

namespace shxfont {

namespace {

constexpr size_t kSignatureSize = 32;
constexpr long kShpCountOffset = 28;
constexpr long kUniCountOffset = 25;

uint16_t U16(const uint8_t* ABytes) { return static_cast<uint16_t>(ABytes[0] | (ABytes[1] << 8)); }

// Opens the file, or raises the opening error with the system's code. A
// folder cannot be read as a font.
std::FILE* OpenForReading(const std::string& AFileName) {
    std::error_code ec;
    if (std::filesystem::is_directory(AFileName, ec)) RaiseError(msg::OpeningFileError, unsigned{EISDIR});
    std::FILE* file = std::fopen(AFileName.c_str(), "rb");
    if (!file) RaiseError(msg::OpeningFileError, static_cast<unsigned>(errno));
    return file;
}

struct TFileContents {
    TGlyphBytes::TBlock Block;
    size_t Size = 0;
    bool ReadFailed = false;
};

// The whole file in one block, which the loaded shapes then view. A
// stream without a size (a pipe, a device) is read in pieces up to what
// the largest font could use.
TFileContents ReadFileContents(const std::string& AFileName) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(AFileName), std::fclose);
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(AFileName, ec);
    const bool sized = !ec && std::filesystem::is_regular_file(AFileName, ec);
    constexpr size_t kLargestFont = 30 + 4 * size_t{65535} + size_t{65535} * 65539;
    const size_t capacity = sized ? std::min<size_t>(fileSize, kLargestFont) : size_t{1} << 16;
    std::vector<uint8_t> grown;
    auto block = std::make_shared_for_overwrite<uint8_t[]>(capacity + 1);
    uint8_t* target = block.get();
    size_t size = 0, room = capacity;
    for (;;) {
        const size_t got = std::fread(target + size, 1, room - size, file.get());
        size += got;
        if (got == 0 || size == kLargestFont) break;
        if (size == room) {
            if (sized) break;
            grown.assign(target, target + size);
            grown.resize(std::min(room * 2, kLargestFont));
            target = grown.data();
            room = grown.size();
        }
    }
    TFileContents contents;
    contents.ReadFailed = std::ferror(file.get()) != 0;
    contents.Size = size;
    if (target == block.get()) {
        contents.Block = std::move(block);
    } else {
        auto exact = std::make_shared_for_overwrite<uint8_t[]>(size + 1);
        std::memcpy(exact.get(), target, size);
        contents.Block = std::move(exact);
    }
    return contents;
}

// The file name with its extension removed and its folder left in place.
std::string WithoutExtension(const std::string& AFileName) {
    const size_t slash = AFileName.find_last_of('/');
    const size_t dot = AFileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return AFileName;
    return AFileName.substr(0, dot);
}

// Splits one record into the shape's name and code bytes, which stay in
// the file's block. A record without a NUL is all name and has no code.
void SplitRecord(TShxShape& AShape, const TGlyphBytes::TBlock& ABlock, const uint8_t* ARecord, size_t ALength) {
    const void* nul = ALength ? std::memchr(ARecord, 0, ALength) : nullptr;
    const size_t nameLength = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - ARecord) : ALength;
    if (nameLength) AShape.SetName(DecodeAnsi(ARecord, nameLength));
    if (nul) AShape.SetGlyphView(TGlyphBytes(ABlock, ARecord + nameLength + 1, ALength - nameLength - 1));
}

}  // namespace

bool TShxFont::LoadFromFile(const std::string& AFileName) {
    const TFileContents contents = ReadFileContents(AFileName);
    return Load(contents.Block, contents.Size, contents.ReadFailed, AFileName);
}

bool TShxFont::LoadFromBytes(const uint8_t* ABytes, size_t ACount, const std::string& AFileName) {
    auto block = std::make_shared_for_overwrite<uint8_t[]>(ACount + 1);
    if (ACount) std::memcpy(block.get(), ABytes, ACount);
    return Load(block, ACount, false, AFileName);
}

bool TShxFont::Load(const TGlyphBytes::TBlock& ABlock, size_t ASize, bool AReadFailed, const std::string& AFileName) {
    // The new font is built aside and replaces the current one only when
    // the whole file has been read: a failure leaves the font as it was.
    TByteReader reader(ABlock.get(), ASize, AReadFailed);
    if (!reader.Seek(0)) RaiseError(msg::ErrorSeekingFile, 0, 0);

    long long got = reader.Read(kSignatureSize);
    if (got != static_cast<long long>(kSignatureSize))
        RaiseError(msg::ErrorReadingFile, static_cast<int>(got), static_cast<int>(kSignatureSize));
    const char* signature = reinterpret_cast<const char*>(reader.View());
    const TShxFontKind kind = GetFontKind(std::string(signature, strnlen(signature, kSignatureSize)));
    if (kind == fkUnknown) RaiseError(msg::ErrorFontKind, static_cast<int>(kind));
    if (kind == fkBigFont) RaiseError("%s", msg::BigFontNotSupported);

    const long countOffset = kind == fkShpFont ? kShpCountOffset : kUniCountOffset;
    if (!reader.Seek(countOffset)) RaiseError(msg::ErrorSeekingFile, static_cast<int>(countOffset), 0);
    got = reader.Read(2);
    if (got != 2) RaiseError(msg::ErrorReadingNumShapes, static_cast<int>(got), 2);
    const uint16_t count = U16(reader.View());

    std::vector<std::unique_ptr<TShxShape>> shapes;
    shapes.reserve(count);
    auto readRecord = [&](int AIndex) {
        TShxShape& shape = *shapes[static_cast<size_t>(AIndex)];
        const long long length = reader.Read(shape.BytesCount());
        if (length != shape.BytesCount())
            RaiseError(msg::ErrorReadingShape, AIndex, static_cast<int>(length), static_cast<int>(shape.BytesCount()));
        SplitRecord(shape, ABlock, reader.View(), shape.BytesCount());
    };
    auto readHead = [&]() {
        const long long headLength = reader.Read(4);
        if (headLength != 4) RaiseError(msg::ErrorReadingShapeInfo, static_cast<int>(headLength), 4);
        const uint8_t* head = reader.View();
        shapes.push_back(std::make_unique<TShxShape>(this, U16(head), U16(head + 2)));
    };
    if (kind == fkShpFont) {
        for (int i = 0; i < count; ++i) readHead();
        for (int i = 0; i < count; ++i) readRecord(i);
    } else {
        for (int i = 0; i < count; ++i) {
            readHead();
            readRecord(i);
        }
    }
    if (shapes.empty()) RaiseError(msg::ErrorReadingShapes, 0);

    // Header shape 0: the font's name and header values.
    bool isFont = false;
    uint8_t above = 10, below = 3, modes = 0, uniEncoding = FUniEncoding, uniType = FUniType;
    std::u16string fontName;
    if (shapes.front()->Number() == 0) {
        isFont = true;
        const TShxShape& header = *shapes.front();
        const int minimum = kind == fkShpFont ? 3 : 5;
        if (header.GlyphLength() < minimum) RaiseError(msg::ErrorShape0Corrupt, header.GlyphLength(), minimum);
        above = header.GetGlyph(0);
        below = header.GetGlyph(1);
        modes = header.GetGlyph(2);
        if (kind == fkUniFont) {
            uniEncoding = header.GetGlyph(3);
            uniType = header.GetGlyph(4);
        }
        fontName = header.Name().empty() ? Utf8ToUtf16(WithoutExtension(AFileName)) : header.Name();
        shapes.erase(shapes.begin());
    } else {
        // A shape library: the defaults of a font without header.
        uniEncoding = 2;
        uniType = 0;
    }

    FShapes = std::move(shapes);
    InvalidateOrder();
    FFontKind = kind;
    SetHeader(isFont, above, below, modes, uniEncoding, uniType);
    FFontName = std::move(fontName);
    FFontFileName = AFileName;
    return true;
}

}  // namespace shxfont
