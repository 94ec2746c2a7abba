/*
 * Passes arguments to RunTool with the program fixed to VELLUMARK_CLI, and moves its results over.
 */
#include "CliRunner.h"

#include <algorithm>

#include "RunTool.h"

namespace testsupport {

TCliResult RunCli(const std::vector<std::string>& AArgs) {
    TToolResult run = RunTool(VELLUMARK_CLI, AArgs);
    return TCliResult{run.ExitCode, std::move(run.Out), std::move(run.Err)};
}

TCliResult RunCliLine(const std::string& AArgs) {
    std::vector<std::string> args;
    size_t start = 0;
    while (start < AArgs.size()) {
        // The last word has no space after it; min turns npos into the line's length. Repeated
        // spaces give no empty arguments.
        const size_t end = std::min(AArgs.find(' ', start), AArgs.size());
        if (end > start) args.push_back(AArgs.substr(start, end - start));
        start = end + 1;
    }
    return RunCli(args);
}

}  // namespace testsupport
