// A checked reader over a font file: every read says how many bytes
// arrived, and the file is read only as far as the reads ask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "GlyphBytes.h"

namespace shxfont {

class TByteReader {
public:
    // Reads AFile (which it closes) from its start, as far as asked;
    // ASizeHint, its size when known, saves growing the buffer.
    TByteReader(std::FILE* AFile, size_t ASizeHint);
    // Reads a copy of bytes in memory.
    TByteReader(const uint8_t* ABytes, size_t ACount);
    ~TByteReader();
    TByteReader(const TByteReader&) = delete;
    TByteReader& operator=(const TByteReader&) = delete;

    // Moves to an absolute offset; false for a negative one.
    bool Seek(long AOffset);

    // Makes up to ACount bytes available at View() and consumes them.
    // Returns how many arrived: fewer at the end of the file, -1 when the
    // system reported a read error there. The view stays valid until the
    // next Read; its offset in the file stays valid for good.
    // Inline where the bytes are in memory already: the readers take every
    // shape's head and record so.
    long long Read(size_t ACount) {
        const size_t size = FBuffer->Size;
        if (FPos <= size && ACount <= size - FPos) [[likely]] {
            FViewOffset = FPos;
            FPos += ACount;
            return static_cast<long long>(ACount);
        }
        return ReadOn(ACount);
    }
    const uint8_t* View() const { return FBuffer->Data.get() + FViewOffset; }
    size_t ViewOffset() const { return FViewOffset; }
    // The reading position, and the bytes in memory so far: a caller may
    // read those in place and Seek past them (TRecordCursor).
    size_t Position() const { return FPos; }
    const uint8_t* Data() const { return FBuffer->Data.get(); }
    size_t InMemory() const { return FBuffer->Size; }

    // Reads on until the file's first AEnd bytes are in memory or the file
    // ends, growing the buffer only as bytes arrive (an offset far beyond
    // a short file costs nothing); returns how many of them there are.
    // Block() holds them.
    size_t ReadUpTo(size_t AEnd);

    // The bytes read so far, for code-byte views that outlive the reader.
    TGlyphBytes::TBlock Block() const;

private:
    struct TBuffer {
        std::unique_ptr<uint8_t[]> Data;
        size_t Size = 0;
        size_t Capacity = 0;
    };
    long long ReadOn(size_t ACount);
    void Fetch(size_t AEnd);
    void Reserve(size_t ACapacity);

    std::FILE* FFile;
    std::shared_ptr<TBuffer> FBuffer = std::make_shared<TBuffer>();
    size_t FPos = 0;
    size_t FViewOffset = 0;
    bool FEnd = false;
    bool FFailed = false;
};

// Reads as TByteReader::Read does, the bytes in memory without a call and
// without the reader's fields: the readers take every shape's head and
// record through it. Other reads of the reader wait until it is gone.
class TRecordCursor {
public:
    explicit TRecordCursor(TByteReader& AReader) : FReader(AReader) { Refresh(); }
    ~TRecordCursor() { FReader.Seek(static_cast<long>(FAt - FBase)); }
    TRecordCursor(const TRecordCursor&) = delete;
    TRecordCursor& operator=(const TRecordCursor&) = delete;

    long long Read(size_t ACount) {
        if (ACount <= FLeft) [[likely]] {
            FView = FAt;
            FAt += ACount;
            FLeft -= ACount;
            return static_cast<long long>(ACount);
        }
        FReader.Seek(static_cast<long>(FAt - FBase));
        const long long got = FReader.Read(ACount);
        Refresh();
        FView = FBase + FReader.ViewOffset();
        return got;
    }
    const uint8_t* View() const { return FView; }
    size_t ViewOffset() const { return static_cast<size_t>(FView - FBase); }

private:
    void Refresh() {
        FBase = FReader.Data();
        const size_t pos = FReader.Position();
        const size_t size = FReader.InMemory();
        FAt = FBase + pos;
        FLeft = pos <= size ? size - pos : 0;
    }

    TByteReader& FReader;
    const uint8_t* FBase = nullptr;
    const uint8_t* FAt = nullptr;
    const uint8_t* FView = nullptr;
    size_t FLeft = 0;
};

}  // namespace shxfont
