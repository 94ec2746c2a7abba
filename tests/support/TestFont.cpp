/*
 * Builds shapes straight into a font and turns bounds and code bytes into values a test can
 * compare or print.
 */
#include "TestFont.h"

#include <memory>

namespace testsupport {

shxfont::TShxShape& AddShape(shxfont::TShxFont& AFont, uint16_t ANumber, const std::vector<uint8_t>& ACode) {
    // The size counts one more than the code: 3 bytes give 4. The sum must fit 16 bits.
    auto shape = std::make_unique<shxfont::TShxShape>(&AFont, ANumber, static_cast<uint16_t>(ACode.size() + 1));
    shape->SetGlyphBytes(ACode.data(), ACode.size());
    // Taken before the move, which leaves the pointer null.
    shxfont::TShxShape& result = *shape;
    AFont.Add(std::move(shape));
    return result;
}

void ClearPositionStack() {
    while (shxfont::PositionStack().Count() > 0) shxfont::PositionStack().Pop();
}

std::string CodeText(const std::vector<uint8_t>& ACode) {
    std::string text = "{";
    // No separator before the first byte; empty code gives "{}".
    for (size_t i = 0; i < ACode.size(); ++i) text += (i ? ", " : "") + std::to_string(ACode[i]);
    return text + "}";
}

TBounds BoundsOf(const shxfont::TShxFont& AFont) {
    TBounds b{};
    AFont.GetBounds(b.Xmin, b.Xmax, b.Ymin, b.Ymax);
    return b;
}

TBounds BoundsOf(const shxfont::TShxShape& AShape) {
    TBounds b{};
    AShape.GetBounds(b.Xmin, b.Xmax, b.Ymin, b.Ymax);
    return b;
}

}  // namespace testsupport
