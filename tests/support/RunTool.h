// Runs one of the project's programs for a test and collects what it said.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct TToolResult {
    int ExitCode = -1;  // the program's exit status, -1 when it did not exit normally
    std::string Out;    // what it wrote to stdout
    std::string Err;    // what it wrote to stderr
};

// Runs AProgram with AArgs (no shell: arguments pass as they are) and
// waits for it to end.
TToolResult RunTool(const std::string& AProgram, const std::vector<std::string>& AArgs);

}  // namespace testsupport
