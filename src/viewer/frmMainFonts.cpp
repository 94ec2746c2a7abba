// The fonts folder, the font list, the shape list and the font panel.
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QDir>
#include <QFile>

#include <algorithm>

#include "Font.h"
#include "FontFolder.h"
#include "FontInfo.h"
#include "ViewerTexts.h"
#include "frmMain.h"
#include "ui_frmMain.h"

namespace viewer {

namespace {

// Holds back a widget's repainting while its contents are rebuilt; it
// repaints once when the guard ends, on every path.
class TUpdateGuard {
public:
    explicit TUpdateGuard(QWidget* AWidget) : FWidget(AWidget) { FWidget->setUpdatesEnabled(false); }
    ~TUpdateGuard() { FWidget->setUpdatesEnabled(true); }
    TUpdateGuard(const TUpdateGuard&) = delete;
    TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
    QWidget* FWidget;
};

// A list entry as the list can draw it on one line: control characters,
// which the shape list holds for shapes such as 10 (line feed), show as
// their visible pictures where the list's face has them, else as the
// replacement sign, like line separators.
QString ShownEntry(const std::u16string& AEntry, bool APictures) {
    QString shown = QString::fromStdU16String(AEntry);
    for (QChar& c : shown) {
        const char16_t code = c.unicode();
        if (code < 0x20)
            c = APictures ? QChar(static_cast<char16_t>(0x2400 + code)) : QChar(QChar::ReplacementCharacter);
        else if (code == 0x7F)
            c = APictures ? QChar(static_cast<char16_t>(0x2421)) : QChar(QChar::ReplacementCharacter);
        else if (code == 0x85 || code == 0x2028 || code == 0x2029)
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

bool HasControlPictures(const QFont& AFace) { return QFontMetrics(AFace).inFontUcs4(0x240A); }

// An installed family that draws the control pictures: one of those known
// to, else any, a monospaced one first; empty when none does. The answer
// is kept until the list of families changes.
QString FamilyWithControlPictures() {
    static qsizetype scanned = -1;
    static QString found;
    const QStringList families = QFontDatabase::families();
    if (scanned == families.size()) return found;
    scanned = families.size();
    QStringList candidates = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("FreeMono"),
                              QStringLiteral("Noto Sans Mono"), QStringLiteral("Unifont")};
    for (const bool fixed : {true, false})
        for (const QString& family : families)
            if (QFontDatabase::isFixedPitch(family) == fixed) candidates.append(family);
    found.clear();
    for (const QString& family : candidates) {
        if (!families.contains(family) || !HasControlPictures(QFont(family))) continue;
        found = family;
        break;
    }
    return found;
}

// The shape list keeps its face where that has the control pictures, and
// takes one of the same size that has them where it does not.
void UseAFaceWithControlPictures(QWidget* AList) {
    if (HasControlPictures(AList->font())) return;
    const QString family = FamilyWithControlPictures();
    if (family.isEmpty()) return;
    QFont face = AList->font();
    face.setFamilies({family});
    AList->setFont(face);
}

QStringList ToStringList(const std::vector<std::u16string>& ALines) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(ALines.size()));
    for (const std::u16string& line : ALines) list.append(QString::fromStdU16String(line));
    return list;
}

}  // namespace

void TfrmMain::FillFontNames() {
    QStringList names;
    GetShxFileNames(FFontsDirPath, names);
    TUpdateGuard guard(ui->cbFontNames);
    ui->cbFontNames->clear();
    ui->cbFontNames->addItems(names);
    // The remembered name is found whatever its letter case; when it is
    // missing the first file shows, and the remembered name stays.
    const int found = ui->cbFontNames->findText(FFontFileName, Qt::MatchFixedString);
    ui->cbFontNames->setCurrentIndex(names.isEmpty() ? -1 : std::max(found, 0));
}

void TfrmMain::LoadFont() {
    shxfont::TShxFont& font = shxfont::CurrentFont();
    if (FFontFileName.isEmpty()) {
        emit FontChosen(QString());
        ShowFontInfo(shxfont::EmptyFontInfoLines(font));
        return;
    }
    emit FontChosen(FFontsDirPath + FFontFileName);
    // A failure raises here and leaves the font, the lists, the panel and
    // the caption as they were.
    font.LoadFromFile(QFile::encodeName(FFontsDirPath + FFontFileName).toStdString());
    FillShapeList();
    ShowFontInfo(shxfont::FontInfoLines(font));
    setWindowTitle(QString::fromUtf8(texts::CaptionFormat)
                       .arg(QString::fromUtf8(texts::ApplicationTitle), QFile::decodeName(font.FontFileName().c_str())));
}

void TfrmMain::FillShapeList() {
    QStringList entries;
    UseAFaceWithControlPictures(ui->cbShapeNum);
    const bool pictures = HasControlPictures(ui->cbShapeNum->font());
    for (const std::u16string& entry : shxfont::ShapeListEntries(shxfont::CurrentFont()))
        entries.append(ShownEntry(entry, pictures));
    TUpdateGuard guard(ui->cbShapeNum);
    ui->cbShapeNum->clear();
    ui->cbShapeNum->addItems(entries);
    ui->cbShapeNum->setCurrentIndex(-1);
}

void TfrmMain::ShowFontInfo(const std::vector<std::u16string>& ALines) {
    ui->memFontInfo->setPlainText(ToStringList(ALines).join(QLatin1Char('\n')));
}

void TfrmMain::cbFontNamesChange() {
    const int index = ui->cbFontNames->currentIndex();
    FFontFileName = index < 0 ? QString() : ui->cbFontNames->itemText(index);
    LoadFont();
}

void TfrmMain::btnSelFontsDirPathClick() {
    const bool exists = !FFontsDirPath.isEmpty() && QDir(FFontsDirPath).exists();
    const std::optional<QString> folder = FOptions.Dialogs->SelectFolder(
        this, QString::fromUtf8(texts::SelectFolderPrompt), exists ? FFontsDirPath : QString());
    if (!folder) return;
    FFontsDirPath = WithTrailingSlash(QDir::fromNativeSeparators(*folder));
    ui->edFontsDirPath->setText(FFontsDirPath);
    FillFontNames();
    // The current name is looked for in the new folder.
    LoadFont();
}

}  // namespace viewer
