/*
 * Names scratch paths, finds their owners again from those names, and deletes them when their
 * process is interrupted or gone. A guard copies its path into a slot of a static table. The
 * signal handler kills the writer child, empties the table and lets the signal end the process.
 * The sweep of a folder instead reads the process id out of each entry's name and removes those
 * whose process has ended. Both ways of removal end in the same recursive delete, which uses
 * system calls and stack buffers only.
 */
#include "ScratchFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace shxfont {

namespace {

// ScratchPrefix writes this mark and ScratchOwner searches for it, so a change here leaves scratch
// made under the old mark unrecognised.
constexpr std::string_view kMark = ".vellumark-";
// Room left in a file name for the mark, the process id and a suffix.
constexpr size_t kLongestTargetPart = 150;

// The paths the signal handler removes: fixed slots, filled before they
// are marked used, so that the handler reads them without locks.
constexpr int kSlots = 16;
struct TSlot {
    std::atomic<bool> Used{false};
    char Path[PATH_MAX];
    char Aside[PATH_MAX];  // the path renamed out of the writers' way
};
TSlot gSlots[kSlots];
std::atomic<int> gWriter{0};
// Serialises guards that look for a free slot. The handler must not take it: the interrupted
// thread could be holding it.
std::mutex gSlotsLock;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A record of getdents64.
struct TDirEntry {
    uint64_t Inode;
    int64_t Offset;
    unsigned short Length;
    unsigned char Type;
    char Name[1];
};

// Everything below a folder, with calls a signal handler may make only.
// Files a writer makes meanwhile are caught by the next pass.
void RemoveTreeAt(int AParent, const char* AName, int ADepth) {
    // A plain file or a link goes at once. Linux answers EISDIR for a folder, and other errors end
    // the attempt.
    if (unlinkat(AParent, AName, 0) == 0 || errno != EISDIR) return;
#ifndef __EMSCRIPTEN__  // WebAssembly has no getdents64, and no signals to end a process
    if (ADepth > 0) {
        // O_NOFOLLOW keeps the walk inside the tree if the name has become a link meanwhile.
        const int fd = openat(AParent, AName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            alignas(8) char buffer[2048];
            for (;;) {
                const long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
                if (got <= 0) break;
                for (long at = 0; at < got;) {
                    const auto* entry = reinterpret_cast<const TDirEntry*>(buffer + at);
                    // Advances before the test below, whose continue would otherwise read the same
                    // record again.
                    at += entry->Length;
                    const char* name = entry->Name;
                    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                    RemoveTreeAt(fd, name, ADepth - 1);
                }
            }
            close(fd);
        }
    }
#else
    (void)ADepth;
#endif
    unlinkat(AParent, AName, AT_REMOVEDIR);
}

// Later passes catch entries added during earlier ones; lstat ends the loop once the path is gone.
void RemoveTree(const char* APath) {
    for (int pass = 0; pass < 3; ++pass) {
        struct stat info {};
        if (lstat(APath, &info) != 0) return;
        RemoveTreeAt(AT_FDCWD, APath, 32);
    }
}

void OnSignal(int ASignal) {
    const int saved = errno;
    // The writer is killed and reaped first, so it can add nothing while the slots are emptied.
    if (const int writer = gWriter.load()) {
        kill(writer, SIGKILL);
        while (waitpid(writer, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    for (TSlot& slot : gSlots) {
        if (!slot.Used.exchange(false)) continue;
        // Writers on other threads reach the scratch by its path: renamed,
        // it takes no more files.
        const char* path = rename(slot.Path, slot.Aside) == 0 ? slot.Aside : slot.Path;
        RemoveTree(path);
    }
    errno = saved;
    // Ends the process as the signal would have.
    signal(ASignal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one stays pending and takes effect
    // when the handler returns.
    raise(ASignal);
}

void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : kSignals) {
            struct sigaction current {};
            // Only a signal still at its default action gets the handler.
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction action {};
            action.sa_handler = OnSignal;
            sigemptyset(&action.sa_mask);
            for (int other : kSignals) sigaddset(&action.sa_mask, other);
            sigaction(signal, &action, nullptr);
        }
    });
}

bool ProcessGone(long long APid) {
    if (APid <= 0 || APid > INT_MAX) return false;
    // Signal 0 only tests for existence. EPERM means the process runs under another user, so ESRCH
    // alone counts as gone.
    return kill(static_cast<pid_t>(APid), 0) != 0 && errno == ESRCH;
}

// The process id in a scratch name, or 0 for a name that is none.
long long ScratchOwner(std::string_view AName) {
    if (AName.size() < 2 || AName.front() != '.') return 0;
    // Takes the last mark, since the target's own name may contain one.
    const size_t mark = AName.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    size_t at = mark + kMark.size();
    long long pid = 0;
    const size_t start = at;
    // Ten digits at most keep the sum far from overflow; an eleventh fails the '-' test below.
    while (at < AName.size() && AName[at] >= '0' && AName[at] <= '9' && at - start < 10)
        pid = pid * 10 + (AName[at++] - '0');
    if (at == start || at >= AName.size() || AName[at] != '-') return 0;
    return pid;
}

}  // namespace

