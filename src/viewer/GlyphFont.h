// The font a glyph map shows, read on its own (big fonts included), and
// what the map says of its shapes: numbers, characters, names, coverage,
// search, and the shapes drawn as pictures.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "RasterCanvas.h"
#include "Font.h"

namespace viewer {

// How a font's shapes are numbered, and so how their numbers read.
enum class TNumbering {
    Shapes,   // decimal and hexadecimal; characters through Windows-1252
    Unicode,  // U+0416; the number is the character
    BigFont,  // 0x8140; characters through the font's code page
};

// One group of the coverage list: a Unicode block, or a row of a big
// font's codes sharing their first byte.
struct TCoverageGroup {
    QString Name;
    int Present = 0;    // characters (or codes) of the group the font has
    int Total = 0;      // characters (or codes) the group holds; 0 when unknown
    int FirstShape = -1;  // list position of the group's first shape
};

// One place of the gaps view: a character (a code for a big font, a
// number for a shapes font) and the shape that stands for it, or -1 for
// a gap. A code Unicode (or the code page) has no character for is not
// assigned.
struct TGapSlot {
    uint16_t Code = 0;
    int Shape = -1;
    bool Assigned = true;
};

// The places of one block (a code-page row for a big or shapes font), in
// code order, every code of the block whether the font has it or not.
struct TGapGroup {
    QString Name;
    std::vector<TGapSlot> Slots;
};

// A shape drawn for the map: its picture, or the message of the error
// that stopped its drawing.
struct TGlyphPicture {
    QImage Image;
    QString Error;
};

// A place to draw a shape at: the pixels per shape unit and the canvas
// pixel at which the shape's start point lies.
struct TGlyphPlacement {
    double PixelsPerUnit = 1;
    int OriginX = 0;
    int OriginY = 0;
};

// The bounds of a shape in shape units, as measured without a surface.
struct TGlyphBounds {
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
    bool Empty = true;
};

class TGlyphFont {
public:
    TGlyphFont();
    ~TGlyphFont();
    TGlyphFont(const TGlyphFont&) = delete;
    TGlyphFont& operator=(const TGlyphFont&) = delete;

    // Reads the file, big fonts included. A failure raises and leaves the
    // font as it was.
    void Load(const QString& APath);
    // Reads the file without measuring where its glyphs' ink lies, which
    // can cost a hostile font seconds: the map's worker measures it and
    // hands it over with SetBand, or EnsureHeight measures it here.
    void LoadUnmeasured(const QString& APath);
    bool HeightKnown() const { return FHeightKnown; }
    void EnsureHeight();
    double UnitsHigh() const { return FUnitsHigh; }
    // Where most glyphs' ink lies, in shape units (the sheets' scale rule).
    void GetBand(double& ABottom, double& ATop, double& AWidth) const;
    void SetBand(double ABottom, double ATop, double AWidth);
    // Back to no font at all.
    void Clear();
    const QString& Path() const { return FPath; }
    bool Loaded() const { return !FPath.isEmpty(); }

    shxfont::TShxFont& Font() { return *FFont; }
    const shxfont::TShxFont& Font() const { return *FFont; }
    TNumbering Numbering() const { return FNumbering; }
    int Count() const { return FFont->Count(); }
    uint16_t Number(int AIndex) const { return FFont->GetShape(AIndex)->Number(); }

    // "U+0416", "0x8140", or "65 0x41" for a shapes font: the sheets'
    // labels, output::NumberLabel.
    QString NumberText(int AIndex) const;
    // The character the shape stands for, or 0 when it stands for none
    // (shape libraries, control characters, codes the code page lacks):
    // the sheets' rule, output::LabelCharacter.
    char32_t Character(int AIndex) const;
    QString Name(int AIndex) const;
    // The Unicode name of the shape's character ("DEGREE SIGN"), or "".
    QString CharacterNameOf(int AIndex) const;
    // The shape as text: its character, or where it has none the escape
    // of a big font's code ("\\M+58140") or the shape's number.
    QString TextForm(int AIndex) const;
    // Number, character and name on one line, for tooltips and the status.
    QString Description(int AIndex) const;

    // List position of the shape for a character, or -1.
    int IndexOfCharacter(char32_t AChar) const;
    int IndexOfNumber(uint16_t ANumber) const { return FFont->GetShapeIndex(ANumber); }

