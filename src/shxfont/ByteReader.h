// A checked reader over bytes in memory: every read says how many bytes
// arrived, as a file read would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace shxfont {

class TByteReader {
public:
    // AReadFailed: the bytes end where reading the file failed, so a read
    // that comes up short there reports -1.
    TByteReader(const uint8_t* ABytes, size_t ACount, bool AReadFailed = false)
        : FBytes(ABytes), FCount(ACount), FReadFailed(AReadFailed) {}

    // Moves to an absolute offset; false for a negative one.
    bool Seek(long AOffset) {
        if (AOffset < 0) return false;
        FPos = static_cast<size_t>(AOffset);
        return true;
    }

    // Makes up to ACount bytes available at View() and consumes them.
    // Returns how many arrived: fewer at the end of the bytes, -1 when
    // the file's read failed there.
    long long Read(size_t ACount) {
        const size_t start = std::min(FPos, FCount);
        const size_t arrived = std::min(FCount - start, ACount);
        FView = FBytes + start;
        FPos = start + arrived;
        if (arrived < ACount && FReadFailed) return -1;
        return static_cast<long long>(arrived);
    }
    const uint8_t* View() const { return FView; }
    size_t Position() const { return FPos; }

private:
    const uint8_t* FBytes;
    size_t FCount;
    bool FReadFailed;
    size_t FPos = 0;
    const uint8_t* FView = nullptr;
};

}  // namespace shxfont
