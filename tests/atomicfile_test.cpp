// Whole-file writes: complete replacement or nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "AtomicFile.h"
#include "EarlyReader.h"
#include "Errors.h"
#include "ShxBuilder.h"

using namespace shxfont;

namespace {

// A fresh, empty folder per test.
std::string Folder(const std::string& AName) {
    const std::string folder = testsupport::TempDir() + "/" + AName;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<std::string> Entries(const std::string& AFolder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(AFolder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ErrorOf(const std::string& APath, std::string_view ABytes) {
    try {
        WriteFileAtomically(APath, ABytes);
    } catch (const EShxError& e) {
        return e.what();
    }
    return "no error";
}

// Files of this process may grow to ALimit bytes only, so that a write
// fails halfway as on a full disk, even for a user whom permissions do not
// stop.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t ALimit) {
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        limit.rlim_cur = ALimit;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int);
};

// Runs AStep in a child process as the unprivileged user 65534 when the
// tests run as root (permissions do not stop root), else as the user
// itself; true when AStep returned true.
bool AsOtherUser(const std::function<bool()>& AStep) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(3);
        _exit(AStep() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ino_t Inode(const std::string& APath) {
    struct stat info {};
    return stat(APath.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

TEST(AtomicFile, CreatesAndReplaces) {
    const std::string folder = Folder("create");
    const std::string path = folder + "/out.shp";
    WriteFileAtomically(path, "first\r\n");
    EXPECT_EQ(testsupport::ReadFileBytes(path), "first\r\n");
    WriteFileAtomically(path, std::string("second\0with a NUL", 17));
    EXPECT_EQ(testsupport::ReadFileBytes(path), std::string("second\0with a NUL", 17));
    WriteFileAtomically(path, "");
    EXPECT_EQ(testsupport::ReadFileBytes(path), "");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.shp"});
}

TEST(AtomicFile, PermissionsOfNewAndReplacedFiles) {
    const std::string folder = Folder("mode");
    const mode_t oldMask = umask(022);
    WriteFileAtomically(folder + "/new.shp", "x");
    umask(oldMask);
    struct stat info {};
    ASSERT_EQ(stat((folder + "/new.shp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    chmod((folder + "/new.shp").c_str(), 0640);
    WriteFileAtomically(folder + "/new.shp", "y");
    ASSERT_EQ(stat((folder + "/new.shp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(AtomicFile, MissingFolderReportsTheSystemsText) {
    const std::string folder = Folder("missing");
    const std::string path = folder + "/absent/out.shp";
    EXPECT_EQ(ErrorOf(path, "x"), "Error Writing File \"" + path + "\": No such file or directory!");
    EXPECT_TRUE(Entries(folder).empty());
}

TEST(AtomicFile, TargetThatIsAFolderStays) {
    const std::string folder = Folder("isdir");
    std::filesystem::create_directories(folder + "/out.shp/inside");
    EXPECT_EQ(ErrorOf(folder + "/out.shp", "x"), "Error Writing File \"" + folder + "/out.shp\": Is a directory!");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.shp"});
    EXPECT_EQ(Entries(folder + "/out.shp"), std::vector<std::string>{"inside"});
}

TEST(AtomicFile, FailedWriteLeavesTheOldFile) {
    const std::string folder = Folder("full");
    const std::string path = folder + "/out.shp";
    const std::string old = "the old contents\r\n";
    WriteFileAtomically(path, old);
    {
        const TFileSizeLimit limit(64);
        EXPECT_EQ(ErrorOf(path, std::string(1000, 'x')), "Error Writing File \"" + path + "\": File too large!");
    }
    EXPECT_EQ(testsupport::ReadFileBytes(path), old);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.shp"});
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
    const std::string folder = Folder("link");
    WriteFileAtomically(folder + "/real.shp", "OLD");
    std::filesystem::create_symlink("real.shp", folder + "/link.shp");
    WriteFileAtomically(folder + "/link.shp", "NEW");
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link.shp"));
    EXPECT_EQ(testsupport::ReadFileBytes(folder + "/real.shp"), "NEW");
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"link.shp", "real.shp"}));
}

TEST(AtomicFile, ADeviceIsWrittenAsItIsAndStaysADevice) {
    const std::string folder = Folder("device");
    std::filesystem::create_symlink("/dev/null", folder + "/null.shp");
    EXPECT_EQ(ErrorOf(folder + "/null.shp", "bytes"), "no error");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"null.shp"});
}

TEST(AtomicFile, AProtectedFileIsRefusedAsAPlainSaveWouldFindIt) {
    const std::string folder = Folder("protected");
    const std::string path = folder + "/keep.shp";
    WriteFileAtomically(path, "KEEP");
    chmod(path.c_str(), 0444);
    chmod(folder.c_str(), 0777);  // the folder itself lets anyone replace files
    // Run as another user: permissions do not stop root.
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(3);
        const std::string error = ErrorOf(path, "LOST");
        _exit(error == "Error Writing File \"" + path + "\": Permission denied!" ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(testsupport::ReadFileBytes(path), "KEEP");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"keep.shp"});
}

// Where only a plain save can write, the file itself is written: the
// folder is closed to the user, but the file is not.
TEST(AtomicFile, AFolderClosedToTheUserStillSavesAWritableFile) {
    const std::string folder = Folder("closed");
    const std::string path = folder + "/open.shp";
    WriteFileAtomically(path, "OLD CONTENTS");
    chmod(path.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    EXPECT_TRUE(AsOtherUser([&] { return ErrorOf(path, "NEW") == "no error"; }));
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(testsupport::ReadFileBytes(path), "NEW");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"open.shp"});
    // A file the user cannot create there is refused with the system's text.
    chmod(folder.c_str(), 0555);
    EXPECT_TRUE(AsOtherUser([&] {
        return ErrorOf(folder + "/new.shp", "x") == "Error Writing File \"" + folder + "/new.shp\": Permission denied!";
    }));
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"open.shp"});
}

// The other names of a file with several links see the new contents, as
// with a plain save.
TEST(AtomicFile, AFileWithSeveralLinksIsWrittenInPlace) {
    const std::string folder = Folder("hardlinks");
    WriteFileAtomically(folder + "/a.shp", "OLD CONTENTS");
    ASSERT_EQ(link((folder + "/a.shp").c_str(), (folder + "/b.shp").c_str()), 0);
    const ino_t inode = Inode(folder + "/a.shp");
    WriteFileAtomically(folder + "/a.shp", "NEW");
    EXPECT_EQ(testsupport::ReadFileBytes(folder + "/a.shp"), "NEW");
    EXPECT_EQ(testsupport::ReadFileBytes(folder + "/b.shp"), "NEW");
    EXPECT_EQ(Inode(folder + "/b.shp"), inode);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"a.shp", "b.shp"}));
}

