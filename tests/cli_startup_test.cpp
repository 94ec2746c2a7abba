// vellumark-cli starts without the libraries of the commands that draw to
// files: those run from a module opened on first use, and a program
// without its module says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"
#include "RunTool.h"
#include "ShxBuilder.h"

using namespace testsupport;

namespace {

// These are the beginnings of file names, without version or ending, so "libpng" also fits a name
// such as libpng16.so.16.
const char* const kOutputLibraries[] = {"libcairo", "libpng", "libfreetype", "libxml2", "libpolyclipping"};

// The font's one glyph is 'A', number 65, which is why the commands below ask for 65. Its bytes
// draw 2 right (0x20), then 1 up (0x14), and 0 ends it.
std::string Font() {
    return WriteTempFile("startup.shx", BuildShx(TLayout::Shapes11, {HeaderShape("start", {10, 3, 0, 0}),
                                                                     Shape('A', "uca", {0x20, 0x14, 0})}));
}

// What the dynamic loader reports opening while the program runs.
TToolResult RunTracingLibraries(const std::vector<std::string>& AArgs) {
    // env sets LD_DEBUG for this one program. The glibc loader then writes its trace to standard
    // error, mixed with the program's own messages, so the Err of such a run is searched and not
    // compared whole.
    std::vector<std::string> args{"LD_DEBUG=files", VELLUMARK_CLI};
    args.insert(args.end(), AArgs.begin(), AArgs.end());
    return RunTool("/usr/bin/env", args);
}

// The trace shows a library asked for by name right after "file=", and one opened by path with its
// folder in between, so both forms are looked for.
bool Loaded(const TToolResult& ARun, const std::string& ALibrary) {
    return ARun.Err.find("file=" + ALibrary) != std::string::npos ||
           ARun.Err.find("/" + ALibrary) != std::string::npos;
}

TEST(CliStartup, CommandsThatWriteNoDrawingLoadNoOutputLibrary) {
    const std::string font = Font();
    // render is a drawing command, but asking for its help alone must not open the module.
    const std::vector<std::vector<std::string>> runs = {
        {"--version"}, {"--help"}, {"info", font}, {"measure", font}, {"def", font, "65"},
        {"render", "--help"}};
    for (const std::vector<std::string>& args : runs) {
        const TToolResult run = RunTracingLibraries(args);
        // A run that failed early could have loaded nothing and still pass the checks below.
        EXPECT_EQ(run.ExitCode, 0) << args[0] << run.Err;
        for (const char* library : kOutputLibraries) EXPECT_FALSE(Loaded(run, library)) << args[0] << ": " << library;
        EXPECT_FALSE(Loaded(run, "vellumark-cli-draw")) << args[0];
    }
}

TEST(CliStartup, ACommandThatDrawsOpensTheModuleAndItsLibraries) {
    const std::string out = TempDir() + "/startup.png";
    const TToolResult run = RunTracingLibraries({"render", Font(), "--shape", "65", "-o", out});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // This also shows that Loaded finds names in the trace; if it could not, the test above would
    // pass without proving anything.
    EXPECT_TRUE(Loaded(run, "vellumark-cli-draw.so"));
    EXPECT_TRUE(Loaded(run, "libpng"));
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST(CliStartup, AProgramWithoutItsModuleNamesIt) {
    const std::filesystem::path folder = std::filesystem::path(TempDir()) / "startup-lone" / "bin";
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "vellumark-cli";
    // Only the program is copied, without its module. Overwriting lets the test run again where
    // the folder still holds an earlier copy.
    std::filesystem::copy_file(VELLUMARK_CLI, program, std::filesystem::copy_options::overwrite_existing);
    const std::string font = Font();
    // The commands that need no module still work.
    EXPECT_EQ(RunTool(program.string(), {"info", font}).ExitCode, 0);
    for (const char* command : {"render", "sheet", "convert", "import"}) {
        const std::vector<std::string> args =
            command == std::string("render") ? std::vector<std::string>{command, font, "--shape", "65", "-o", "-"}
                                             : std::vector<std::string>{command, font, TempDir() + "/lone.svg"};
        // This run is not traced: the loader's lines would come before the message, which has to
        // open Err.
        const TToolResult run = RunTool(program.string(), args);
        EXPECT_EQ(run.ExitCode, 1) << command;
        EXPECT_EQ(run.Out, "") << command;
        // rfind from position 0 can match only at the start, so a result of 0 means that Err
        // begins with this text. What follows "and" is left unchecked.
        EXPECT_EQ(run.Err.rfind(std::string("vellumark-cli: ") + command +
                                    ": the drawing module vellumark-cli-draw.so is missing (looked for " +
                                    (folder / "vellumark-cli-draw.so").string() + " and ",
                                0),
                  0u)
            << run.Err;
    }
}

}  // namespace
