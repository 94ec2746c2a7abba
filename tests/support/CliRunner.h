// Runs vellumark-cli as a user would and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct TCliResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs vellumark-cli with the arguments (no shell involved).
TCliResult RunCli(const std::vector<std::string>& AArgs);
// The same with the arguments as one line of words separated by spaces
// (for arguments without spaces of their own).
TCliResult RunCliLine(const std::string& AArgs);

}  // namespace testsupport
