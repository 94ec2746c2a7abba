/*
 * Turns .jhf text into glyphs in one forward pass. ParseJhf and ParseEntry share one TLines
 * cursor: the loop takes an entry's first line, ParseEntry pulls the continuation lines from the
 * same cursor, and the loop resumes after them. ParseEntry gathers exactly as many characters as
 * the count asks for before ParsePairs decodes them. LoadJhfFile wraps this for a file and puts
 * the path in front of parse errors.
 */
#include "Jhf.h"

namespace hershey {

namespace {

constexpr size_t kNumberColumns = 5;
constexpr size_t kCountColumns = 3;
constexpr char kCoordinateZero = 'R';

// Holds a view, not a copy, so the text must outlive the cursor. LineNumber is the 1-based number
// of the line Next returned last, and 0 before the first call.
class TLines {
public:
    explicit TLines(std::string_view AText) : FText(AText) {}
    bool AtEnd() const { return FPos >= FText.size(); }
    int LineNumber() const { return FLine; }

    // The next line without its CR LF or LF.
    std::string_view Next() {
        const size_t end = FText.find('\n', FPos);
        std::string_view line = FText.substr(FPos, end == std::string_view::npos ? std::string_view::npos : end - FPos);
        // Stepping past the '\n' puts FPos at the end after a final newline, so "a\n" yields one
        // line and no empty second one.
        FPos = end == std::string_view::npos ? FText.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++FLine;
        return line;
    }

private:
    std::string_view FText;
    size_t FPos = 0;
    int FLine = 0;
};

[[noreturn]] void Fail(int ALine, const std::string& AMessage) {
    throw EJhfError("line " + std::to_string(ALine) + ": " + AMessage);
}

bool IsBlank(std::string_view AText) { return AText.find_first_not_of(" \t") == std::string_view::npos; }

// Leading spaces are padding: " 12" gives 12, while "12 " fails on its last character. A blank
// field leaves 0 and is refused below.
int ParseCount(std::string_view AField, int ALine) {
    int count = 0;
    bool digits = false;
    for (char c : AField) {
        if (c == ' ' && !digits) continue;
        if (c < '0' || c > '9') Fail(ALine, "bad coordinate count '" + std::string(AField) + "'");
        count = count * 10 + (c - '0');
        digits = true;
    }
    if (count < 1) Fail(ALine, "a glyph needs at least its bounds pair");
    return count;
}

int Coordinate(char AChar, int ALine) {
    if (AChar < ' ' || AChar > '~') Fail(ALine, "character outside ' ' to '~' in the coordinates");
    return AChar - kCoordinateZero;
}

TGlyph ParsePairs(std::string_view APairs, int ALine) {
    TGlyph glyph;
    glyph.Line = ALine;
    glyph.Left = Coordinate(APairs[0], ALine);
    glyph.Right = Coordinate(APairs[1], ALine);
    TStroke stroke;
    // Starts after the bounds pair, so a count of 1 gives a glyph with bounds and no strokes, such
    // as a space.
    for (size_t i = 2; i + 1 < APairs.size(); i += 2) {
        const int x = Coordinate(APairs[i], ALine);
        const int y = Coordinate(APairs[i + 1], ALine);
        // Tested on the raw characters; as a point the pair would be (-50, 0).
        if (APairs[i] == ' ' && APairs[i + 1] == kCoordinateZero) {
            if (!stroke.empty()) glyph.Strokes.push_back(std::move(stroke));
            stroke.clear();
            continue;
        }
        stroke.push_back({x, y});
    }
    if (!stroke.empty()) glyph.Strokes.push_back(std::move(stroke));
    return glyph;
}

// One entry from its first line on; long entries go on over the next lines.
TGlyph ParseEntry(std::string_view AFirst, TLines& ALines) {
    // Taken before continuation lines advance the cursor, so errors name the line where the entry
    // starts.
    const int line = ALines.LineNumber();
    if (AFirst.size() < kNumberColumns + kCountColumns) Fail(line, "entry shorter than its number and count");
    const int count = ParseCount(AFirst.substr(kNumberColumns, kCountColumns), line);
    const size_t wanted = static_cast<size_t>(count) * 2;
    std::string pairs(AFirst.substr(kNumberColumns + kCountColumns));
    while (pairs.size() < wanted && !ALines.AtEnd()) pairs += ALines.Next();
    if (pairs.size() < wanted)
        Fail(line,
             "expected " + std::to_string(count) + " coordinate pairs, found " + std::to_string(pairs.size() / 2));
    // Whole lines are appended, so a surplus can come from the last one; trailing blanks are let
    // through.
    if (!IsBlank(std::string_view(pairs).substr(wanted))) Fail(line, "more coordinates than the count says");
    return ParsePairs(std::string_view(pairs).substr(0, wanted), line);
}

}  // namespace

std::vector<TGlyph> ParseJhf(std::string_view AText) {
    std::vector<TGlyph> glyphs;
    TLines lines(AText);
    while (!lines.AtEnd()) {
        const std::string_view line = lines.Next();
        if (IsBlank(line)) continue;
        glyphs.push_back(ParseEntry(line, lines));
    }
    return glyphs;
}

}  // namespace hershey

#include <fstream>
#include <sstream>

namespace hershey {

std::vector<TGlyph> LoadJhfFile(const std::string& APath) {
    // Binary mode leaves line ends as stored; TLines drops the CR itself.
    std::ifstream in(APath, std::ios::binary);
    if (!in) throw EJhfError(APath + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return ParseJhf(text.str());
    } catch (const EJhfError& e) {
        throw EJhfError(APath + ": " + e.what());
    }
}

}  // namespace hershey
