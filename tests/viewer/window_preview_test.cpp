// The preview: a shape or the sample text drawn with its axes, the bounds
// rectangle, moving the origin with the mouse, and the export command.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "Font.h"
#include "ShxBuilder.h"
#include "WindowTestSupport.h"

using namespace windowtest;

namespace {

constexpr uint32_t kAqua = 0x00FFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

// At 96 pixels per inch, a text height of 50 mm and Above 10, a shape unit
// is 480 / 25.4 pixels, so 8 units are 151 pixels.
constexpr int kEight = 151;

// Shape 65 goes up 8 units; shape 13 goes down 4.
std::string LineBreakFont() {
    return testsupport::BuildShx(testsupport::TLayout::Shapes10, {
        testsupport::HeaderShape("breaks", {10, 3, 0, 0}),  // *0,4,breaks / 10,3,0,0
        Shape(13, "cr", {1, 0x4C, 0}),                      // *13,3,cr / 1,04C,0
        Shape(65, "up", {1, 0x84, 0}),                      // *65,3,up / 1,084,0
    });
}

// Points as "x,y" text, for messages that can be read.
std::vector<std::string> Points(const std::vector<QPoint>& APoints) {
    std::vector<std::string> texts;
    for (const QPoint& p : APoints) texts.push_back(std::to_string(p.x()) + "," + std::to_string(p.y()));
    return texts;
}

}  // namespace

class WindowPreview : public WindowTest {
protected:
    // A window with the demo font loaded and nothing selected.
    std::unique_ptr<viewer::TfrmMain> OpenDemo() {
        WriteFont("demo.shx", DemoShapesFont());
        RememberFont(FontsDir(), "demo.shx", -1);
        auto window = OpenWindow();
        EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
        return window;
    }
    QWidget* Pane(QWidget& AWindow) { return Control<QWidget>(AWindow, "imGlyph"); }
    void ClickPane(QWidget& AWindow, Qt::MouseButton AButton, Qt::KeyboardModifiers AKeys, QPoint AAt) {
        QTest::mouseClick(Pane(AWindow), AButton, AKeys, AAt);
    }
    QString Definition(QWidget& AWindow) { return Control<QPlainTextEdit>(AWindow, "memGlyphDef")->toPlainText(); }
};

// The pane holds the two dotted axes through (AX, AY) on white and nothing
// else. Each axis starts painted at the pane's edge (column 0, row 0) and
// paints every other pixel; the vertical one, drawn second, also leaves
// its gaps white where it crosses the horizontal one.
void ExpectAxesAt(const QImage& APane, int AX, int AY) {
    ASSERT_FALSE(APane.isNull());
    for (int y = 0; y < APane.height(); ++y) {
        for (int x = 0; x < APane.width(); ++x) {
            bool aqua = y == AY && x % 2 == 0;
            if (x == AX) aqua = y % 2 == 0;
            const uint32_t expected = aqua ? kAqua : 0xFFFFFF;
            ASSERT_EQ(APane.pixel(x, y) & 0xFFFFFF, expected) << "at " << x << "," << y;
        }
    }
}