std::string ScratchPrefix(std::string_view ATarget) {
    while (ATarget.size() > 1 && ATarget.back() == '/') ATarget.remove_suffix(1);
    const size_t slash = ATarget.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? ATarget : ATarget.substr(slash + 1);
    // At most 1 + 150 + 11 + 10 + 1 = 173 bytes result, which leaves 82 of the usual 255 for the
    // caller's suffix.
    if (name.size() > kLongestTargetPart) name = name.substr(0, kLongestTargetPart);
    std::string prefix(1, '.');
    prefix.append(name).append(kMark).append(std::to_string(getpid())).append(1, '-');
    return prefix;
}

std::string FolderOf(const std::string& APath) {
    std::string path = APath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "a/b/" gives "a/", "/" stays "/", and "b" gives "".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void RemoveLeftoverScratch(const std::string& AFolder) {
    DIR* folder = opendir(AFolder.empty() ? "." : AFolder.c_str());
    if (!folder) return;
    const int folderFd = dirfd(folder);
    const long long own = getpid();
    // Names are collected first, so that nothing is deleted while readdir is still walking the
    // folder.
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(folder)) {
        const long long owner = ScratchOwner(entry->d_name);
        if (owner != 0 && owner != own && ProcessGone(owner)) leftovers.emplace_back(entry->d_name);
    }
    for (const std::string& name : leftovers) RemoveTreeAt(folderFd, name.c_str(), 32);
    closedir(folder);
}

TScratchGuard::TScratchGuard(const std::string& APath) : FSlot(-1) {
    // Aside needs room for "~" and the NUL. A longer path gets no slot, and FSlot stays -1, as it
    // does when all slots are taken.
    if (APath.size() + 2 >= PATH_MAX) return;
    InstallHandlers();
    const std::lock_guard<std::mutex> lock(gSlotsLock);
    for (int i = 0; i < kSlots; ++i) {
        TSlot& slot = gSlots[i];
        if (slot.Used.load()) continue;
        std::memcpy(slot.Path, APath.c_str(), APath.size() + 1);
        std::memcpy(slot.Aside, APath.c_str(), APath.size());
        std::memcpy(slot.Aside + APath.size(), "~", 2);
        // Set last: from here on the handler may read both paths.
        slot.Used.store(true);
        FSlot = i;
        return;
    }
}

TScratchGuard::~TScratchGuard() { Release(); }

void TScratchGuard::Release() {
    // Makes a second call harmless, such as the destructor's after an explicit Release.
    if (FSlot < 0) return;
    gSlots[FSlot].Used.store(false);
    FSlot = -1;
}

TSignalHold::TSignalHold() {
    static_assert(sizeof FPrevious >= sizeof(sigset_t));
    InstallHandlers();
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kSignals) sigaddset(&held, signal);
    // The mask belongs to the calling thread, so the hold must end on the thread that began it.
    pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(FPrevious));
}

TSignalHold::~TSignalHold() { pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(FPrevious), nullptr); }

// Set it back to 0 once the child is reaped, because the system may give its id to another
// process.
void SetScratchWriter(int APid) { gWriter.store(APid); }

}  // namespace shxfont
