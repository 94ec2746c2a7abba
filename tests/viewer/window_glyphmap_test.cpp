// The glyph map: every shape in a grid, numbers and characters by the
// font's kind, search, coverage, the characters a text lacks, the large
// view, copying and saving a glyph, and its ties to the main window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include "CodePage.h"
#include "ArcFonts.h"
#include "BigFontFixtures.h"
#include "Font.h"
#include "GlyphFont.h"
#include "GlyphGrid.h"
#include "ShxBuilder.h"
#include "WindowTestSupport.h"
#include "frmGlyphMap.h"

using namespace windowtest;
using testsupport::TLayout;

namespace {

const QString kCorpus = QString::fromUtf8(VELLUMARK_CORPUS_DIR);
const QString kSamples = QString::fromUtf8(VELLUMARK_SOURCE_DIR) + QStringLiteral("/samples/");

// One shape in each of several blocks: Basic Latin (A, B), Latin-1 (é),
// Cyrillic (Ж, Я) and a CJK ideograph.
std::string BlocksFont() {
    return testsupport::BuildShx(TLayout::Unifont, {
        testsupport::HeaderShape("blocks", {10, 2, 2, 1, 1, 0}),  // *0,6,blocks / 10,2,2,1,1,0
        Shape(0x41, "", {1, 0x84, 0}),                            // *00041,3 / 1,084,0
        Shape(0x42, "", {1, 0x84, 0}),                            // *00042,3 / 1,084,0
        Shape(0xE9, "eacute", {1, 0x44, 0}),                      // *000E9,3,eacute / 1,044,0
        Shape(0x42F, "ya", {1, 0x84, 0}),                         // *0042F,3,ya / 1,084,0
        Shape(0x416, "zhe", {1, 0x84, 0x80, 0}),                  // *00416,4,zhe / 1,084,080,0
        Shape(0x4E2D, "zhong", {1, 0x80, 0x84, 0}),               // *04E2D,4,zhong / 1,080,084,0
    });
}

// Shape 66 calls a subshape that is not there.
std::string FailingFont() {
    return testsupport::BuildShx(TLayout::Shapes10, {
        testsupport::HeaderShape("fail", {10, 3, 0, 0}),  // *0,4,fail / 10,3,0,0
        Shape(65, "ok", {1, 0x84, 0}),                    // *65,3,ok / 1,084,0
        Shape(66, "bad", {7, 99, 0}),                     // *66,3,bad / 7,99,0
    });
}

// Typed as the keyboard types it, any character included.
void TypeText(QWidget* AWidget, const QString& AText) {
    for (const QChar c : AText) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &release);
    }
}

}  // namespace

class GlyphMapTest : public WindowTest {
protected:
    std::unique_ptr<viewer::TfrmGlyphMap> OpenMap(const QString& APath) {
        auto map = std::make_unique<viewer::TfrmGlyphMap>(Dialogs);
        map->resize(1000, 700);
        map->show();
        EXPECT_TRUE(map->ShowFont(APath)) << ToStd(Status(*map));
        QCoreApplication::processEvents();
        return map;
    }
    static QTableView* Grid(QWidget& AMap) { return Control<QTableView>(AMap, "grdGlyphs"); }
    static QString Status(QWidget& AMap) { return Control<QLabel>(AMap, "lblStatus")->text(); }
    static void Find(QWidget& AMap, const QString& AText) {
        auto* search = Control<QLineEdit>(AMap, "edSearch");
        search->clear();
        TypeText(search, AText);
        QTest::keyClick(search, Qt::Key_Return);
    }
    static QString SelectedNumber(viewer::TfrmGlyphMap& AMap) {
        const int shape = AMap.SelectedShape();
        return shape < 0 ? QString() : AMap.Glyphs().NumberText(shape);
    }
    static QStringList Coverage(QWidget& AMap) {
        QStringList rows;
        auto* list = Control<QListWidget>(AMap, "lstCoverage");
        for (int i = 0; i < list->count(); ++i) rows.append(list->item(i)->text());
        return rows;
    }
};

