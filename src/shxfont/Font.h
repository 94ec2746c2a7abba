// The in-memory model of one compiled shape file: the font, its shapes,
// the saved pen positions, and the two process-wide objects.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Canvas.h"
#include "GlyphBytes.h"

namespace shxfont {

enum TShxFontKind : uint8_t {
    fkShpFont = 0,  // "AutoCAD-86 shapes 1.0" / "AutoCAD-86 shapes 1.1"
    fkUniFont = 1,  // "AutoCAD-86 unifont 1.0"
    fkBigFont = 2,  // "AutoCAD-86 bigfont 1.0", recognised and refused
    fkUnknown = 3,  // no known signature; also a font never loaded
};

// The settings' ranges and defaults: code bytes per line of definition
// text, arc segments per full circle, the text height in millimetres.
inline constexpr uint8_t kMinMaxStrLen = 8;
inline constexpr uint8_t kMaxMaxStrLen = 128;
inline constexpr uint8_t kDefaultMaxStrLen = 10;
inline constexpr int32_t kMinArcSmoothness = 8;
inline constexpr int32_t kMaxArcSmoothness = 20000;
inline constexpr int32_t kDefaultArcSmoothness = 8;
inline constexpr double kDefaultTextHeight = 50.0;

// The largest finite double: the empty state of every bounds box.
inline constexpr double kMaxDouble = 1.7976931348623157e308;

// A bounds box: the least and the greatest X and Y of the points it took
// in. It starts at 0 everywhere; cleared, it is empty, and its first point
// is all of it.
struct TBox {
    double Xmin = 0;
    double Xmax = 0;
    double Ymin = 0;
    double Ymax = 0;

    void Clear() {
        Xmin = Ymin = kMaxDouble;
        Xmax = Ymax = -kMaxDouble;
    }
    // Inline: the interpreter calls it for every point it plots. Written
    // to become minimum and maximum instructions, not branches.
    void Extend(double AX, double AY) {
        Xmin = AX < Xmin ? AX : Xmin;
        Xmax = AX > Xmax ? AX : Xmax;
        Ymin = AY < Ymin ? AY : Ymin;
        Ymax = AY > Ymax ? AY : Ymax;
    }
    void Get(double& AXmin, double& AXmax, double& AYmin, double& AYmax) const {
        AXmin = Xmin;
        AXmax = Xmax;
        AYmin = Ymin;
        AYmax = Ymax;
    }
};

// The values of a font's header shape; a font without one has these.
struct THeaderValues {
    uint8_t Above = 10;
    uint8_t Below = 3;
    uint8_t Modes = 0;
    uint8_t UniEncoding = 2;  // Unicode fonts only
    uint8_t UniType = 0;      // Unicode fonts only
};

// One saved pen position. Nothing changes it after it is created.
class TPosition {
public:
    TPosition(double AX, double AY) : FX(AX), FY(AY) {}
    double X() const { return FX; }
    double Y() const { return FY; }

private:
    double FX;
    double FY;
};

// Last in, first out. Pop and Peek on an empty stack raise the list's
// index error.
class TPositionStack {
public:
    const TPosition& Push(const TPosition& APosition);
    TPosition Pop();
    const TPosition& Peek() const;
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TPosition> FItems;
};

class TShxFont;
class TFontWork;
class TDrawing;
class TByteReader;
struct TTextCode;

// What a caller asks of the reader beyond the layouts the window opens.
struct TLoadOptions {
    bool BigFonts = false;  // read "bigfont 1.0" files instead of refusing them
};

// A range of lead bytes of a big font's two-byte codes, both ends included.
struct TEscapeRange {
    uint16_t First = 0;
    uint16_t Last = 0;
};

// A shape's name: none, one of its own, or one its font keeps for it (the
// names of a loaded file), in a pointer's room.
class TShapeName {
public:
    TShapeName() = default;
    ~TShapeName() { Reset(); }
    TShapeName(TShapeName&& AOther) noexcept : FBits(AOther.FBits) { AOther.FBits = 0; }
    TShapeName& operator=(TShapeName&& AOther) noexcept {
        if (this != &AOther) {
            Reset();
            FBits = AOther.FBits;
            AOther.FBits = 0;
        }
        return *this;
    }

