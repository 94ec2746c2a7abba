#include "ByteReader.h"

#include <algorithm>
#include <cstring>

namespace shxfont {

namespace {
// The file is read ahead in pieces of at least this size.
constexpr size_t kChunk = size_t{64} << 10;
// A size hint larger than this is not trusted for the first allocation.
constexpr size_t kLargestFirstBuffer = size_t{64} << 20;
}  // namespace

TByteReader::TByteReader(std::FILE* AFile, size_t ASizeHint) : FFile(AFile) {
    Reserve(std::min(ASizeHint, kLargestFirstBuffer) + 1);
}

TByteReader::TByteReader(const uint8_t* ABytes, size_t ACount) : FFile(nullptr) {
    Reserve(ACount + 1);
    if (ACount) std::memcpy(FBuffer->Data.get(), ABytes, ACount);
    FBuffer->Size = ACount;
    FEnd = true;
}

TByteReader::~TByteReader() {
    if (FFile) std::fclose(FFile);
}

bool TByteReader::Seek(long AOffset) {
    if (AOffset < 0) return false;
    FPos = static_cast<size_t>(AOffset);
    return true;
}

long long TByteReader::ReadOn(size_t ACount) {
    Fetch(FPos + ACount);
    const size_t start = std::min(FPos, FBuffer->Size);
    const size_t arrived = std::min(FBuffer->Size - start, ACount);
    FViewOffset = start;
    FPos = start + arrived;
    if (arrived < ACount && FFailed) return -1;
    return static_cast<long long>(arrived);
}

size_t TByteReader::ReadUpTo(size_t AEnd) {
    while (FBuffer->Size < AEnd && !FEnd) Fetch(std::min(AEnd, std::max(FBuffer->Size + kChunk, 2 * FBuffer->Size)));
    return std::min(FBuffer->Size, AEnd);
}

TGlyphBytes::TBlock TByteReader::Block() const { return TGlyphBytes::TBlock(FBuffer, FBuffer->Data.get()); }

// Reads on until the buffer holds AEnd bytes or the file ends.
void TByteReader::Fetch(size_t AEnd) {
    TBuffer& buffer = *FBuffer;
    while (buffer.Size < AEnd && !FEnd) {
        // Read ahead to fill the buffer; grow it only for bytes it cannot
        // hold, so that a file of known size fits its buffer exactly. Each
        // piece at least as large as what came before: a few calls for a
        // large file, and at most about twice what the reads asked for.
        size_t want = std::max({AEnd - buffer.Size, kChunk, buffer.Size});
        if (AEnd <= buffer.Capacity)
            want = std::min(want, buffer.Capacity - buffer.Size);
        else
            Reserve(std::max(buffer.Size + want, 2 * buffer.Capacity));
        const size_t got = std::fread(buffer.Data.get() + buffer.Size, 1, want, FFile);
        buffer.Size += got;
        if (got < want) {
            FEnd = true;
            FFailed = std::ferror(FFile) != 0;
        }
    }
}

void TByteReader::Reserve(size_t ACapacity) {
    TBuffer& buffer = *FBuffer;
    if (ACapacity <= buffer.Capacity) return;
    // Left uninitialised: every byte is written before it is read.
    std::unique_ptr<uint8_t[]> data(new uint8_t[ACapacity]);
    if (buffer.Size) std::memcpy(data.get(), buffer.Data.get(), buffer.Size);
    buffer.Data = std::move(data);
    buffer.Capacity = ACapacity;
}

}  // namespace shxfont
