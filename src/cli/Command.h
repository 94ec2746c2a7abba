// The sub-commands of vellumark-cli. Each lives in a file of its own and
// registers itself here at start-up.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct TCommand {
    const char* Name;
    const char* Usage;    // arguments after the name, for --help
    const char* Summary;  // one line for --help
    int (*Run)(const std::vector<std::string>& AArgs);
};

// Registers a command; used through a static TRegisterCommand object.
void RegisterCommand(const TCommand& ACommand);
const std::vector<TCommand>& Commands();

struct TRegisterCommand {
    explicit TRegisterCommand(const TCommand& ACommand) { RegisterCommand(ACommand); }
};

// Exit statuses
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the font or the file failed
inline constexpr int kExitUsage = 2;    // the command line was wrong

// Prints "vellumark-cli: <message>" on stderr and returns kExitUsage.
int UsageError(const std::string& AMessage);
// Prints the message on stderr and returns kExitFailure.
int Failure(const std::string& AMessage);

// Writes UTF-8 text to stdout as it stands.
void PrintLine(const std::string& AUtf8);

}  // namespace cli