    const std::u16string& Get() const {
        const std::u16string* name = Pointer();
        return name ? *name : kNone;
    }
    void SetOwn(std::u16string AName) {
        Reset();
        if (!AName.empty()) FBits = reinterpret_cast<uintptr_t>(new std::u16string(std::move(AName))) | kOwned;
    }
    // A name that outlives the shape.
    void SetKept(const std::u16string* AName) {
        Reset();
        FBits = reinterpret_cast<uintptr_t>(AName);
    }

private:
    static constexpr uintptr_t kOwned = 1;  // a string's address leaves the low bit free
    static const std::u16string kNone;
    const std::u16string* Pointer() const { return reinterpret_cast<const std::u16string*>(FBits & ~kOwned); }
    void Reset() {
        if (FBits & kOwned) delete Pointer();
        FBits = 0;
    }
    uintptr_t FBits = 0;
};

// TCodeArray: which special codes 0 to 14 a shape uses in code position;
// element 15 tells whether it has vector bytes.
using TCodeArray = std::array<bool, 16>;

class TShxShape {
public:
    TShxShape(TShxFont* AFont, uint16_t ANumber, uint16_t ABytesCount)
        : FFont(AFont), FNumber(ANumber), FBytesCount(ABytesCount) {}

    TShxFont* Font() const { return FFont; }

    uint16_t Number() const { return FNumber; }
    void SetNumber(uint16_t AValue);
    // Length of the shape's record in the file: name, NUL, code bytes.
    uint16_t BytesCount() const { return FBytesCount; }
    void SetBytesCount(uint16_t AValue) { FBytesCount = AValue; }
    const std::u16string& Name() const { return FName.Get(); }
    void SetName(std::u16string AValue) { FName.SetOwn(std::move(AValue)); }
    // A name its font keeps (the reader's).
    void SetKeptName(const std::u16string* AValue) { FName.SetKept(AValue); }

    // Number of code bytes. Writing keeps the leading bytes and fills new
    // ones with 0; 0 empties the array.
    uint16_t GlyphLength() const { return static_cast<uint16_t>(FGlyph.size()); }
    void SetGlyphLength(uint16_t AValue) { FGlyph.resize(AValue); }
    // Unchecked, as the model's contract says: the caller keeps AIndex in
    // 0 .. GlyphLength - 1.
    uint8_t GetGlyph(int AIndex) const { return FGlyph[static_cast<size_t>(AIndex)]; }
    void SetGlyph(int AIndex, uint8_t AValue) { FGlyph.set(static_cast<size_t>(AIndex), AValue); }
    const uint8_t* GlyphData() const { return FGlyph.data(); }
    void SetGlyphBytes(const uint8_t* ABytes, size_t ACount) { FGlyph.assign(ABytes, ABytes + ACount); }
    // Code bytes viewed in a block that the shape keeps alive.
    void SetGlyphView(TGlyphBytes AView) { FGlyph = std::move(AView); }

    // The box of the shape's last DrawToCanvas; 0 everywhere before.
    void GetBounds(double& AXmin, double& AXmax, double& AYmin, double& AYmax) const;

    // ---- drawing (Interpreter.cpp) ----
    // Draws the shape from (AX, AY) at the starting scale AScale, in a
    // drawing of its own on the shared position stack; on return AX, AY
    // hold the pen's end position. Without a canvas only positions and
    // bounds are computed. The drawing's box adds to the font's box, which
    // GetBounds then gives (a failed drawing: the shape's own box as far as
    // it came). TDrawing (Interpreter.h) draws without writing to either.
    void DrawToCanvas(TCanvas* ACanvas, double& AX, double& AY, double AScale);

    // ---- definition text (Definition.cpp) ----
    // The shape as .shp definition text, lines separated by CR LF: the head
    // line, then the code bytes wrapped by a budget of AMaxStrLen (clamped
    // to 8..128) code bytes per line. Raises EShxError on a multi-byte code
    // cut off by the end of the bytes.
    std::u16string GetGlyphDefinition(uint8_t AMaxStrLen) const;
    // Clears the 16 flags, then marks the special codes used in code
    // position and, in element 15, vector bytes.
    void GetIncludedCodes(TCodeArray* ACodes) const;

private:
    friend class TShxFont;

