// The window as it opens: its controls, a first start without settings,
// and a settings file that cannot be written at exit.
#include <QFileInfo>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "WindowTestSupport.h"

using namespace windowtest;

namespace {

// Expectations for a freshly opened window are kept as literal values and read back through the
// widgets' own properties. Each row here feeds one pass of the layout test, which finds the widget
// by Name and compares the other fields with it. The later tests open a window of their own,
// usually through OpenWindow, and read messages from Dialogs->Errors. Those about closing let the
// window go out of scope first, because its destruction is what brings on the save.
struct TControlPlace {
    const char* Name;
    const char* Class;
    QRect Geometry;
    const char* Text;  // design-time text, nullptr where none is fixed
};

// Rectangles are x, y, width, height. The pane ends at 216 + 521 = 737 and 144 + 505 = 649, which
// leaves margins of 8 and 6 in the 745 by 655 window; the resize test relies on the same two
// margins.
const TControlPlace kControls[] = {
    {"edFontsDirPath", "QLineEdit", {8, 8, 353, 21}, nullptr},  // replaced at creation
    {"btnSelFontsDirPath", "QPushButton", {368, 7, 145, 23}, "Select Fonts Directory Path"},
    {"cbShapeNum", "QComboBox", {520, 8, 217, 22}, nullptr},
    {"memGlyphDef", "QPlainTextEdit", {8, 32, 665, 105}, ""},
    {"btnDrawText", "QPushButton", {680, 40, 57, 25}, "DrawText"},
    {"btnDrawChar", "QPushButton", {680, 72, 59, 25}, "DrawChar"},
    {"btnExportShp", "QPushButton", {680, 104, 59, 25}, "Export Shp"},
    {"cbFontNames", "QComboBox", {8, 144, 201, 21}, nullptr},
    {"imGlyph", "QLabel", {216, 144, 521, 505}, nullptr},
    {"memFontInfo", "QPlainTextEdit", {8, 168, 201, 153}, nullptr},  // rewritten at creation
    {"lblMaxStrLen", "QLabel", {8, 328, 91, 13}, "Max String Length:"},
    {"edMaxStrLen", "QLineEdit", {136, 328, 73, 21}, nullptr},
    {"lblArcSmoothness", "QLabel", {8, 352, 81, 13}, "Arc Smoothness:"},
    {"edArcSmoothness", "QLineEdit", {136, 352, 73, 21}, nullptr},
    {"lblTextHeight", "QLabel", {8, 376, 83, 13}, "Text Height, mm:"},
    {"edTextHeight", "QLineEdit", {136, 376, 73, 21}, nullptr},
    {"lblScale", "QLabel", {8, 400, 29, 13}, "Scale:"},
    {"edScale", "QLineEdit", {136, 400, 73, 21}, nullptr},
    {"chbShowBounds", "QCheckBox", {128, 424, 81, 17}, "Show Bounds"},
    {"memText", "QPlainTextEdit", {8, 448, 201, 201}, "[\n["},
};

// Push buttons and check boxes both answer through QAbstractButton. A combo box matches no cast
// and gives an empty string, so its row in the table has to keep nullptr as text.
QString TextOf(QWidget* AControl) {
    if (auto* button = qobject_cast<QAbstractButton*>(AControl)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(AControl)) return label->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(AControl)) return memo->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(AControl)) return edit->text();
    return {};
}

}  // namespace

class WindowStart : public WindowTest {};

TEST_F(WindowStart, EveryControlHasItsNamePlaceSizeAndText) {
    auto window = OpenWindow();
    EXPECT_EQ(window->size(), QSize(745, 655));
    for (const TControlPlace& place : kControls) {
        auto* control = Control<QWidget>(*window, place.Name);
        // Stops the test at the first missing control, since the checks below dereference the
        // pointer.
        ASSERT_NE(control, nullptr);
        // className() is the exact runtime class, so a subclass with its own Q_OBJECT would not
        // match. Both sides are C strings, hence STREQ, which compares characters and not
        // pointers.
        EXPECT_STREQ(control->metaObject()->className(), place.Class) << place.Name;
        EXPECT_EQ(control->geometry(), place.Geometry) << place.Name;
        // nullptr skips the check, while "" demands an empty control.
        if (place.Text) {
            EXPECT_EQ(TextOf(control).toStdString(), place.Text) << place.Name;
        }
    }
}

