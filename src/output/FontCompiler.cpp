/*
 * Finds fontmake in PATH and runs it as a child process that turns a UFO folder into one font
 * file. CompileUfo builds the argument and environment arrays, spawns the child with its output
 * going to a log, waits for it to end and then judges the result. A failed start, a failed wait, a
 * nonzero exit, a signal or a missing output file raises an error naming the target. After a
 * nonzero exit or a signal, the end of the log goes into the message.
 */
#include "FontCompiler.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "Errors.h"
#include "ScratchFiles.h"
#include "OutputMessages.h"

extern char** environ;

namespace output {

namespace {

// The last lines fontmake wrote, which say what went wrong.
std::string LogTail(const std::string& ALog) {
    // A log that cannot be opened yields no lines, so the tail is empty and the error is still
    // raised.
    std::ifstream in(ALog);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::string tail;
    // With 10 lines the loop starts at 4 and takes the last six; with six or fewer it starts at 0,
    // as the unsigned subtraction would wrap.
    for (size_t i = lines.size() > 6 ? lines.size() - 6 : 0; i < lines.size(); ++i) tail += "\n  " + lines[i];
    return tail;
}

bool IsFile(const std::string& APath) {
    struct stat info {};
    return stat(APath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// The caller's environment with Python in UTF-8 mode and a UTF-8 locale:
// fontmake writes the font's names through Python's file encoding, which a
// C locale makes ASCII, and a name with "©" would fail.
std::vector<std::string> Utf8Environment() {
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // The inherited settings are dropped, not just followed by new ones: with a name present
        // twice, which value the child reads would be uncertain.
        if (name == "LC_ALL" || name == "LC_CTYPE" || name == "LANG" || name == "PYTHONUTF8" ||
            name == "PYTHONIOENCODING")
            continue;
        env.push_back(text);
    }
    env.insert(env.end(), {"LC_ALL=C.UTF-8", "LANG=C.UTF-8", "PYTHONUTF8=1", "PYTHONIOENCODING=utf-8"});
    return env;
}

}  // namespace

std::string FindProgram(const std::string& AName) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + AName;
        struct stat info {};
        // Folders carry execute permission too, so access alone would accept a folder of this
        // name.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

std::string FindFontmake(const std::string& ATarget) {
    const std::string fontmake = FindProgram("fontmake");
    if (fontmake.empty()) shxfont::RaiseError(msg::ToolNotInstalled, ATarget.c_str(), "fontmake", "fontmake", "fontmake");
    return fontmake;
}

void CompileUfo(const std::string& AFontmake, const std::string& AUfo, const std::string& AFormat,
                const std::string& AOutput, const std::string& ALog, const std::string& ATarget,
                bool ARetraced) {
    // Overlaps are kept: the outlines are joined already, and single-line
    // contours would vanish if overlaps were removed. The CFF is not
    // subroutinized, which takes long for large fonts and gains little.
    std::vector<std::string> args = {AFontmake, "-u", AUfo, "-o", AFormat, "--output-path", AOutput,
                                     "--keep-overlaps", "--verbose", "WARNING"};
    // Passed for "otf" only, since a TrueType font has no CFF table to optimize.
    if (AFormat == "otf") args.insert(args.end(), {"--optimize-cff", ARetraced ? "0" : "1"});
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn;
    // envp depends on env likewise.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = Utf8Environment();
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, ALog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // File actions run in the order they were added: standard output must already be the log when
    // standard error is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, AFontmake.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) shxfont::RaiseError(msg::ToolNotStarted, ATarget.c_str(), "fontmake", std::strerror(error));
    int status = 0;
    shxfont::SetScratchWriter(pid);  // a signal ends it before the scratch goes
    // A signal handled during the wait interrupts it with EINTR while the child still runs, so the
    // wait is repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            shxfont::SetScratchWriter(0);
            shxfont::RaiseError(msg::ToolNotStarted, ATarget.c_str(), "fontmake", std::strerror(errno));
        }
    }
    // Once the child has been waited for, the system may give its number to another process, so it
    // must not stay registered.
    shxfont::SetScratchWriter(0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                  : "ended by signal " + std::to_string(WTERMSIG(status));
        shxfont::RaiseError(msg::ToolFailed, ATarget.c_str(), "fontmake", how.c_str(), LogTail(ALog).c_str());
    }
    // Exit status 0 is not taken as proof: the output must be a regular file that is not empty.
    if (!IsFile(AOutput)) shxfont::RaiseError(msg::ToolWroteNothing, ATarget.c_str(), "fontmake");
}

}  // namespace output
