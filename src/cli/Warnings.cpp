// Load warnings as the commands print them: a damaged index can give one
// warning per slot, tens of thousands of lines that say the same thing.
#include <cstdio>
#include <map>

#include "Command.h"

namespace cli {

namespace {

// Warnings of one kind differ in their numbers only.
std::string KindOf(const std::string& AWarning) {
    std::string kind;
    for (char c : AWarning) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit || kind.empty() || kind.back() != '#') kind += digit ? '#' : c;
    }
    return kind;
}

}  // namespace

std::vector<std::string> SummarizeWarnings(const std::vector<std::string>& AWarnings) {
    std::map<std::string, size_t> seen;
    std::vector<std::string> lines;
    for (const std::string& warning : AWarnings)
        if (++seen[KindOf(warning)] <= kWarningsOfAKind) lines.push_back(warning);
    // The counts of the rest follow, in the order the kinds first came.
    std::map<std::string, bool> told;
    for (const std::string& warning : AWarnings) {
        const std::string kind = KindOf(warning);
        const size_t count = seen[kind];
        if (count <= kWarningsOfAKind || told[kind]) continue;
        told[kind] = true;
        lines.push_back("and " + std::to_string(count - kWarningsOfAKind) + " more like \"" + warning + "\"");
    }
    return lines;
}

void ReportWarnings(const std::string& AFile, const std::vector<std::string>& AWarnings) {
    for (const std::string& line : SummarizeWarnings(AWarnings))
        std::fprintf(stderr, "%s: warning: %s\n", AFile.c_str(), line.c_str());
}

}  // namespace cli
