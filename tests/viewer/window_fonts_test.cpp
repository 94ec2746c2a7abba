// The fonts folder, the font list, the shape list, the font panel and the
// caption, as fonts load, fail to load, and folders change.
#include <QFontMetrics>
#include <QDir>
#include <QLineEdit>

#include "Font.h"
#include "FontFolder.h"
#include <QFontDatabase>

#include "RunTool.h"
#include "WindowTestSupport.h"

using namespace windowtest;

// Drives the viewer's main window through its named controls and compares the lists, the font
// panel, the caption and the recorded dialog messages with exact text. A typical test writes font
// files into the test's fonts folder, stores a folder, a font name and a shape index with
// RememberFont, and then calls OpenWindow; that order matters, because the window takes the files
// and settings up as it opens. Dialogs stands in for the real message and folder dialogs: it
// collects what was shown and gives the answers set beforehand. The first two tests need no window
// and call GetShxFileNames directly.
class WindowFonts : public WindowTest {
protected:
    QComboBox* FontNames(QWidget& AWindow) { return Control<QComboBox>(AWindow, "cbFontNames"); }
    QComboBox* ShapeNums(QWidget& AWindow) { return Control<QComboBox>(AWindow, "cbShapeNum"); }
    QStringList Panel(QWidget& AWindow) { return Lines(Control<QPlainTextEdit>(AWindow, "memFontInfo")); }
    QString Caption(const QString& APath) { return QStringLiteral("Vellumark - ") + APath; }
    // What the shape list shows for a control character's picture.
    QString Shown(QWidget& AWindow, char16_t APicture) {
        // One picture, the one for a line feed, decides for the whole set: if the list's own face
        // has U+240A, the expected text is the picture asked for, otherwise it is U+FFFD. The
        // expectation thus follows the fonts installed on the machine that runs the test.
        const bool pictures = QFontMetrics(ShapeNums(AWindow)->font()).inFontUcs4(0x240A);
        return QString(QChar(pictures ? APicture : char16_t{0xFFFD}));
    }
};