TEST_F(GlyphMapTest, TheMapOfTheLargeCorpusFontHoldsACellForEveryShape) {
    const QString path = kCorpus + QStringLiteral("/kst32b.shx");
    if (!QFile::exists(path)) GTEST_SKIP() << "corpus font kst32b.shx absent";
    auto map = OpenMap(path);
    const QAbstractItemModel* model = Grid(*map)->model();
    const int columns = model->columnCount();
    ASSERT_GT(columns, 1);
    EXPECT_EQ(map->Glyphs().Count(), 6721);
    // 6721 cells: the last one holds shape 6720, the one after it nothing.
    const int last = 6720;
    EXPECT_EQ(model->index(last / columns, last % columns).data(viewer::TGlyphMapModel::ShapeIndexRole).toInt(), last);
    const QModelIndex past = model->index((last + 1) / columns, (last + 1) % columns);
    EXPECT_FALSE(past.isValid() && past.data(viewer::TGlyphMapModel::ShapeIndexRole).isValid());
    EXPECT_EQ(model->rowCount(), (6721 + columns - 1) / columns);
    // Only the cells on the screen have been drawn.
    EXPECT_GT(map->CachedGlyphs(), 0);
    EXPECT_LT(map->CachedGlyphs(), 400);
}

TEST_F(GlyphMapTest, SearchingACyrillicLetterSelectsItsShapeInTheCorpusFont) {
    const QString path = kCorpus + QStringLiteral("/kst32b.shx");
    if (!QFile::exists(path)) GTEST_SKIP() << "corpus font kst32b.shx absent";
    auto map = OpenMap(path);
    Find(*map, QString::fromUtf8("Ж"));
    EXPECT_EQ(SelectedNumber(*map), QStringLiteral("U+0416"));
    // The grid has scrolled to it.
    EXPECT_TRUE(Grid(*map)->viewport()->rect().intersects(Grid(*map)->visualRect(Grid(*map)->currentIndex())));
}

TEST_F(GlyphMapTest, EveryFormOfSearchFindsItsShapeOrSaysItIsMissing) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    struct TCase {
        const char* Typed;
        const char* Selected;  // "" when nothing is found
        const char* Message;   // the status line when nothing is found
    };
    const TCase cases[] = {
        {"Ж", "U+0416", ""},
        {"U+042F", "U+042F", ""},
        {"u+4e2d", "U+4E2D", ""},
        {"0x416", "U+0416", ""},
        {"1046", "U+0416", ""},
        {"HON", "U+4E2D", ""},
        {"é", "U+00E9", ""},
        {"Щ", "", "U+0429 Щ is not in the font."},
        {"U+0429", "", "U+0429 Щ is not in the font."},
        {"0x429", "", "Shape 1065 (0x429) is not in the font."},
        {"99999", "", "Shape 99999 (0x1869F) is not in the font."},
        {"nothing", "", "No shape's name contains \"nothing\"."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        map->SelectShape(0);
        Find(*map, QString::fromUtf8(c.Typed));
        if (*c.Selected)
            EXPECT_EQ(SelectedNumber(*map), QString::fromUtf8(c.Selected));
        else
            EXPECT_EQ(Status(*map), QString::fromUtf8(c.Message));
    }
}

TEST_F(GlyphMapTest, EnterGoesOnToTheNextShapeWhoseNameMatches) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    TypeText(Control<QLineEdit>(*map, "edSearch"), QStringLiteral("Z"));
    EXPECT_EQ(SelectedNumber(*map), QStringLiteral("U+0416"));  // zhe, as it is typed
    QTest::keyClick(Control<QLineEdit>(*map, "edSearch"), Qt::Key_Return);
    EXPECT_EQ(SelectedNumber(*map), QStringLiteral("U+4E2D"));  // zhong
    QTest::keyClick(Control<QLineEdit>(*map, "edSearch"), Qt::Key_Return);
    EXPECT_EQ(SelectedNumber(*map), QStringLiteral("U+0416"));  // round again
}