TEST_F(WindowStart, BoxesAreDropDownListsAndTheScaleIsReadOnly) {
    auto window = OpenWindow();
    EXPECT_FALSE(Control<QComboBox>(*window, "cbShapeNum")->isEditable());
    EXPECT_FALSE(Control<QComboBox>(*window, "cbFontNames")->isEditable());
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->maxVisibleItems(), 16);
    EXPECT_TRUE(Control<QLineEdit>(*window, "edScale")->isReadOnly());
    EXPECT_FALSE(Control<QCheckBox>(*window, "chbShowBounds")->isChecked());
    // The caption stands to the left of the box.
    EXPECT_EQ(Control<QCheckBox>(*window, "chbShowBounds")->layoutDirection(), Qt::RightToLeft);
}

TEST_F(WindowStart, TabOrderRunsFromTheDefinitionBoxToTheFontPanel) {
    auto window = OpenWindow();
    // The 15 controls of the table that are neither labels nor the pane.
    const QStringList expected = {"memGlyphDef", "btnDrawChar", "cbShapeNum", "edScale", "edTextHeight",
                                  "memText", "btnDrawText", "cbFontNames", "chbShowBounds", "edArcSmoothness",
                                  "btnExportShp", "edMaxStrLen", "edFontsDirPath", "btnSelFontsDirPath",
                                  "memFontInfo"};
    QStringList order;
    QWidget* widget = Control<QWidget>(*window, "memGlyphDef");
    for (int i = 0; i < expected.size(); ++i) {
        order.append(widget->objectName());
        // The focus chain is a ring that also holds the window itself, labels and the inner
        // widgets of compound controls, so the walk steps over whatever is not listed. Only the
        // order among the listed names is compared; a new control has to be added to the list to
        // be covered.
        do widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty() ||
               !expected.contains(widget->objectName()));
    }
    EXPECT_EQ(order, expected);
}

TEST_F(WindowStart, ThePaneFollowsTheWindowsEdges) {
    auto window = OpenWindow();
    window->resize(900, 700);
    // Lets events still queued by the resize run before the geometry is read.
    QCoreApplication::processEvents();
    // 676 by 550: the top left corner stays and the margins of 8 and 6 are kept.
    EXPECT_EQ(Control<QWidget>(*window, "imGlyph")->geometry(), QRect(216, 144, 900 - 216 - 8, 700 - 144 - 6));
    EXPECT_EQ(Control<QWidget>(*window, "memText")->geometry(), QRect(8, 448, 201, 201));  // left and top only
}

TEST_F(WindowStart, FirstStartWithoutSettingsShowsTheDefaults) {
    QDir().mkpath(FontsDir());
    auto window = OpenWindow();
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join("; ").toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vellumark"));
    // homePath() ends without a slash; the box shows folders with one.
    EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), QDir::homePath() + "/");
    EXPECT_EQ(Control<QLineEdit>(*window, "edMaxStrLen")->text(), QStringLiteral("10"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edArcSmoothness")->text(), QStringLiteral("8"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("50.0"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edScale")->text(), QStringLiteral("1.0"));
    EXPECT_EQ(Lines(Control<QPlainTextEdit>(*window, "memFontInfo")),
              QStringList({"FontName", "FontKind", "Above: 10", "Below: 3", "Modes: 0"}));
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->count(), 0);
    // The first preview: the axes cross at the pane's centre (260, 252).
    const QImage pane = PaneImage(*window);
    // Must hold before pixel() is called below, which needs coordinates inside the image.
    ASSERT_EQ(pane.size(), QSize(521, 505));
    // Passes on a pane with no axis pixels at all; the check of the crossing below rules that out.
    for (const QPoint& p : PixelsOf(pane, 0x00FFFF)) EXPECT_TRUE(p.x() == 260 || p.y() == 252) << p.x() << "," << p.y();
    // pixel() returns alpha in the top byte, so the mask leaves only the colour.
    EXPECT_EQ(pane.pixel(260, 252) & 0xFFFFFF, 0x00FFFFu);
}

