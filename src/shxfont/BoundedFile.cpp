#include "BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace shxfont {

namespace {

constexpr size_t kFirstChunk = size_t{1} << 16;

TReadFault Fault(TReadFault AFault, std::string& ABytes) {
    ABytes.clear();
    ABytes.shrink_to_fit();
    return AFault;
}

}  // namespace

TReadFault ReadBoundedFile(const std::string& APath, size_t ALimit, bool AStreamsToo, std::string& ABytes,
                           int& AErrno) {
    ABytes.clear();
    AErrno = 0;
    const int fd = open(APath.c_str(), O_RDONLY | O_CLOEXEC | (AStreamsToo ? 0 : O_NONBLOCK));
    if (fd < 0) {
        AErrno = errno;
        return TReadFault::System;
    }
    struct TCloser {
        int Fd;
        ~TCloser() { close(Fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        AErrno = errno;
        return TReadFault::System;
    }
    if (S_ISDIR(info.st_mode)) return TReadFault::Folder;
    const bool regular = S_ISREG(info.st_mode);
    if (!regular && !AStreamsToo) return TReadFault::NotRegular;
    if (regular && static_cast<unsigned long long>(info.st_size) > ALimit) return TReadFault::TooLarge;
    // One byte past the limit tells a file that grew, or a stream, from
    // one that fits; the room grows by doubling, but never past that byte.
    const size_t most = ALimit + 1;
    size_t room = std::min(most, regular ? static_cast<size_t>(info.st_size) + 1 : kFirstChunk);
    size_t length = 0;
    ABytes.resize(room);
    for (;;) {
        if (length == room) {
            if (room == most) return Fault(TReadFault::TooLarge, ABytes);
            room = std::min(most, room * 2);
            ABytes.resize(room);
        }
        const ssize_t got = read(fd, ABytes.data() + length, room - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            AErrno = errno;
            return Fault(TReadFault::System, ABytes);
        }
        if (got == 0) break;
        length += static_cast<size_t>(got);
    }
    if (length > ALimit) return Fault(TReadFault::TooLarge, ABytes);
    ABytes.resize(length);
    return TReadFault::None;
}

}  // namespace shxfont