TEST_F(GlyphMapTest, NumbersAndCharactersFollowTheFontsKind) {
    WriteFont("demo.shx", testsupport::BuildShx(TLayout::Shapes10, {
        testsupport::HeaderShape("demo", {10, 3, 0, 0}),  // *0,4,demo / 10,3,0,0
        Shape(10, "lf", {2, 0x8C, 0}),                    // *10,3,lf / 2,08C,0
        Shape(65, "uca", {1, 0x84, 0}),                   // *65,3,uca / 1,084,0
        Shape(128, "euro", {1, 0x84, 0}),                 // *128,3,euro / 1,084,0
        Shape(0x416, "zhe", {1, 0x84, 0}),                // *1046,3,zhe / 1,084,0
    }));
    viewer::TGlyphFont shapes;
    shapes.Load(FontsDir() + "demo.shx");
    ASSERT_EQ(shapes.Count(), 4);
    const QStringList numbers = {shapes.NumberText(0), shapes.NumberText(1), shapes.NumberText(2),
                                 shapes.NumberText(3)};
    EXPECT_EQ(numbers, QStringList({"10 0x0A", "65 0x41", "128 0x80", "1046 0x416"}));
    EXPECT_EQ(shapes.Character(0), U'\0');    // a line feed has no character to show
    EXPECT_EQ(shapes.Character(1), U'A');
    EXPECT_EQ(shapes.Character(2), U'€');     // through Windows-1252
    EXPECT_EQ(shapes.Character(3), U'Ж');
    EXPECT_EQ(shapes.IndexOfCharacter(U'€'), 2);
    EXPECT_EQ(shapes.IndexOfCharacter(U'\x80'), -1);
    EXPECT_EQ(shapes.Description(1), QStringLiteral("65 0x41 A  uca"));

    viewer::TGlyphFont unicode;
    unicode.Load(WriteFont("uni.shx", DemoUnicodeFont()));
    EXPECT_EQ(unicode.NumberText(1), QStringLiteral("U+4E2D"));
    EXPECT_EQ(unicode.Character(1), U'中');

    // A shape library's numbers stand for no characters.
    viewer::TGlyphFont library;
    library.Load(WriteFont("lib.shx", DemoShapeLibrary()));
    EXPECT_EQ(library.NumberText(0), QStringLiteral("1 0x01"));
    EXPECT_EQ(library.Character(0), U'\0');
    EXPECT_EQ(library.IndexOfCharacter(U'\x01'), -1);
}

TEST_F(GlyphMapTest, CellsAreDrawnAtOneScaleSoSizesCompare) {
    viewer::TGlyphFont font;
    font.Load(WriteFont("demo.shx", DemoShapesFont()));
    // uca goes 8 units up, lca 4: at one scale the first is twice as tall.
    const auto inkHeight = [](const QImage& AImage) {
        int top = AImage.height(), bottom = -1;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if ((AImage.pixel(x, y) & 0xFFFFFF) == 0) top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom - top + 1;
    };
    const viewer::TGlyphPicture upper = font.Picture(0, 130);
    const viewer::TGlyphPicture lower = font.Picture(2, 130);
    ASSERT_TRUE(upper.Error.isEmpty() && lower.Error.isEmpty());
    EXPECT_EQ(upper.Image.size(), QSize(130, 130));
    // The band the glyphs' ink lies in, 0 to 8 units, fills 80% of the
    // cell: 13 pixels per unit (the header's Above and Below take no part).
    EXPECT_EQ(inkHeight(upper.Image), 105);
    EXPECT_EQ(inkHeight(lower.Image), 53);
}

// A big font's record gives a "below" of 64 under glyphs 8 units tall:
// the cells fill from the glyphs' ink, as a text font's do.
TEST_F(GlyphMapTest, ABigFontsGlyphsFillTheirCells) {
    testsupport::TArcFontProfile profile = testsupport::ArcBigFont224K();
    profile.Shapes = 12;
    const std::string path = ToStd(FontsDir()) + "arcbig.shx";
    testsupport::MakeArcFont(profile)->SaveToShxFile(path);
    viewer::TGlyphFont font;
    font.Load(QString::fromStdString(path));
    int tallest = 0;
    for (int i = 0; i < font.Count(); ++i) {
        const viewer::TGlyphPicture picture = font.Picture(i, 130);
        ASSERT_TRUE(picture.Error.isEmpty()) << ToStd(picture.Error);
        int top = 130, bottom = -1;
        for (int y = 0; y < 130; ++y)
            for (int x = 0; x < 130; ++x)
                if ((picture.Image.pixel(x, y) & 0xFFFFFF) == 0) top = std::min(top, y), bottom = std::max(bottom, y);
        tallest = std::max(tallest, bottom - top + 1);
    }
    EXPECT_GE(tallest, 65);
    EXPECT_LE(tallest, 130);
}

