// The settings file as the window reads and writes it, and the three
// settings boxes as they are applied to the font.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <tuple>

#include "Font.h"
#include "WindowTestSupport.h"

using namespace windowtest;

// The fixture for tests that compare three views of a setting: the text in its box, the value held
// by the current font, and the line in the settings file.
class WindowSettings : public WindowTest {
protected:
    // Types into the three boxes, draws the sample text (which applies them), and returns
    // what the boxes show afterwards.
    QStringList ApplyTyped(viewer::TfrmMain& AWindow, const QString& AMaxStrLen, const QString& AArcSmoothness,
                           const QString& ATextHeight) {
        // This order is also the order of the returned list: 0 is the string length, 1 the arc
        // smoothness, 2 the text height. The tests index the result by these positions, and typed
        // below must match it.
        const char* names[] = {"edMaxStrLen", "edArcSmoothness", "edTextHeight"};
        const QString typed[] = {AMaxStrLen, AArcSmoothness, ATextHeight};
        for (int i = 0; i < 3; ++i) Control<QLineEdit>(AWindow, names[i])->setText(typed[i]);
        Click(AWindow, "btnDrawText");
        QStringList shown;
        // Read after the click, because applying a value rewrites its box: 300 typed as the string
        // length comes back as 44.
        for (const char* name : names) shown.append(Control<QLineEdit>(AWindow, name)->text());
        return shown;
    }
};

// Opening and closing at once is enough to write the file, as the window saves when it is
// destroyed. The height is written as 50 here, though its box shows 50.0.
TEST_F(WindowSettings, AFreshFileHasTheEightKeysInOrder) {
    { auto window = OpenWindow(); }
    const std::string home = ToStd(QDir::homePath() + "/");
    EXPECT_EQ(SettingsText(), "[Main]\r\n"
                              "FontsDirPath=" + home + "\r\n"
                              "FontFileName=\r\n"
                              "ShapeIndex=-1\r\n"
                              "ArcSmoothness=8\r\n"
                              "TextHeight=50\r\n"
                              "MaxStrLen=10\r\n"
                              "OrgX=260\r\n"
                              "OrgY=252\r\n");
}

TEST_F(WindowSettings, ValuesRoundTripVerbatimAndForeignContentStays) {
    const std::string main = "; my settings\r\n"
                             "[Main]\r\n"
                             "OrgY=40\r\n"
                             "FontsDirPath=D:\\\r\n"
                             "Colour=blue\r\n"
                             "TextHeight=2.5\r\n"
                             "ArcSmoothness=300\r\n"
                             "MaxStrLen=64\r\n"
                             "OrgX=30\r\n";
    // The same key in another section, with another value: it must neither move the origin nor be
    // rewritten. The blank line belongs to this part, so the two added keys are expected before
    // it, straight after the last line of [Main].
    const std::string other = "\r\n"
                              "[Other]\r\n"
                              "OrgX=1\r\n";
    WriteSettings(main + other);
    {
        auto window = OpenWindow();
        EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), QStringLiteral("D:\\"));
        EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("2.5"));
        EXPECT_EQ(Control<QLineEdit>(*window, "edArcSmoothness")->text(), QStringLiteral("300"));
        EXPECT_EQ(Control<QLineEdit>(*window, "edMaxStrLen")->text(), QStringLiteral("64"));
        // The origin read: the axes cross at (30, 40).
        const QImage pane = PaneImage(*window);
        ASSERT_FALSE(pane.isNull());
        // The mask drops the alpha byte. The axes are dotted, with even rows and columns painted,
        // so an origin with even coordinates has its crossing painted.
        EXPECT_EQ(pane.pixel(30, 40) & 0xFFFFFF, 0x00FFFFu);
        for (const QPoint& p : PixelsOf(pane, 0x00FFFF)) EXPECT_TRUE(p.x() == 30 || p.y() == 40);
    }
    // Every key stays where it stood, values as written (ArcSmoothness
    // applied: 300 is in range); the two missing keys join the section.
    EXPECT_EQ(SettingsText(), main + "FontFileName=\r\nShapeIndex=-1\r\n" + other);
}

// The closing save must not add a slash to a folder that came from the settings file.
TEST_F(WindowSettings, AFolderWithoutTrailingSlashIsUsedAsItStands) {
    RememberFont("/home/a/fonts", "");
    { auto window = OpenWindow(); }
    EXPECT_NE(SettingsText().find("FontsDirPath=/home/a/fonts\r\n"), std::string::npos) << SettingsText();
}

