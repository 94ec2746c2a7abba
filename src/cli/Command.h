// The sub-commands of vellumark-cli. Each lives in a file of its own that
// defines its TCommand; the table in Main.cpp lists them. Those that draw
// to files have their TCommand in DrawingCommands.cpp and their work in
// the drawing module (DrawingCommands.h).
#pragma once

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "Font.h"

namespace cli {

struct TCommand {
    const char* Name;
    const char* Usage;    // arguments after the name, for --help
    const char* Summary;  // one line for --help
    int (*Run)(const std::vector<std::string>& AArgs);
};

// Exit statuses
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the font or the file failed
inline constexpr int kExitUsage = 2;    // the command line was wrong

// Prints "vellumark-cli: <message>" on stderr and returns kExitUsage.
int UsageError(const std::string& AMessage);
// Prints the message on stderr and returns kExitFailure.
int Failure(const std::string& AMessage);

// Prints each warning as "FILE: warning: <message>" on stderr: the first
// kWarningsOfAKind of each kind (warnings that differ in their numbers
// only), then for each kind with more a line that says how many more.
void ReportWarnings(const std::string& AFile, const std::vector<std::string>& AWarnings);
inline constexpr size_t kWarningsOfAKind = 5;
// The lines ReportWarnings prints, without the file's name.
std::vector<std::string> SummarizeWarnings(const std::vector<std::string>& AWarnings);

// Writes UTF-8 text to stdout as it stands.
void PrintLine(const std::string& AUtf8);

// Takes "--max-str-len N" out of AArgs, N a number 0 or more; numbers
// above 255 give 255, and the font brings every value into 8..128. Returns
// false when N is missing or malformed; AValue stays as it is without the
// option.
bool TakeMaxStrLen(std::vector<std::string>& AArgs, uint8_t& AValue);

// Every command reads every layout, big fonts too: only the window
// refuses them.
inline const shxfont::TLoadOptions kEveryLayout{true};

// Loads the font in every layout and reports its warnings; a failure is
// raised as an ELoadError naming the file, which the program reports as
// "vellumark-cli: FILE: <message>".
void LoadFont(shxfont::TShxFont& AFont, const std::string& AFile);

}  // namespace cli
