// info FILE: the font information lines and the shape list.
#include "Command.h"
#include "Font.h"
#include "FontInfo.h"
#include "Text.h"

namespace cli {

namespace {

// Only the count is checked here: options were refused before, since the usage text "FILE" names
// none. The information lines come first, then one line for each shape list entry.
int RunInfo(const std::vector<std::string>& AArgs) {
    if (AArgs.size() != 1) return UsageError("info takes one FILE");
    shxfont::TShxFont font;
    LoadFont(font, AArgs[0]);
    for (const auto& line : shxfont::FontInfoLines(font)) PrintLine(shxfont::Utf16ToUtf8(line, true));
    for (const auto& entry : shxfont::ShapeListEntries(font)) PrintLine(shxfont::Utf16ToUtf8(entry, true));
    return kExitOk;
}

}  // namespace

// The usage text also tells CheckCommandLine which options exist.
TCommand InfoCommand() {
    return {"info", "FILE",
            "print the font information and the shape list of a .shx file (a big font's with its "
            "ranges, extended values and code page)",
            RunInfo};
}

}  // namespace cli
