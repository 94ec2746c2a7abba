/*
 * Gives each window test a known start and the means to drive and inspect a window. SetUp resets
 * the process-wide font and locale and makes new recording dialogs; OpenWindow then builds a
 * window on the settings file in the fixture's temporary folder, so settings and fonts meant for
 * its start are written before that call. The dialogs object is shared by test and window: the
 * window's requests are recorded there, and prepared answers go back. The free functions work on a
 * window's controls by object name or on the picture of its preview, and the demo fonts are built
 * in memory.
 */
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QTest>

#include <fstream>

#include "Font.h"
#include "ShxBuilder.h"

namespace windowtest {

using testsupport::TLayout;
using testsupport::TShapeSpec;

// ---- TRecordingDialogs ----

void TRecordingDialogs::ShowError(QWidget*, const QString& AMessage) { Errors.append(AMessage); }

// The request is recorded before the answer is given, so a cancelled dialog leaves its trace too.
// The same answer serves repeated calls until the test changes it.
std::optional<QString> TRecordingDialogs::SelectFolder(QWidget*, const QString& APrompt, const QString& AStartFolder) {
    FolderPrompts.append(APrompt);
    FolderStarts.append(AStartFolder);
    return FolderAnswer;
}

std::optional<QString> TRecordingDialogs::SelectOpenFile(QWidget*, const QString& AFilter, const QString& ADirectory) {
    OpenFilters.append(AFilter);
    OpenStarts.append(ADirectory);
    return OpenAnswer;
}

std::optional<QString> TRecordingDialogs::SelectSaveFile(QWidget*, const viewer::TSaveFileRequest& ARequest) {
    SaveRequests.push_back(ARequest);
    return SaveAnswer;
}

// ---- WindowTest ----

namespace {

// The process-wide font as a fresh program has it, as far as its writers
// reach: tests that run in one process do not see each other's fonts.
void ResetCurrentFont() {
    shxfont::TShxFont& font = shxfont::CurrentFont();
    // Clear comes first, and the setters then give these fields fixed values whatever Clear leaves
    // in them.
    font.Clear();
    font.SetHeader(false, 10, 3, 0, 2, 0);
    font.SetFontKind(shxfont::fkUnknown);
    font.SetFontName(std::u16string());
    font.SetFontFileName(std::string());
    font.SetMaxStrLen(10);
    font.SetTextHeight(50.0);
    font.SetArcSmoothness(8);
}

}  // namespace

void WindowTest::SetUp() {
    // A failed ASSERT leaves SetUp at once, and the test framework then skips the test body, so no
    // test runs without its folder.
    ASSERT_TRUE(FTemp.isValid());
    ASSERT_TRUE(QDir(FTemp.path()).mkpath(QStringLiteral("fonts")));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ResetCurrentFont();
    Dialogs = std::make_shared<TRecordingDialogs>();
}

void WindowTest::TearDown() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

std::unique_ptr<viewer::TfrmMain> WindowTest::OpenWindow(const QString& AOpenPath) {
    viewer::TMainOptions options;
    options.SettingsFileName = SettingsFile();
    options.OpenPath = AOpenPath;
    options.Dialogs = Dialogs;
    // A fixed resolution keeps pixel results independent of the screen the tests run on.
    options.PixelsPerInch = 96;
    auto window = std::make_unique<viewer::TfrmMain>(options);
    window->show();
    return window;
}

QString WindowTest::FontsDir() const { return FTemp.path() + QStringLiteral("/fonts/"); }

// The name is appended to the folder as it is, so AFolder must end in "/": "/tmp/x" and "a.shx"
// would give "/tmp/xa.shx". The stream closes as the function returns, so the caller finds the
// file complete.
QString WindowTest::WriteFont(const QString& AName, const std::string& ABytes, const QString& AFolder) const {
    const QString path = (AFolder.isEmpty() ? FontsDir() : AFolder) + AName;
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
    return path;
}

QString WindowTest::SettingsFile() const { return FTemp.path() + QStringLiteral("/vellumark.ini"); }

void WindowTest::WriteSettings(const std::string& AText) const {
    // The old settings are replaced as a whole, and binary mode keeps the CR LF line ends that the
    // tests compare byte by byte.
    std::ofstream out(QFile::encodeName(SettingsFile()).toStdString(), std::ios::binary | std::ios::trunc);
    out << AText;
}

std::string WindowTest::SettingsText() const {
    return testsupport::ReadFileBytes(QFile::encodeName(SettingsFile()).toStdString());
}

void WindowTest::RememberFont(const QString& AFolder, const QString& AFileName, int AShapeIndex) const {
    WriteSettings("[Main]\r\nFontsDirPath=" + ToStd(AFolder) + "\r\nFontFileName=" + ToStd(AFileName) +
                  "\r\nShapeIndex=" + std::to_string(AShapeIndex) + "\r\n");
}

// ---- controls ----

QStringList Items(const QComboBox* ACombo) {
    QStringList items;
    for (int i = 0; i < ACombo->count(); ++i) items.append(ACombo->itemText(i));
    return items;
}

// An empty memo gives a list with one empty string, not an empty list.
QStringList Lines(const QPlainTextEdit* AMemo) { return AMemo->toPlainText().split(QLatin1Char('\n')); }

void Pick(QComboBox* ACombo, int AIndex) {
    ACombo->setCurrentIndex(AIndex);
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so it is emitted by hand.
    emit ACombo->activated(AIndex);
}

void Click(QWidget& AWindow, const char* AButton) {
    auto* button = Control<QAbstractButton>(AWindow, AButton);
    // Control has already recorded the failure when the button is missing; the check only keeps
    // the test from clicking on null.
    if (button) QTest::mouseClick(button, Qt::LeftButton);
}

QImage PaneImage(QWidget& AWindow) {
    const auto* pane = Control<QLabel>(AWindow, "imGlyph");
    if (!pane) return {};
    // The conversion gives pixels one known layout, which PixelsOf relies on when it compares
    // colours.
    return pane->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// The mask drops the alpha byte, so an opaque red pixel, 0xFFFF0000, matches 0xFF0000. Points come
// row by row from the top.
std::vector<QPoint> PixelsOf(const QImage& AImage, uint32_t AColor) {
    std::vector<QPoint> points;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if ((AImage.pixel(x, y) & 0xFFFFFF) == AColor) points.emplace_back(x, y);
    return points;
}

bool HasColour(const QImage& AImage, uint32_t AColor) { return !PixelsOf(AImage, AColor).empty(); }

// ---- fonts ----

std::string DemoShapesFont() {
    // In a vector byte the high digit is the length and the low digit the direction: 0x84 goes 8
    // up and 0x80 goes 8 to the right. Shape 66 makes its move to the right with the pen up and
    // draws only the upward stroke.
    return testsupport::BuildShx(TLayout::Shapes10, {
        testsupport::HeaderShape("demo", {10, 3, 0, 0}),  // *0,4,demo / 10,3,0,0
        Shape(65, "uca", {1, 0x84, 0x80, 0}),                   // *65,4,uca / 1,084,080,0
        Shape(66, "", {2, 0x80, 1, 0x84, 0}),                   // *66,5 / 2,080,1,084,0
        Shape(97, "lca", {1, 0x44, 0x40, 0}),                   // *97,4,lca / 1,044,040,0
    });
}

std::string DemoUnicodeFont() {
    return testsupport::BuildShx(TLayout::Unifont, {
        testsupport::HeaderShape("uni", {12, 4, 2, 1, 1, 0}),  // *0,6,uni / 12,4,2,1,1,0
        Shape(0x41, "", {1, 0x84, 0}),                              // *00041,3 / 1,084,0
        Shape(0x4E2D, "zhong", {1, 0x80, 0x84, 0}),                 // *04E2D,4,zhong / 1,080,084,0
    });
}

std::string DemoShapeLibrary() {
    // The box goes 4 up, right, down and left and ends where it began. There is no shape 0, so
    // this is a shape library and not a text font.
    return testsupport::BuildShx(TLayout::Shapes11, {
        Shape(1, "box", {1, 0x44, 0x40, 0x4C, 0x48, 0}),  // *1,6,box / 1,044,040,04C,048,0
        Shape(2, "dot", {1, 0x10, 0}),                    // *2,3,dot / 1,010,0
    });
}

std::string HeaderOnlyFont() {
    // The font is valid but holds only its header, which leaves no shape to draw.
    return testsupport::BuildShx(TLayout::Shapes10, {testsupport::HeaderShape("empty", {10, 3, 0, 0})});
}

std::string ToStd(const QString& AText) { return AText.toStdString(); }

}  // namespace windowtest