TEST_F(GlyphMapTest, AGlyphThatFailsToDrawShowsItsMessage) {
    viewer::TGlyphFont font;
    font.Load(WriteFont("fail.shx", FailingFont()));
    // The message the main window shows for the same shape.
    shxfont::TShxFont reference;
    reference.LoadFromFile(ToStd(FontsDir() + "fail.shx"));
    std::string expected;
    try {
        double x = 0, y = 0;
        reference.MeasureShape(1, x, y);
    } catch (const std::exception& error) {
        expected = error.what();
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(font.Picture(0, 64).Error.isEmpty());
    const viewer::TGlyphPicture failed = font.Picture(1, 64);
    EXPECT_TRUE(failed.Image.isNull());
    EXPECT_EQ(failed.Error, QString::fromStdString(expected));
    // The map still opens and paints the cell.
    auto map = OpenMap(FontsDir() + "fail.shx");
    const QImage shot = Grid(*map)->viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(GlyphMapTest, TheMapsDrawingsLeaveTheSharedPenPositionsAlone) {
    // Shape 65 saves a position and never takes it back.
    viewer::TGlyphFont font;
    font.Load(WriteFont("push.shx", testsupport::BuildShx(TLayout::Shapes10, {
        testsupport::HeaderShape("push", {10, 3, 0, 0}),  // *0,4,push / 10,3,0,0
        Shape(65, "keep", {5, 1, 0x84, 0}),               // *65,4,keep / 5,1,084,0
    })));
    shxfont::TPositionStack& stack = shxfont::PositionStack();
    while (stack.Count() > 0) stack.Pop();
    stack.Push(shxfont::TPosition(3, 4));  // what the main window's last drawing left
    EXPECT_TRUE(font.Picture(0, 64).Error.isEmpty());
    font.Raster(0, 64);
    font.Svg(0, 64);
    ASSERT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Peek().X(), 3);
    EXPECT_EQ(stack.Peek().Y(), 4);
    stack.Pop();
}

TEST_F(GlyphMapTest, CoverageCountsTheBlocksAndAClickScrollsThere) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    EXPECT_EQ(Coverage(*map), QStringList({"Basic Latin  2 / 128", "Latin-1 Supplement  1 / 128",
                                           "Cyrillic  2 / 256", "CJK Unified Ideographs  1 / 20992"}));
    auto* list = Control<QListWidget>(*map, "lstCoverage");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(SelectedNumber(*map), QStringLiteral("U+0416"));  // the block's first character, not its first shape
}

TEST_F(GlyphMapTest, CoverageOfTheUnicodeSampleFont) {
    const QString path = kSamples + QStringLiteral("hershey-unicode.shx");
    if (!QFile::exists(path)) GTEST_SKIP() << "sample font absent";
    auto map = OpenMap(path);
    const QStringList rows = Coverage(*map);
    // 32 to 126; the Cyrillic alphabet with Ё and ё; the dotless i and Ÿ;
    // seven combining accents.
    EXPECT_TRUE(rows.contains(QStringLiteral("Basic Latin  95 / 128"))) << ToStd(rows.join("; "));
    EXPECT_TRUE(rows.contains(QStringLiteral("Cyrillic  66 / 256"))) << ToStd(rows.join("; "));
    EXPECT_TRUE(rows.contains(QStringLiteral("Latin Extended-A  2 / 128"))) << ToStd(rows.join("; "));
    EXPECT_TRUE(rows.contains(QStringLiteral("Combining Diacritical Marks  7 / 112"))) << ToStd(rows.join("; "));
}

