// Whole-file writes: complete replacement or nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "AtomicFile.h"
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
