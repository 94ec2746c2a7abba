// What every command shares: its messages, loading a font, and running it
// with what it throws reported. Linked into the program and the drawing
// module alike.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Command.h"
#include "DrawingCommands.h"
#include "Errors.h"

namespace cli {

namespace {

// The command being run, for the hint after a wrong command line.
std::string gCommandName;

}  // namespace

void SetCommandName(const std::string& AName) {
    gCommandName = AName;
}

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

int RunReporting(int (*ARun)(const std::vector<std::string>&), const std::vector<std::string>& AArgs) {
    try {
        return ARun(AArgs);
    } catch (const shxfont::ELoadError& e) {
        return Failure("vellumark-cli: " + e.File() + ": " + e.what());
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}

}  // namespace cli
