#include "BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace shxfont {

namespace {

constexpr size_t kPiece = size_t{1} << 20;

TReadFault Fault(TReadFault AFault, std::string& ABytes) {
    ABytes.clear();
    ABytes.shrink_to_fit();
    return AFault;
}

}  // namespace

int OpenWithoutWaiting(const std::string& APath, int AFlags, unsigned AMode) {
    const int fd = open(APath.c_str(), AFlags | O_NONBLOCK, static_cast<mode_t>(AMode));
    if (fd < 0) return -1;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* OpenForReadingWithoutWaiting(const std::string& APath) {
    const int fd = OpenWithoutWaiting(APath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}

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
    // Pieces of the file, read one after the other: a regular file's first
    // piece is its whole size, a stream's are 1 MiB. One byte past the
    // limit tells a file that grew, or a stream, from one that fits.
    const size_t most = ALimit + 1;
    std::vector<std::string> pieces;
    size_t total = 0;
    for (bool ended = false; !ended;) {
        const size_t next = pieces.empty() && regular ? static_cast<size_t>(info.st_size) + 1 : kPiece;
        const size_t want = std::min(most - total, next);
        if (want == 0) return Fault(TReadFault::TooLarge, ABytes);
        std::string piece;
        piece.reserve(want);  // exactly: the string is empty
        piece.resize(want);
        size_t length = 0;
        while (length < want) {
            const ssize_t got = read(fd, piece.data() + length, want - length);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                AErrno = errno;
                return Fault(TReadFault::System, ABytes);
            }
            if (got == 0) {
                ended = true;
                break;
            }
            length += static_cast<size_t>(got);
        }
        piece.resize(length);
        total += length;
        pieces.push_back(std::move(piece));
    }
    if (total > ALimit) return Fault(TReadFault::TooLarge, ABytes);
    if (pieces.size() == 1) {
        ABytes = std::move(pieces.front());
        return TReadFault::None;
    }
    // Each piece goes as soon as it is copied, so that the file is held
    // about once, not twice.
    ABytes.reserve(total);
    for (std::string& piece : pieces) {
        ABytes += piece;
        std::string().swap(piece);
    }
    return TReadFault::None;
}

}  // namespace shxfont
