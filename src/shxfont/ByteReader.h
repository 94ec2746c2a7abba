// A checked reader over a file or over bytes in memory: every read says
// how many bytes arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace shxfont {

class TFileByteReader {
public:
    // Takes ownership of AFile and closes it on every path.
    explicit TFileByteReader(std::FILE* AFile) : FFile(AFile) {}
    // Reads bytes the caller keeps alive for the reader's lifetime.
    TFileByteReader(const uint8_t* ABytes, size_t ACount) : FFile(nullptr), FMemory(ABytes), FMemorySize(ACount) {}
    ~TFileByteReader();
    TFileByteReader(const TFileByteReader&) = delete;
    TFileByteReader& operator=(const TFileByteReader&) = delete;

    // Moves to an absolute offset; false when the system refuses.
    bool Seek(long AOffset);

    // Makes up to ACount bytes available at View() and consumes them.
    // Returns how many arrived (fewer at the end of the file), or -1 when
    // the system reported a read error. The view stays valid until the
    // next call.
    long long Read(size_t ACount);
    const uint8_t* View() const { return FView; }

private:
    std::FILE* FFile;
    const uint8_t* FMemory = nullptr;  // the bytes when reading from memory
    size_t FMemorySize = 0;
    std::vector<uint8_t> FData;  // bytes read ahead from the file
    size_t FPos = 0;             // first unconsumed byte in FData
    const uint8_t* FView = nullptr;
    bool FEnd = false;
    bool FFailed = false;
};

}  // namespace shxfont