TEST_F(WindowPreview, PickingAShapeDrawsItAndShowsItsDefinition) {
    RememberFont(FontsDir(), "");
    WriteFont("demo.shx", DemoShapesFont());
    auto window = OpenWindow();
    Pick(Control<QComboBox>(*window, "cbFontNames"), 0);
    Pick(Control<QComboBox>(*window, "cbShapeNum"), 0);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    // Up 8 units from the origin (260, 252) to row 101, then right 8 to
    // column 411, each pen move painting its end pixel too.
    const std::vector<QPoint> black = PixelsOf(PaneImage(*window), kBlack);
    std::vector<QPoint> expected;
    for (int y = 0; y < 505; ++y)
        for (int x = 0; x < 521; ++x)
            if ((x == 260 && y >= 252 - kEight && y <= 252) || (y == 252 - kEight && x >= 260 && x <= 260 + kEight))
                expected.emplace_back(x, y);
    EXPECT_EQ(Points(black), Points(expected));
    EXPECT_EQ(Definition(*window), QStringLiteral("*65,4,uca\n1,084,080,0"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edScale")->text(), QStringLiteral("18.898"));
}

TEST_F(WindowPreview, DrawCharWithoutASelectionShowsTheAxesOnly) {
    auto window = OpenDemo();
    Control<QPlainTextEdit>(*window, "memGlyphDef")->setPlainText("before");
    Click(*window, "btnDrawChar");
    const QImage pane = PaneImage(*window);
    EXPECT_FALSE(HasColour(pane, kBlack));
    ExpectAxesAt(pane, 260, 252);
    EXPECT_EQ(Definition(*window), QStringLiteral("before"));
}

TEST_F(WindowPreview, TheAxesOfA521By505PaneCrossAtRow252AndColumn260) {
    auto window = OpenDemo();
    ASSERT_EQ(Pane(*window)->size(), QSize(521, 505));
    const QImage pane = PaneImage(*window);
    ExpectAxesAt(pane, 260, 252);
    // Row 252 from column 0 to 520, column 260 from row 0 to 504.
    EXPECT_EQ(pane.pixel(0, 252) & 0xFFFFFF, kAqua);
    EXPECT_EQ(pane.pixel(520, 252) & 0xFFFFFF, kAqua);
    EXPECT_EQ(pane.pixel(260, 0) & 0xFFFFFF, kAqua);
    EXPECT_EQ(pane.pixel(260, 504) & 0xFFFFFF, kAqua);
}

TEST_F(WindowPreview, CtrlClickMovesTheOriginAndTheNextShapeStartsThere) {
    auto window = OpenDemo();
    Pick(Control<QComboBox>(*window, "cbShapeNum"), 0);
    ClickPane(*window, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 20));
    ExpectAxesAt(PaneImage(*window), 10, 20);
    EXPECT_FALSE(HasColour(PaneImage(*window), kBlack));  // the shape is gone until drawn again
    Click(*window, "btnDrawChar");
    const std::vector<QPoint> black = PixelsOf(PaneImage(*window), kBlack);
    ASSERT_FALSE(black.empty());
    for (const QPoint& p : black) EXPECT_TRUE(p.x() == 10 && p.y() <= 20) << p.x() << "," << p.y();
}

TEST_F(WindowPreview, ShiftClickRecentresAndOtherClicksDoNothing) {
    auto window = OpenDemo();
    ClickPane(*window, Qt::RightButton, Qt::ControlModifier, QPoint(31, 41));  // any button with Ctrl
    ExpectAxesAt(PaneImage(*window), 31, 41);
    const QImage moved = PaneImage(*window);
    for (Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::NoModifier)}) {
        ClickPane(*window, Qt::LeftButton, keys, QPoint(100, 100));
        EXPECT_EQ(PaneImage(*window), moved);
    }
    ClickPane(*window, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(100, 100));
    ExpectAxesAt(PaneImage(*window), 260, 252);
}

TEST_F(WindowPreview, ShowBoundsDrawsTheDottedRectangleOfTheLastDrawing) {
    auto window = OpenDemo();
    Control<QCheckBox>(*window, "chbShowBounds")->setChecked(true);
    Pick(Control<QComboBox>(*window, "cbShapeNum"), 0);
    const std::vector<QPoint> red = PixelsOf(PaneImage(*window), kRed);
    ASSERT_FALSE(red.empty());
    const int left = 260, right = 260 + kEight, top = 252 - kEight, bottom = 252;
    int sides[4] = {0, 0, 0, 0};
    for (const QPoint& p : red) {
        ASSERT_TRUE(p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom) << p.x() << "," << p.y();
        sides[0] += p.x() == left;
        sides[1] += p.x() == right;
        sides[2] += p.y() == top;
        sides[3] += p.y() == bottom;
    }
    for (int side : sides) EXPECT_GT(side, kEight / 3);
    // An origin change keeps the rectangle, now placed at the new origin.
    ClickPane(*window, Qt::LeftButton, Qt::ControlModifier, QPoint(50, 300));
    for (const QPoint& p : PixelsOf(PaneImage(*window), kRed))
        ASSERT_TRUE(p.x() >= 50 && p.x() <= 50 + kEight && p.y() >= 300 - kEight && p.y() <= 300);
}

