#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Errors.h"
#include "Messages.h"

namespace shxfont {

namespace {

[[noreturn]] void RaiseWriteError(const std::string& APath, int AErrno) {
    RaiseError(msg::ErrorWritingFile, APath.c_str(), std::strerror(AErrno));
}

// A short name in the target's folder, so that the rename stays within one
// file system and a long target name cannot make it too long. The process
// id and a counter keep writers apart; a clash with a leftover file tries
// the next number.
int CreateTemporary(const std::string& APath, std::string& ATempPath) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = APath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : APath.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        ATempPath = folder + ".vellumark-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = open(ATempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes everything, going on after partial writes and interruptions.
bool WriteAll(int AFd, std::string_view ABytes) {
    while (!ABytes.empty()) {
        const ssize_t written = write(AFd, ABytes.data(), ABytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        ABytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file descriptor is closed on every path; returns the first error.
int FillAndClose(int AFd, const std::string& APath, std::string_view ABytes) {
    int error = 0;
    struct stat old {};
    // A replaced file keeps its permissions; fchmod failing is no reason to
    // refuse the save.
    if (stat(APath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)fchmod(AFd, old.st_mode & 07777);
    if (!WriteAll(AFd, ABytes) || fsync(AFd) != 0) error = errno;
    if (close(AFd) != 0 && error == 0) error = errno;
    return error;
}

// What a plain save would write to: through a symbolic link to the file it
// names. The rename then replaces that file and the link stays a link.
std::string RealTarget(const std::string& APath) {
    struct stat link {};
    if (lstat(APath.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return APath;
    char* real = realpath(APath.c_str(), nullptr);
    if (!real) return APath;  // a dangling link: the rename replaces the link
    std::string target = real;
    std::free(real);
    return target;
}

// A pipe or a device is written as it is: it cannot be replaced.
void WriteInPlace(const std::string& APath, std::string_view ABytes) {
    const int fd = open(APath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) RaiseWriteError(APath, errno);
    int error = WriteAll(fd, ABytes) ? 0 : errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) RaiseWriteError(APath, error);
}

}  // namespace

void WriteFileAtomically(const std::string& APath, std::string_view ABytes) {
    const std::string target = RealTarget(APath);
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return WriteInPlace(target, ABytes);
        // A file its owner protected stays protected, as a plain save
        // would find it.
        if (access(target.c_str(), W_OK) != 0) RaiseWriteError(APath, errno);
    }
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) RaiseWriteError(APath, errno);
    int error = FillAndClose(fd, target, ABytes);
    if (error == 0 && std::rename(tempPath.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(tempPath.c_str());
        RaiseWriteError(APath, error);
    }
}

}  // namespace shxfont
