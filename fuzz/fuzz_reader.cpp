// libFuzzer: the .shx reader on arbitrary bytes.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    fuzz::FuzzReader(AData, ASize);
    return 0;
}
