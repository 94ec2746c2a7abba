// The .shx reader: the shapes layout and the Unicode font layout.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "BoundedFile.h"
#include "ByteReader.h"
#include "CodePage.h"
#include "Errors.h"
#include "Font.h"
#include "Messages.h"
#include "ReaderSupport.h"
#include "Text.h"

namespace shxfont {

namespace {

constexpr size_t kSignatureSize = 32;
constexpr long kShpCountOffset = 28;
constexpr long kUniCountOffset = 25;
// The big-font signature line ends with CR LF and 1Ah within this many
// bytes; its data follow.
constexpr size_t kBigFontSignatureArea = 64;

// Opens the file, or raises the opening error with the system's code. A
// folder cannot be read as a font.
std::FILE* OpenForReading(const std::string& AFileName) {
    std::error_code ec;
    if (std::filesystem::is_directory(AFileName, ec)) RaiseError(msg::OpeningFileError, unsigned{EISDIR});
    std::FILE* file = OpenForReadingWithoutWaiting(AFileName);
    if (!file) RaiseError(msg::OpeningFileError, static_cast<unsigned>(errno));
    return file;
}

// The offset after the 1Ah that ends the signature line.
size_t BigFontDataOffset(TByteReader& AReader) {
    AReader.Seek(0);
    const long long got = AReader.Read(kBigFontSignatureArea);
    const void* end = got > 0 ? std::memchr(AReader.View(), 0x1A, static_cast<size_t>(got)) : nullptr;
    if (!end) RaiseError(msg::BigFontSignatureNotEnded, static_cast<int>(kBigFontSignatureArea));
    return static_cast<size_t>(static_cast<const uint8_t*>(end) - AReader.View()) + 1;
}

}  // namespace

bool TShxFont::LoadFromFile(const std::string& AFileName) { return LoadFromFile(AFileName, TLoadOptions{}); }

bool TShxFont::LoadFromBytes(const uint8_t* ABytes, size_t ACount, const std::string& AFileName) {
    return LoadFromBytes(ABytes, ACount, AFileName, TLoadOptions{});
}

bool TShxFont::LoadFromFile(const std::string& AFileName, const TLoadOptions& AOptions) {
    std::FILE* file = OpenForReading(AFileName);
    std::error_code ec;
    const auto size = std::filesystem::file_size(AFileName, ec);
    TByteReader reader(file, ec ? 0 : static_cast<size_t>(size));
    return Load(reader, AFileName, AOptions);
}

bool TShxFont::LoadFromBytes(const uint8_t* ABytes, size_t ACount, const std::string& AFileName,
                             const TLoadOptions& AOptions) {
    TByteReader reader(ABytes, ACount);
    return Load(reader, AFileName, AOptions);
}

bool TShxFont::IsLeadByte(uint8_t AByte) const { return shxfont::IsLeadByte(FEscapeRanges, AByte); }

bool TShxFont::Load(TByteReader& AReader, const std::string& AFileName, const TLoadOptions& AOptions) {
    // The new font is built aside and replaces the current one only when
    // the whole file has been read: a failure leaves the font as it was.
    if (!AReader.Seek(0)) RaiseError(msg::ErrorSeekingFile, 0, 0);

    long long got = AReader.Read(kSignatureSize);
    if (got != static_cast<long long>(kSignatureSize))
        RaiseError(msg::ErrorReadingFile, static_cast<int>(got), static_cast<int>(kSignatureSize));
    const char* signature = reinterpret_cast<const char*>(AReader.View());
    const TShxFontKind kind = GetFontKind(std::string(signature, strnlen(signature, kSignatureSize)));
    if (kind == fkUnknown) RaiseError(msg::ErrorFontKind, static_cast<int>(kind));
    // The big-font layout is read only for callers that ask for it.
    if (kind == fkBigFont && !AOptions.BigFonts) RaiseError("%s", msg::BigFontNotSupported);
    if (kind == fkBigFont) return LoadBigFont(AReader, BigFontDataOffset(AReader), AFileName);

    const long countOffset = kind == fkShpFont ? kShpCountOffset : kUniCountOffset;
    if (!AReader.Seek(countOffset)) RaiseError(msg::ErrorSeekingFile, static_cast<int>(countOffset), 0);
    got = AReader.Read(2);
    if (got != 2) RaiseError(msg::ErrorReadingNumShapes, static_cast<int>(got), 2);
    const uint16_t count = U16(AReader.View());

    std::vector<TShxShape> shapes;
    std::vector<TCodePlace> places;
    std::deque<std::u16string> names;
    shapes.reserve(count);
    places.resize(count);
    TRecordCursor cursor(AReader);
    // Inline, once per shape: most of loading a font is these two reads.
    auto readHead = [&]() __attribute__((always_inline)) {
        const long long headLength = cursor.Read(4);
        if (headLength != 4) [[unlikely]]
            RaiseError(msg::ErrorReadingShapeInfo, static_cast<int>(headLength), 4);
        const uint8_t* head = cursor.View();
        shapes.emplace_back(this, U16(head), U16(head + 2));
    };
    auto readRecord = [&](int AIndex) __attribute__((always_inline)) {
        TShxShape& shape = shapes[static_cast<size_t>(AIndex)];
        const long long length = cursor.Read(shape.BytesCount());
        if (length != shape.BytesCount()) [[unlikely]]
            RaiseError(msg::ErrorReadingShape, AIndex, static_cast<int>(length), static_cast<int>(shape.BytesCount()));
        places[static_cast<size_t>(AIndex)] =
            SplitRecord(shape, cursor.View(), cursor.ViewOffset(), shape.BytesCount(), names);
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
    // Every record has arrived: the shapes view their code bytes in the
    // one block of the file's bytes.
    const TGlyphBytes::TBlock block = AReader.Block();
    for (size_t i = 0; i < shapes.size(); ++i)
        if (places[i].Length) shapes[i].SetGlyphView(TGlyphBytes(block.get() + places[i].Offset, places[i].Length));

    // Header shape 0: the font's name and header values.
    // A shape library has the defaults of a font without header; a shapes
    // font's header leaves the Unicode values as they were.
    bool isFont = false;
    THeaderValues values;
    std::u16string fontName;
    if (shapes.front().Number() == 0) {
        isFont = true;
        const TShxShape& header = shapes.front();
        const int minimum = kind == fkShpFont ? 3 : 5;
        if (header.GlyphLength() < minimum) RaiseError(msg::ErrorShape0Corrupt, header.GlyphLength(), minimum);
        values.Above = header.GetGlyph(0);
        values.Below = header.GetGlyph(1);
        values.Modes = header.GetGlyph(2);
        values.UniEncoding = kind == fkUniFont ? header.GetGlyph(3) : FHeader.UniEncoding;
        values.UniType = kind == fkUniFont ? header.GetGlyph(4) : FHeader.UniType;
        fontName = header.Name().empty() ? Utf8ToUtf16(WithoutExtension(AFileName)) : header.Name();
    }

    std::string fileName = AFileName;
    // The header shape stays in the block, out of the list.
    TakeShapes(std::move(shapes), isFont ? 1 : 0, block, std::move(names));
    FFontKind = kind;
    SetHeader(isFont, values);
    FEscapeRanges.clear();
    FExtended = false;
    FCharHeight = FCharWidth = 0;
    FIndexSize = 0;
    FFontRecord.clear();
    FLoadWarnings.clear();
    FFontName = std::move(fontName);
    FFontFileName = std::move(fileName);
    return true;
}

}  // namespace shxfont