// Each value fails in its own way: letters, nothing at all, a word, an exponent in a whole number,
// and a number beyond 32 bits. The too large OrgX is not cut to some limit; the origin goes back
// to the middle of the pane, 260 and 252.
TEST_F(WindowSettings, ValuesThatDoNotParseGiveTheDefaults) {
    WriteSettings("[Main]\r\nShapeIndex=x\r\nArcSmoothness=\r\nTextHeight=fifty\r\nMaxStrLen=1e3\r\nOrgX=9999999999\r\n");
    auto window = OpenWindow();
    EXPECT_EQ(Control<QLineEdit>(*window, "edArcSmoothness")->text(), QStringLiteral("8"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("50.0"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edMaxStrLen")->text(), QStringLiteral("10"));
    EXPECT_EQ(PaneImage(*window).pixel(260, 252) & 0xFFFFFF, 0x00FFFFu);
}

// Written with the locale's decimal separator; read with either, so that
// a file written under another locale keeps its value.
TEST_F(WindowSettings, TextHeightReadsWithEitherSeparatorAndIsWrittenWithTheLocales) {
    for (const auto& [language, country, written] :
         {std::tuple{QLocale::German, QLocale::Germany, "2,5"}, std::tuple{QLocale::English, QLocale::UnitedStates, "2.5"}}) {
        // Must come before the window is opened, since the box and the saved line follow the
        // default locale. Each locale then reads both spellings: under German, 2.5 and 2,5 are
        // both shown and saved as 2,5.
        QLocale::setDefault(QLocale(language, country));
        for (const char* saved : {"2.5", "2,5"}) {
            WriteSettings(std::string("[Main]\r\nTextHeight=") + saved + "\r\n");
            {
                auto window = OpenWindow();
                EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(),
                          QString(QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("5")))
                    << saved;
            }
            EXPECT_NE(SettingsText().find(std::string("TextHeight=") + written + "\r\n"), std::string::npos)
                << SettingsText();
        }
    }
}

// The integer is reduced to its low 8 bits, then clamped to 8..128.
TEST_F(WindowSettings, TypedMaxStrLenIsReducedToAByteThenClamped) {
    // Worked through: 300 is 256 + 44 and gives 44; 256 leaves 0, raised to 8; 1000 leaves 232,
    // cut to 128; -1 becomes 255, cut to 128; -200 becomes 56. The rows share one window and their
    // order counts: the two last ones expect the 56 left by the row before them.
    auto window = OpenWindow();
    struct TCase {
        const char* Typed;
        const char* Shown;
    } cases[] = {
        {"300", "44"}, {"256", "8"},  {"1000", "128"}, {"-1", "128"}, {"7", "8"}, {"64", "64"},
        {"-200", "56"}, {"99999999999999999999", "56"}, {"abc", "56"},  // no integer: the last value
    };
    for (const TCase& c : cases) {
        const QStringList shown = ApplyTyped(*window, c.Typed, "8", "50");
        EXPECT_EQ(shown[0].toStdString(), c.Shown) << "typed " << c.Typed;
        // The font is asked as well, so a box that shows the right number without passing it on
        // would fail.
        EXPECT_EQ(shxfont::CurrentFont().MaxStrLen(), std::stoi(c.Shown)) << "typed " << c.Typed;
    }
}

// The limits are 8 and 20000. The rows build on each other: "many" keeps the 1000 of the row
// before it. The last number lies below the 32-bit range but is still a number, so it is raised to
// 8 instead of leaving 1000 in place.
TEST_F(WindowSettings, TypedArcSmoothnessIsClampedAndNonNumbersLeaveIt) {
    auto window = OpenWindow();
    struct TCase {
        const char* Typed;
        const char* Shown;
    } cases[] = {{"5", "8"}, {"50000", "20000"}, {"1000", "1000"}, {"many", "1000"}, {"-99999999999", "8"}};
    for (const TCase& c : cases) {
        EXPECT_EQ(ApplyTyped(*window, "10", c.Typed, "50")[1].toStdString(), c.Shown) << "typed " << c.Typed;
        EXPECT_EQ(shxfont::CurrentFont().ArcSmoothness(), std::stoi(c.Shown));
    }
}

// The box rounds to three decimals while the font keeps the full number: 12.34567 is shown as
// 12.346 and stored unrounded. Negative and zero heights are accepted, and text that is no number
// leaves the last height, here -3.
TEST_F(WindowSettings, TypedTextHeightIsStoredUncheckedAndShownWithUpToThreeDecimals) {
    {
        auto window = OpenWindow();
        struct TCase {
            const char* Typed;
            const char* Shown;
            double Stored;
        } cases[] = {
            {"12.34567", "12.346", 12.34567}, {"-3", "-3.0", -3.0}, {"tall", "-3.0", -3.0}, {"0", "0.0", 0.0},
        };
        for (const TCase& c : cases) {
            EXPECT_EQ(ApplyTyped(*window, "10", "8", c.Typed)[2].toStdString(), c.Shown) << "typed " << c.Typed;
            EXPECT_EQ(shxfont::CurrentFont().TextHeight(), c.Stored);
        }
        // The scale follows from the height, so the zero of the last row makes it zero too.
        EXPECT_EQ(Control<QLineEdit>(*window, "edScale")->text(), QStringLiteral("0.0"));
    }
    EXPECT_NE(SettingsText().find("TextHeight=0\r\n"), std::string::npos) << SettingsText();
}

// Nothing is drawn here, so closing has to apply the boxes itself, under the same limits as
// drawing: 300 is saved as 44 and 50000 as 20000.
TEST_F(WindowSettings, ClosingSavesTheTypedValuesApplied) {
    {
        auto window = OpenWindow();
        Control<QLineEdit>(*window, "edMaxStrLen")->setText("300");
        Control<QLineEdit>(*window, "edArcSmoothness")->setText("50000");
        Control<QLineEdit>(*window, "edTextHeight")->setText("12.5");
    }
    const std::string text = SettingsText();
    EXPECT_NE(text.find("MaxStrLen=44\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ArcSmoothness=20000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TextHeight=12.5\r\n"), std::string::npos) << text;
}

// Any height is stored; one too large to draw fails in the drawing with
// its own message, and is saved like any other. Every box shows its number
// whole.
TEST_F(WindowSettings, AnyTextHeightIsStoredAndNoNumberRunsOffItsBox) {
    // The font is needed because a height can fail only where there are shapes to draw.
    const QString font = WriteFont(QStringLiteral("demo.shx"), DemoShapesFont());
    {
        auto window = OpenWindow(font);
        Control<QPlainTextEdit>(*window, "memText")->setPlainText(QStringLiteral("AB"));
        EXPECT_EQ(ApplyTyped(*window, "10", "8", "20")[2], QStringLiteral("20.0"));
        EXPECT_TRUE(Dialogs->Errors.isEmpty());
        // Drawn: far above where the boxes once refused heights.
        EXPECT_EQ(ApplyTyped(*window, "10", "8", "1e300")[2], QStringLiteral("1e+300"));
        EXPECT_EQ(shxfont::CurrentFont().TextHeight(), 1e300);
        EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join("; ").toStdString();
        // Too large for the drawing's numbers.
        EXPECT_EQ(ApplyTyped(*window, "10", "8", "1.7e308")[2], QStringLiteral("1.7e+308"));
        EXPECT_EQ(shxfont::CurrentFont().TextHeight(), 1.7e308);
        // Comparing the whole list also proves that the failure was reported once and that the
        // earlier heights added nothing.
        EXPECT_EQ(Dialogs->Errors, QStringList({"Floating point overflow"}));
    }
    EXPECT_EQ(Dialogs->Errors.size(), 1);  // closing stores it without a word
    EXPECT_NE(SettingsText().find("TextHeight=1.7e+308\r\n"), std::string::npos) << SettingsText();
    Dialogs->Errors.clear();
    auto window = OpenWindow(font);
    // Opening starts from the saved 1.7e+308. Whatever it reports is dropped, so the next check
    // covers the typed height alone and shows that drawing works again after an overflow.
    Dialogs->Errors.clear();
    EXPECT_EQ(ApplyTyped(*window, "10", "8", "1e290")[2], QStringLiteral("1e+290"));
    EXPECT_EQ(shxfont::CurrentFont().TextHeight(), 1e290);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join("; ").toStdString();
    // Three shapes of long number: one with an exponent, a negative one with many digits, and one
    // that uses all three decimals.
    for (const char* typed : {"1e290", "-123456789012.5", "99999999.999"}) {
        ApplyTyped(*window, "10", "8", typed);
        for (const char* name : {"edTextHeight", "edScale", "edArcSmoothness"}) {
            const QLineEdit* box = Control<QLineEdit>(*window, name);
            // The width left for text inside the frame and the text margins, less 4 more pixels.
            // The text is measured in the box's own font, so a change of font or box size can
            // break this check.
            const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() - 4;
            EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), room)
                << name << " shows " << box->text().toStdString() << " for " << typed;
        }
    }
    // The lowest 32-bit number has the longest text of that range; after applying, the box must
    // still show its content whole.
    ApplyTyped(*window, "10", "-2147483648", "1");
    const QLineEdit* smoothness = Control<QLineEdit>(*window, "edArcSmoothness");
    EXPECT_LE(QFontMetrics(smoothness->font()).horizontalAdvance(smoothness->text()), smoothness->contentsRect().width() - 4);
}