TEST_F(WindowStart, FirstStartShowsNumbersInTheLocalesForm) {
    // The default locale is process-wide and reaches only QLocale objects made afterwards, so it
    // is set before the window opens.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto window = OpenWindow();
    EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("50,0"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edScale")->text(), QStringLiteral("1,0"));
}

TEST_F(WindowStart, FocusStartsInTheDefinitionBox) {
    auto window = OpenWindow();
    window->activateWindow();
    QCoreApplication::processEvents();
    // A window's focusWidget() is the child that has or would get the focus, so the result does
    // not depend on the window really becoming active.
    EXPECT_EQ(window->focusWidget(), Control<QWidget>(*window, "memGlyphDef"));
}

TEST_F(WindowStart, ASettingsFileThatCannotBeWrittenIsReportedAtExit) {
    viewer::TMainOptions options;
    // The parent folder is missing, so the file cannot be created.
    options.SettingsFileName = QStringLiteral("/nonexistent-folder-of-vellumark/vellumark.ini");
    options.Dialogs = Dialogs;
    {
        // Built directly because OpenWindow offers no way here to pass another settings path; the
        // inner scope ends the window before the errors are read.
        viewer::TfrmMain window(options);
        window.show();
    }
    EXPECT_EQ(Dialogs->Errors, QStringList({"Unable to write to /nonexistent-folder-of-vellumark/vellumark.ini"}));
}

// A settings file that cannot be read is told about once; the window
// starts with the defaults, opens the path it was given, and leaves the
// file as it stands at close.
TEST_F(WindowStart, ASettingsFileThatIsNoFileIsToldAboutAndStartUpGoesOn) {
    const QString font = WriteFont(QStringLiteral("demo.shx"), DemoShapesFont());
    QFile::remove(SettingsFile());
    // link() fails on an existing name, hence the removal before it. Reading /dev/zero never
    // reaches an end, so the window has to refuse it by its kind and not by reading it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), SettingsFile()));
    {
        auto window = OpenWindow(font);
        EXPECT_EQ(Dialogs->Errors, QStringList({"The settings file " + SettingsFile() +
                                                " was not read (it is not a regular file); the window starts with "
                                                "the default settings, and they will not be saved this time."}));
        EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), FontsDir());
        EXPECT_EQ(Control<QComboBox>(*window, "cbFontNames")->currentText(), QStringLiteral("demo.shx"));
        EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("50.0"));
    }
    // Still the one message from the start: closing added no complaint about writing.
    EXPECT_EQ(Dialogs->Errors.size(), 1);
    // A save that replaced the file would have left a regular file here, with no link target.
    EXPECT_EQ(QFileInfo(SettingsFile()).symLinkTarget(), QStringLiteral("/dev/zero"));
    // An oversized file is not read, and the close leaves it, other
    // sections and all.
    QFile::remove(SettingsFile());
    // The filler alone is 1,048,576 bytes, so the lines before it push the file over the limit.
    // MaxStrLen=20 differs from the default 10, which shows below whether anything was read.
    const std::string large = "[Main]\r\nMaxStrLen=20\r\n[Other]\r\nKept=1\r\n" + std::string(1 << 20, ';');
    WriteSettings(large);
    // Drops the first window's message, so that the counts below concern the second window alone.
    Dialogs->Errors.clear();
    {
        auto window = OpenWindow(font);
        ASSERT_EQ(Dialogs->Errors.size(), 1);
        EXPECT_TRUE(Dialogs->Errors[0].endsWith("(it is larger than 1 MiB); the window starts with the default "
                                                "settings, and they will not be saved this time."))
            << Dialogs->Errors[0].toStdString();
        EXPECT_EQ(Control<QLineEdit>(*window, "edMaxStrLen")->text(), QStringLiteral("10"));
    }
    EXPECT_EQ(Dialogs->Errors.size(), 1);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of over 1 MiB.
    EXPECT_TRUE(SettingsText() == large);
}
