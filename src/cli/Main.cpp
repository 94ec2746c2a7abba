// vellumark-cli: the font library's tools on the command line.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"
#include "DrawingCommands.h"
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

// Expands the table into one declaration per command, so a new command needs its line in the table
// and a function of that name in its own file, but no header.
#define VELLUMARK_DECLARE_COMMAND(ENTRY) TCommand ENTRY();
VELLUMARK_COMMANDS(VELLUMARK_DECLARE_COMMAND)
#undef VELLUMARK_DECLARE_COMMAND

namespace {

// Expands the same table into calls. The list is built on the first use and then kept, so the
// references that PrintHelp and main take into it stay valid.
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

}  // namespace cli

int main(int argc, char** argv) {
    // The program's own name is left out, so the command comes first.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return cli::UsageError("no command given");
    // A reference into args, not a copy: it holds only as long as the first element stays in
    // place.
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
        // From here on name no longer refers to the command, so the lines below use command.Name.
        // The loop does not go on after this, which leaves name intact for the messages at the
        // end.
        args.erase(args.begin());
        cli::SetCommandName(command.Name);
        bool help = false;
        // Runs before the command does, so a misspelt option is refused before a font is loaded or
        // a file written.
        const std::string error = cli::CheckCommandLine(command, args, help);
        // Help is asked about before the error, because a help request returns an empty error and
        // must not start the command.
        if (help) {
            std::printf("Usage: vellumark-cli %s %s\n  %s\n", command.Name, command.Usage, command.Summary);
            return cli::kExitOk;
        }
        if (!error.empty()) return cli::UsageError(error);
        return cli::RunReporting(command.Run, args);
    }
    // Reached only when no command matched; the leading dash just picks the wording.
    if (name.starts_with("-")) return cli::UsageError("unknown option '" + name + "'");
    return cli::UsageError("unknown command '" + name + "'");
}
