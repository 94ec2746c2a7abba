#include "GlyphFont.h"

#include <QChar>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>

#include "CellScale.h"
#include "CharacterNames.h"
#include "CodePage.h"
#include "DxfWriter.h"
#include "GlyphSet.h"
#include "Polylines.h"
#include "RasterCanvas.h"
#include "Sheet.h"
#include "SvgCanvas.h"
#include "Text.h"

namespace viewer {

namespace {

// Shapes measured at most to find where a font's ink lies: enough for
// any font, and bounded for a font of 65535 shapes.
constexpr int kMeasuredShapes = 2048;


bool IsControl(char32_t AChar) {
    return AChar < 0x20 || (AChar >= 0x7F && AChar <= 0x9F) || (AChar >= 0xD800 && AChar <= 0xDFFF);
}

QString FromUcs4(char32_t AChar) { return QString::fromUcs4(&AChar, 1); }

// The saved pen positions are shared by every drawing of the process:
// the map's drawings leave them as the main window's last drawing left them.
class TKeptPositions {
public:
    TKeptPositions() : FSaved(shxfont::PositionStack()) {}
    ~TKeptPositions() { shxfont::PositionStack() = FSaved; }
    TKeptPositions(const TKeptPositions&) = delete;
    TKeptPositions& operator=(const TKeptPositions&) = delete;

private:
    shxfont::TPositionStack FSaved;
};


TNumbering NumberingOf(const shxfont::TShxFont& AFont) {
    switch (AFont.FontKind()) {
        case shxfont::fkUniFont: return TNumbering::Unicode;
        case shxfont::fkBigFont: return TNumbering::BigFont;
        default: return TNumbering::Shapes;
    }
}

int IndexOfCharacterIn(const shxfont::TShxFont& AFont, TNumbering ANumbering, const std::string& ACodePage,
                       char32_t AChar) {
    if (AChar == 0 || IsControl(AChar)) return -1;
    switch (ANumbering) {
        case TNumbering::Unicode: return AChar <= 0xFFFF ? AFont.GetShapeIndex(static_cast<uint16_t>(AChar)) : -1;
        case TNumbering::BigFont: {
            uint16_t code = 0;
            if (shxfont::CharToCode(AChar, ACodePage, code)) return AFont.GetShapeIndex(code);
            return AChar < 0x80 ? AFont.GetShapeIndex(static_cast<uint16_t>(AChar)) : -1;
        }
        case TNumbering::Shapes: break;
    }
    if (!AFont.IsFont() || AChar > 0xFFFF) return -1;
    if (AChar < 0x100) return AFont.GetShapeIndex(static_cast<uint16_t>(AChar));
    // Windows-1252 gives some characters above 0xFF a byte of their own.
    const std::string byte = shxfont::EncodeAnsi(std::u16string(1, static_cast<char16_t>(AChar)));
    if (byte.size() == 1 && byte[0] != '?') return AFont.GetShapeIndex(static_cast<uint8_t>(byte[0]));
    return AFont.GetShapeIndex(static_cast<uint16_t>(AChar));
}

}  // namespace

int Pixel(double AValue) {
    if (!std::isfinite(AValue)) return 0;
    return static_cast<int>(std::lround(std::clamp(AValue, -1e6, 1e6)));
}

QImage ToImage(const shxfont::TRasterBitmap& ABitmap) {
    const QImage view(reinterpret_cast<const uchar*>(ABitmap.Pixels()), ABitmap.Width(), ABitmap.Height(),
                      ABitmap.Width() * 4, QImage::Format_RGB32);
    return view.copy();
}

QString CharacterCode(char32_t AChar) {
    return QStringLiteral("U+%1").arg(static_cast<uint>(AChar), 4, 16, QLatin1Char('0')).toUpper();
}

TGlyphFont::TGlyphFont() : FFont(std::make_unique<shxfont::TShxFont>()) {}

TGlyphFont::~TGlyphFont() = default;

void TGlyphFont::Load(const QString& APath) {
    LoadUnmeasured(APath);
    EnsureHeight();
}

void TGlyphFont::LoadUnmeasured(const QString& APath) {
    auto font = std::make_unique<shxfont::TShxFont>();
    font->LoadFromFile(QFile::encodeName(APath).toStdString(), shxfont::TLoadOptions{true});
    FFont = std::move(font);
    FPath = APath;
    FNumbering = NumberingOf(*FFont);
    FCodePage = output::CharacterCodePage(*FFont);
    FBandBottom = 0, FBandTop = 1, FBandWidth = 0;
    FUnitsHigh = 1;
    FHeightKnown = false;
}

void TGlyphFont::EnsureHeight() {
    if (FHeightKnown) return;
    // The sheets' scale rule, from the ink of the glyphs (an even sample
    // of a font of many), within the work a whole-font pass may do.
    std::vector<output::TInkBox> boxes;
    {
        const shxfont::TShxFont::TWholeFontWork pass(*FFont);
        const int step = std::max(1, (Count() + kMeasuredShapes - 1) / kMeasuredShapes);
        for (int i = 0; i < Count(); i += step) {
            try {
                const TGlyphBounds b = Measure(i);
                if (!b.Empty) boxes.push_back({b.Xmin, b.Xmax, b.Ymin, b.Ymax});
            } catch (const std::exception&) {
                // A shape that does not draw has no ink to give.
            }
        }
    }
    const output::TInkBand band = output::InkBandOf(boxes);
    SetBand(band.Bottom, band.Top, band.Width);
}

void TGlyphFont::GetBand(double& ABottom, double& ATop, double& AWidth) const {
    ABottom = FBandBottom;
    ATop = FBandTop;
    AWidth = FBandWidth;
}

void TGlyphFont::SetBand(double ABottom, double ATop, double AWidth) {
    const bool usable = std::isfinite(ABottom) && std::isfinite(ATop) && std::isfinite(AWidth) && ATop > ABottom;
    FBandBottom = usable ? ABottom : 0;
    FBandTop = usable ? ATop : 1;
    FBandWidth = usable ? AWidth : 0;
    FUnitsHigh = FBandTop - FBandBottom;
    FHeightKnown = true;
}

void TGlyphFont::Clear() {
    FFont = std::make_unique<shxfont::TShxFont>();
    FPath.clear();
    FNumbering = TNumbering::Shapes;
    FCodePage.clear();
    FUnitsHigh = 1;
    FBandBottom = 0, FBandTop = 1, FBandWidth = 0;
    FHeightKnown = true;
}

QString TGlyphFont::NumberText(int AIndex) const {
    return QString::fromStdString(output::NumberLabel(*FFont, Number(AIndex)));
}

char32_t TGlyphFont::Character(int AIndex) const { return output::LabelCharacter(*FFont, Number(AIndex), FCodePage); }

int TGlyphFont::IndexOfCharacter(char32_t AChar) const {
    return IndexOfCharacterIn(*FFont, FNumbering, FCodePage, AChar);
}

int ShapeIndexOfCharacter(const shxfont::TShxFont& AFont, char32_t AChar) {
    const TNumbering numbering = NumberingOf(AFont);
    const std::string codePage = output::CharacterCodePage(AFont);
    return IndexOfCharacterIn(AFont, numbering, codePage, AChar);
}

QString TGlyphFont::Name(int AIndex) const { return QString::fromStdU16String(FFont->GetShape(AIndex)->Name()); }

QString TGlyphFont::TextForm(int AIndex) const {
    if (const char32_t c = Character(AIndex)) return FromUcs4(c);
    const uint16_t number = Number(AIndex);
    if (FNumbering == TNumbering::BigFont && number > 0xFF) {
        // A text reaches a two-byte code of the font's code page by its digit.
        for (char16_t digit = u'1'; digit <= u'5'; ++digit)
            if (QString::fromStdString(shxfont::CodePageOfDigit(digit))
                    .compare(QString::fromStdString(FCodePage), Qt::CaseInsensitive) == 0)
                return QStringLiteral("\\M+%1%2").arg(QChar(digit)).arg(number, 4, 16, QLatin1Char('0')).toUpper();
    }
    return FNumbering == TNumbering::Shapes ? QString::number(number) : NumberText(AIndex);
}

QString TGlyphFont::CharacterNameOf(int AIndex) const {
    const char32_t c = Character(AIndex);
    return c ? CharacterName(c) : QString();
}

QString TGlyphFont::Description(int AIndex) const {
    QString text = NumberText(AIndex);
    const char32_t c = Character(AIndex);
    if (c) text += QLatin1Char(' ') + FromUcs4(c);
    const QString unicodeName = c ? CharacterName(c) : QString();
    if (!unicodeName.isEmpty()) text += QStringLiteral("  ") + unicodeName;
    // The shape's own name where it says more than the character's.
    const QString name = Name(AIndex);
    if (!name.isEmpty() && name.compare(unicodeName, Qt::CaseInsensitive) != 0)
        text += unicodeName.isEmpty() ? QStringLiteral("  ") + name : QStringLiteral("  (%1)").arg(name);
    return text;
}

double TGlyphFont::PixelsPerUnit(int ASize) const { 
    return output::CellScale({FBandBottom, FBandTop, FBandWidth}, ASize * 0.8, ASize * 0.8);
}

TGlyphBounds TGlyphFont::Measure(int AIndex) {
    const TKeptPositions kept;
    double x = 0, y = 0;
    FFont->MeasureShape(AIndex, x, y);
    TGlyphBounds b;
    FFont->GetBounds(b.Xmin, b.Xmax, b.Ymin, b.Ymax);
    b.Empty = !(b.Xmin <= b.Xmax && b.Ymin <= b.Ymax) || !std::isfinite(b.Xmax - b.Xmin) ||
              !std::isfinite(b.Ymax - b.Ymin);
    return b;
}

void TGlyphFont::Draw(int AIndex, shxfont::TCanvas& ACanvas, const TGlyphPlacement& APlacement, int AWidth,
                      int AHeight) {
    // The drawing's scale is the canvas's pixels per inch times the text
    // height over Above: a height in millimetres that gives the placement's
    // pixels per unit at 96 pixels per inch.
    const double above = FFont->Above() ? FFont->Above() : 1;
    ACanvas.SetPixelsPerInchX(96);
    FFont->SetTextHeight(APlacement.PixelsPerUnit * above * 25.4 / 96.0);
    const shxfont::TMapInfo mapInfo{AWidth, AHeight, AWidth, -AHeight, APlacement.OriginX, APlacement.OriginY};
    ACanvas.SetPenColor(shxfont::clBlack);
    ACanvas.SetPenStyle(shxfont::TPenStyle::psSolid);
    ACanvas.SetBrushStyle(shxfont::TBrushStyle::bsClear);
    const TKeptPositions kept;
    FFont->DrawChar(&ACanvas, Number(AIndex), 0, 0, mapInfo);
}

TGlyphPlacement TGlyphFont::CellPlacement(int AIndex, int ASize) {
    TGlyphPlacement placement;
    placement.PixelsPerUnit = PixelsPerUnit(ASize);
    const double ppu = placement.PixelsPerUnit;
    const TGlyphBounds b = Measure(AIndex);
    const bool library = FNumbering == TNumbering::Shapes && !FFont->IsFont();
    placement.OriginX = b.Empty ? ASize / 2 : Pixel(ASize / 2.0 - (b.Xmin + b.Xmax) / 2 * ppu);
    if (library && !b.Empty)
        placement.OriginY = Pixel(ASize / 2.0 + (b.Ymin + b.Ymax) / 2 * ppu);
    else
        placement.OriginY = Pixel(ASize / 2.0 + (FBandTop + FBandBottom) / 2 * ppu);  // the band centred
    return placement;
}

TGlyphPicture TGlyphFont::Picture(int AIndex, int ASize) {
    TGlyphPicture picture;
    try {
        shxfont::TRasterBitmap bitmap(ASize, ASize);
        Draw(AIndex, bitmap, CellPlacement(AIndex, ASize), ASize, ASize);
        picture.Image = ToImage(bitmap);
    } catch (const std::exception& error) {
        picture.Error = QString::fromUtf8(error.what());
    }
    return picture;
}

struct TGlyphFont::TFramed {
    TGlyphPlacement Placement;
    int Width = 1;
    int Height = 1;
};

TGlyphFont::TFramed TGlyphFont::Frame(int AIndex, int AHeight) {
    TFramed framed;
    const double ppu = AHeight / FUnitsHigh;
    framed.Placement.PixelsPerUnit = ppu;
    const int margin = std::max(4, AHeight / 16);
    TGlyphBounds b = Measure(AIndex);
    if (b.Empty) b = TGlyphBounds{0, 0, 0, 0, false};
    constexpr double kLargest = 4096;
    framed.Width = Pixel(std::clamp(std::ceil((b.Xmax - b.Xmin) * ppu), 0.0, kLargest)) + 2 * margin + 1;
    framed.Height = Pixel(std::clamp(std::ceil((b.Ymax - b.Ymin) * ppu), 0.0, kLargest)) + 2 * margin + 1;
    framed.Placement.OriginX = Pixel(margin - b.Xmin * ppu);
    framed.Placement.OriginY = Pixel(margin + b.Ymax * ppu);
    return framed;
}

QImage TGlyphFont::Raster(int AIndex, int AHeight) {
    const TFramed framed = Frame(AIndex, AHeight);
    shxfont::TRasterBitmap bitmap(framed.Width, framed.Height);
    Draw(AIndex, bitmap, framed.Placement, framed.Width, framed.Height);
    return ToImage(bitmap);
}

std::string TGlyphFont::Svg(int AIndex, int AHeight) {
    const TFramed framed = Frame(AIndex, AHeight);
    shxfont::TSvgCanvas canvas(framed.Width, framed.Height);
    Draw(AIndex, canvas, framed.Placement, framed.Width, framed.Height);
    return canvas.Svg();
}

struct TGlyphFont::TStrokes {
    std::vector<output::TPolyline> Lines;
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
};

TGlyphFont::TStrokes TGlyphFont::Strokes(int AIndex, double AMillimetres) {
    // As render scales a text: Above is the height asked for; a shape
    // library, which has none, by where its ink lies.
    const double above = FFont->IsFont() && FFont->Above() > 0 ? FFont->Above() : FUnitsHigh;
    const double scale = AMillimetres / above;
    TStrokes strokes;
    output::TPolylineCollector collector;
    double x = 0, y = 0;
    {
        const TKeptPositions kept;
        output::DrawGlyph(*FFont->GetShape(AIndex), scale, collector, x, y);
    }
    strokes.Lines = collector.TakePolylines();
    bool first = true;
    for (const output::TPolyline& line : strokes.Lines)
        for (const output::TPointD& p : line.Points) {
            if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
            strokes.Xmin = first ? p.X : std::min(strokes.Xmin, p.X);
            strokes.Xmax = first ? p.X : std::max(strokes.Xmax, p.X);
            strokes.Ymin = first ? p.Y : std::min(strokes.Ymin, p.Y);
            strokes.Ymax = first ? p.Y : std::max(strokes.Ymax, p.Y);
            first = false;
        }
    return strokes;
}

std::string TGlyphFont::SvgMillimetres(int AIndex, double AMillimetres) {
    const TStrokes strokes = Strokes(AIndex, AMillimetres);
    // A margin and a pen of a fraction of the height, in millimetres.
    const double margin = AMillimetres / 16, pen = std::max(0.05, AMillimetres / 100);
    const double left = strokes.Xmin - margin, top = strokes.Ymax + margin;
    const double width = strokes.Xmax - strokes.Xmin + 2 * margin, height = strokes.Ymax - strokes.Ymin + 2 * margin;
    const auto number = [](double AValue) { return QString::number(AValue, 'f', 4).toStdString(); };
    std::string d;
    for (const output::TPolyline& line : strokes.Lines) {
        bool start = true;
        for (const output::TPointD& p : line.Points) {
            // A point past any size starts the line anew: no "nan" in a path.
            if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
                start = true;
                continue;
            }
            if (!d.empty()) d += ' ';
            d += start ? 'M' : 'L';
            d += number(p.X - left);
            d += ' ';
            d += number(top - p.Y);
            start = false;
        }
    }
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "version=\"1.1\" width=\"" + number(width) + "mm\" height=\"" + number(height) +
                      "mm\" viewBox=\"0 0 " + number(width) + ' ' + number(height) + "\">\r\n";
    if (!d.empty())
        svg += "<path d=\"" + d + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" + number(pen) +
               "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\r\n";
    return svg + "</svg>\r\n";
}

