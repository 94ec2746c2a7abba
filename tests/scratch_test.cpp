// Scratch files and folders of a conversion: removed when a signal ends
// the process, and what a killed process leaves removed by the next
// conversion into the same folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CliRunner.h"
#include "Errors.h"
#include "FolderWriter.h"
#include "ShxBuilder.h"

using namespace testsupport;
namespace fs = std::filesystem;

extern char** environ;

namespace {

// A font whose UFO takes long enough to write that a signal finds its
// scratch folder: thousands of glyphs.
const std::string& LargeFont() {
    static const std::string path = [] {
        std::vector<TShapeSpec> shapes = {HeaderShape("large", {10, 3, 0, 0, 0})};
        for (int i = 1; i <= 8000; ++i) shapes.push_back(Shape(static_cast<uint16_t>(i), "", {1, 0x44, 2, 0x30, 0x12, 0}));
        return WriteTempFile("large.shx", BuildShx(TLayout::Shapes10, shapes));
    }();
    return path;
}

std::vector<std::string> Entries(const fs::path& AFolder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(AFolder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool HasScratch(const fs::path& AFolder) {
    for (const std::string& name : Entries(AFolder))
        if (name.find(".vellumark-") != std::string::npos) return true;
    return false;
}

// Starts vellumark-cli with the three signals at their defaults, whatever
// the test runner set.
pid_t StartCli(const std::vector<std::string>& AArgs) {
    std::vector<std::string> args = {VELLUMARK_CLI};
    args.insert(args.end(), AArgs.begin(), AArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, args[0].c_str(), &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

class ScratchOnSignal : public testing::TestWithParam<int> {};

TEST_P(ScratchOnSignal, LeavesTheFolderClean) {
    const int signal = GetParam();
    const fs::path folder = fs::path(TempDir()) / ("signal" + std::to_string(signal));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t pid = StartCli({"convert", LargeFont(), (folder / "x.ufo").string()});
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!HasScratch(folder) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(HasScratch(folder)) << "the conversion made no scratch folder";
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The process ends by the signal, as it would without the clean-up.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Entries(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, ScratchOnSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& AInfo) { return std::string(sigabbrev_np(AInfo.param)); });

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t pid = StartCli({"--version"});
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

void MakeLeftover(const fs::path& APath) {
    fs::create_directories(APath / "glyphs");
    std::ofstream(APath / "glyphs" / "a.glif") << "left";
}

TEST(ScratchLeftovers, AreRemovedByTheNextConversionIntoTheFolderOnceTheirProcessIsGone) {
    const fs::path folder = fs::path(TempDir()) / "leftovers";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string dead = std::to_string(EndedProcess()), alive = std::to_string(getpid());
    MakeLeftover(folder / (".x.ufo.vellumark-" + dead + "-AbC123"));           // killed while writing x.ufo
    std::ofstream(folder / (".y.pdf.vellumark-" + dead + "-0.tmp")) << "half";  // a file of another target
    const std::vector<std::string> kept = {
        ".x.ufo.vellumark-" + alive + "-XyZ789",  // its process still runs
        ".vellumark-Qw3rty",                      // whose, it does not say
        "notes.vellumark-" + dead + "-1",         // not a scratch name
    };
    for (const std::string& name : kept) MakeLeftover(folder / name);
    const TCliResult result = RunCli({"convert", LargeFont(), (folder / "z.ufo").string()});
    ASSERT_EQ(result.Status, 0) << result.Err;
    std::vector<std::string> expected = kept;
    expected.push_back("z.ufo");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(folder), expected);
}

// A failure while the folder is built names the folder the user gave, not
// the scratch folder it is built under.
TEST(ScratchLeftovers, AFailureInsideTheFolderNamesTheTarget) {
    const std::string target = TempDir() + "/named.ufo";
    std::string scratch;
    try {
        output::WriteFolderAtomically(target, [&](const std::string& AFolder) {
            scratch = AFolder;
            shxfont::RaiseError("Error writing file %s: %s", (AFolder + "/glyphs/_notdef.glif").c_str(),
                                "No space left on device");
        });
        FAIL() << "no error";
    } catch (const shxfont::EShxError& e) {
        EXPECT_EQ(std::string(e.what()), "Error writing file " + target + "/glyphs/_notdef.glif: No space left on device");
    }
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