// Another user's file in a sticky folder cannot be replaced by a rename;
// when the file lets the user write, it is written in place.
TEST(AtomicFile, AnotherUsersWritableFileInAStickyFolderIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    const std::string folder = Folder("sticky");
    const std::string path = folder + "/theirs.shp";
    WriteFileAtomically(path, "OLD CONTENTS");
    if (chown(path.c_str(), 1, 1) != 0 || chmod(path.c_str(), 0666) != 0 || chmod(folder.c_str(), 01777) != 0)
        GTEST_SKIP() << "the setup failed";
    EXPECT_TRUE(AsOtherUser([&] { return ErrorOf(path, "NEW") == "no error"; }));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1u);
    EXPECT_EQ(testsupport::ReadFileBytes(path), "NEW");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"theirs.shp"});
}

// Root replacing another user's file leaves it that user's.
TEST(AtomicFile, AReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    const std::string folder = Folder("owner");
    const std::string path = folder + "/theirs.shp";
    WriteFileAtomically(path, "OLD CONTENTS");
    if (chown(path.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "the setup failed";
    WriteFileAtomically(path, "NEW");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(testsupport::ReadFileBytes(path), "NEW");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"theirs.shp"});
}

TEST(AtomicFile, ALinkLoopIsAnErrorNamingThePathGiven) {
    const std::string folder = Folder("loop");
    std::filesystem::create_symlink("b.shp", folder + "/a.shp");
    std::filesystem::create_symlink("a.shp", folder + "/b.shp");
    EXPECT_EQ(ErrorOf(folder + "/a.shp", "x"),
              "Error Writing File \"" + folder + "/a.shp\": Too many levels of symbolic links!");
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/a.shp"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/b.shp"));
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"a.shp", "b.shp"}));
}

// A dangling link creates the file it names, through further links too;
// the link stays a link.
TEST(AtomicFile, ADanglingLinkCreatesItsTarget) {
    const std::string folder = Folder("dangling");
    std::filesystem::create_directories(folder + "/sub");
    std::filesystem::create_symlink("sub/middle.shp", folder + "/link.shp");
    std::filesystem::create_symlink(folder + "/sub/real.shp", folder + "/sub/middle.shp");
    WriteFileAtomically(folder + "/link.shp", "NEW");
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link.shp"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/sub/middle.shp"));
    EXPECT_EQ(testsupport::ReadFileBytes(folder + "/sub/real.shp"), "NEW");
    EXPECT_EQ(Entries(folder + "/sub"), (std::vector<std::string>{"middle.shp", "real.shp"}));
    // A link into a missing folder fails under the name the user gave.
    std::filesystem::create_symlink("absent/x.shp", folder + "/nowhere.shp");
    EXPECT_EQ(ErrorOf(folder + "/nowhere.shp", "x"),
              "Error Writing File \"" + folder + "/nowhere.shp\": No such file or directory!");
}