TEST_F(WindowPreview, ShowBoundsAfterADrawingThatDrewNothingDrawsNoRectangle) {
    auto window = OpenDemo();
    Control<QCheckBox>(*window, "chbShowBounds")->setChecked(true);
    Control<QPlainTextEdit>(*window, "memText")->setPlainText("  \n\t ");
    Click(*window, "btnDrawText");
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    const QImage pane = PaneImage(*window);
    EXPECT_FALSE(HasColour(pane, kRed));
    ExpectAxesAt(pane, 260, 252);
}

TEST_F(WindowPreview, TheSampleTextIsDrawnWithoutItsBlankEnds) {
    auto window = OpenDemo();
    Pick(Control<QComboBox>(*window, "cbShapeNum"), 0);
    const QImage shape = PaneImage(*window);
    const QString definition = Definition(*window);
    Control<QPlainTextEdit>(*window, "memText")->setPlainText("   A\n");
    Click(*window, "btnDrawText");
    EXPECT_EQ(PaneImage(*window), shape);
    EXPECT_EQ(Definition(*window), definition);  // drawing text leaves the definition
}

TEST_F(WindowPreview, LineBreaksInsideTheSampleTextReachTheFontAsCharacters13And10) {
    WriteFont("breaks.shx", LineBreakFont());
    RememberFont(FontsDir(), "breaks.shx", -1);
    auto window = OpenWindow();
    // A (up 8), 13 (down 4), 10 (no shape: skipped), A (up 8): the pen
    // tops out 12 units up, not 16.
    Control<QPlainTextEdit>(*window, "memText")->setPlainText("A\nA");
    Click(*window, "btnDrawText");
    const QImage pane = PaneImage(*window);
    const int twelve = 252 - (kEight * 3 / 2);
    EXPECT_EQ(pane.pixel(260, twelve + 3) & 0xFFFFFF, kBlack);
    EXPECT_NE(pane.pixel(260, twelve - 3) & 0xFFFFFF, kBlack);
}

TEST_F(WindowPreview, ExportProposesTheFontsNameInItsFolderAndWritesTheFile) {
    auto window = OpenDemo();
    Control<QLineEdit>(*window, "edMaxStrLen")->setText("300");
    const QString target = FontsDir() + "chosen.shp";
    Dialogs->SaveAnswer = target;
    Click(*window, "btnExportShp");
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    ASSERT_EQ(Dialogs->SaveRequests.size(), 1u);
    const viewer::TSaveFileRequest& request = Dialogs->SaveRequests[0];
    EXPECT_EQ(request.Filter, QStringLiteral("Файлы описания форм AutoCAD (*.shp)"));
    EXPECT_EQ(request.DefaultSuffix, QStringLiteral("shp"));
    EXPECT_EQ(request.Directory + "/", FontsDir());
    EXPECT_EQ(request.FileName, QStringLiteral("demo.shp"));
    const std::string written = testsupport::ReadFileBytes(ToStd(target));
    EXPECT_NE(written.find("*65,4,uca\r\n1,084,080,0"), std::string::npos) << written;
    EXPECT_EQ(Control<QLineEdit>(*window, "edMaxStrLen")->text(), QStringLiteral("44"));  // applied first
}

TEST_F(WindowPreview, ExportWithoutAFontShowsNoDialogAndACancelWritesNothing) {
    {
        auto window = OpenWindow();
        Click(*window, "btnExportShp");
        EXPECT_TRUE(Dialogs->SaveRequests.empty());
    }
    auto window = OpenDemo();
    Dialogs->SaveAnswer.reset();
    Click(*window, "btnExportShp");
    EXPECT_EQ(Dialogs->SaveRequests.size(), 1u);
    EXPECT_EQ(QDir(FontsDir()).entryList({"*.shp"}, QDir::Files), QStringList());
}

TEST_F(WindowPreview, ALongSampleTextOfCharactersThatEachDoMuchDraws) {
    // Shape 65: 65533 pen-down codes and the end; 65 of them do more than
    // one drawing may, yet each character is a drawing of its own.
    std::vector<uint8_t> pens(65533, 1);
    pens.back() = 0;
    WriteFont("long.shx", testsupport::BuildShx(testsupport::TLayout::Shapes11, {Shape(65, "", pens)}));
    RememberFont(FontsDir(), "long.shx", -1);
    auto window = OpenWindow();
    Control<QPlainTextEdit>(*window, "memText")->setPlainText(QString(65, QLatin1Char('A')));
    Click(*window, "btnDrawText");
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
}