    // DrawToCanvas's walk in ADrawing, which starts with the font's box
    // and leaves its box to the font and to the shape.
    void DrawIn(TDrawing& ADrawing, double& AX, double& AY, double AScale);

    // ---- definition text (Definition.cpp) ----
    // GetGlyphDefinition appending to AOut; the 8-bit form writes the name
    // encoded back to 8-bit text, as a .shp file holds it.
    void AppendGlyphDefinition(std::u16string& AOut, uint8_t AMaxStrLen) const;
    void AppendGlyphDefinition(std::string& AOut, uint8_t AMaxStrLen) const;

    TShxFont* FFont;
    TShapeName FName;
    // The number and record length sit in the room the bytes' fields leave
    // at their end: a loaded shape is 32 bytes.
    [[no_unique_address]] TGlyphBytes FGlyph;
    uint16_t FNumber;
    uint16_t FBytesCount;
};

class TShxFont {
public:
    TShxFont();
    TShxFont(const TShxFont&) = delete;
    TShxFont& operator=(const TShxFont&) = delete;

    // ---- the owning list of shapes, in file order ----
    int Count() const {
        return static_cast<int>(FStoreList ? FStore.size() - FStoreFirst : FShapes.size());
    }
    // Appends the shape, takes ownership and returns its index.
    int Add(std::unique_ptr<TShxShape> AShape);
    void Insert(int AIndex, std::unique_ptr<TShxShape> ASample);
    void Delete(int AIndex);
    void Clear();
    TShxShape* GetShape(int AIndex) const {
        if (AIndex < 0 || AIndex >= Count()) RaiseIndexError(AIndex);
        return Shape(AIndex);
    }
    void SetShape(int AIndex, std::unique_ptr<TShxShape> ASample);
    TShxShape* Shapes(int AIndex) const { return GetShape(AIndex); }

    // List position of the first shape with the number, or -1.
    int GetShapeIndex(uint16_t AShapeNumber) const;

    // ---- header values ----
    const std::string& FontFileName() const { return FFontFileName; }
    const std::u16string& FontName() const { return FFontName; }
    // The name as its text reads: a big font's in its code page
    // (DisplayName.cpp); the same as FontName for the other kinds.
    std::u16string DisplayName() const;
    TShxFontKind FontKind() const { return FFontKind; }
    bool IsFont() const { return FIsFont; }
    uint8_t Above() const { return FHeader.Above; }
    uint8_t Below() const { return FHeader.Below; }
    uint8_t Modes() const { return FHeader.Modes; }
    uint8_t UniEncoding() const { return FHeader.UniEncoding; }
    uint8_t UniType() const { return FHeader.UniType; }
    const THeaderValues& HeaderValues() const { return FHeader; }

    // Header writers for code that builds a font itself (the .shp reader,
    // tests). The reader sets these only on success.
    void SetFontKind(TShxFontKind AValue) { FFontKind = AValue; }
    void SetFontName(std::u16string AValue) { FFontName = std::move(AValue); }
    void SetFontFileName(std::string AValue) { FFontFileName = std::move(AValue); }
    void SetHeader(bool AIsFont, uint8_t AAbove, uint8_t ABelow, uint8_t AModes, uint8_t AUniEncoding,
                   uint8_t AUniType);
    void SetHeader(bool AIsFont, const THeaderValues& AValues) {
        FIsFont = AIsFont;
        FHeader = AValues;
    }

    // ---- settings ----
    uint8_t MaxStrLen() const { return FMaxStrLen; }
    void SetMaxStrLen(uint8_t AValue);  // clamps to kMinMaxStrLen..kMaxMaxStrLen
    double TextHeight() const { return FTextHeight; }
    void SetTextHeight(double AValue) { FTextHeight = AValue; }  // no check
    int32_t ArcSmoothness() const { return FArcSmoothness; }
    void SetArcSmoothness(int32_t AValue);  // clamps to kMinArcSmoothness..kMaxArcSmoothness
    double Scale() const { return FScale; }

    void GetBounds(double& AXmin, double& AXmax, double& AYmin, double& AYmax) const {
        FBounds.Get(AXmin, AXmax, AYmin, AYmax);
    }

