// The main window's side of the glyph map: opening it, and the shape
// clicked in it.
#include <QFile>
#include <QFileInfo>

#include "Font.h"
#include "frmGlyphMap.h"
#include "frmMain.h"
#include "ui_frmMain.h"

namespace viewer {

namespace {

bool SameFile(const QString& AFirst, const QString& ASecond) {
    if (AFirst == ASecond) return true;
    // canonicalFilePath() resolves links and is empty for a missing file, so two different missing
    // paths must not count as equal.
    const QString first = QFileInfo(AFirst).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(ASecond).canonicalFilePath();
}

}  // namespace

void TfrmMain::OpenGlyphMap() {
    // The map is created once and reused, so its signals are connected once and a pick is not
    // handled twice.
    if (!FGlyphMap) {
        FGlyphMap = new TfrmGlyphMap(FOptions.Dialogs, this);
        // A closed map reads the font when it is opened again.
        connect(this, &TfrmMain::FontChosen, FGlyphMap, [this](const QString& APath) {
            if (FGlyphMap->isVisible()) FGlyphMap->ShowFont(APath);
        });
        connect(FGlyphMap, &TfrmGlyphMap::ShapePicked, this,
                [this](const QString& APath, int ANumber) { SelectShapeOfFont(APath, ANumber); });
    }
    FGlyphMap->ShowFont(FFontFileName.isEmpty() ? QString() : FFontsDirPath + FFontFileName);
    FGlyphMap->show();
    FGlyphMap->raise();
    FGlyphMap->activateWindow();
}

void TfrmMain::SelectShapeOfFont(const QString& APath, int ANumber) {
    shxfont::TShxFont& font = shxfont::CurrentFont();
    // FontChosen goes out before loading, so after a failed load the map can be on another file
    // than the current font, where the picked number may mean a different shape.
    if (font.FontFileName().empty() || !SameFile(APath, QFile::decodeName(font.FontFileName().c_str()))) return;
    // The cast below would wrap: 65537 would become shape 1.
    if (ANumber < 0 || ANumber > 0xFFFF) return;
    const int index = font.GetShapeIndex(static_cast<uint16_t>(ANumber));
    if (index < 0 || index >= ui->cbShapeNum->count()) return;
    // DrawSelectedShape reads the list's current index, so it is set before drawing.
    ui->cbShapeNum->setCurrentIndex(index);
    GuardedCall([this] { cbShapeNumClick(); });
}

}  // namespace viewer
