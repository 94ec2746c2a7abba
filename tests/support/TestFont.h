// In-memory fonts for drawing tests: shapes built from their code bytes,
// without going through a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Font.h"

namespace testsupport {

// Appends a shape with the number and code bytes; returns it.
shxfont::TShxShape& AddShape(shxfont::TShxFont& AFont, uint16_t ANumber, const std::vector<uint8_t>& ACode);

// Pops every saved position, so a test starts from an empty stack.
void ClearPositionStack();

struct TBounds {
    double Xmin, Xmax, Ymin, Ymax;
};
TBounds BoundsOf(const shxfont::TShxFont& AFont);
TBounds BoundsOf(const shxfont::TShxShape& AShape);

// Code bytes as a test's message shows them: "{8, 254, 3, 0}".
std::string CodeText(const std::vector<uint8_t>& ACode);

// Runs the action and returns the EShxError message it raised, or "" when
// it raised none.
template <class TAction>
std::string ErrorOf(TAction&& AAction);

}  // namespace testsupport

#include "Errors.h"

template <class TAction>
std::string testsupport::ErrorOf(TAction&& AAction) {
    try {
        AAction();
    } catch (const shxfont::EShxError& e) {
        return e.what();
    }
    return "";
}
