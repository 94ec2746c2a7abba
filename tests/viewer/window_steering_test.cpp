// Steering the preview: the wheel zooms about the cursor, Ctrl+drag moves
// the origin, Fit frames the last drawing, the commands' shortcuts, typing
// a character in the shape list, fonts dropped on the window, and drawing
// at the device's pixels on a high-density screen.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include "Font.h"
#include "WindowTestSupport.h"

using namespace windowtest;

namespace {

constexpr uint32_t kBlack = 0x000000;

// The smallest rectangle holding every black pixel of the pane.
QRect Ink(const QImage& APane) {
    QRect ink;
    for (const QPoint& p : PixelsOf(APane, kBlack)) ink |= QRect(p, QSize(1, 1));
    return ink;
}

}  // namespace

class WindowSteering : public WindowTest {
protected:
    // The demo font loaded and uca (up 8 units, right 8) drawn at the
    // origin (260, 252): 8 units are 151 pixels.
    std::unique_ptr<viewer::TfrmMain> OpenDrawn(double ARatio = 0) {
        WriteFont("demo.shx", DemoShapesFont());
        RememberFont(FontsDir(), "demo.shx", -1);
        viewer::TMainOptions options;
        options.SettingsFileName = SettingsFile();
        options.Dialogs = Dialogs;
        options.PixelsPerInch = 96;
        options.DevicePixelRatio = ARatio;
        auto window = std::make_unique<viewer::TfrmMain>(options);
        window->show();
        Pick(Control<QComboBox>(*window, "cbShapeNum"), 0);
        EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
        return window;
    }
    static QWidget* Pane(QWidget& AWindow) { return Control<QWidget>(AWindow, "imGlyph"); }
    static QString TextHeight(QWidget& AWindow) { return Control<QLineEdit>(AWindow, "edTextHeight")->text(); }
    static void Wheel(QWidget& AWindow, QPoint AAt, int ANotches) {
        QWidget* pane = Pane(AWindow);
        QWheelEvent wheel(AAt, pane->mapToGlobal(AAt), {}, QPoint(0, 120 * ANotches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane, &wheel);
    }
    static void Trigger(QWidget& AWindow, const char* AAction) {
        auto* action = AWindow.findChild<QAction*>(QString::fromLatin1(AAction));
        ASSERT_NE(action, nullptr) << AAction;
        action->trigger();
    }
    // Drags APath onto the window and drops it; the result says whether the
    // window took the drag.
    static bool Drop(QWidget& AWindow, const QString& APath) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(APath)});
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&AWindow, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&AWindow, &drop);
        return true;
    }
};

TEST_F(WindowSteering, TheWheelChangesTheTextHeightAndKeepsThePointUnderTheCursor) {
    auto window = OpenDrawn();
    ASSERT_EQ(Ink(PaneImage(*window)), QRect(QPoint(260, 252 - 151), QPoint(260 + 151, 252)));
    // One notch up at (300, 300): 50 mm become 62.5, and the origin moves
    // from (260, 252) to (250, 240), so the point under the cursor stays.
    Wheel(*window, QPoint(300, 300), 1);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("62.5"));
    EXPECT_EQ(shxfont::CurrentFont().TextHeight(), 62.5);
    // The shape is drawn again: 8 units are now 189 pixels.
    EXPECT_EQ(Ink(PaneImage(*window)), QRect(QPoint(250, 240 - 189), QPoint(250 + 189, 240)));
    Wheel(*window, QPoint(300, 300), -1);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("50.0"));
    EXPECT_EQ(Ink(PaneImage(*window)), QRect(QPoint(260, 252 - 151), QPoint(260 + 151, 252)));
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
}

TEST_F(WindowSteering, TheWheelStopsAtTheSmallestHeight) {
    auto window = OpenDrawn();
    Control<QLineEdit>(*window, "edTextHeight")->setText("0.02");
    Wheel(*window, QPoint(100, 100), -10);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("0.01"));
    Wheel(*window, QPoint(100, 100), -1);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("0.01"));
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
}