    // The drawing's pixels per shape unit for the whole font, so that the
    // band most glyphs' ink lies in fills 0.8 of ASize pixels, as on the
    // sheets (output::CellScale).
    double PixelsPerUnit(int ASize) const;
    TGlyphBounds Measure(int AIndex);
    // Draws the shape on the canvas; the font's bounds then hold the
    // drawing's box in canvas pixels. Raises what the drawing raises.
    void Draw(int AIndex, shxfont::TCanvas& ACanvas, const TGlyphPlacement& APlacement, int AWidth, int AHeight);
    // Where a shape goes in a square cell of ASize pixels: at the font's
    // scale, centred across, on the font's baseline (or centred both ways
    // in a shape library).
    TGlyphPlacement CellPlacement(int AIndex, int ASize);
    // The shape in a white square of ASize pixels; an error gives its
    // message and no picture.
    TGlyphPicture Picture(int AIndex, int ASize);
    // The shape alone, its font height AHeight pixels, with a margin:
    // the picture the map copies and saves, as a raster and as SVG.
    QImage Raster(int AIndex, int AHeight);
    std::string Svg(int AIndex, int AHeight);
    // The shape at its real size, the font's height (Above, or a shape
    // library's tallest shape) AMillimetres high, from its exact strokes:
    // SVG whose units are millimetres, and DXF in millimetres. Raise what
    // the drawing raises.
    std::string SvgMillimetres(int AIndex, double AMillimetres);
    std::string DxfMillimetres(int AIndex, double AMillimetres);

    // The font's specimen sheet written to APath (output::WriteSheet);
    // raises what the writer raises.
    struct TSheetWritten {
        std::vector<std::string> Files;  // a PNG too tall for one image is pages
        int Failed = 0;                  // glyphs whose cells say why they did not draw
    };
    TSheetWritten WriteSheet(const QString& APath);

    std::vector<TCoverageGroup> Coverage() const;
    // The blocks (or rows) that hold a shape, each with its gaps; shapes
    // that fall in none close the list as a group of their own.
    std::vector<TGapGroup> Gaps() const;
    // A code of the gaps view as its label reads ("U+03A2", "0x8145").
    QString CodeText(uint16_t ACode) const;
    // The character of a code whether the font has it or not, or 0.
    char32_t CodeCharacter(uint16_t ACode) const;
    // "U+03A2 is not in the font.", the character and its name where it has them.
    QString GapMessage(uint16_t ACode) const;
    // The characters of AText that the font has no shape for, each once,
    // in the order of the text; line breaks and other controls are left out.
    std::vector<char32_t> MissingCharacters(const QString& AText) const;

private:
    struct TFramed;
    struct TStrokes;
    TStrokes Strokes(int AIndex, double AMillimetres);
    TFramed Frame(int AIndex, int AHeight);

    std::unique_ptr<shxfont::TShxFont> FFont;
    QString FPath;
    TNumbering FNumbering = TNumbering::Shapes;
    std::string FCodePage;
    // Where most glyphs' ink lies (output::InkBandOf), in shape units.
    double FBandBottom = 0, FBandTop = 1, FBandWidth = 0;
    double FUnitsHigh = 1;  // the band's height
    bool FHeightKnown = true;
};

// List position of the shape a character stands for in the font, as the
// glyph map reads its numbers, or -1.
int ShapeIndexOfCharacter(const shxfont::TShxFont& AFont, char32_t AChar);

// The outcome of a search: the shape found, or -1 and what was not found.
struct TSearchResult {
    int Index = -1;
    QString Message;
};

// A character, "U+0416" (a character by its code), "0x416" or "1046" (a
// shape number), or a part of a name, looked for after AFrom and round to
// the start again.
TSearchResult FindShape(const TGlyphFont& AFont, const QString& AText, int AFrom = -1);

// "U+0416" for a character.
QString CharacterCode(char32_t AChar);

// A canvas pixel as an integer, whatever a file's bounds are.
int Pixel(double AValue);
// The picture's pixels as an image of its own.
QImage ToImage(const shxfont::TRasterBitmap& ABitmap);

}  // namespace viewer

Q_DECLARE_METATYPE(viewer::TGlyphPicture)
