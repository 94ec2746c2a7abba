// The bodies of the fuzz targets, shared by the libFuzzer programs and by
// the test that replays the inputs the fuzzers once found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Each runs one input through a path of the library and returns normally
// when the library ended with a correct result or one of its own messages.
// Anything else (a crash, another exception, a broken invariant) escapes.
void FuzzReader(const uint8_t* AData, size_t ASize);

// Runs the named target ("reader", ...) on one input; false for a name
// that is not a target.
bool RunTarget(const std::string& AName, const uint8_t* AData, size_t ASize);

}  // namespace fuzz