TEST_F(WindowSteering, CtrlDragMovesTheOriginWithTheDrawingOnIt) {
    auto window = OpenDrawn();
    QWidget* pane = Pane(*window);
    QTest::mousePress(pane, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    const QPoint to(150, 200);
    QMouseEvent move(QEvent::MouseMove, to, pane->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(pane, &move);
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::ControlModifier, to);
    EXPECT_EQ(Ink(PaneImage(*window)), QRect(QPoint(150, 200 - 151), QPoint(150 + 151, 200)));
    // A move without Ctrl, or without the button, leaves it.
    const QPoint away(10, 10);
    QMouseEvent plain(QEvent::MouseMove, away, pane->mapToGlobal(away), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(pane, &plain);
    EXPECT_EQ(Ink(PaneImage(*window)), QRect(QPoint(150, 200 - 151), QPoint(150 + 151, 200)));
}

TEST_F(WindowSteering, FitFramesTheLastDrawingInThePane) {
    auto window = OpenDrawn();
    Trigger(*window, "actFit");
    // 80% of the pane's 505 rows: 404 pixels for the 152 rows of 8 units, centred.
    const QRect ink = Ink(PaneImage(*window));
    EXPECT_NEAR(ink.height(), 404, 2);
    EXPECT_NEAR(ink.width(), 404, 2);
    EXPECT_NEAR(ink.center().x(), 260, 2);
    EXPECT_NEAR(ink.center().y(), 252, 2);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("133.615"));  // 404 rows for 152
    auto* fit = window->findChild<QAction*>(QStringLiteral("actFit"));
    EXPECT_EQ(fit->shortcut(), QKeySequence(Qt::Key_F));
    EXPECT_TRUE(Pane(*window)->actions().contains(fit));
    EXPECT_EQ(Pane(*window)->contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(WindowSteering, FitWithNothingDrawnChangesNothing) {
    WriteFont("demo.shx", DemoShapesFont());
    RememberFont(FontsDir(), "demo.shx", -1);
    auto window = OpenWindow();
    const QImage before = PaneImage(*window);
    Trigger(*window, "actFit");
    EXPECT_EQ(PaneImage(*window), before);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("50.0"));
}

TEST_F(WindowSteering, EveryCommandHasItsShortcut) {
    auto window = OpenDrawn();
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"actDrawChar", QKeySequence(Qt::CTRL | Qt::Key_D)},   {"actDrawText", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"actExportShp", QKeySequence(Qt::CTRL | Qt::Key_E)},  {"actSelectFolder", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"actDrawAgain", QKeySequence(Qt::Key_F5)},            {"actFit", QKeySequence(Qt::Key_F)},
        {"actGlyphMap", QKeySequence(Qt::Key_F2)},
    };
    for (const auto& [name, key] : shortcuts) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->shortcut(), key) << name;
    }
    // Each does what its button does.
    Trigger(*window, "actExportShp");
    EXPECT_EQ(Dialogs->SaveRequests.size(), 1u);
    Trigger(*window, "actSelectFolder");
    EXPECT_EQ(Dialogs->FolderPrompts.size(), 1);
    Control<QPlainTextEdit>(*window, "memText")->setPlainText("a");
    Trigger(*window, "actDrawText");
    EXPECT_EQ(Ink(PaneImage(*window)).height(), 77);  // lca: 4 units and the end pixel
    Trigger(*window, "actDrawChar");
    EXPECT_EQ(Ink(PaneImage(*window)).height(), 152);  // uca, selected: 8 units and the end pixel
}

TEST_F(WindowSteering, F5DrawsAgainAndFFitsWhereTheKeyTypesNoText) {
    auto window = OpenDrawn();
    QTest::mouseClick(Pane(*window), Qt::LeftButton, Qt::ControlModifier, QPoint(100, 300));
    EXPECT_FALSE(HasColour(PaneImage(*window), kBlack));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Control<QWidget>(*window, "btnDrawChar")->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(Ink(PaneImage(*window)), QRect(QPoint(100, 300 - 151), QPoint(100 + 151, 300)));
    // In a text box the key F types the letter; it does not fit.
    auto* text = Control<QPlainTextEdit>(*window, "memText");
    text->setFocus();
    text->setPlainText("");
    QTest::keyClick(text, Qt::Key_F);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("f"));
    EXPECT_EQ(TextHeight(*window), QStringLiteral("50.0"));
    // Elsewhere it does.
    QWidget* button = Control<QWidget>(*window, "btnDrawChar");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_F);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("133.615"));
}

// A click on the preview takes the focus from the shape list, so that F
// fits instead of picking shape "f"; the preview stays out of the tab order.
TEST_F(WindowSteering, AClickOnThePreviewGivesItTheKeysButTabPassesItBy) {
    auto window = OpenDrawn();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* shapes = Control<QComboBox>(*window, "cbShapeNum");
    shapes->setFocus();
    const int picked = shapes->currentIndex();
    QTest::mouseClick(Pane(*window), Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    EXPECT_EQ(QApplication::focusWidget(), Pane(*window));
    Trigger(*window, "actDrawChar");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F);
    EXPECT_EQ(shapes->currentIndex(), picked);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("133.615"));
    EXPECT_FALSE(Pane(*window)->focusPolicy() & Qt::TabFocus);
}

