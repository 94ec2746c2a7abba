// Whole-file writes seen from the system calls: the new bytes reach the
// disk before the new file takes the name, and the name is given to a new
// file rather than the old one being rewritten. The calls that flush and
// name are watched here by wrapping them; each wrapper forwards to the
// system's own.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "ShxBuilder.h"

namespace {

struct TStep {
    std::string Call;  // "fsync", "fdatasync", "rename", "link"
    ino_t Inode = 0;   // the file flushed, or the file that took the name
};

std::atomic<bool> gWatching{false};
std::vector<TStep>* gSteps = nullptr;

ino_t InodeOf(int AFd) {
    struct stat info {};
    return fstat(AFd, &info) == 0 ? info.st_ino : 0;
}

ino_t InodeAt(int AFolder, const char* AName) {
    struct stat info {};
    return fstatat(AFolder, AName, &info, AT_SYMLINK_NOFOLLOW) == 0 ? info.st_ino : 0;
}

template <class TFunction>
TFunction Next(const char* AName) {
    return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, AName));
}

void Record(const char* ACall, ino_t AInode) {
    if (gWatching.load() && gSteps) gSteps->push_back({ACall, AInode});
}

}  // namespace

extern "C" {

int fsync(int AFd) {
    static const auto real = Next<int (*)(int)>("fsync");
    Record("fsync", InodeOf(AFd));
    return real(AFd);
}

int fdatasync(int AFd) {
    static const auto real = Next<int (*)(int)>("fdatasync");
    Record("fdatasync", InodeOf(AFd));
    return real(AFd);
}

int renameat(int AOldFolder, const char* AOld, int ANewFolder, const char* ANew) {
    static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(AOldFolder, AOld, ANewFolder, ANew);
    if (result == 0) Record("rename", InodeAt(ANewFolder, ANew));
    return result;
}

int rename(const char* AOld, const char* ANew) {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    const int result = real(AOld, ANew);
    if (result == 0) Record("rename", InodeAt(AT_FDCWD, ANew));
    return result;
}

int linkat(int AOldFolder, const char* AOld, int ANewFolder, const char* ANew, int AFlags) {
    static const auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = real(AOldFolder, AOld, ANewFolder, ANew, AFlags);
    if (result == 0) Record("link", InodeAt(ANewFolder, ANew));
    return result;
}

}  // extern "C"

namespace {

// The steps of one write of ABytes to APath.
std::vector<TStep> StepsOfWrite(const std::string& APath, const std::string& ABytes) {
    std::vector<TStep> steps;
    gSteps = &steps;
    gWatching = true;
    shxfont::WriteFileAtomically(APath, ABytes);
    gWatching = false;
    gSteps = nullptr;
    return steps;
}

std::string Folder(const std::string& AName) {
    const std::string folder = testsupport::TempDir() + "/" + AName;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The file that ends under the name was flushed before it took the name,
// whether the name is new or replaced.
TEST(AtomicFileSteps, TheNewFileIsFlushedBeforeItTakesTheName) {
    const std::string path = Folder("flushed") + "/settings.ini";
    for (const char* bytes : {"new file", "replacing the file"}) {
        const std::vector<TStep> steps = StepsOfWrite(path, bytes);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        size_t flushed = steps.size(), named = steps.size();
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].Inode != info.st_ino) continue;
            if ((steps[i].Call == "fsync" || steps[i].Call == "fdatasync") && flushed == steps.size()) flushed = i;
            if ((steps[i].Call == "rename" || steps[i].Call == "link") && named == steps.size()) named = i;
        }
        ASSERT_LT(named, steps.size()) << bytes << ": the file never took the name by a rename or a link";
        EXPECT_LT(flushed, named) << bytes << ": the file took the name before it was flushed";
        EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
    }
}

// A replacement, not a rewrite: a reader that holds the old file open
// still reads the old bytes, and the name belongs to another file.
TEST(AtomicFileSteps, AReplacedFileStaysWholeForWhoeverHoldsItOpen) {
    const std::string path = Folder("replaced") + "/sheet.pdf";
    const std::string old = "the old bytes, longer than the new";
    shxfont::WriteFileAtomically(path, old);
    const int held = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct stat before {};
    ASSERT_EQ(fstat(held, &before), 0);
    shxfont::WriteFileAtomically(path, "new");
    std::string seen(old.size() + 8, '\0');
    const ssize_t got = pread(held, seen.data(), seen.size(), 0);
    close(held);
    ASSERT_GE(got, 0);
    seen.resize(static_cast<size_t>(got));
    EXPECT_EQ(seen, old);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(testsupport::ReadFileBytes(path), "new");
}

}  // namespace