TEST_F(GlyphMapTest, ATypedTextListsTheCharactersTheFontLacks) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    auto* text = Control<QLineEdit>(*map, "edCheckText");
    auto* missing = Control<QLabel>(*map, "lblMissing");
    text->setText(QString::fromUtf8("AЖ BЩЖ Щ"));
    EXPECT_EQ(missing->text(), QString::fromUtf8("Missing:   U+0020, Щ U+0429"));
    text->setText(QString::fromUtf8("ЖAB"));
    EXPECT_EQ(missing->text(), QStringLiteral("The font has every character of the text."));
}

TEST_F(GlyphMapTest, TheSliderAndCtrlWheelZoomTheCellsWithinTheirRange) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    auto* slider = Control<QSlider>(*map, "sldZoom");
    EXPECT_EQ(slider->minimum(), 24);
    EXPECT_EQ(slider->maximum(), 256);
    slider->setValue(100);
    EXPECT_EQ(map->CellSize(), 100);
    EXPECT_EQ(Grid(*map)->columnWidth(0), 100);
    QWidget* viewport = Grid(*map)->viewport();
    const QPointF at(10, 10);
    QWheelEvent up(at, viewport->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    EXPECT_EQ(map->CellSize(), 120);
    EXPECT_EQ(slider->value(), 120);
    map->SetCellSize(1000);
    EXPECT_EQ(map->CellSize(), 256);
    map->SetCellSize(1);
    EXPECT_EQ(map->CellSize(), 24);
    // The columns are as many as the grid's width holds.
    EXPECT_EQ(Grid(*map)->model()->columnCount(), std::max(1, viewport->width() / 24));
}

TEST_F(GlyphMapTest, CtrlCCopiesTheSelectedGlyphAsSvgAndPng) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    QGuiApplication::clipboard()->clear();
    map->SelectShape(4);  // zhe
    Grid(*map)->setFocus();
    QTest::keyClick(Grid(*map), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    const QString svg = QString::fromUtf8(data->data(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(svg.contains(QStringLiteral("<svg"))) << ToStd(svg.left(200));
    EXPECT_TRUE(svg.contains(QStringLiteral("<path"))) << ToStd(svg.left(400));
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(HasColour(image, 0x000000));
    EXPECT_TRUE(HasColour(image, 0xFFFFFF));
}

TEST_F(GlyphMapTest, SaveGlyphWritesSvgOrPngByTheNamesExtension) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    map->SelectShape(4);
    const QString svgPath = FontsDir() + "zhe.svg";
    Dialogs->SaveAnswer = svgPath;
    QTest::mouseClick(Control<QPushButton>(*map, "btnSaveGlyph"), Qt::LeftButton);
    ASSERT_EQ(Dialogs->SaveRequests.size(), 1u);
    EXPECT_EQ(Dialogs->SaveRequests[0].FileName, QStringLiteral("blocks-0416.svg"));
    EXPECT_TRUE(testsupport::ReadFileBytes(ToStd(svgPath)).find("<svg") != std::string::npos);
    const QString pngPath = FontsDir() + "zhe.png";
    Dialogs->SaveAnswer = pngPath;
    QTest::mouseClick(Control<QPushButton>(*map, "btnSaveGlyph"), Qt::LeftButton);
    const QImage png(pngPath);
    ASSERT_FALSE(png.isNull());
    EXPECT_TRUE(HasColour(png.convertToFormat(QImage::Format_RGB32), 0x000000));
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
}

TEST_F(GlyphMapTest, ADoubleClickShowsTheGlyphLargeWithItsBounds) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    const QModelIndex cell = Grid(*map)->model()->index(0, 4);
    ASSERT_TRUE(Grid(*map)->visualRect(cell).isValid());
    // Press, release, and the double-click event the system sends then.
    QWidget* viewport = Grid(*map)->viewport();
    const QPoint at = Grid(*map)->visualRect(cell).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &twice);
    const QImage large = Control<QLabel>(*map, "imLarge")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(large.isNull()) << ToStd(Control<QLabel>(*map, "imLarge")->text());
    EXPECT_TRUE(HasColour(large, 0x000000));
    EXPECT_TRUE(HasColour(large, 0xFF0000));
    EXPECT_EQ(Control<QLabel>(*map, "lblLarge")->text(),
              QString::fromUtf8("U+0416 Ж  zhe\nBounds in shape units: x 0 to 8, y 0 to 8"));
}