TEST_F(WindowFonts, TheFolderListsShxEntriesWhateverTheirCaseSortedByName) {
    // notes.txt and x.shxx have the wrong ending and the bare "shx" has no dot before it, so these
    // three must be left out. The name .h.shx begins with a dot, which makes it a hidden file on
    // Unix, and it is still expected in the list.
    for (const char* name : {"b.shx", "TXT.SHX", "c.Shx", "notes.txt", "x.shxx", ".h.shx", "shx"})
        WriteFont(name, "x");
    // A directory whose name fits the pattern is listed like a file, so a caller can't take a
    // listed name for a readable font.
    QDir(FontsDir()).mkdir("old.shx");
    // The entry already in the list must be gone afterwards: the call replaces what the caller
    // passes in and does not append to it.
    QStringList names = {"stale"};
    viewer::GetShxFileNames(FontsDir(), names);
    // The order ignores case. By character code TXT.SHX would come before b.shx, since 'T' is 0x54
    // and 'b' is 0x62, yet it is expected last.
    EXPECT_EQ(names, QStringList({".h.shx", "b.shx", "c.Shx", "old.shx", "TXT.SHX"}));
    // The list still holds the five names of the call above, so an empty result shows that a
    // missing folder clears it too.
    viewer::GetShxFileNames(FontsDir() + "missing/", names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(WindowFonts, AFolderWithoutTrailingSlashIsJoinedToTheWildcardAsText) {
    WriteFont("fontsA.shx", "x", FontsDir() + "../");
    WriteFont("other.shx", "x", FontsDir() + "../");
    QStringList names;
    // cleanPath leaves the path without its closing slash, so the folder's last part runs into the
    // wildcard and acts like fonts*.shx in the parent folder. fontsA.shx fits that and other.shx
    // does not. Callers that mean the folder itself must end it with "/".
    viewer::GetShxFileNames(QDir::cleanPath(FontsDir() + "../fonts"), names);
    EXPECT_EQ(names, QStringList({"fontsA.shx"}));
}

TEST_F(WindowFonts, TheRememberedNameIsSelectedWhateverItsCase) {
    // A.shx sorts first, so finding TXT.SHX selected can't be the mere result of the list showing
    // its first entry.
    WriteFont("A.shx", "x");
    WriteFont("TXT.SHX", DemoShapesFont());
    RememberFont(FontsDir(), "txt.shx");
    auto window = OpenWindow();
    EXPECT_EQ(FontNames(*window)->currentText(), QStringLiteral("TXT.SHX"));
    // The file is opened under the remembered name, which this file system
    // holds to its case.
    EXPECT_EQ(Dialogs->Errors, QStringList({"Opening File Error [2]!"}));
}

TEST_F(WindowFonts, AShapesFontFillsTheShapeListPanelAndCaption) {
    const QString path = WriteFont("demo.shx", DemoShapesFont());
    // The last argument is the position in the shape list to restore, not a shape number: 2 stands
    // for the third entry, shape 97.
    RememberFont(FontsDir(), "demo.shx", 2);
    auto window = OpenWindow();
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    // An entry is made of the list position, the character, the number in decimal and hexadecimal,
    // and the shape's name.
    EXPECT_EQ(Items(ShapeNums(*window)), QStringList({"0 A[65 0x0041] uca", "1 B[66 0x0042] ", "2 a[97 0x0061] lca"}));
    EXPECT_EQ(ShapeNums(*window)->currentIndex(), 2);  // restored from the settings
    EXPECT_EQ(Panel(*window),
              QStringList({"FontName: demo", "FontKind: Формы", "Above: 10", "Below: 3", "Modes: 0"}));
    EXPECT_EQ(window->windowTitle(), Caption(path));
}

TEST_F(WindowFonts, AUnicodeFontShowsItsCharactersAndEncodingLines) {
    const QString path = WriteFont("uni.shx", DemoUnicodeFont());
    RememberFont(FontsDir(), "uni.shx");
    auto window = OpenWindow();
    // Decimal numbers are padded on the left to the widest one in the font: 65 gets three spaces
    // to match the five digits of 20013. A shape without a name keeps the space after the bracket.
    EXPECT_EQ(Items(ShapeNums(*window)),
              QStringList({"0 A[   65 0x0041] ", QString::fromUtf8("1 中[20013 0x4E2D] zhong")}));
    // A Unicode font adds the Encoding and Type lines after the five lines that a shapes font has.
    EXPECT_EQ(Panel(*window), QStringList({"FontName: uni", "FontKind: Юникод", "Above: 12", "Below: 4", "Modes: 2",
                                           "Encoding: 1", "Type: 1"}));
    EXPECT_EQ(window->windowTitle(), Caption(path));
}

TEST_F(WindowFonts, AShapeLibraryIsShownAsAShapeFile) {
    const QString path = WriteFont("lib.shx", DemoShapeLibrary());
    RememberFont(FontsDir(), "lib.shx");
    auto window = OpenWindow();
    // Shapes 1 and 2 have control codes as their numbers, so the entry shows the matching picture,
    // U+2400 plus the code: U+2401 and U+2402.
    EXPECT_EQ(Items(ShapeNums(*window)), QStringList({"0 " + Shown(*window, u'\u2401') + "[1 0x0001] box",
                                                      "1 " + Shown(*window, u'\u2402') + "[2 0x0002] dot"}));
    // Without a font name to show, the first line is a fixed text instead of "FontName: " and a
    // name; the kind is the same as for a shapes font.
    EXPECT_EQ(Panel(*window), QStringList({"Файл форм", "FontKind: Формы", "Above: 10", "Below: 3", "Modes: 0"}));
    EXPECT_EQ(window->windowTitle(), Caption(path));
}

// Control characters show as their pictures where the list's face has
// them, else as the replacement sign.
TEST_F(WindowFonts, ControlCharactersShowAsPicturesSoEveryEntryStaysOnOneLine) {
    WriteFont("ctl.shx", testsupport::BuildShx(testsupport::TLayout::Shapes10, {
        testsupport::HeaderShape("ctl", {10, 3, 0, 0}),   // *0,4,ctl / 10,3,0,0
        Shape(10, "lf", {2, 0x8C, 0}),                    // *10,3,lf / 2,08C,0
        Shape(127, "del", {0}),                           // *127,1,del / 0
        Shape(0x2028, "ls", {0}),                         // *02028,1,ls / 0
        Shape(0x2029, "tab\tname", {0}),                 // *02029,1,tab<TAB>name / 0
    }));
    RememberFont(FontsDir(), "ctl.shx");
    auto window = OpenWindow();
    // Delete (127) has its picture at U+2421, outside the run that starts at U+2400. The line and
    // paragraph separators U+2028 and U+2029 have no picture, so they show as U+FFFD whatever the
    // face. The tab inside the last name is replaced as well, because the name is part of the same
    // line.
    EXPECT_EQ(Items(ShapeNums(*window)), QStringList({"0 " + Shown(*window, u'\u240A') + "[  10 0x000A] lf",
                                                      "1 " + Shown(*window, u'\u2421') + "[ 127 0x007F] del",
                                                      QString::fromUtf8("2 \uFFFD[8232 0x2028] ls"),
                                                      QString::fromUtf8("3 \uFFFD[8233 0x2029] tab") +
                                                          Shown(*window, u'\u2409') + "name"}));
}

// A face that draws U+240A and nothing else, built for the test with
// fontTools; the path of the .ttf, or empty when it could not be built.
std::string BuildPicturesFace() {
    const std::string path = testsupport::TempDir() + "/pictures.ttf";
    // The script's character map holds nothing but U+240A, so digits, letters and brackets in the
    // list must still come from another face.
    const std::string script =
        "import sys\n"
        "from fontTools.fontBuilder import FontBuilder\n"
        "from fontTools.pens.ttGlyphPen import TTGlyphPen\n"
        "def box():\n"
        "    pen = TTGlyphPen(None)\n"
        "    pen.moveTo((50, 0)); pen.lineTo((50, 700)); pen.lineTo((550, 700)); pen.lineTo((550, 0)); pen.closePath()\n"
        "    return pen.glyph()\n"
        "fb = FontBuilder(1000, isTTF=True)\n"
        "fb.setupGlyphOrder(['.notdef', 'lfpicture'])\n"
        "fb.setupCharacterMap({0x240A: 'lfpicture'})\n"
        "fb.setupGlyf({'.notdef': box(), 'lfpicture': box()})\n"
        "fb.setupHorizontalMetrics({'.notdef': (600, 50), 'lfpicture': (600, 50)})\n"
        "fb.setupHorizontalHeader(ascent=800, descent=-200)\n"
        "fb.setupNameTable({'familyName': 'Vellumark Pictures Test', 'styleName': 'Regular'})\n"
        "fb.setupOS2(); fb.setupPost(isFixedPitch=1)\n"
        "fb.save(sys.argv[1])\n";
    // With -c the script is the program and the path after it arrives as sys.argv[1]. A missing
    // fontTools makes the import fail and the exit code non-zero, which turns into the empty path
    // that the caller treats as a reason to skip.
    const auto run = testsupport::RunTool("/usr/bin/python3", {"-c", script, path});
    return run.ExitCode == 0 ? path : std::string();
}

// Where the list's own face lacks the control pictures, it takes an
// installed one that has them: a line feed reads as its picture.
TEST_F(WindowFonts, TheShapeListTakesAFaceWithTheControlPictures) {
    const std::string face = BuildPicturesFace();
    if (face.empty()) GTEST_SKIP() << "fontTools could not build the test face";
    // addApplicationFont returns -1 on failure. The id is kept because the face belongs to the
    // whole process and has to be taken out again for the tests that follow.
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(face));
    ASSERT_GE(id, 0);
    WriteFont("lf.shx", testsupport::BuildShx(testsupport::TLayout::Shapes10, {
        testsupport::HeaderShape("lf", {10, 3, 0, 0}),   // *0,4,lf / 10,3,0,0
        Shape(10, "lf", {2, 0x8C, 0}),                   // *10,3,lf / 2,08C,0
    }));
    RememberFont(FontsDir(), "lf.shx");
    {
        // The window lives in an inner block, so it is destroyed before the face it uses is
        // removed.
        auto window = OpenWindow();
        EXPECT_TRUE(QFontMetrics(ShapeNums(*window)->font()).inFontUcs4(0x240A))
            << ToStd(ShapeNums(*window)->font().families().join(", "));
        EXPECT_EQ(Items(ShapeNums(*window)), QStringList({QString::fromUtf8("0 \u240A[10 0x000A] lf")}));
        // Taking another face must not change the size of the list's text.
        EXPECT_EQ(ShapeNums(*window)->font().pointSize(), 8);
    }
    QFontDatabase::removeApplicationFont(id);
}

// A path given that is not there is told about; the remembered folder and
// font open, and stay remembered.
TEST_F(WindowFonts, APathThatDoesNotExistIsToldAboutAndNotRemembered) {
    WriteFont("demo.shx", DemoShapesFont());
    RememberFont(FontsDir(), "demo.shx");
    {
        // The argument plays the part of the path on the command line. It goes to the error list
        // once, and the folder field and caption show the remembered values.
        auto window = OpenWindow(QStringLiteral("/nonexistent-of-vellumark/dir"));
        EXPECT_EQ(Dialogs->Errors, QStringList({"/nonexistent-of-vellumark/dir does not exist; the remembered folder "
                                                "and font are opened."}));
        EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), FontsDir());
        EXPECT_EQ(window->windowTitle(), Caption(FontsDir() + "demo.shx"));
    }
    // The settings are read after the window is destroyed, so anything written while it closes is
    // seen too. The line end is part of the text looked for, which keeps a longer path that merely
    // starts the same from passing.
    EXPECT_NE(SettingsText().find("FontsDirPath=" + ToStd(FontsDir()) + "\r\n"), std::string::npos) << SettingsText();
    EXPECT_NE(SettingsText().find("FontFileName=demo.shx\r\n"), std::string::npos) << SettingsText();
}

