/*
 * Starts a program with its output streams sent to files, waits for it, then reads the files back.
 * Files rather than pipes let the program write any amount without blocking while nobody reads.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "ShxBuilder.h"

// POSIX leaves it to the program to declare this; the child gets the test's own environment
// through it.
extern char** environ;

namespace testsupport {

namespace {

// A fresh file in the test's temporary folder for one of the streams.
std::string StreamFile(const char* AName) {
    // One counter serves both streams and all runs, so the first run gets stdout-0.txt and
    // stderr-1.txt.
    static std::atomic<int> counter{0};
    return TempDir() + "/" + AName + "-" + std::to_string(counter++) + ".txt";
}

}  // namespace

TToolResult RunTool(const std::string& AProgram, const std::vector<std::string>& AArgs) {
    const std::string outPath = StreamFile("stdout"), errPath = StreamFile("stderr");
    // The pointers borrow from AProgram and AArgs, which outlive the call; the list must end with
    // a null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(AProgram.c_str()));
    for (const std::string& arg : AArgs) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    TToolResult result;
    if (posix_spawn(&pid, AProgram.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // A program that could not be started or was ended by a signal leaves ExitCode at -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.Out = ReadFileBytes(outPath);
    result.Err = ReadFileBytes(errPath);
    return result;
}

}  // namespace testsupport