TEST_F(GlyphMapTest, AFontOfEveryNumberOpensWithOnlyTheVisibleCellsDrawn) {
    // A shape library of 65535 shapes, numbered 1 to 65535.
    std::vector<testsupport::TShapeSpec> shapes;
    for (int number = 1; number <= 0xFFFF; ++number)
        shapes.push_back(Shape(static_cast<uint16_t>(number), "", {1, 0x84, 0}));
    auto map = OpenMap(WriteFont("all.shx", testsupport::BuildShx(TLayout::Shapes11, shapes)));
    EXPECT_EQ(map->Glyphs().Count(), 65535);
    EXPECT_GT(map->CachedGlyphs(), 0);
    EXPECT_LT(map->CachedGlyphs(), 400);
    map->SelectShape(65534);
    QCoreApplication::processEvents();
    EXPECT_EQ(SelectedNumber(*map), QStringLiteral("65535 0xFFFF"));
}

TEST_F(GlyphMapTest, ABigFontShowsItsTwoByteNumbersAndCodePageRows) {
    // Lead bytes 81-9F and E0-FC, the ranges of Shift-JIS: 8140h and 8141h
    // are the ideographic space and comma.
    auto map = OpenMap(WriteFont("big.shx", testsupport::BuildBigFont(testsupport::WorkedBigFont())));
    const viewer::TGlyphFont& font = map->Glyphs();
    ASSERT_EQ(font.Count(), 3);
    EXPECT_EQ(font.Numbering(), viewer::TNumbering::BigFont);
    EXPECT_EQ(font.NumberText(0), QStringLiteral("0x8140"));
    EXPECT_EQ(font.NumberText(1), QStringLiteral("0x8141"));
    EXPECT_EQ(font.NumberText(2), QStringLiteral("0x41"));
    EXPECT_EQ(font.Character(0), U'\u3000');
    EXPECT_EQ(font.Character(1), U'、');
    EXPECT_EQ(font.Character(2), U'A');
    EXPECT_EQ(Grid(*map)->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QString::fromUtf8("0x8140 \u3000"));
    const QStringList rows = Coverage(*map);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("0x00-0xFF one-byte codes  1 / "))) << ToStd(rows[0]);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("0x81xx  2 / "))) << ToStd(rows[1]);
    Find(*map, QString::fromUtf8("、"));
    EXPECT_EQ(SelectedNumber(*map), QStringLiteral("0x8141"));
    Find(*map, QStringLiteral("0x8140"));
    EXPECT_EQ(SelectedNumber(*map), QStringLiteral("0x8140"));
    Find(*map, QString::fromUtf8("Ж"));
    EXPECT_EQ(Status(*map), QString::fromUtf8("U+0416 Ж is not in the font."));
    // Every glyph draws.
    viewer::TGlyphFont drawn;
    drawn.Load(FontsDir() + "big.shx");
    for (int i = 0; i < drawn.Count(); ++i) EXPECT_TRUE(drawn.Picture(i, 64).Error.isEmpty()) << i;
}

// An extended font has codes its code page lacks (0x817F in Shift-JIS)
// and may give a number twice: the row counts them once and never more
// than its total.
TEST_F(GlyphMapTest, ABigFontsCoverageNeverCountsAboveTheTotal) {
    testsupport::TBigFontSpec spec = testsupport::WorkedBigFont();
    spec.Shapes.push_back({0x817F, "", {0x10, 0}});
    spec.Shapes.push_back({0x8141, "", {0x10, 0}});
    spec.Slots = 11;
    viewer::TGlyphFont font;
    font.Load(WriteFont("extra.shx", testsupport::BuildBigFont(spec)));
    int valid = 0;
    for (int trail = 0; trail < 256; ++trail) valid += shxfont::CodeToChar(static_cast<uint16_t>(0x8100 | trail), "CP932") != 0;
    bool seen = false;
    for (const viewer::TCoverageGroup& group : font.Coverage()) {
        EXPECT_LE(group.Present, group.Total) << ToStd(group.Name);
        if (group.Name != QStringLiteral("0x81xx")) continue;
        seen = true;
        EXPECT_EQ(group.Present, 3);
        EXPECT_EQ(group.Total, valid + 1);
    }
    EXPECT_TRUE(seen);
}

