// vellumark-cli writing into pipes: no hang without a reader, and a
// message when the reader goes away early.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "CliRunner.h"
#include "EarlyReader.h"
#include "ShxBuilder.h"

namespace {

// The first two tests let compile write into a named pipe made by Fifo, once with no reader and
// once with a reader that leaves early. The last one forks by itself, because it has to hand the
// program a standard output whose read end is already closed. In each case the program must exit
// with status 1 and its own message.
std::string Fifo(const std::string& AName) {
    const std::string path = testsupport::TempDir() + "/" + AName;
    // mkfifo fails when the path exists, so a pipe left by an earlier run has to go first.
    std::filesystem::remove(path);
    EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
    return path;
}

// A source whose compiled font is far larger than a pipe holds.
std::string LargeSource() {
    std::string text = "*0,4,Large\n21,7,0,0\n";
    // Each shape is 40 ones and a closing 0, the 41 bytes its header line declares, so 3000 shapes
    // give 123000 bytes. Change the inner loop and the 41 together.
    for (int number = 1; number <= 3000; ++number) {
        text += '*';
        text += std::to_string(number);
        text += ",41,s\n";
        for (int i = 0; i < 40; ++i) text += "1,";
        text += "0\n";
    }
    return testsupport::WriteTempFile("large.shp", text);
}

}  // namespace

TEST(CliPipes, AnOutputPipeWithoutAReaderFailsAtOnce) {
    const std::string source = testsupport::WriteTempFile("small.shp", "*65,2,a\n014,0\n");
    const std::string pipe = Fifo("noreader.shx");
    const auto result = testsupport::RunCli({"compile", source, pipe});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "Error Writing File \"" + pipe + "\": no reader!\n");
}

TEST(CliPipes, AReaderThatClosesEarlyGivesAMessage) {
    const std::string source = LargeSource();
    const std::string pipe = Fifo("early.shx");
    testsupport::TCliResult result;
    {
        // The reader has to be there before compile starts, or the run would end with the no
        // reader message instead.
        const testsupport::TEarlyReader reader(pipe);
        ASSERT_TRUE(reader.IsOpen());
        result = testsupport::RunCli({"compile", source, pipe});
    }
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "Error Writing File \"" + pipe + "\": the reader closed the pipe!\n");
}

// The standard output is a pipe nobody reads any more.
TEST(CliPipes, AClosedStandardOutputGivesAMessage) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Closed before the fork, so that neither process keeps a read end open and the child's write
    // fails.
    close(ends[0]);
    const std::string errPath = testsupport::TempDir() + "/closed-stdout.err";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], STDOUT_FILENO);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        execl(VELLUMARK_CLI, VELLUMARK_CLI, "--help", static_cast<char*>(nullptr));
        // Reached only when execl fails; 127 cannot be mistaken for the expected 1.
        _exit(127);
    }
    close(ends[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program killed by SIGPIPE would not count as exited and stops the test here.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(testsupport::ReadFileBytes(errPath),
              "vellumark-cli: error writing the standard output: the reader closed the pipe\n");
}
