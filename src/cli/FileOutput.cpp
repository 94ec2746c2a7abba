/*
 * Writes a file by way of a temporary one in the same folder, so the final rename stays on one
 * file system and a reader finds either the old content or the new, whole.
 */
#include "FileOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace cli {

namespace {

[[noreturn]] void Fail(const std::string& APath, int AError) {
    throw std::runtime_error("cannot write " + APath + ": " + std::strerror(AError));
}

}  // namespace

void WriteFileReplacing(const std::string& APath, const std::string& ABytes) {
    const std::string temporary = APath + ".tmp" + std::to_string(getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) Fail(APath, errno);
    const bool written = std::fwrite(ABytes.data(), 1, ABytes.size(), file) == ABytes.size();
    // fclose may overwrite errno, so the reason for a short write is kept first.
    const int writeError = errno;
    // Closing flushes what stdio still buffers, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const int error = !written ? writeError : errno;
        std::remove(temporary.c_str());
        Fail(APath, error);
    }
    if (std::rename(temporary.c_str(), APath.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        Fail(APath, error);
    }
}

}  // namespace cli