    // ---- reader (Reader.cpp) ----
    // Loads a .shx file. Raises EShxError on every failure, after which the
    // font is exactly as it was before the call; returns true otherwise.
    bool LoadFromFile(const std::string& AFileName);
    // The same from bytes in memory; AFileName stands for the file's name.
    bool LoadFromBytes(const uint8_t* ABytes, size_t ACount, const std::string& AFileName);
    // The same with options: big fonts are read only when asked for.
    bool LoadFromFile(const std::string& AFileName, const TLoadOptions& AOptions);
    bool LoadFromBytes(const uint8_t* ABytes, size_t ACount, const std::string& AFileName,
                       const TLoadOptions& AOptions);

    // ---- big font header values (empty and 0 for the other kinds) ----
    const std::vector<TEscapeRange>& EscapeRanges() const { return FEscapeRanges; }
    bool IsLeadByte(uint8_t AByte) const;
    // An extended big font: a five-byte font record with character height
    // and width, and 7,0 primitives.
    bool IsExtended() const { return FExtended; }
    uint8_t CharHeight() const { return FCharHeight; }
    uint8_t CharWidth() const { return FCharWidth; }
    // Slots of the file's index table.
    uint16_t IndexSize() const { return FIndexSize; }
    // The font record's bytes after its name, as the file holds them: the
    // header values are read from them, and a big font is written back
    // with them unchanged.
    const std::vector<uint8_t>& FontRecord() const { return FFontRecord; }
    // Makes the font a big font with these ranges, index size and font
    // record (for code that builds a font itself: the .shp reader, tests).
    // The header values come from the record; what it had to read past is
    // added to AWarnings.
    void SetBigFontHeader(std::vector<TEscapeRange> ARanges, uint16_t AIndexSize, const uint8_t* AFontRecord,
                          size_t ACount, std::vector<std::string>* AWarnings = nullptr);
    // What the last successful load read past without failing (big fonts:
    // entries left out, duplicates, an odd font record), one line each.
    const std::vector<std::string>& LoadWarnings() const { return FLoadWarnings; }

    // ---- .shp writer (ShpWriter.cpp) ----
    // Writes the font as .shp source text. A font without shapes writes
    // nothing; otherwise the file is replaced only once all is written.
    void ExportToShpFile(const std::string& AFileName);
    // The bytes ExportToShpFile writes: 8-bit text with CR LF line ends.
    std::string GetShpFileText();
    // The name the exported header line carries: FontName, without the
    // folder where FontName is the one the file's path gave it.
    std::u16string ShpHeaderName() const;

    // ---- .shx writer (ShxWriter.cpp) ----
    // Compiles the font into a .shx file in the layout of its FontKind,
    // replacing the file only once it is complete. The header shape is
    // made from the header values and FontName: always in the Unicode
    // layout, and in the shapes layout when IsFont is set.
    void SaveToShxFile(const std::string& AFileName) const;

