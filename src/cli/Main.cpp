// vellumark-cli: the font library's tools on the command line.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"

namespace cli {

// The table of contents: every command, one line each, in the order the
// help lists them. Each line names the function of the command's own file
// that gives its entry.
#define VELLUMARK_COMMANDS(COMMAND) \
    COMMAND(InfoCommand)            \
    COMMAND(MeasureCommand)         \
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
    std::printf("\nOptions:\n  --help     show this help and exit\n  --version  show the version and exit\n\n"
                "Exit status: 0 on success, 1 when a font or file fails, 2 on a wrong command line.\n");
}

}  // namespace

int UsageError(const std::string& AMessage) {
    std::fprintf(stderr, "vellumark-cli: %s\nTry 'vellumark-cli --help'.\n", AMessage.c_str());
    return kExitUsage;
}

int Failure(const std::string& AMessage) {
    std::fprintf(stderr, "%s\n", AMessage.c_str());
    return kExitFailure;
}

void ReportWarnings(const std::string& AFile, const std::vector<std::string>& AWarnings) {
    for (const std::string& warning : AWarnings) std::fprintf(stderr, "%s: warning: %s\n", AFile.c_str(), warning.c_str());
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
    if (name == "--version") {
        std::printf("vellumark-cli %s\n", VELLUMARK_VERSION);
        return cli::kExitOk;
    }
    for (const cli::TCommand& command : cli::Commands()) {
        if (name != command.Name) continue;
        args.erase(args.begin());
        if (std::find(args.begin(), args.end(), "--help") != args.end()) {
            std::printf("Usage: vellumark-cli %s %s\n  %s\n", command.Name, command.Usage, command.Summary);
            return cli::kExitOk;
        }
        try {
            return command.Run(args);
        } catch (const std::exception& e) {
            return cli::Failure(e.what());
        }
    }
    return cli::UsageError("unknown command '" + name + "'");
}
