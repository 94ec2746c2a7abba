// The sub-commands of vellumark-cli. Each lives in a file of its own and
// registers itself here at start-up.
#pragma once

#include <cstdint>
#include <algorithm>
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

// Prints each warning as "FILE: warning: <message>" on stderr.
void ReportWarnings(const std::string& AFile, const std::vector<std::string>& AWarnings);

// Writes UTF-8 text to stdout as it stands.
void PrintLine(const std::string& AUtf8);

// Takes "--max-str-len N" out of AArgs, N a decimal number; numbers above
// 255 give 255, and the font brings every value into 8..128. Returns false
// when N is missing or malformed; AValue stays as it is without the option.
inline bool TakeMaxStrLen(std::vector<std::string>& AArgs, uint8_t& AValue) {
    for (size_t i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] != "--max-str-len") continue;
        if (i + 1 == AArgs.size()) return false;
        const std::string& text = AArgs[i + 1];
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
        // Leading zeros are no digits of weight: 0010 is 10.
        const size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
        const std::string digits = text.substr(first);
        AValue = static_cast<uint8_t>(digits.size() > 3 || std::stoi(digits) > 255 ? 255 : std::stoi(digits));
        AArgs.erase(AArgs.begin() + static_cast<std::ptrdiff_t>(i), AArgs.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

// Takes "--big-fonts" out of AArgs: the command then reads big fonts too,
// which without it are refused as the window refuses them.
inline bool TakeBigFonts(std::vector<std::string>& AArgs) {
    const auto it = std::find(AArgs.begin(), AArgs.end(), "--big-fonts");
    if (it == AArgs.end()) return false;
    AArgs.erase(it);
    return true;
}

}  // namespace cli