    // ---- character and text drawing (TextDrawing.cpp) ----
    void DrawChar(TCanvas* ACanvas, uint16_t ACharNum, int32_t AX, int32_t AY, TMapInfo AMapInfo);
    void DrawText(TCanvas* ACanvas, const std::u16string& AText, int32_t AX, int32_t AY, TMapInfo AMapInfo);
    void DrawChar(TCanvas* ACanvas, uint16_t ACharNum, double& AX, double& AY, double AScale, TMapInfo AMapInfo);
    // Draws AText as a text style draws it with this font as its big font
    // and APrimary (nil for none) as its primary font: the text encoded in
    // ACodePage and split into one- and two-byte codes (TextToCodes), each
    // drawn from the big font when it has the code, else from the primary
    // font (a Unicode primary by the character the code stands for), else
    // as the primary font's '?' (the big font's without a primary). Both
    // fonts share the baseline; each is scaled so that its own Above (an
    // extended font's character height) measures this font's TextHeight;
    // each character starts where the previous one's pen ended. Afterwards
    // each font's Scale is its own and this font's bounds hold both fonts'.
    void DrawBigFontText(TCanvas* ACanvas, TShxFont* APrimary, const std::u16string& AText, int32_t AX, int32_t AY,
                         TMapInfo AMapInfo, const std::string& ACodePage);
    // The same in the code page CodePageOfFont gives for this font.
    void DrawBigFontText(TCanvas* ACanvas, TShxFont* APrimary, const std::u16string& AText, int32_t AX, int32_t AY,
                         TMapInfo AMapInfo);
    // Whether a big font's code 7 may call a number it lacks from the
    // primary font of DrawBigFontText (fraction fonts call the primary's
    // digits); on unless turned off.
    bool SubshapesFromPrimary() const { return FSubshapesFromPrimary; }
    void SetSubshapesFromPrimary(bool AValue) { FSubshapesFromPrimary = AValue; }
    // The canvas belongs to a drawing (Interpreter.h): no font holds one.
    TCanvas* Canvas() const { return nullptr; }
    // The scale that maps Above to ATextHeight millimetres on the canvas,
    // as DrawText draws; 1 without one, which measures in shape units.
    double ScaleFor(const TCanvas* ACanvas, double ATextHeight) const;
    // One character of a styled text (TextStyle.h): the shape numbered
    // ANumber drawn from (AX, AY), which then hold its end,
    // at AScale on ACanvas (nil: measured only). With AVertical, a code 14
    // in a font whose Modes is 2 (vertical text declared) lets its next
    // code act instead of skipping it; a big font's code 7 calls the
    // numbers it lacks from APrimary. False, with nothing drawn, when the
    // font lacks the number.
    bool DrawStyledChar(TCanvas* ACanvas, uint16_t ANumber, double& AX, double& AY, double AScale, bool AVertical,
                        TShxFont* APrimary);
    // Measures the shape at list position AIndex: the font's bounds are
    // emptied, then the shape is drawn without a surface at scale 1 from
    // (AX, AY), which then hold its end position; GetBounds gives its box.
    void MeasureShape(int AIndex, double& AX, double& AY);
    // The same on a canvas at the starting scale AScale: the font's bounds
    // are emptied, then the shape is drawn from (AX, AY) on ACanvas (nil
    // measures), so that GetBounds gives this shape's box alone.
    void DrawShape(TCanvas* ACanvas, int AIndex, double& AX, double& AY, double AScale);

    // ---- work limits (Interpreter.cpp) ----
    // Opened by a command that draws every shape of the font once (a
    // whole-font pass: measuring, checking, a list of pictures). While it
    // lives, the drawings on the font share one allowance that grows with
    // what the font's own codes ask for at the smoothness set when it
    // opens (WorkAllowance.h), besides each drawing's own limit; once it is
    // spent, every later drawing fails at once. Without it such a command
    // would pay a drawing's limit once per shape.
    // The drawings of the font's own calls take the pass's allowance; a
    // TDrawing is handed one (TFontWork) by its maker.
    class TWholeFontWork {
    public:
        explicit TWholeFontWork(const TShxFont& AFont);
        ~TWholeFontWork();
        TWholeFontWork(const TWholeFontWork&) = delete;
        TWholeFontWork& operator=(const TWholeFontWork&) = delete;
        TFontWork& Work() const { return *FWork; }

    private:
        const TShxFont& FFont;
        std::unique_ptr<TFontWork> FWork;
        TFontWork* FSaved;
    };

private:
    friend class TShxShape;

