// The preview pane and the commands that draw in it or export the font.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Font.h"
#include "NumberText.h"
#include "RasterCanvas.h"
#include "ViewerTexts.h"
#include "frmMain.h"
#include "ui_frmMain.h"

namespace viewer {

using shxfont::TCanvas;
using shxfont::TMapInfo;

namespace {

// A logical coordinate as the surface takes it. Bounds and origins far
// outside the pane still give a line outside the pane, never an overflow.
int32_t Coordinate(long double AValue) {
    constexpr long double kLimit = std::numeric_limits<int32_t>::max() / 2;
    return static_cast<int32_t>(std::nearbyint(std::clamp(AValue, -kLimit, kLimit)));
}

// "description|pattern" pairs as the file dialog takes them: one entry
// per pair, the pattern in brackets after the description.
QString DialogFilter(const QString& APairs) {
    const QStringList parts = APairs.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString bracketed = QLatin1Char('(') + parts[i + 1] + QLatin1Char(')');
        entries.append(parts[i].endsWith(bracketed) ? parts[i] : parts[i] + QLatin1Char(' ') + bracketed);
    }
    return entries.join(QStringLiteral(";;"));
}

QString WithExtension(const QString& AFileName, const QString& AExtension) {
    const qsizetype dot = AFileName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? AFileName : AFileName.left(dot)) + AExtension;
}

// Spaces and control characters, line breaks included.
bool IsBlank(QChar AChar) { return AChar.unicode() <= 32; }

QString WithoutBlankEnds(const QString& AText) {
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last && IsBlank(AText[first])) ++first;
    while (last > first && IsBlank(AText[last - 1])) --last;
    return AText.mid(first, last - first);
}

}  // namespace

int TfrmMain::PixelsPerInch() const {
    return FOptions.PixelsPerInch > 0 ? FOptions.PixelsPerInch : ui->imGlyph->logicalDpiX();
}

void TfrmMain::RenderGlyph(TDrawProc ADrawProc) {
    if (ADrawProc) FLastDrawProc = ADrawProc;
    // On a high-density screen the bitmap has the device's pixels, and
    // pixels per inch to match, so that the drawing is sharp and its
    // millimetres true; at a ratio of 1 they are the pane's own.
    const double ratio = DeviceRatio();
    const auto device = [ratio](int AValue) {
        return ratio == 1 ? AValue : static_cast<int>(std::lround(AValue * ratio));
    };
    const int width = device(ui->imGlyph->width());
    const int height = device(ui->imGlyph->height());
    const int orgX = device(FOrgX);
    const int orgY = device(FOrgY);
    shxfont::TRasterBitmap bitmap(width, height);
    bitmap.SetPixelsPerInchX(device(PixelsPerInch()));
    bitmap.FillRect(0, 0, width, height);
    // One logical unit per pixel, y upwards, (0, 0) at the origin point.
    const TMapInfo mapInfo{width, height, width, -height, orgX, orgY};
    const int previousMode = shxfont::SetMapInfo(bitmap, mapInfo);
    DrawAxes(bitmap, width, height, orgX, orgY);
    bitmap.SetPenColor(shxfont::clBlack);
    bitmap.SetBrushStyle(shxfont::TBrushStyle::bsClear);
    bitmap.SetPenStyle(shxfont::TPenStyle::psSolid);
    ApplySettings();
    if (ADrawProc) (this->*ADrawProc)(bitmap, mapInfo);
    if (ui->chbShowBounds->isChecked()) DrawBounds(bitmap, mapInfo);
    bitmap.SetViewportOrg(0, 0);
    bitmap.SetMapMode(previousMode);
    // The image only lends the bitmap's pixels, which go with the bitmap:
    // the pane gets a copy of its own.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.Pixels()), width, height, width * 4,
                       QImage::Format_RGB32);
    QPixmap picture = QPixmap::fromImage(image.copy());
    picture.setDevicePixelRatio(ratio);
    ui->imGlyph->setPixmap(picture);
    ui->edScale->setText(FormatFloat(shxfont::CurrentFont().Scale()));
}

// Dotted aqua lines through the origin across the whole pane.
void TfrmMain::DrawAxes(TCanvas& ACanvas, int AWidth, int AHeight, int AOrgX, int AOrgY) {
    const long double orgX = AOrgX;
    const long double orgY = AOrgY;
    ACanvas.SetPenColor(shxfont::clAqua);
    ACanvas.SetPenStyle(shxfont::TPenStyle::psDot);
    ACanvas.MoveTo(Coordinate(-orgX), 0);
    ACanvas.LineTo(Coordinate(AWidth - orgX), 0);
    ACanvas.MoveTo(0, Coordinate(orgY));
    ACanvas.LineTo(0, Coordinate(orgY - AHeight));
}