TEST_F(WindowFonts, AFontOfOnlyItsHeaderLoadsWithAnEmptyShapeList) {
    const QString path = WriteFont("empty.shx", HeaderOnlyFont());
    RememberFont(FontsDir(), "empty.shx");
    auto window = OpenWindow();
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    // An empty list alone could also mean a failed load; together with no error and the font's own
    // caption it means a valid font of no shapes.
    EXPECT_EQ(ShapeNums(*window)->count(), 0);
    EXPECT_EQ(Panel(*window), QStringList({"FontName: empty", "FontKind: Формы", "Above: 10", "Below: 3", "Modes: 0"}));
    EXPECT_EQ(window->windowTitle(), Caption(path));
}

TEST_F(WindowFonts, PickingAFontLoadsIt) {
    WriteFont("demo.shx", DemoShapesFont());
    const QString uni = WriteFont("uni.shx", DemoUnicodeFont());
    // With an empty font name the list shows its first entry without loading it, so the caption
    // stays the bare program name and the panel keeps its label without a value.
    RememberFont(FontsDir(), "");
    auto window = OpenWindow();
    // Nothing is loaded until the user picks; the first file shows.
    EXPECT_EQ(FontNames(*window)->currentText(), QStringLiteral("demo.shx"));
    EXPECT_EQ(Panel(*window)[0], QStringLiteral("FontName"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vellumark"));
    // Names are sorted, so demo.shx is entry 0 and uni.shx entry 1.
    Pick(FontNames(*window), 1);
    EXPECT_EQ(window->windowTitle(), Caption(uni));
    EXPECT_EQ(ShapeNums(*window)->count(), 2);
    // The new font's two shapes are listed, but none of them is chosen for the user.
    EXPECT_EQ(ShapeNums(*window)->currentIndex(), -1);
}

TEST_F(WindowFonts, AFailingFontLeavesThePreviousFontListPanelAndCaption) {
    const QString demo = WriteFont("demo.shx", DemoShapesFont());
    WriteFont("bad.shx", "not a shape file at all, just text");
    RememberFont(FontsDir(), "demo.shx");
    auto window = OpenWindow();
    // Copies taken before the failing pick, to be compared with the controls afterwards.
    const QStringList shapes = Items(ShapeNums(*window));
    const QStringList panel = Panel(*window);
    Pick(FontNames(*window), 0);  // bad.shx
    EXPECT_EQ(Dialogs->Errors, QStringList({"Error Font Kind [3]!"}));
    EXPECT_EQ(Items(ShapeNums(*window)), shapes);
    EXPECT_EQ(Panel(*window), panel);
    EXPECT_EQ(window->windowTitle(), Caption(demo));
    // The font object shared by the program must still hold demo.shx with its three shapes. If a
    // failed load emptied it, the list would offer shapes that can no longer be drawn.
    EXPECT_EQ(shxfont::CurrentFont().Count(), 3);
    // The window goes on working with the font that stayed.
    Pick(ShapeNums(*window), 0);
    // Black pixels mean that the stroke was drawn, and the error count of one shows that drawing
    // added no message to that of the failed load.
    EXPECT_TRUE(HasColour(PaneImage(*window), 0x000000));
    EXPECT_EQ(Dialogs->Errors.size(), 1);
}

TEST_F(WindowFonts, ARememberedFontThatIsGoneIsReportedAndTheWindowStillOpens) {
    WriteFont("demo.shx", DemoShapesFont());
    RememberFont(FontsDir(), "gone.shx", 1);
    auto window = OpenWindow();
    EXPECT_EQ(Dialogs->Errors, QStringList({"Opening File Error [2]!"}));
    EXPECT_TRUE(window->isVisible());
    // The list falls back to its first entry although that font is not loaded; this is why picking
    // entry 0 below, already the current one, still has to load it.
    EXPECT_EQ(FontNames(*window)->currentText(), QStringLiteral("demo.shx"));
    EXPECT_EQ(ShapeNums(*window)->currentIndex(), -1);
    EXPECT_TRUE(PaneImage(*window).isNull());  // the first preview is skipped too
    Pick(FontNames(*window), 0);
    EXPECT_EQ(ShapeNums(*window)->count(), 3);
}

TEST_F(WindowFonts, TheFolderPickerStartsInTheCurrentFolderAndListsTheNewOne) {
    WriteFont("demo.shx", DemoShapesFont());
    const QString other = QDir::cleanPath(FontsDir() + "../other");
    QDir().mkpath(other);
    // The content is no font, which does no harm here: the file is listed and not opened.
    WriteFont("z.shx", "x", other + "/");
    RememberFont(FontsDir(), "demo.shx");
    auto window = OpenWindow();
    const QStringList shapes = Items(ShapeNums(*window));
    Dialogs->FolderAnswer = other;  // chosen without a trailing "/"
    Click(*window, "btnSelFontsDirPath");
    EXPECT_EQ(Dialogs->FolderPrompts, QStringList({"Выберите папку:"}));
    EXPECT_EQ(Dialogs->FolderStarts, QStringList({FontsDir()}));
    // The window adds the missing slash itself. Without it the folder would be joined to the
    // wildcard and to file names as plain text.
    EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), other + "/");
    EXPECT_EQ(Items(FontNames(*window)), QStringList({"z.shx"}));
    // demo.shx is looked for in the new folder, and is not there.
    EXPECT_EQ(Dialogs->Errors, QStringList({"Opening File Error [2]!"}));
    EXPECT_EQ(Items(ShapeNums(*window)), shapes);
}