    void ResetFontInfo();
    void AppendBigFontHeader(std::string& AOut) const;
    bool Load(TByteReader& AReader, const std::string& AFileName, const TLoadOptions& AOptions);
    bool LoadBigFont(TByteReader& AReader, size_t ADataOffset, const std::string& AFileName);
    // The lookup by number keeps whether the list ascends, and for an
    // unsorted list an index of (number, position), until the list changes.
    void InvalidateOrder() { FOrderKnown = false; }
    [[noreturn]] static void RaiseIndexError(int AIndex);
    // The shape at list position AIndex, unchecked.
    TShxShape* Shape(int AIndex) const {
        const size_t index = static_cast<size_t>(AIndex);
        return FStoreList ? const_cast<TShxShape*>(&FStore[FStoreFirst + index]) : FShapes[index];
    }
    // Before the list changes: a list that was the loaded block becomes a
    // list of pointers.
    void ListShapes();
    TShxShape* Adopt(std::unique_ptr<TShxShape> AShape);
    // Forgets the shape that leaves the list, freeing it if it was handed in.
    void Release(TShxShape* AShape);
    // Takes the shapes of a loaded file, which view their bytes in ABlock;
    // the list holds those from AFirst on.
    void TakeShapes(std::vector<TShxShape> AShapes, size_t AFirst, TGlyphBytes::TBlock ABlock,
                    std::deque<std::u16string> ANames);
    void CheckOrder() const;
    // ---- character and text drawing (TextDrawing.cpp) ----
    void ResetBounds() { FBounds.Clear(); }
    // The shape number a primary font draws a big font's text code by; 0
    // for none.
    uint32_t PrimaryNumber(const TTextCode& ACode, const std::string& ACodePage) const;
    void DrawCodeUnits(TCanvas* ACanvas, const char16_t* AUnits, size_t ACount, int32_t AX, int32_t AY,
                       const TMapInfo& AMapInfo);
    // Above as the drawing uses it: a font whose Above is 0 draws as if it
    // were 1, so the scale stays finite.
    int DrawingAbove() const { return FHeader.Above ? FHeader.Above : 1; }
    // The list, in file order. The shapes of a loaded file are one block,
    // FStore, viewing their code bytes in the file's bytes, FFileBytes;
    // shapes handed to the list are owned one by one in FOwned. Until the
    // list first changes after a load (FStoreList), it is the block from
    // FStoreFirst on, with no pointer per shape; then FShapes.
    std::vector<TShxShape*> FShapes;
    std::vector<TShxShape> FStore;
    size_t FStoreFirst = 0;
    bool FStoreList = false;
    std::vector<std::unique_ptr<TShxShape>> FOwned;
    TGlyphBytes::TBlock FFileBytes;
    std::deque<std::u16string> FNames;  // the loaded shapes' names
    // The box of each shape's last DrawToCanvas, for the shapes drawn so.
    std::unordered_map<const TShxShape*, TBox> FShapeBoxes;
    std::string FFontFileName;
    std::u16string FFontName;
    TShxFontKind FFontKind = fkUnknown;
    bool FIsFont = false;
    THeaderValues FHeader;
    std::vector<TEscapeRange> FEscapeRanges;
    bool FExtended = false;
    uint8_t FCharHeight = 0;
    uint8_t FCharWidth = 0;
    uint16_t FIndexSize = 0;
    std::vector<uint8_t> FFontRecord;
    std::vector<std::string> FLoadWarnings;
    uint8_t FMaxStrLen = kDefaultMaxStrLen;
    double FTextHeight = kDefaultTextHeight;
    bool FSubshapesFromPrimary = true;
    int32_t FArcSmoothness = kDefaultArcSmoothness;
    // What the font's own drawing calls report afterwards: the scale and
    // the box of the last drawing.
    double FScale = 1.0;
    TBox FBounds;
    // The allowance of the whole-font pass in progress, or nil.
    mutable TFontWork* FFontWork = nullptr;
    mutable bool FOrderKnown = false;
    mutable bool FAscending = true;
    mutable std::vector<uint64_t> FLookup;
};

// The kind named by the signature text (the file's first 32 bytes, cut at
// the first NUL): the first of the four signatures found anywhere in it.
TShxFontKind GetFontKind(const std::string& ASignature);

// The kind's display name.
const char* FontKindToStr(TShxFontKind AKind);

// The two process-wide objects: the stack shared by every drawing, and the
// font the window works on. PositionStack is created first.
TPositionStack& PositionStack();
TShxFont& CurrentFont();

// While it lives, the drawings of the thread that made it save their pen
// positions on a stack of their own instead of the process-wide one, so
// that a thread drawing beside the window (the glyph map's worker) neither
// races with the window's drawings nor changes what they see.
class TThreadPositionStack {
public:
    TThreadPositionStack();
    ~TThreadPositionStack();
    TThreadPositionStack(const TThreadPositionStack&) = delete;
    TThreadPositionStack& operator=(const TThreadPositionStack&) = delete;

private:
    TPositionStack FStack;
    TPositionStack* FPrevious;
};

}  // namespace shxfont