TEST_F(WindowSteering, TypingACharacterInTheShapeListSelectsAndDrawsItsShape) {
    auto window = OpenDrawn();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* shapes = Control<QComboBox>(*window, "cbShapeNum");
    shapes->setFocus();
    QTest::keyClick(shapes, Qt::Key_A);  // "a": shape 97
    EXPECT_EQ(shapes->currentIndex(), 2);
    EXPECT_EQ(Ink(PaneImage(*window)).height(), 77);
    EXPECT_EQ(Control<QPlainTextEdit>(*window, "memGlyphDef")->toPlainText(), QStringLiteral("*97,4,lca\n1,044,040,0"));
    QKeyEvent upper(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    QApplication::sendEvent(shapes, &upper);  // shape 66
    EXPECT_EQ(shapes->currentIndex(), 1);
    // A character the font lacks changes nothing; "f" is the shape list's,
    // not the Fit shortcut's.
    QTest::keyClick(shapes, Qt::Key_F);
    EXPECT_EQ(shapes->currentIndex(), 1);
    EXPECT_EQ(TextHeight(*window), QStringLiteral("50.0"));
}

// The samples folder, opened or dropped, starts with a font the window
// shows; the big-font samples, which it refuses, have a folder of their own.
TEST_F(WindowSteering, TheSamplesFolderOpensAndDropsWithAFontItShows) {
    const QString samples = QString::fromUtf8(VELLUMARK_SOURCE_DIR) + QStringLiteral("/samples/");
    {
        auto window = OpenWindow(samples);
        EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
        EXPECT_EQ(Control<QComboBox>(*window, "cbFontNames")->currentText(), QStringLiteral("hershey-simplex.shx"));
        EXPECT_GT(Control<QComboBox>(*window, "cbShapeNum")->count(), 90);
    }
    auto window = OpenDrawn();
    ASSERT_TRUE(Drop(*window, samples));
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    EXPECT_EQ(Control<QComboBox>(*window, "cbFontNames")->currentText(), QStringLiteral("hershey-simplex.shx"));
    // The big-font folder still gives the refusal the window always gave.
    ASSERT_TRUE(Drop(*window, samples + QStringLiteral("bigfont")));
    EXPECT_EQ(Dialogs->Errors, QStringList({"BigFont is not support!"}));
}

TEST_F(WindowSteering, ADroppedFontFileIsPickedInItsFolder) {
    auto window = OpenDrawn();
    ASSERT_TRUE(QDir().mkpath(FontsDir() + "more"));
    const QString other = WriteFont("uni.shx", DemoUnicodeFont(), FontsDir() + "more/");
    WriteFont("aaa.shx", DemoShapesFont(), FontsDir() + "more/");
    ASSERT_TRUE(Drop(*window, other));
    EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), FontsDir() + "more/");
    EXPECT_EQ(Control<QComboBox>(*window, "cbFontNames")->currentText(), QStringLiteral("uni.shx"));
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->count(), 2);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vellumark - ") + other);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
}

TEST_F(WindowSteering, ADroppedFolderOpensWithItsFirstFont) {
    auto window = OpenDrawn();
    ASSERT_TRUE(QDir().mkpath(FontsDir() + "more"));
    WriteFont("uni.shx", DemoUnicodeFont(), FontsDir() + "more/");
    WriteFont("aaa.shx", DemoShapeLibrary(), FontsDir() + "more/");
    ASSERT_TRUE(Drop(*window, FontsDir() + "more"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), FontsDir() + "more/");
    EXPECT_EQ(Control<QComboBox>(*window, "cbFontNames")->currentText(), QStringLiteral("aaa.shx"));
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->count(), 2);
}

TEST_F(WindowSteering, OtherFilesAreNotTaken) {
    auto window = OpenDrawn();
    const QString text = WriteFont("notes.txt", "text");
    EXPECT_FALSE(Drop(*window, text));
    EXPECT_FALSE(Drop(*window, FontsDir() + "missing.shx"));
    EXPECT_EQ(Control<QComboBox>(*window, "cbFontNames")->currentText(), QStringLiteral("demo.shx"));
}

TEST_F(WindowSteering, AtADevicePixelRatioOf2ThePreviewIsDrawnAtDevicePixels) {
    auto window = OpenDrawn(2.0);
    const QPixmap picture = Control<QLabel>(*window, "imGlyph")->pixmap();
    EXPECT_EQ(picture.size(), QSize(1042, 1010));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    // The origin (260, 252) is device pixel (520, 504); 8 units at 192
    // pixels per inch are 302 device pixels, the same 40 mm on the screen.
    EXPECT_EQ(Ink(PaneImage(*window)), QRect(QPoint(520, 504 - 302), QPoint(520 + 302, 504)));
    EXPECT_EQ(Control<QLineEdit>(*window, "edScale")->text(), QStringLiteral("37.795"));
}