// The dotted red rectangle of the last drawing's bounds. A drawing that
// drew nothing has no bounds, and no rectangle.
void TfrmMain::DrawBounds(TCanvas& ACanvas, TMapInfo AMapInfo) {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    shxfont::CurrentFont().GetBounds(xmin, xmax, ymin, ymax);
    if (xmin > xmax || ymin > ymax) return;
    shxfont::SetMapInfo(ACanvas, AMapInfo);
    ACanvas.SetPenWidth(1);
    ACanvas.SetPenColor(shxfont::clRed);
    ACanvas.SetPenStyle(shxfont::TPenStyle::psDot);
    const int32_t left = Coordinate(xmin), right = Coordinate(xmax);
    const int32_t bottom = Coordinate(ymin), top = Coordinate(ymax);
    ACanvas.MoveTo(left, bottom);
    ACanvas.LineTo(left, top);
    ACanvas.LineTo(right, top);
    ACanvas.LineTo(right, bottom);
    ACanvas.LineTo(left, bottom);
    ACanvas.SetPenStyle(shxfont::TPenStyle::psSolid);
    ACanvas.SetPenColor(shxfont::clBlack);
}

void TfrmMain::DrawSelectedShape(TCanvas& ACanvas, TMapInfo AMapInfo) {
    const int index = ui->cbShapeNum->currentIndex();
    if (index < 0) return;
    shxfont::TShxFont& font = shxfont::CurrentFont();
    shxfont::TShxShape* shape = font.Shapes(index);
    font.DrawChar(&ACanvas, shape->Number(), 0, 0, AMapInfo);
    // Written only once the shape has drawn without error.
    const QString definition = QString::fromStdU16String(shape->GetGlyphDefinition(font.MaxStrLen()));
    ui->memGlyphDef->setPlainText(QString(definition).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The sample text's lines joined by CR LF, which reach the font as the
// shape numbers 13 and 10; only the blank ends are cut.
void TfrmMain::DrawSampleText(TCanvas& ACanvas, TMapInfo AMapInfo) {
    QString text = ui->memText->document()->toRawText();
    // Enter and Shift+Enter both break the line: the font sees 13, 10.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    const QString drawn = WithoutBlankEnds(text);
    shxfont::CurrentFont().DrawText(&ACanvas, drawn.toStdU16String(), 0, 0, AMapInfo);
}

void TfrmMain::cbShapeNumClick() { RenderGlyph(&TfrmMain::DrawSelectedShape); }

void TfrmMain::btnDrawCharClick() { RenderGlyph(&TfrmMain::DrawSelectedShape); }

void TfrmMain::btnDrawTextClick() { RenderGlyph(&TfrmMain::DrawSampleText); }

// Shift re-centres the origin, Ctrl alone moves it to the pixel clicked;
// the button and Alt play no part.
void TfrmMain::imGlyphMouseDown(Qt::KeyboardModifiers AShift, int AX, int AY) {
    if (AShift & Qt::ShiftModifier) {
        FOrgX = ui->imGlyph->width() / 2;
        FOrgY = ui->imGlyph->height() / 2;
    } else if (AShift & Qt::ControlModifier) {
        FOrgX = AX;
        FOrgY = AY;
    } else {
        return;
    }
    RenderGlyph(nullptr);
}

void TfrmMain::btnExportShpClick() {
    shxfont::TShxFont& font = shxfont::CurrentFont();
    if (font.FontFileName().empty()) return;
    const QFileInfo fontFile(QFile::decodeName(font.FontFileName().c_str()));
    TSaveFileRequest request;
    request.Filter = DialogFilter(QString::fromUtf8(texts::ShpFilter));
    request.DefaultSuffix = QString::fromUtf8(texts::ShpDefaultSuffix);
    request.Directory = fontFile.absolutePath();
    request.FileName = WithExtension(fontFile.fileName(), QStringLiteral(".shp"));
    const std::optional<QString> chosen = FOptions.Dialogs->SelectSaveFile(this, request);
    if (!chosen) return;
    // The line budget typed in its box governs the export.
    ApplySettings();
    font.ExportToShpFile(QFile::encodeName(*chosen).toStdString());
}

}  // namespace viewer
