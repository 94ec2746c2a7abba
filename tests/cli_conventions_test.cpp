// vellumark-cli's conventions, the same for every command: -h and --help,
// unknown options named, '-' for the standard input and output, load
// errors that name the program and the file, -V.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"
#include "RunTool.h"
#include "ShxBuilder.h"

using namespace testsupport;

namespace {

// The help and unknown-option tests loop over this list, so a command missing from it is checked
// by neither.
const char* const kCommands[] = {"info", "measure", "render", "def", "export", "compile", "check", "sheet", "convert"};

// Shape 65 has three bytes, 0x20, 0x14 and the end code 0, which is why the export further down
// must contain "*65,3,uca".
std::string Font() {
    return WriteTempFile("conventions.shx", BuildShx(TLayout::Shapes11, {HeaderShape("conv", {10, 3, 0, 0}),
                                                                         Shape('A', "uca", {0x20, 0x14, 0})}));
}

TEST(CliConventions, EveryCommandAnswersHelpWithItsOwnUsage) {
    for (const char* command : kCommands)
        for (const char* help : {"-h", "--help"}) {
            const TCliResult result = RunCli({command, help});
            EXPECT_EQ(result.Status, 0) << command << ' ' << help;
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // space after the command keeps a longer name that begins the same way from matching.
            EXPECT_EQ(result.Out.rfind(std::string("Usage: vellumark-cli ") + command + ' ', 0), 0u) << result.Out;
            EXPECT_EQ(result.Err, "");
            // Help after other arguments too, the font never opened.
            EXPECT_EQ(RunCli({command, TempDir() + "/none.shx", help}).Status, 0) << command;
        }
}

TEST(CliConventions, AnUnknownOptionIsNamed) {
    for (const char* command : kCommands) {
        // The font is a valid one, so the status 2 comes from the option and not from a load
        // error.
        const TCliResult result = RunCli({command, Font(), "--bogus"});
        EXPECT_EQ(result.Status, 2) << command;
        EXPECT_EQ(result.Err, std::string("vellumark-cli: ") + command +
                                  ": unknown option '--bogus'\nTry 'vellumark-cli " + command + " --help'.\n");
    }
    // --text stands last, so no argument is left to be its value. Only the start of the message is
    // compared, here and for the option given without a command.
    const TCliResult missing = RunCli({"render", Font(), "--text"});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Err.rfind("vellumark-cli: --text needs a value\n", 0), 0u) << missing.Err;
    EXPECT_EQ(RunCli({"--bogus"}).Err.rfind("vellumark-cli: unknown option '--bogus'", 0), 0u);
}

TEST(CliConventions, AValueMayLookLikeAnOption) {
    // The -h directly after --text is its value, so measure must print bounds and not its usage.
    // The font has a shape for neither '-' nor 'h', and the status must still be 0.
    const TCliResult result = RunCli({"measure", Font(), "--text", "-h"});
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out.rfind("bounds", 0), 0u) << result.Out;
}

TEST(CliConventions, VersionAnswersToBothNames) {
    const TCliResult shortName = RunCli({"-V"});
    EXPECT_EQ(shortName.Status, 0);
    EXPECT_EQ(shortName.Out, RunCli({"--version"}).Out);
    EXPECT_EQ(shortName.Out.rfind("vellumark-cli ", 0), 0u);
}

TEST(CliConventions, LoadErrorsNameTheProgramAndTheFile) {
    const std::string missing = TempDir() + "/missing.shx";
    // The first list spells out its type because the loop's element type is deduced from it; the
    // bare braces after it have none to offer. In the last case the main font loads and the big
    // font is missing, so the message must carry the big font's path.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"def", missing, "65"},
                                                 {"render", missing, "--text", "A", "-o", "-"},
                                                 {"sheet", missing, "-o", "-"},
                                                 {"convert", missing, "-"},
                                                 {"export", missing, "-"},
                                                 {"render", Font(), "--text", "A", "--bigfont", missing, "-o", "-"}}) {
        const TCliResult result = RunCli(args);
        EXPECT_EQ(result.Status, 1) << args[0];
        EXPECT_EQ(result.Err, "vellumark-cli: " + missing + ": Opening File Error [2]!\n") << args[0];
        EXPECT_EQ(result.Out, "");
    }
}

