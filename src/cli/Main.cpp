// vellumark-cli: the font library's tools on the command line.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"
#include "Errors.h"
#include "Options.h"

namespace cli {

// The table of contents: every command, one line each, in the order the
// help lists them. Each line names the function of the command's own file
// that gives its entry.
#define VELLUMARK_COMMANDS(COMMAND) \
    COMMAND(InfoCommand)            \
    COMMAND(MeasureCommand)         \
    COMMAND(PolylinesCommand)       \
    COMMAND(RenderCommand)          \
    COMMAND(DefCommand)             \
    COMMAND(ExportCommand)          \
    COMMAND(CompileCommand)         \
    COMMAND(CheckCommand)           \
    COMMAND(SheetCommand)           \
    COMMAND(ConvertCommand)         \
    COMMAND(ImportCommand)

#define VELLUMARK_DECLARE_COMMAND(ENTRY) TCommand ENTRY();
VELLUMARK_COMMANDS(VELLUMARK_DECLARE_COMMAND)
#undef VELLUMARK_DECLARE_COMMAND

namespace {

const std::vector<TCommand>& Commands() {
#define VELLUMARK_LIST_COMMAND(ENTRY) ENTRY(),
    static const std::vector<TCommand> commands = {VELLUMARK_COMMANDS(VELLUMARK_LIST_COMMAND)};
#undef VELLUMARK_LIST_COMMAND
    return commands;
}

void PrintHelp() {
    std::printf("Usage: vellumark-cli COMMAND [ARGUMENTS]\n\n"
                "Tools for compiled shape fonts (.shx) and shape sources (.shp).\n\nCommands:\n");
    for (const TCommand& command : Commands()) std::printf("  %s %s\n      %s\n", command.Name, command.Usage, command.Summary);
    std::printf("\nOptions:\n  -h, --help     show this help (after a command: its own) and exit\n"
                "  -V, --version  show the version and exit\n\n"
                "A FILE or OUT of '-' is the standard input or output where a command says so.\n\n"
                "Exit status: 0 on success, 1 when a font or file fails, 2 on a wrong command line.\n");
}

}  // namespace

namespace {

// The command being run, for the hint after a wrong command line.
std::string gCommandName;

}  // namespace

int UsageError(const std::string& AMessage) {
    const std::string help = gCommandName.empty() ? "--help" : gCommandName + " --help";
    std::fprintf(stderr, "vellumark-cli: %s\nTry 'vellumark-cli %s'.\n", AMessage.c_str(), help.c_str());
    return kExitUsage;
}

int Failure(const std::string& AMessage) {
    std::fprintf(stderr, "%s\n", AMessage.c_str());
    return kExitFailure;
}

void LoadFont(shxfont::TShxFont& AFont, const std::string& AFile) {
    try {
        AFont.LoadFromFile(AFile, kEveryLayout);
    } catch (const shxfont::EShxError& e) {
        throw shxfont::ELoadError(AFile, e.what());
    }
    ReportWarnings(AFile, AFont.LoadWarnings());
}

void PrintLine(const std::string& AUtf8) {
    std::fwrite(AUtf8.data(), 1, AUtf8.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace cli

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return cli::UsageError("no command given");
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        cli::PrintHelp();
        return cli::kExitOk;
    }
    if (name == "--version" || name == "-V") {
        std::printf("vellumark-cli %s\n", VELLUMARK_VERSION);
        return cli::kExitOk;
    }
    for (const cli::TCommand& command : cli::Commands()) {
        if (name != command.Name) continue;
        args.erase(args.begin());
        cli::gCommandName = command.Name;
        bool help = false;
        const std::string error = cli::CheckCommandLine(command, args, help);
        if (help) {
            std::printf("Usage: vellumark-cli %s %s\n  %s\n", command.Name, command.Usage, command.Summary);
            return cli::kExitOk;
        }
        if (!error.empty()) return cli::UsageError(error);
        try {
            return command.Run(args);
        } catch (const shxfont::ELoadError& e) {
            return cli::Failure("vellumark-cli: " + e.File() + ": " + e.what());
        } catch (const std::exception& e) {
            return cli::Failure(e.what());
        }
    }
    if (name.starts_with("-")) return cli::UsageError("unknown option '" + name + "'");
    return cli::UsageError("unknown command '" + name + "'");
}