TEST_F(WindowFonts, CancellingTheFolderPickerChangesNothing) {
    RememberFont("/nonexistent-folder-of-vellumark/", "");
    auto window = OpenWindow();
    // An empty optional is the answer of a user who cancels.
    Dialogs->FolderAnswer.reset();
    Click(*window, "btnSelFontsDirPath");
    EXPECT_EQ(Dialogs->FolderStarts, QStringList({QString()}));  // the current folder does not exist
    EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), QStringLiteral("/nonexistent-folder-of-vellumark/"));
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(WindowFonts, ANewFolderWithoutAFontNameRewritesThePanelFromTheFont) {
    RememberFont(FontsDir(), "");
    auto window = OpenWindow();
    // The scribble marks the panel, so the text expected below can only come from a rewrite, even
    // though the folder chosen is the one already open.
    Control<QPlainTextEdit>(*window, "memFontInfo")->setPlainText("scribbled");
    Dialogs->FolderAnswer = FontsDir();
    Click(*window, "btnSelFontsDirPath");
    // No font is loaded here, so the name and kind stay bare labels while the numeric lines show
    // the values of the empty font: 10, 3 and 0.
    EXPECT_EQ(Panel(*window), QStringList({"FontName", "FontKind", "Above: 10", "Below: 3", "Modes: 0"}));
}

TEST_F(WindowFonts, APathOnTheCommandLineOpensInPlaceOfTheRememberedOnes) {
    WriteFont("demo.shx", DemoShapesFont());
    const QString uni = WriteFont("uni.shx", DemoUnicodeFont());
    // Folder, name and index all point to things that are not there, so any use of them would show
    // as an error or a wrong selection.
    RememberFont("/nonexistent-folder-of-vellumark/", "gone.shx", 5);
    {
        auto window = OpenWindow(FontsDir());  // a folder: its first font
        EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
        EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), FontsDir());
        EXPECT_EQ(window->windowTitle(), Caption(FontsDir() + "demo.shx"));
        // The first shape is selected, not the remembered index 5, which belonged to another font.
        EXPECT_EQ(ShapeNums(*window)->currentIndex(), 0);
    }
    auto window = OpenWindow(uni);  // a file: that font, in its folder
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    EXPECT_EQ(window->windowTitle(), Caption(uni));
    EXPECT_EQ(FontNames(*window)->currentText(), QStringLiteral("uni.shx"));
}