std::string TGlyphFont::DxfMillimetres(int AIndex, double AMillimetres) {
    std::string dxf;
    output::WriteDxfPolylines([&](std::string_view APiece) { dxf += APiece; }, Strokes(AIndex, AMillimetres).Lines);
    return dxf;
}

TGlyphFont::TSheetWritten TGlyphFont::WriteSheet(const QString& APath) {
    const TKeptPositions kept;
    TSheetWritten written;
    written.Failed = output::WriteSheet(*FFont, QFile::encodeName(APath).toStdString(), output::TSheetOptions{},
                                        &written.Files);
    return written;
}

std::vector<TCoverageGroup> TGlyphFont::Coverage() const {
    std::vector<TCoverageGroup> groups;
    const int count = Count();
    if (FNumbering == TNumbering::BigFont) {
        // Rows of 256 codes by their first byte; row 0 holds the one-byte codes.
        std::vector<TCoverageGroup> rows(256);
        std::vector<bool> has(0x10000, false);
        for (int i = 0; i < count; ++i) {
            if (has[Number(i)]) continue;  // a number given twice is one code
            has[Number(i)] = true;
            TCoverageGroup& row = rows[Number(i) >> 8];
            ++row.Present;
            if (row.FirstShape < 0 || Number(i) < Number(row.FirstShape)) row.FirstShape = i;
        }
        for (int lead = 0; lead < 256; ++lead) {
            TCoverageGroup& row = rows[static_cast<size_t>(lead)];
            if (row.Present == 0) continue;
            // The row's codes: those of the code page, and those the font
            // has beyond them (an extended font's own), so that what the
            // font has never counts above the total.
            if (!FCodePage.empty())
                for (int trail = 0; trail < 256; ++trail) {
                    const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
                    if (has[code] || shxfont::CodeToChar(code, FCodePage) != 0) ++row.Total;
                }
            row.Name = lead == 0 ? QStringLiteral("0x00-0xFF one-byte codes")
                                 : QStringLiteral("0x%1xx").arg(QString::number(lead, 16).toUpper());
            groups.push_back(row);
        }
        return groups;
    }
    std::vector<int> shapeOf(0x10000, -1);
    for (int i = 0; i < count; ++i) {
        const char32_t c = Character(i);
        if (c != 0 && c <= 0xFFFF && shapeOf[c] < 0) shapeOf[c] = i;
    }
    for (const TUnicodeBlockRange& block : PlaneBlocks()) {
        TCoverageGroup group;
        for (char32_t c = block.First; c <= block.Last; ++c) {
            if (IsAssigned(c)) ++group.Total;
            if (shapeOf[c] >= 0) {
                if (group.Present == 0) group.FirstShape = shapeOf[c];
                ++group.Present;
            }
        }
        if (group.Present == 0) continue;
        group.Name = block.Name;
        groups.push_back(group);
    }
    return groups;
}

