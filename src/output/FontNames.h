// The names a converted font is installed and picked by: a family that
// font menus and CSS-like font lists can select, a style and weight that
// keep the variants of one font apart, and the notice the name record
// carried.
#pragma once

#include <optional>
#include <string>

namespace output {

// What the user asked for, and what the conversion makes.
struct TNameChoices {
    std::string Family;           // --family: "" takes it from the name record
    std::string Style;            // --style: "" takes it from the weight
    std::optional<int> Weight;    // --weight: 1 to 1000; else from the stroke
    double StrokeShare = 0;       // the pen's width as a share of the em; 0 for the strokes themselves
    bool SingleLine = false;      // the strokes themselves: a family of its own
    bool Retraced = false;        // single-line strokes drawn out and back as closed contours
};

struct TFontNames {
    std::string Family;          // UTF-8, never empty, no comma
    std::string Style;           // UTF-8, never empty
    int Weight = 400;            // the OS/2 weight class
    std::string Copyright;       // the notice split off the name record, "" for none
    std::string Record;          // the whole name record, when it says more than the family
    std::string PostScriptName;  // printable ASCII, at most 63 bytes: Family-Style
    // Family and Style in ASCII, for the places that hold nothing else (a
    // CFF font's strings); the same as they are when they are ASCII.
    std::string AsciiFamily;
    std::string AsciiStyle;
};

// The family part of a name record and its notice: the family ends where a
// copyright notice ("Copyright", "(c)", "©") or a comma begins; the notice
// is the record from "Copyright", "(c)" or "©" on. Runs of spaces become
// one; spaces and dashes at either end go.
struct TNameRecord {
    std::string Family;
    std::string Copyright;
};
TNameRecord SplitNameRecord(const std::string& AUtf8);

// The weight class of a pen AShare of the em wide, in steps of 100 from 100
// to 900: a pen of 6% to 10.5% of the em, as a text face's stems are, and
// as the default pen is, is 400.
int WeightOfStroke(double AShare);

// The usual style name of a weight class: "Thin" to "Black".
std::string StyleOfWeight(int AWeight);

// Every converted font's names come from here. ARecord is the font's name
// as the header has it (UTF-16); AFileName is the font file's path, whose
// name without folder and extension stands in for a record without
// letters and for the PostScript name of a family without ASCII.
TFontNames NamesOf(const std::u16string& ARecord, const std::string& AFileName, const TNameChoices& AChoices);

}  // namespace output
