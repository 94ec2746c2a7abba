/*
 * Formats printf-style arguments into a string through a 1024-byte buffer, cutting longer text at
 * 1023 characters.
 */
#include "ImportMessages.h"

#include <cstdarg>
#include <cstdio>

namespace importer {

std::string FormatText(const char* AFormat, ...) {
    va_list args;
    va_start(args, AFormat);
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, AFormat, args);
    va_end(args);
    return buffer;
}

}  // namespace importer
