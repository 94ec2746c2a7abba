#include "CliRunner.h"

#include "RunTool.h"

namespace testsupport {

TCliResult RunCli(const std::vector<std::string>& AArgs) {
    TToolResult run = RunTool(VELLUMARK_CLI, AArgs);
    return TCliResult{run.ExitCode, std::move(run.Out), std::move(run.Err)};
}

}  // namespace testsupport
