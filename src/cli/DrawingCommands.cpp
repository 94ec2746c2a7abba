// The table entries of the commands that draw to files: their names and
// help stay in the program, their work runs from the drawing module.
#include "Command.h"
#include "DrawingCommands.h"
#include "Options.h"

namespace cli {

// The entry is only texts and a function pointer; RunDrawingCommand is not called until Run is.
// TCommand::Run is a plain pointer, to which a lambda converts only when it captures nothing, so
// the lambda repeats the command's name as a literal. The compiler does not compare the two names:
// an entry copied for a new command needs both changed.
TCommand RenderCommand() {
    // VELLUMARK_TEXT_STYLE_USAGE is joined to the literal before it by the compiler, so it must
    // stay a macro that expands to a string literal; a constant would not compile here. The
    // doubled percent signs in the summary are what a user types in a text. Used as a printf
    // format, the summary would lose one of each pair, %%c coming out as %c.
    return {"render",
            "FILE (--shape N | --text T) -o OUT.png|OUT.svg|- [--height MM] [--dpi N] "
            "[--smoothness N] [--size WxH] [--origin X,Y] [--bigfont BIG.shx] [--encoding NAME] "
            "[--format png|svg] " VELLUMARK_TEXT_STYLE_USAGE,
            "draw a shape or a text like the preview (default 521x505, 50 mm, 96 dpi, "
            "origin at the centre) into a PNG or SVG file; --bigfont draws the text as a text "
            "style does, from the big font first and FILE's font for what it lacks, encoded in "
            "the big font's code page (from its file name or lead bytes) or in --encoding's "
            "(CP932, CP936, CP949, CP950, or any iconv name); \\U+XXXX and \\M+cXXXX in the "
            "text stand for a character and a code, %%c %%d %%p for the diameter, degree and "
            "plus-minus signs, %%nnn for character nnn, %%u and %%o turn underline and overline "
            "on and off, %%% is a '%'; a big font as FILE draws its text the same way without "
            "a primary font; the text style: --width-factor, --oblique (degrees), --backwards, "
            "--upside-down, --vertical, --align on the origin (aligned and fit between the "
            "origin and --to X,Y in mm); -o - writes to the standard output in --format "
            "(default png)",
            [](const std::vector<std::string>& AArgs) { return RunDrawingCommand("render", AArgs); }};
}

// The summary promises exit status 1 for a glyph that fails to draw. The lambda hands back the
// result of RunDrawingCommand unchanged, so that promise is kept or broken by the work behind it,
// not here.
TCommand SheetCommand() {
    return {"sheet",
            "FONT -o OUT.pdf|OUT.svg|OUT.png [--columns N] [--cell MM] [--bigfont FILE] "
            "[--smoothness N] [--format pdf|svg|png]",
            "write a specimen sheet of every glyph with its number and character (PDF: A4 "
            "pages; SVG, PNG: one tall sheet, a PNG too tall for one image as pages OUT-1.png, "
            "OUT-2.png...; default 15 mm cells, smoothness 36; exit status 1 when a glyph fails to "
            "draw, its cell showing why); -o - writes it to the standard output in --format "
            "(default png)",
            [](const std::vector<std::string>& AArgs) { return RunDrawingCommand("sheet", AArgs); }};
}

// The help is kept by hand beside the parser in ConvertCommand.cpp, which compares option names
// with literals of its own. A new option or a changed default needs both places. The default named
// for OUT '-' is the one ParseArgs picks, and limits such as the 1000 units for --stroke appear
// only in the parser's error texts.
TCommand ConvertCommand() {
    return {"convert",
            "FONT.shx OUT.ufo|OUT.otf|OUT.ttf|OUT.svg|OUT.dxf [--bigfont FILE] [--encoding NAME] "
            "[--stroke WIDTH] [--single-line] [--sheet] [--text T] [--height MM] "
            "[--smoothness N] [--family NAME] [--style NAME] [--weight N] [--bearing UNITS] "
            "[--format svg|dxf] " VELLUMARK_TEXT_STYLE_USAGE,
            "write the font as a UFO font source or an OpenType font (through fontmake), its "
            "strokes drawn by a round pen --stroke shape units wide (default a tenth of Above) "
            "or with --single-line as they are; a single-line SVG font (--sheet: a picture of "
            "every glyph); or DXF polylines in millimetres (--text: one text, drawn by its "
            "style and special codes as render draws it; --height MM for Above, default 10). "
            "The family is the header's name up to a copyright notice or comma (--family NAME), "
            "the style and weight class follow the stroke (--style NAME, --weight N), "
            "single-line fonts are a family of their own, and glyphs have half the stroke on "
            "either side (--bearing UNITS); OUT '-' is the standard output in --format (default "
            "dxf with --text, else svg)",
            [](const std::vector<std::string>& AArgs) { return RunDrawingCommand("convert", AArgs); }};
}

// Unlike render and sheet, import takes its output as a second plain argument, as convert does,
// and not after -o. Its arguments go on as they came, with nothing checked at this point.
TCommand ImportCommand() {
    return {"import",
            "FONT OUT.shx|OUT.shp [--kind shapes|unifont|bigfont] [--encoding CPxxx] [--above N] "
            "[--tolerance T] [--chars RANGES]",
            "compile a TrueType, OpenType, UFO or SVG font into a shape font: curves become arcs and "
            "lines within --tolerance font units (default a hundredth of the em), the capitals "
            "--above shape units tall (default chosen from the tolerance); a shapes font when "
            "every character has a byte in Windows-1252 (or --encoding), a Unicode font otherwise, "
            "a big font with --kind bigfont --encoding CPxxx",
            [](const std::vector<std::string>& AArgs) { return RunDrawingCommand("import", AArgs); }};
}

}  // namespace cli