TEST_F(GlyphMapTest, TheGridsContextMenuHoldsTheGlyphsCommands) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    QTableView* grid = Grid(*map);
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList names;
    for (const QAction* action : grid->actions()) names.append(action->text());
    const QStringList expected = {"Show large", "Copy as SVG and PNG", QString::fromUtf8("Save glyph…"),
                                  QString::fromUtf8("Export sheet…")};
    EXPECT_EQ(names, expected);
    EXPECT_NE(map->findChild<QPushButton*>(QStringLiteral("btnExportSheet")), nullptr);
    map->SelectShape(1);
    QGuiApplication::clipboard()->clear();
    grid->findChild<QAction*>(QStringLiteral("actCopyGlyph"))->trigger();
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
    grid->findChild<QAction*>(QStringLiteral("actShowLarge"))->trigger();
    EXPECT_TRUE(Control<QLabel>(*map, "lblLarge")->text().startsWith(QStringLiteral("U+0042")));
}

TEST_F(GlyphMapTest, ExportSheetWritesTheSheetOfTheFont) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    const QString target = FontsDir() + "sheet.pdf";
    Dialogs->SaveAnswer = target;
    QTest::mouseClick(Control<QPushButton>(*map, "btnExportSheet"), Qt::LeftButton);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    ASSERT_EQ(Dialogs->SaveRequests.size(), 1u);
    EXPECT_EQ(Dialogs->SaveRequests[0].FileName, QStringLiteral("blocks.pdf"));
    EXPECT_EQ(testsupport::ReadFileBytes(ToStd(target)).substr(0, 5), "%PDF-");
}

TEST_F(GlyphMapTest, ExportingASheetLeavesTheSharedPenPositionsAlone) {
    // Shape 65 saves a position and never takes it back.
    auto map = OpenMap(WriteFont("push.shx", testsupport::BuildShx(TLayout::Shapes10, {
        testsupport::HeaderShape("push", {10, 3, 0, 0}),  // *0,4,push / 10,3,0,0
        Shape(65, "keep", {5, 1, 0x84, 0}),               // *65,4,keep / 5,1,084,0
    })));
    shxfont::TPositionStack& stack = shxfont::PositionStack();
    while (stack.Count() > 0) stack.Pop();
    stack.Push(shxfont::TPosition(3, 4));  // what the main window's last drawing left
    Dialogs->SaveAnswer = FontsDir() + "push.pdf";
    QTest::mouseClick(Control<QPushButton>(*map, "btnExportSheet"), Qt::LeftButton);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    ASSERT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Peek().X(), 3);
    EXPECT_EQ(stack.Peek().Y(), 4);
    stack.Pop();
}

TEST_F(GlyphMapTest, TheProgramTakesOneFileForTheMap) {
    QProcess program;
    program.start(QStringLiteral(VELLUMARK_VIEWER_PROGRAM),
                  {QStringLiteral("--map"), FontsDir() + "a.shx", FontsDir() + "b.shx"});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("Usage: vellumark [PATH]")));
    program.start(QStringLiteral(VELLUMARK_VIEWER_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardOutput()).contains(QStringLiteral("--map <FILE>")));
}

