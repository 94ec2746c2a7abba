// The settings file as the window reads and writes it, and the three
// settings boxes as they are applied to the font.
#include <QLineEdit>
#include <QTest>

#include "Font.h"
#include "WindowTestSupport.h"

using namespace windowtest;

class WindowSettings : public WindowTest {
protected:
    // Types into the three boxes, draws the sample text (which applies them), and returns
    // what the boxes show afterwards.
    QStringList ApplyTyped(viewer::TfrmMain& AWindow, const QString& AMaxStrLen, const QString& AArcSmoothness,
                           const QString& ATextHeight) {
        const char* names[] = {"edMaxStrLen", "edArcSmoothness", "edTextHeight"};
        const QString typed[] = {AMaxStrLen, AArcSmoothness, ATextHeight};
        for (int i = 0; i < 3; ++i) Control<QLineEdit>(AWindow, names[i])->setText(typed[i]);
        Click(AWindow, "btnDrawText");
        QStringList shown;
        for (const char* name : names) shown.append(Control<QLineEdit>(AWindow, name)->text());
        return shown;
    }
};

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
        EXPECT_EQ(pane.pixel(30, 40) & 0xFFFFFF, 0x00FFFFu);
        for (const QPoint& p : PixelsOf(pane, 0x00FFFF)) EXPECT_TRUE(p.x() == 30 || p.y() == 40);
    }
    // Every key stays where it stood, values as written (ArcSmoothness
    // applied: 300 is in range); the two missing keys join the section.
    EXPECT_EQ(SettingsText(), main + "FontFileName=\r\nShapeIndex=-1\r\n" + other);
}

TEST_F(WindowSettings, AFolderWithoutTrailingSlashIsUsedAsItStands) {
    RememberFont("/home/a/fonts", "");
    { auto window = OpenWindow(); }
    EXPECT_NE(SettingsText().find("FontsDirPath=/home/a/fonts\r\n"), std::string::npos) << SettingsText();
}

TEST_F(WindowSettings, ValuesThatDoNotParseGiveTheDefaults) {
    WriteSettings("[Main]\r\nShapeIndex=x\r\nArcSmoothness=\r\nTextHeight=fifty\r\nMaxStrLen=1e3\r\nOrgX=9999999999\r\n");
    auto window = OpenWindow();
    EXPECT_EQ(Control<QLineEdit>(*window, "edArcSmoothness")->text(), QStringLiteral("8"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("50.0"));
    EXPECT_EQ(Control<QLineEdit>(*window, "edMaxStrLen")->text(), QStringLiteral("10"));
    EXPECT_EQ(PaneImage(*window).pixel(260, 252) & 0xFFFFFF, 0x00FFFFu);
}

TEST_F(WindowSettings, TextHeightReadsWithEitherSeparatorAndIsWrittenWithAPoint) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* saved : {"2.5", "2,5"}) {
        WriteSettings(std::string("[Main]\r\nTextHeight=") + saved + "\r\n");
        {
            auto window = OpenWindow();
            EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("2,5")) << saved;
        }
        EXPECT_NE(SettingsText().find("TextHeight=2.5\r\n"), std::string::npos) << SettingsText();
    }
}

TEST_F(WindowSettings, TypedMaxStrLenIsClampedBeforeItMeetsTheByte) {
    auto window = OpenWindow();
    struct TCase {
        const char* Typed;
        const char* Shown;
    } cases[] = {
        {"300", "128"}, {"-1", "8"}, {"256", "128"}, {"1000", "128"}, {"7", "8"},
        {"64", "64"},   {"99999999999999999999", "128"},           {"abc", "128"},  // no number: the last value
    };
    for (const TCase& c : cases) {
        const QStringList shown = ApplyTyped(*window, c.Typed, "8", "50");
        EXPECT_EQ(shown[0].toStdString(), c.Shown) << "typed " << c.Typed;
        EXPECT_EQ(shxfont::CurrentFont().MaxStrLen(), std::stoi(c.Shown)) << "typed " << c.Typed;
    }
}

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
        EXPECT_EQ(Control<QLineEdit>(*window, "edScale")->text(), QStringLiteral("0.0"));
    }
    EXPECT_NE(SettingsText().find("TextHeight=0\r\n"), std::string::npos) << SettingsText();
}

TEST_F(WindowSettings, ClosingSavesTheTypedValuesApplied) {
    {
        auto window = OpenWindow();
        Control<QLineEdit>(*window, "edMaxStrLen")->setText("300");
        Control<QLineEdit>(*window, "edArcSmoothness")->setText("50000");
        Control<QLineEdit>(*window, "edTextHeight")->setText("12.5");
    }
    const std::string text = SettingsText();
    EXPECT_NE(text.find("MaxStrLen=128\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ArcSmoothness=20000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TextHeight=12.5\r\n"), std::string::npos) << text;
}

// A height so large that its drawing could not be finite is refused with
// a message; one just below is drawn, and every box shows its number whole.
TEST_F(WindowSettings, ATextHeightThatCannotBeDrawnIsRefusedAndNoNumberRunsOffItsBox) {
    const QString font = WriteFont(QStringLiteral("demo.shx"), DemoShapesFont());
    auto window = OpenWindow(font);
    EXPECT_EQ(ApplyTyped(*window, "10", "8", "20")[2], QStringLiteral("20.0"));
    EXPECT_EQ(ApplyTyped(*window, "10", "8", "1e300")[2], QStringLiteral("20.0"));
    EXPECT_EQ(shxfont::CurrentFont().TextHeight(), 20.0);
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].startsWith("Text Height 1e+300 is too large: its drawing could not be finite."))
        << Dialogs->Errors[0].toStdString();
    Dialogs->Errors.clear();
    EXPECT_EQ(ApplyTyped(*window, "10", "8", "1e290")[2], QStringLiteral("1e+290"));
    EXPECT_EQ(shxfont::CurrentFont().TextHeight(), 1e290);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join("; ").toStdString();
    for (const char* typed : {"1e290", "-123456789012.5", "99999999.999"}) {
        ApplyTyped(*window, "10", "8", typed);
        for (const char* name : {"edTextHeight", "edScale", "edArcSmoothness"}) {
            const QLineEdit* box = Control<QLineEdit>(*window, name);
            const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() - 4;
            EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), room)
                << name << " shows " << box->text().toStdString() << " for " << typed;
        }
    }
    ApplyTyped(*window, "10", "-2147483648", "1");
    const QLineEdit* smoothness = Control<QLineEdit>(*window, "edArcSmoothness");
    EXPECT_LE(QFontMetrics(smoothness->font()).horizontalAdvance(smoothness->text()), smoothness->contentsRect().width() - 4);
}
