// def FILE NUMBER: one shape's definition text.
#include "CliMessages.h"
#include "Command.h"
#include "Errors.h"
#include "Font.h"
#include "Options.h"
#include "Text.h"

namespace cli {

namespace {

int RunDef(const std::vector<std::string>& AArgs) {
    // A copy, because TakeMaxStrLen removes the option and its number from the list. What remains
    // can then be counted as FILE and NUMBER, wherever the option stood.
    std::vector<std::string> args = AArgs;
    shxfont::TShxFont font;
    uint8_t budget = font.MaxStrLen();
    if (!TakeMaxStrLen(args, budget)) return UsageError("--max-str-len needs a number");
    long long number = 0;
    if (args.size() != 2) return UsageError("def takes FILE and NUMBER");
    // The upper bound is what makes the cast to uint16_t below lossless.
    if (!ParseInteger(args[1], 0, 65535, number)) return UsageError("not a shape number: '" + args[1] + "'");
    LoadFont(font, args[0]);
    font.SetMaxStrLen(budget);
    const int index = font.GetShapeIndex(static_cast<uint16_t>(number));
    if (index < 0) return Failure(shxfont::FormatMessage(msg::ShapeNotFound, static_cast<int>(number)));
    // The budget is read back from the font, which brings it into 8..128: --max-str-len 4 writes
    // with 8.
    const std::u16string text = font.GetShape(index)->GetGlyphDefinition(font.MaxStrLen());
    // One printed line per text line; a final break adds no empty line.
    size_t start = 0;
    // For "A\r\nB" the first round prints A and moves start to 3, the second finds no break,
    // prints B and sets start to 6, past the size of 4, which ends the loop. An empty text prints
    // nothing.
    while (start < text.size()) {
        size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        PrintLine(shxfont::Utf16ToUtf8(std::u16string_view(text).substr(start, end - start), true));
        start = end + 2;
    }
    return kExitOk;
}

}  // namespace

TCommand DefCommand() {
    return {"def", "FILE NUMBER [--max-str-len N]",
            "print the .shp definition of shape NUMBER (decimal or 0x hexadecimal) of a .shx file",
            RunDef};
}

}  // namespace cli
