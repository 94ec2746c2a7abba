#include "AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <memory>

#include "BoundedFile.h"
#include "Errors.h"
#include "Messages.h"
#include "ScratchFiles.h"

namespace shxfont {

namespace {

// The same limit as the system's own for links followed in one path.
constexpr int kMaxLinks = 40;

[[noreturn]] void RaiseWriteError(const std::string& APath, int AErrno) {
    const char* reason = AErrno == ENXIO  ? msg::PipeHasNoReader
                         : AErrno == EPIPE ? msg::PipeReaderClosed
                                           : std::strerror(AErrno);
    RaiseError(msg::ErrorWritingFile, APath.c_str(), reason);
}

// Closes a file descriptor when it goes out of scope.
class TFd {
public:
    explicit TFd(int AFd) : FFd(AFd) {}
    ~TFd() {
        if (FFd >= 0) close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    // Closes now; the error of the close, or 0.
    int Close() {
        const int result = close(FFd) == 0 ? 0 : errno;
        FFd = -1;
        return result;
    }

private:
    int FFd;
};

// The file a plain save would write to: symbolic links are followed, a
// dangling one to the file it names, which is then created. A loop fails
// with the system's ELOOP.
int FollowLinks(const std::string& APath, std::string& ATarget) {
    ATarget = APath;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (lstat(ATarget.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
        if (links == kMaxLinks) return ELOOP;
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(ATarget.c_str(), link.data(), link.size());
        if (length < 0) return errno;
        if (static_cast<size_t>(length) >= link.size()) return ENAMETOOLONG;
        link.resize(static_cast<size_t>(length));
        // A relative link is relative to the folder that holds it.
        const size_t slash = ATarget.find_last_of('/');
        ATarget = link.front() == '/' || slash == std::string::npos ? link : ATarget.substr(0, slash + 1) + link;
    }
}

// Writes everything, going on after partial writes and interruptions. A
// pipe whose reader has gone gives EPIPE, not the signal that would end
// the program: the signal is held back for this thread while it writes,
// and taken away again when the write raised it.
int WriteAll(int AFd, std::string_view ABytes) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    int error = 0;
    while (!ABytes.empty()) {
        const ssize_t written = write(AFd, ABytes.data(), ABytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written == 0 ? EIO : errno;
            break;
        }
        ABytes.remove_prefix(static_cast<size_t>(written));
    }
    if (error == EPIPE && !wasPending) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

// The file's bytes, written to a handle: 0 or the first error, the number
// of bytes in ASize.
using TWriteBytes = std::function<int(int AFd, uint64_t& ASize)>;

// Without the temporary file: the target itself is opened and written, as
// a plain save does. A pipe is opened without waiting for a reader (none
// gives ENXIO); a regular file is truncated after the new bytes, so that
// the old blocks are reused, and flushed to the disk.
void WriteInPlace(const std::string& APath, const std::string& ATarget, const TWriteBytes& ABytes) {
    TFd fd(OpenWithoutWaiting(ATarget, O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (fd.Get() < 0) RaiseWriteError(APath, errno);
    struct stat info {};
    const bool regular = fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode);
    uint64_t size = 0;
    int error = ABytes(fd.Get(), size);
    if (error == 0 && regular && ftruncate(fd.Get(), static_cast<off_t>(size)) != 0) error = errno;
    if (error == 0 && regular && fsync(fd.Get()) != 0) error = errno;
    const int closed = fd.Close();
    if (error == 0) error = closed;
    if (error != 0) RaiseWriteError(APath, error);
}

// Failures that keep a temporary file from being made or put in place,
// where writing the file itself may still succeed: the folder is closed to
// the user, or the target cannot be replaced (a sticky folder, a mount).
bool PlainSaveMayWork(int AErrno) { return AErrno == EACCES || AErrno == EPERM || AErrno == EBUSY; }

enum class TOutcome { Done, InPlace, Failed };

// A temporary file in the target's folder, addressed by the folder's handle
// so that the folder being renamed meanwhile changes nothing. Where the
// file system allows, it has no name until it is complete, and an
// interrupted write leaves nothing behind.
class TTemporary {
public:
    TTemporary(int AFolder, std::string AFolderPath, const struct stat* AOld)
        : FFolder(AFolder), FFolderPath(std::move(AFolderPath)), FOld(AOld) {}
    ~TTemporary() {
        if (!FName.empty()) unlinkat(FFolder, FName.c_str(), 0);
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;

    TOutcome Write(const std::string& AName, const TWriteBytes& ABytes, int& AError);

private:
    int Create();
    bool KeepOwnerAndMode(int AFd);
    int LinkNamed(int AFd);
    int Link(int AFd, const std::string& AName);

    // Names the file AName, once it is made, for the signals to remove.
    void Named(const std::string& AName);
    std::string NextName();

    int FFolder;
    std::string FFolderPath;  // with its trailing slash, "" for the current folder
    const struct stat* FOld;  // the file replaced, or null
    std::string FName;        // the temporary file's name once it has one
    std::string FTarget;      // the name it replaces
    std::unique_ptr<TScratchGuard> FGuard;
};

// The target's name and the process id say whose the file is; a counter
// keeps one process's writers apart, and a clash with a leftover file
// tries the next number. What a killed process left in the folder goes
// first.
std::string TTemporary::NextName() {
    static std::atomic<unsigned> counter{0};
    static thread_local std::string cleaned;
    if (cleaned != FFolderPath) {
        RemoveLeftoverScratch(FFolderPath);
        cleaned = FFolderPath;
    }
    return ScratchPrefix(FTarget) + std::to_string(counter++) + ".tmp";
}

void TTemporary::Named(const std::string& AName) {
    FName = AName;
    FGuard = std::make_unique<TScratchGuard>(FFolderPath + AName);
}

int TTemporary::Create() {
    const int unnamed = openat(FFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0 || PlainSaveMayWork(errno)) return unnamed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = NextName();
        const TSignalHold hold;
        const int fd = openat(FFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) Named(name);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A replaced file keeps its permissions, its owner and its group. An owner
// the user cannot give the new file is kept by writing in place instead.
bool TTemporary::KeepOwnerAndMode(int AFd) {
    if (!FOld) return true;
    (void)fchmod(AFd, FOld->st_mode & 07777);
    struct stat fresh {};
    if (fstat(AFd, &fresh) != 0) return false;
    if (fresh.st_uid == FOld->st_uid && fresh.st_gid == FOld->st_gid) return true;
    if (fchown(AFd, FOld->st_uid, FOld->st_gid) != 0) return false;
    // Changing the owner clears the set-user and set-group bits.
    (void)fchmod(AFd, FOld->st_mode & 07777);
    return true;
}

// Gives an unnamed file the name AName in the folder; EEXIST when taken.
int TTemporary::Link(int AFd, const std::string& AName) {
    const std::string self = "/proc/self/fd/" + std::to_string(AFd);
    if (linkat(AT_FDCWD, self.c_str(), FFolder, AName.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    // Without /proc, only a privileged user can link by the handle itself.
    return linkat(AFd, "", FFolder, AName.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

int TTemporary::LinkNamed(int AFd) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = NextName();
        const TSignalHold hold;
        const int error = Link(AFd, name);
        if (error == 0) Named(name);
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

TOutcome TTemporary::Write(const std::string& AName, const TWriteBytes& ABytes, int& AError) {
    FTarget = AName;
    TFd fd(Create());
    if (fd.Get() < 0) {
        AError = errno;
        return PlainSaveMayWork(AError) ? TOutcome::InPlace : TOutcome::Failed;
    }
    if (!KeepOwnerAndMode(fd.Get())) return TOutcome::InPlace;
    uint64_t size = 0;
    AError = ABytes(fd.Get(), size);
    if (AError == 0 && fsync(fd.Get()) != 0) AError = errno;
    if (AError != 0) return TOutcome::Failed;
    if (FName.empty()) {
        // A new file takes its name in one step; a file that appeared
        // meanwhile is replaced like any other.
        AError = FOld ? EEXIST : Link(fd.Get(), AName);
        if (AError == 0) return TOutcome::Done;
        if (AError == EEXIST) AError = LinkNamed(fd.Get());
        if (AError != 0) return TOutcome::Failed;
    }
    if ((AError = fd.Close()) != 0) return TOutcome::Failed;
    if (renameat(FFolder, FName.c_str(), FFolder, AName.c_str()) == 0) {
        FName.clear();
        FGuard.reset();
        return TOutcome::Done;
    }
    AError = errno;
    return PlainSaveMayWork(AError) ? TOutcome::InPlace : TOutcome::Failed;
}

void WriteBytesAtomically(const std::string& APath, const TWriteBytes& ABytes) {
    // A pipe or a device is written where the system's own lookup finds it:
    // a link of /proc to an unnamed pipe (/dev/stdout in a pipeline) has a
    // text that names no file.
    struct stat reached {};
    if (stat(APath.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode))
        return WriteInPlace(APath, APath, ABytes);
    std::string target;
    if (const int error = FollowLinks(APath, target)) RaiseWriteError(APath, error);
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists) {
        // A pipe or a device cannot be replaced, nor the other names of a
        // file with several links, which share its new contents.
        if (!S_ISREG(old.st_mode) || old.st_nlink > 1) return WriteInPlace(APath, target, ABytes);
        // A file its owner protected stays protected, as a plain save
        // would find it.
        if (access(target.c_str(), W_OK) != 0) RaiseWriteError(APath, errno);
    }
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const TFd folderFd(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() < 0) RaiseWriteError(APath, errno);
    int error = 0;
    TOutcome outcome;
    {
        TTemporary temporary(folderFd.Get(), slash == std::string::npos ? std::string() : folder + "/",
                             exists ? &old : nullptr);
        outcome = temporary.Write(name, ABytes, error);
    }
    if (outcome == TOutcome::InPlace) return WriteInPlace(APath, target, ABytes);
    if (outcome == TOutcome::Failed) RaiseWriteError(APath, error);
}

}  // namespace

void WriteFileAtomically(const std::string& APath, std::string_view ABytes) {
    WriteBytesAtomically(APath, [ABytes](int AFd, uint64_t& ASize) {
        ASize = ABytes.size();
        return WriteAll(AFd, ABytes);
    });
}

void WriteFileAtomically(const std::string& APath, const std::function<void(const TByteSink&)>& AProduce) {
    WriteBytesAtomically(APath, [&AProduce](int AFd, uint64_t& ASize) {
        int error = 0;
        // After the first failure the rest is not written: the error is
        // what the caller hears of.
        AProduce([&](std::string_view APiece) {
            if (error != 0) return;
            error = WriteAll(AFd, APiece);
            ASize += APiece.size();
        });
        return error;
    });
}

}  // namespace shxfont
