// libFuzzer: see FuzzTargets.h for what the input holds.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    fuzz::FuzzStyledText(AData, ASize);
    return 0;
}