QString TGlyphFont::CodeText(uint16_t ACode) const { return QString::fromStdString(output::NumberLabel(*FFont, ACode)); }

char32_t TGlyphFont::CodeCharacter(uint16_t ACode) const { return output::LabelCharacter(*FFont, ACode, FCodePage); }

QString TGlyphFont::GapMessage(uint16_t ACode) const {
    QString text = CodeText(ACode);
    if (const char32_t c = CodeCharacter(ACode); c && (FNumbering != TNumbering::Unicode || IsAssigned(c))) {
        text += QLatin1Char(' ') + FromUcs4(c);
        if (const QString name = CharacterName(c); !name.isEmpty()) text += QLatin1Char(' ') + name;
    }
    return text + QStringLiteral(" is not in the font.");
}

std::vector<TGapGroup> TGlyphFont::Gaps() const {
    std::vector<TGapGroup> groups;
    const int count = Count();
    std::vector<int> shapeOf(0x10000, -1);
    for (int i = 0; i < count; ++i)
        if (shapeOf[Number(i)] < 0) shapeOf[Number(i)] = i;
    std::vector<bool> placed(static_cast<size_t>(count), false);
    const auto add = [&](const QString& AName, uint32_t AFirst, uint32_t ALast, auto AAssigned) {
        bool any = false;
        for (uint32_t code = AFirst; code <= ALast && !any; ++code) any = shapeOf[code] >= 0;
        if (!any) return;
        TGapGroup group;
        group.Name = AName;
        group.Slots.reserve(ALast - AFirst + 1);
        for (uint32_t code = AFirst; code <= ALast; ++code) {
            const int shape = shapeOf[code];
            if (shape >= 0) placed[static_cast<size_t>(shape)] = true;
            group.Slots.push_back({static_cast<uint16_t>(code), shape, shape >= 0 || AAssigned(code)});
        }
        groups.push_back(std::move(group));
    };
    if (FNumbering == TNumbering::Unicode) {
        for (const TUnicodeBlockRange& block : PlaneBlocks())
            add(block.Name, block.First, block.Last, [](uint32_t ACode) { return IsAssigned(ACode); });
    } else {
        for (uint32_t lead = 0; lead < 256; ++lead) {
            const QString name = lead == 0 ? QStringLiteral("0x00-0xFF")
                                           : QStringLiteral("0x%1xx").arg(QString::number(lead, 16).toUpper());
            if (FNumbering == TNumbering::BigFont)
                add(name, lead << 8, lead << 8 | 0xFF,
                    [this](uint32_t ACode) { return CodeCharacter(static_cast<uint16_t>(ACode)) != 0; });
            else
                add(name, lead << 8, lead << 8 | 0xFF, [](uint32_t) { return true; });
        }
    }
    // Every shape is somewhere: those of no block (and repeated numbers) last.
    TGapGroup rest;
    rest.Name = QStringLiteral("Other shapes");
    for (int i = 0; i < count; ++i)
        if (!placed[static_cast<size_t>(i)]) rest.Slots.push_back({Number(i), i, true});
    if (!rest.Slots.empty()) groups.push_back(std::move(rest));
    return groups;
}