TEST(AtomicFile, APipeWithoutAReaderFailsAtOnce) {
    const std::string folder = Folder("fifo");
    const std::string path = folder + "/pipe.shp";
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(ErrorOf(path, "x"), "Error Writing File \"" + path + "\": no reader!");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"pipe.shp"});
}

// An unnamed pipe reached through a link of /proc (what /dev/stdout is in
// a shell pipeline, whose link text names no file) is written into, and
// so is a folder's link to it.
TEST(AtomicFile, APipeReachedThroughTheProcessesOwnLinksIsWrittenInto) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string folder = Folder("procpipe");
    const std::string self = "/proc/self/fd/" + std::to_string(ends[1]);
    std::filesystem::create_symlink(self, folder + "/stdout.shp");
    const std::string first = ErrorOf(self, "abc");
    const std::string second = ErrorOf(folder + "/stdout.shp", "de");
    close(ends[1]);
    char got[16] = {};
    const ssize_t length = read(ends[0], got, sizeof got);
    close(ends[0]);
    EXPECT_EQ(first, "no error");
    EXPECT_EQ(second, "no error");
    EXPECT_EQ(std::string(got, length > 0 ? static_cast<size_t>(length) : 0), "abcde");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"stdout.shp"});
}

// The reader takes a few bytes and goes: the write fails with a message,
// and the program goes on.
TEST(AtomicFile, APipeWhoseReaderClosesEarlyFailsWithAMessage) {
    const std::string folder = Folder("brokenpipe");
    const std::string path = folder + "/pipe.shp";
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    std::string error;
    {
        const testsupport::TEarlyReader reader(path);
        ASSERT_TRUE(reader.IsOpen());
        error = ErrorOf(path, std::string(1 << 20, 'x'));
    }
    EXPECT_EQ(error, "Error Writing File \"" + path + "\": the reader closed the pipe!");
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

// A program ended by a signal in the middle of the write (here the signal
// of a file grown past its limit) leaves the old file whole and no other
// file, where the file system has unnamed temporary files.
TEST(AtomicFile, AWriteCutShortByTheProgramsEndLeavesNothingBehind) {
    const std::string folder = Folder("killed");
    const int probe = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "the file system has no unnamed temporary files";
    close(probe);
    const std::string path = folder + "/out.shp";
    WriteFileAtomically(path, "OLD CONTENTS");
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{1 << 16, 1 << 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        WriteFileAtomically(path, std::string(1 << 20, 'x'));
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "child status " << status;
    EXPECT_EQ(testsupport::ReadFileBytes(path), "OLD CONTENTS");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.shp"});
}

// Bytes made while they are written: the pieces in order, a file replaced
// whole; in place (a file with several links), a shorter text leaves
// nothing of the longer one; a maker that fails halfway leaves the old
// file and no temporary one.
TEST(AtomicFile, BytesWrittenInPiecesReplaceTheFileWholeOrNotAtAll) {
    const std::string folder = Folder("pieces");
    const std::string path = folder + "/out.dxf";
    WriteFileAtomically(path, "OLD CONTENTS, LONGER THAN THE NEW");
    const auto pieces = [](const TByteSink& ASink) {
        ASink("0\r\n");
        ASink("");
        ASink(std::string(100000, 'x'));
        ASink("EOF\r\n");
    };
    const std::string expected = "0\r\n" + std::string(100000, 'x') + "EOF\r\n";
    WriteFileAtomically(path, pieces);
    EXPECT_EQ(testsupport::ReadFileBytes(path), expected);
    ASSERT_EQ(link(path.c_str(), (folder + "/other.dxf").c_str()), 0);
    WriteFileAtomically(path, [](const TByteSink& ASink) { ASink("NEW"); });
    EXPECT_EQ(testsupport::ReadFileBytes(folder + "/other.dxf"), "NEW");
    std::filesystem::remove(folder + "/other.dxf");
    EXPECT_THROW(WriteFileAtomically(path,
                                     [](const TByteSink& ASink) {
                                         ASink("HALF");
                                         throw std::runtime_error("out of memory");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(testsupport::ReadFileBytes(path), "NEW");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.dxf"});
}