// Nothing named "-" is written anywhere: the bytes come on stdout, the
// same as the file would hold.
TEST(CliConventions, DashIsTheStandardOutput) {
    const std::string font = Font(), dir = TempDir();
    // Runs the command with "-", then puts a file path in its place at index AOutAt and runs it
    // again; both must give the same bytes. The index counts the command as 0: in render, font,
    // --text, A, -o, - the dash is 5. AArgs is a copy, so the change stays in here. The checks are
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    const auto same = [&](std::vector<std::string> AArgs, size_t AOutAt, const std::string& AFile) {
        const TCliResult toStdout = RunCli(AArgs);
        EXPECT_EQ(toStdout.Status, 0) << AArgs[0] << ": " << toStdout.Err;
        AArgs[AOutAt] = dir + "/" + AFile;
        EXPECT_EQ(RunCli(AArgs).Status, 0) << AArgs[0];
        EXPECT_EQ(toStdout.Out, ReadFileBytes(AArgs[AOutAt])) << AArgs[0] << ' ' << AFile;
        return toStdout.Out;
    };
    EXPECT_NE(same({"export", font, "-"}, 2, "out.shp").find("*65,3,uca"), std::string::npos);
    // The eight bytes are the PNG signature. A dash has no extension to tell the format, so
    // without --format render and sheet must give PNG, while convert gives an SVG font, or DXF
    // with --text.
    EXPECT_EQ(same({"render", font, "--text", "A", "-o", "-"}, 5, "out.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(same({"render", font, "--shape", "65", "-o", "-", "--format", "svg"}, 5, "out.svg").substr(0, 5),
              "<?xml");
    EXPECT_EQ(same({"sheet", font, "-o", "-", "--format", "svg"}, 3, "sheet.svg").substr(0, 5), "<?xml");
    EXPECT_EQ(same({"sheet", font, "-o", "-"}, 3, "sheet.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(same({"convert", font, "-", "--text", "A"}, 2, "text.dxf").find("POLYLINE"), std::string::npos);
    EXPECT_NE(same({"convert", font, "-"}, 2, "font.svg").find("<font"), std::string::npos);
    EXPECT_NE(same({"convert", font, "-", "--format", "dxf"}, 2, "font.dxf").find("POLYLINE"), std::string::npos);
    // A dash taken as a file name would leave a file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("-"));
    EXPECT_EQ(RunCli({"render", font, "--text", "A", "-o", "-", "--format", "pdf"}).Status, 2);
}

TEST(CliConventions, CompileReadsTheStandardInput) {
    const std::string source = WriteTempFile("stdin.shp", "*65,2,uca\n014,0\n");
    const std::string fromFile = TempDir() + "/file.shx", fromStdin = TempDir() + "/stdin.shx";
    // The file made from a named source is the reference for both piped runs, so the test stops if
    // it fails.
    ASSERT_EQ(RunCli({"compile", source, fromFile}).Status, 0);
    // The redirection needs a shell. The single quotes keep a path with spaces in one piece.
    const TToolResult piped = RunTool(
        "/bin/sh", {"-c", std::string("'") + VELLUMARK_CLI + "' compile - '" + fromStdin + "' < '" + source + "'"});
    ASSERT_EQ(piped.ExitCode, 0) << piped.Err;
    EXPECT_EQ(ReadFileBytes(fromStdin), ReadFileBytes(fromFile));
    const TToolResult both =
        RunTool("/bin/sh", {"-c", std::string("'") + VELLUMARK_CLI + "' compile - - < '" + source + "'"});
    EXPECT_EQ(both.ExitCode, 0) << both.Err;
    EXPECT_EQ(both.Out, ReadFileBytes(fromFile));
    // A pipeline's exit status is that of its last command, so ExitCode is the compiler's and not
    // printf's. The doubled backslash leaves \n for printf to turn into a line break.
    const TToolResult broken = RunTool(
        "/bin/sh", {"-c", std::string("printf '*65,2\\n,' | '") + VELLUMARK_CLI + "' compile - '" + fromStdin + "'"});
    EXPECT_EQ(broken.ExitCode, 1);
    // With no file name to report, the message names the input as "-". The line number is left
    // open.
    EXPECT_EQ(broken.Err.rfind("vellumark-cli: -: Line ", 0), 0u) << broken.Err;
}

}  // namespace
