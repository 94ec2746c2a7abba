// What the interpreter gives for a font's glyphs, drawn with a canvas that
// takes the exact points, for comparing with what other programs read back
// from the converted files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CodePage.h"
#include "Font.h"

namespace converttest {

struct TPoint {
    double X, Y;
};

struct TExpectedGlyph {
    uint16_t Number = 0;
    char32_t Character = 0;
    double EndX = 0;
    int PenDownMoves = 0;
    std::vector<std::vector<TPoint>> Lines;  // pen-down runs, each from the point the pen went down
};

// Records the exact points and splits them into pen-down runs.
class TExactRecorder : public shxfont::TCanvas {
public:
    TExactRecorder() { FTakesExactPoints = true; }
    void PlotExact(double AX, double AY, bool APenDown) override {
        if (APenDown) {
            if (!FOpen) Lines.push_back({{FPenX, FPenY}});
            Lines.back().push_back({AX, AY});
            FOpen = true;
            ++PenDownMoves;
        } else {
            FOpen = false;
        }
        FPenX = AX;
        FPenY = AY;
    }
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, shxfont::TColor) override {}
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}

    std::vector<std::vector<TPoint>> Lines;
    int PenDownMoves = 0;

private:
    double FPenX = 0, FPenY = 0;
    bool FOpen = false;
};

// The characters of the sample fonts' numbers: code points in a Unicode
// font, codes of its code page in a big font; in a shapes font
// Windows-1252, which for the samples' numbers (32 to 126 and 160 to 255)
// agrees with the code points.
inline char32_t SampleCharacter(const shxfont::TShxFont& AFont, uint16_t ANumber) {
    char32_t c = ANumber;
    if (AFont.FontKind() == shxfont::fkBigFont)
        c = shxfont::CodeToChar(ANumber, shxfont::CodePageOfFont(AFont));
    else if (AFont.FontKind() != shxfont::fkUniFont && ANumber > 0xFF)
        return 0;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
    return c;
}

// Every shape but the header, each drawn on its own from (0, 0) at AScale.
inline std::vector<TExpectedGlyph> ExpectedGlyphs(shxfont::TShxFont& AFont, double AScale) {
    std::vector<TExpectedGlyph> glyphs;
    for (int i = 0; i < AFont.Count(); ++i) {
        shxfont::TShxShape& shape = *AFont.GetShape(i);
        if (shape.Number() == 0 || AFont.GetShapeIndex(shape.Number()) != i) continue;
        TExactRecorder recorder;
        double x = 0, y = 0;
        shape.DrawToCanvas(&recorder, x, y, AScale);
        glyphs.push_back({shape.Number(), SampleCharacter(AFont, shape.Number()), x, recorder.PenDownMoves,
                          std::move(recorder.Lines)});
    }
    return glyphs;
}

}  // namespace converttest
