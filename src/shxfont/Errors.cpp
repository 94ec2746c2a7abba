/*
 * Turns printf-style formats into finished message text and throws that text as an EShxError, with
 * one shared formatter behind both variadic entry points.
 */
#include "Errors.h"

#include <cstdarg>
#include <cstdio>

#include "Messages.h"

namespace shxfont {

namespace {

std::string FormatV(const char* AFormat, va_list AArgs) {
    char buffer[512];
    va_list copy;
    // The first pass uses up the copy, so AArgs is still unread if a second pass is needed.
    va_copy(copy, AArgs);
    const int length = std::vsnprintf(buffer, sizeof buffer, AFormat, copy);
    va_end(copy);
    if (length < 0) return AFormat;
    if (static_cast<size_t>(length) < sizeof buffer) return std::string(buffer, static_cast<size_t>(length));
    // A 600-character result gets 601 bytes here, since vsnprintf also writes a NUL, which the
    // resize then drops.
    std::string result(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(result.data(), result.size(), AFormat, AArgs);
    result.resize(static_cast<size_t>(length));
    return result;
}

}  // namespace

std::string FormatMessage(const char* AFormat, ...) {
    va_list args;
    va_start(args, AFormat);
    std::string result = FormatV(AFormat, args);
    va_end(args);
    return result;
}

void RaiseError(const char* AFormat, ...) {
    va_list args;
    va_start(args, AFormat);
    std::string message = FormatV(AFormat, args);
    va_end(args);
    throw EShxError(message);
}

void RaiseListIndexError(long long AIndex) {
    throw EShxError(FormatMessage(msg::ListIndexOutOfBounds, static_cast<int>(AIndex)));
}

}  // namespace shxfont
