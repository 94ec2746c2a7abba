#include "ByteReader.h"

#include <algorithm>
#include <cstring>

namespace shxfont {

namespace {
// Read ahead in large pieces: a font is read front to back.
constexpr size_t kChunk = 1 << 20;
}  // namespace

TFileByteReader::~TFileByteReader() {
    if (FFile) std::fclose(FFile);
}

bool TFileByteReader::Seek(long AOffset) {
    if (!FFile) {
        if (AOffset < 0) return false;
        FPos = static_cast<size_t>(AOffset);
        return true;
    }
    FData.clear();
    FPos = 0;
    FEnd = false;
    FFailed = false;
    return std::fseek(FFile, AOffset, SEEK_SET) == 0;
}

long long TFileByteReader::Read(size_t ACount) {
    if (!FFile) {
        const size_t start = std::min(FPos, FMemorySize);
        const size_t arrived = std::min(FMemorySize - start, ACount);
        FView = FMemory + start;
        FPos = start + arrived;
        return static_cast<long long>(arrived);
    }
    size_t available = FData.size() - FPos;
    if (available < ACount && !FEnd) {
        // Drop what was consumed, then read at least what is missing.
        FData.erase(FData.begin(), FData.begin() + static_cast<std::ptrdiff_t>(FPos));
        FPos = 0;
        const size_t want = std::max(ACount - available, kChunk);
        const size_t old = FData.size();
        FData.resize(old + want);
        size_t got = 0;
        while (got < want) {
            const size_t n = std::fread(FData.data() + old + got, 1, want - got, FFile);
            got += n;
            if (n == 0) {
                FEnd = true;
                FFailed = std::ferror(FFile) != 0;
                break;
            }
        }
        FData.resize(old + got);
        available = FData.size();
    }
    const size_t arrived = std::min(available, ACount);
    FView = FData.data() + FPos;
    FPos += arrived;
    if (arrived < ACount && FFailed) return -1;
    return static_cast<long long>(arrived);
}

}  // namespace shxfont
