/*
 * Draws one line of text into an image just large enough to hold it. The two fonts are first
 * sorted into a big font and its partner, then the text is drawn twice by the same lambda: once
 * onto a one-pixel canvas to learn its bounds, and once onto a bitmap sized from them. Failures do
 * not leave as exceptions; they come back as the picture's Error with a null Image, so a caller
 * tests the image.
 */
#include "TextSample.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "CodePage.h"
#include "GlyphFont.h"
#include "RasterCanvas.h"

namespace viewer {

namespace {

// The widest picture of a text, in pixels.
constexpr double kLargestWidth = 8192;


}  // namespace

TTextPicture DrawSampleText(shxfont::TShxFont& AShown, shxfont::TShxFont* APair, const QString& AText, int AHeight) {
    TTextPicture picture;
    const bool shownBig = AShown.FontKind() == shxfont::fkBigFont;
    // Two fonts of the same kind cannot share the work, so they are refused before either is
    // touched.
    if (APair && (APair->FontKind() == shxfont::fkBigFont) == shownBig) {
        picture.Error = shownBig ? QStringLiteral("Both fonts are big fonts: pair a big font with a shapes or Unicode font.")
                                 : QStringLiteral("Neither font is a big font: pair a shapes or Unicode font with a big font.");
        return picture;
    }
    // Without a pair one of these two pointers is null: big for an ordinary font, primary for a
    // big font shown alone.
    shxfont::TShxFont* big = shownBig ? &AShown : APair;
    shxfont::TShxFont* primary = shownBig ? APair : &AShown;
    const std::u16string text = AText.left(kMaxSampleText).toStdU16String();
    try {
        // Both passes stay open until the try block ends, so the measuring and the final drawing
        // count against the same bounds.
        std::optional<shxfont::TShxFont::TWholeFontWork> shownPass, pairPass;
        shownPass.emplace(AShown);
        if (APair) pairPass.emplace(*APair);
        // The text height in millimetres that gives AHeight pixels at 96 per inch.
        const double millimetres = AHeight * 25.4 / 96.0;
        shxfont::TShxFont& drawing = big ? *big : AShown;
        // For AHeight 36 this sets 36 * 25.4 / 96 = 9.525 mm.
        drawing.SetTextHeight(millimetres);
        const auto draw = [&](shxfont::TCanvas* ACanvas, const shxfont::TMapInfo& AMap) {
            if (ACanvas) ACanvas->SetPixelsPerInchX(96);
            if (big)
                big->DrawBigFontText(ACanvas, primary, text, 0, 0, AMap, shxfont::CodePageOfFont(*big));
            else
                AShown.DrawText(ACanvas, text, 0, 0, AMap);
        };
        // Measured first, for the picture's size.
        shxfont::TRasterBitmap probe(1, 1);
        draw(&probe, shxfont::TMapInfo{1, 1, 1, -1, 0, 0});
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        drawing.GetBounds(xmin, xmax, ymin, ymax);
        // Written as a negated test so that NaN bounds end here as well as inverted ones.
        if (!(xmin <= xmax && ymin <= ymax)) {
            picture.Error = QStringLiteral("The text draws nothing.");
            return picture;
        }
        const int margin = std::max(4, AHeight / 8);
        // Bounds 100.2 wide at AHeight 36 give a margin of 4 and a width of 101 + 8 + 1 = 110.
        const int width = Pixel(std::min(std::ceil(xmax - xmin), kLargestWidth)) + 2 * margin + 1;
        const int height = Pixel(std::min(std::ceil(ymax - ymin), kLargestWidth)) + 2 * margin + 1;
        shxfont::TRasterBitmap bitmap(width, height);
        bitmap.SetPenColor(shxfont::clBlack);
        bitmap.SetPenStyle(shxfont::TPenStyle::psSolid);
        // The origin puts xmin at column margin and ymax at row margin; the negative height turns
        // the font's upward y into the image's downward rows.
        draw(&bitmap, shxfont::TMapInfo{width, height, width, -height, Pixel(margin - xmin), Pixel(margin + ymax)});
        picture.Image = ToImage(bitmap);
    } catch (const std::exception& error) {
        picture.Error = QString::fromUtf8(error.what());
    }
    return picture;
}

}  // namespace viewer
