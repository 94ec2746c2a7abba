// The one exception type of the font library and the helpers that raise it.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace shxfont {

// Every failure of the library is an EShxError carrying the message text
// exactly as the user sees it, already filled with its numbers.
class EShxError : public std::runtime_error {
public:
    explicit EShxError(const std::string& AMessage) : std::runtime_error(AMessage) {}
};

// A file that failed to load, for a caller that names it: the reader's
// message as it was, and the file.
class ELoadError : public EShxError {
public:
    ELoadError(std::string AFile, const std::string& AMessage) : EShxError(AMessage), FFile(std::move(AFile)) {}
    const std::string& File() const { return FFile; }

private:
    std::string FFile;
};

// printf-style formatting of a message-table entry.
std::string FormatMessage(const char* AFormat, ...) __attribute__((format(printf, 1, 2)));

[[noreturn]] void RaiseError(const char* AFormat, ...) __attribute__((format(printf, 1, 2)));

// The owning list's index error: "List index out of bounds (%d)".
[[noreturn]] void RaiseListIndexError(long long AIndex);

}  // namespace shxfont