TEST_F(GlyphMapTest, AFileThatDoesNotReadLeavesTheMapEmptyWithItsReason) {
    viewer::TfrmGlyphMap map(Dialogs);
    EXPECT_FALSE(map.ShowFont(WriteFont("bad.shx", "not a shape file at all, just text")));
    EXPECT_EQ(map.Glyphs().Count(), 0);
    EXPECT_TRUE(Status(map).startsWith(QStringLiteral("bad.shx: "))) << ToStd(Status(map));
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

// ---- the map and the main window ----

class GlyphMapAndMainWindow : public WindowTest {
protected:
    static viewer::TfrmGlyphMap* Map(viewer::TfrmMain& AWindow) {
        QAction* open = AWindow.findChild<QAction*>(QStringLiteral("actGlyphMap"));
        EXPECT_NE(open, nullptr);
        if (open) open->trigger();
        return AWindow.GlyphMap();
    }
};

TEST_F(GlyphMapAndMainWindow, F2AndTheContextMenusOpenTheMapOfTheFontPicked) {
    WriteFont("demo.shx", DemoShapesFont());
    RememberFont(FontsDir(), "demo.shx");
    auto window = OpenWindow();
    QAction* open = window->findChild<QAction*>(QStringLiteral("actGlyphMap"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(open->text(), QString::fromUtf8("Glyph map…"));
    EXPECT_TRUE(Control<QWidget>(*window, "cbShapeNum")->actions().contains(open));
    EXPECT_TRUE(Control<QWidget>(*window, "imGlyph")->actions().contains(open));
    viewer::TfrmGlyphMap* map = Map(*window);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "demo.shx");
    EXPECT_EQ(map->Glyphs().Count(), 3);
}

TEST_F(GlyphMapAndMainWindow, TheMapFollowsTheFontListBigFontsIncluded) {
    WriteFont("demo.shx", DemoShapesFont());
    WriteFont("uni.shx", DemoUnicodeFont());
    RememberFont(FontsDir(), "demo.shx");
    auto window = OpenWindow();
    viewer::TfrmGlyphMap* map = Map(*window);
    auto* fonts = Control<QComboBox>(*window, "cbFontNames");
    Pick(fonts, fonts->findText("uni.shx"));
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "uni.shx");
    EXPECT_EQ(map->Glyphs().Count(), 2);
    // Closed, it reads the font picked when it opens again.
    map->close();
    Pick(fonts, fonts->findText("demo.shx"));
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "uni.shx");
    EXPECT_EQ(Map(*window), map);
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "demo.shx");
    // The main window refuses a big font, as ever; the map shows it.
    WriteFont("big.shx", testsupport::BuildBigFont(testsupport::WorkedBigFont()));
    fonts->clear();
    fonts->addItems({"big.shx", "demo.shx", "uni.shx"});
    Pick(fonts, 0);
    EXPECT_EQ(Dialogs->Errors, QStringList({"BigFont is not support!"}));
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->count(), 3);  // still demo's
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "big.shx");
    EXPECT_EQ(map->Glyphs().Count(), 3);
    // The name is looked for in a folder chosen next: where it is missing,
    // the map is empty and says why.
    Dialogs->FolderAnswer = FontsDir() + "none";
    ASSERT_TRUE(QDir().mkpath(FontsDir() + "none"));
    Click(*window, "btnSelFontsDirPath");
    EXPECT_EQ(map->Glyphs().Count(), 0);
    EXPECT_TRUE(Control<QLabel>(*map, "lblStatus")->text().startsWith(QStringLiteral("big.shx: ")));
}

TEST_F(GlyphMapAndMainWindow, AClickInTheMapSelectsAndDrawsTheShapeInTheMainWindow) {
    WriteFont("demo.shx", DemoShapesFont());
    RememberFont(FontsDir(), "demo.shx", -1);
    auto window = OpenWindow();
    viewer::TfrmGlyphMap* map = Map(*window);
    auto* grid = Control<QTableView>(*map, "grdGlyphs");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
    auto* shapes = Control<QComboBox>(*window, "cbShapeNum");
    EXPECT_EQ(shapes->currentIndex(), 2);  // lca, shape 97
    EXPECT_TRUE(HasColour(PaneImage(*window), 0x000000));
    EXPECT_FALSE(Control<QPlainTextEdit>(*window, "memGlyphDef")->toPlainText().isEmpty());
}

TEST_F(GlyphMapAndMainWindow, AShapePickedInAnotherFontLeavesTheMainWindowAlone) {
    WriteFont("demo.shx", DemoShapesFont());
    const QString other = WriteFont("other.shx", DemoShapesFont());
    RememberFont(FontsDir(), "demo.shx", -1);
    auto window = OpenWindow();
    window->SelectShapeOfFont(other, 97);
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->currentIndex(), -1);
    window->SelectShapeOfFont(FontsDir() + "demo.shx", 97);
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->currentIndex(), 2);
}
