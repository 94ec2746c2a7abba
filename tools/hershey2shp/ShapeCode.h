// Shape code bytes made from Hershey strokes, written out as .shp
// definition text at the same time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Jhf.h"

namespace hershey {

// One shape: its number, name, code bytes and their .shp text lines.
struct TShapeDef {
    uint16_t Number = 0;
    std::string Name;
    std::vector<uint8_t> Code;
    std::vector<std::string> Lines;
};

// Appends codes and their text together. A displacement outside a signed
// byte raises std::runtime_error.
class TCodeBuilder {
public:
    explicit TCodeBuilder(bool AUnicode) : FUnicode(AUnicode) {}

    void PenUp() { Simple(2); }
    void PenDown() { Simple(1); }
    // Code 8: one displacement; nothing for (0, 0).
    void Move(int ADx, int ADy);
    // Code 9: the displacements of one stroke, ended by (0, 0). Zero steps
    // are left out, since (0, 0) would end the run.
    void Run(const std::vector<TPoint>& ASteps);
    // Vector byte 0Fh: length 0, which with the pen down marks one point.
    void Dot();
    // Code 7: the subshape's number takes two bytes in a Unicode font.
    void Subshape(uint16_t ANumber);
    // Code 7,0 of an extended big font: the primitive drawn into the box
    // of width AW and height AH at (AX, AY) from the pen, which stays put.
    void Primitive(uint16_t ANumber, int AX, int AY, int AW, int AH);
    // Starts a new text line, so each stroke reads on a line of its own.
    void Break();
    // The end code 0; the shape is complete.
    TShapeDef Finish(uint16_t ANumber, std::string AName);

private:
    void Simple(uint8_t ACode);
    void Pair(int ADx, int ADy);
    void Token(const std::string& AText);

    bool FUnicode;
    std::vector<uint8_t> FCode;
    std::vector<std::string> FLines{std::string()};
};

// Where a glyph's coordinates land: X - OriginX and OriginY - Y, so that Y
// grows upwards. A text glyph ends at (Right - Left, 0), the start of the
// next character; a symbol ends where it started.
struct TPlacement {
    int OriginX = 0;
    int OriginY = 0;
    bool Advance = true;
};

// The glyph as a shape: pen up, move to each stroke, pen down, its run of
// displacements, and finally the move to the end point: (ACell, 0) when
// ACell is given, whatever the glyph's own width.
TShapeDef GlyphShape(uint16_t ANumber, std::string AName, const TGlyph& AGlyph, const TPlacement& APlacement,
                     bool AUnicode, int ACell = 0);

// Code 8 straight down by ADrop: the line feed, shape 10.
TShapeDef LineFeedShape(int ADrop, bool AUnicode);

// A base letter with an accent, both drawn as subshapes: the accent from
// the anchor (AAnchorX, AAnchorY), then the base from the start, so the
// pen ends where the base letter ends.
TShapeDef CompositeShape(uint16_t ANumber, std::string AName, uint16_t ABase, uint16_t AAccent, int AAnchorX,
                         int AAnchorY, bool AUnicode);

}  // namespace hershey