std::vector<char32_t> TGlyphFont::MissingCharacters(const QString& AText) const {
    std::vector<char32_t> missing;
    for (const char32_t c : AText.toUcs4()) {
        if (IsControl(c) || c == 0x2028 || c == 0x2029) continue;
        if (std::find(missing.begin(), missing.end(), c) != missing.end()) continue;
        if (IndexOfCharacter(c) < 0) missing.push_back(c);
    }
    return missing;
}

namespace {

// The next shape after AFrom whose own name holds the text, or whose
// character's Unicode name has its words, round to the start.
TSearchResult FindByName(const TGlyphFont& AFont, const QString& AText, int AFrom) {
    TSearchResult result;
    const int count = AFont.Count();
    const int from = AFrom >= 0 && AFrom < count ? AFrom : -1;
    const QStringList words = NameWords(AText);
    for (int step = 1; step <= count; ++step) {
        const int i = (from + step) % count;
        if (AFont.Name(i).contains(AText, Qt::CaseInsensitive) || NameHasWords(AFont.CharacterNameOf(i), words)) {
            result.Index = i;
            break;
        }
    }
    return result;
}

}  // namespace

TSearchResult FindShape(const TGlyphFont& AFont, const QString& AText, int AFrom) {
    TSearchResult result;
    const QList<uint> units = AText.toUcs4();
    if (units.isEmpty()) return result;
    const auto notInFont = [](const QString& AWhat) { return AWhat + QStringLiteral(" is not in the font."); };
    if (units.size() == 1) {
        // A character, or else a name holding it.
        const char32_t c = units.front();
        result.Index = AFont.IndexOfCharacter(c);
        if (result.Index >= 0) return result;
        result = FindByName(AFont, AText, AFrom);
        if (result.Index < 0) result.Message = notInFont(CharacterCode(c) + QLatin1Char(' ') + FromUcs4(c));
        return result;
    }
    const QString text = AText.trimmed();
    static const QRegularExpression codeForm(QStringLiteral("^[Uu]\\+([0-9A-Fa-f]{1,6})$"));
    static const QRegularExpression hexForm(QStringLiteral("^0[Xx]([0-9A-Fa-f]{1,8})$"));
    static const QRegularExpression decimalForm(QStringLiteral("^[0-9]{1,10}$"));
    if (const auto m = codeForm.match(text); m.hasMatch()) {
        const char32_t c = m.captured(1).toUInt(nullptr, 16);
        result.Index = c <= 0x10FFFF ? AFont.IndexOfCharacter(c) : -1;
        if (result.Index < 0) {
            const QString shown = c <= 0x10FFFF && c >= 0x20 ? QLatin1Char(' ') + FromUcs4(c) : QString();
            result.Message = notInFont(CharacterCode(c) + shown);
        }
        return result;
    }
    const auto m = hexForm.match(text);
    if (m.hasMatch() || decimalForm.match(text).hasMatch()) {
        const qulonglong number = m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : text.toULongLong();
        result.Index = number <= 0xFFFF ? AFont.IndexOfNumber(static_cast<uint16_t>(number)) : -1;
        if (result.Index < 0)
            result.Message = notInFont(QStringLiteral("Shape %1 (0x%2)").arg(number).arg(
                QString::number(number, 16).toUpper()));
        return result;
    }
    result = FindByName(AFont, text, AFrom);
    if (result.Index >= 0) return result;
    // A whole character name the font lacks is named back as a character.
    if (const char32_t c = CharacterOfName(text))
        result.Message = notInFont(CharacterCode(c) + QLatin1Char(' ') + FromUcs4(c) + QLatin1Char(' ') + CharacterName(c));
    else
        result.Message = QStringLiteral("No character or shape has \"%1\" in its name.").arg(text);
    return result;
}

}  // namespace viewer
