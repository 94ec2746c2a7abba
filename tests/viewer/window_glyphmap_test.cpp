// The glyph map: every shape in a grid, numbers and characters by the
// font's kind, search, coverage, the characters a text lacks, the large
// view, copying and saving a glyph, and its ties to the main window.
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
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
#include <QThread>
#include <QUrl>
#include <QWheelEvent>

#include "CodePage.h"
#include "ArcFonts.h"
#include "BigFontFixtures.h"
#include "Font.h"
#include "GlyphFont.h"
#include "GlyphGrid.h"
#include "GlyphWorker.h"
#include "RunTool.h"
#include "ShxBuilder.h"
#include "WindowTestSupport.h"
#include "frmGlyphMap.h"

using namespace windowtest;
using testsupport::TLayout;

namespace {

// Tests the glyph map window and the parts beneath it: a font object that turns a file's shapes
// into numbers, characters and pictures, a worker that draws the cells asked for, and a grid model
// that places shapes in cells. Most tests build a font from shape bytes, write it to the test's
// folder and open it with OpenMap, which waits for the worker, because checks of pixels and of
// cached glyphs mean nothing before that. The clipboard, the saved pen positions and the dialog
// answers are shared, so tests set them before use. The last group checks that the main window and
// the map follow each other.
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

// A shape library of costly shapes, as the bounded-work fixtures build
// them: shape 1 is 20000 strokes up and down, shape 2 calls it 15 times, and
// shapes 3 to 12 each call shape 2, so that each costs some 300000 steps.
std::string CostlyFont() {
    std::vector<uint8_t> pen;
    // In a vector byte the high digit is the length and the low digit the direction: 0x14 is one
    // unit up and 0x1C one unit down. The pen comes back after every pair, so the shape costs
    // 20000 steps while staying one unit high.
    for (int i = 0; i < 10000; ++i) pen.insert(pen.end(), {0x14, 0x1C});
    pen.push_back(0);
    std::vector<uint8_t> calls;
    for (int i = 0; i < 15; ++i) calls.insert(calls.end(), {7, 1});
    calls.push_back(0);
    // There is no header shape at the front, which makes this a library and not a text font.
    std::vector<testsupport::TShapeSpec> shapes{Shape(1, "pen", pen), Shape(2, "calls", calls)};
    // The numbers run from 3 to 12, so the font has twelve shapes with the two above. A test
    // further down relies on that count.
    for (int i = 0; i < 10; ++i) shapes.push_back(Shape(static_cast<uint16_t>(3 + i), "tiny", {7, 2, 0}));
    return testsupport::BuildShx(TLayout::Shapes10, shapes);
}

// Typed as the keyboard types it, any character included.
void TypeText(QWidget* AWidget, const QString& AText) {
    // The character travels as the text of the event and the key code is left unknown, so letters
    // such as Ж that have no Qt key of their own can be typed. The loop goes by UTF-16 units; a
    // character above U+FFFF would arrive as two events.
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
        // A fixed size keeps the number of columns and of visible cells steady enough for the
        // tests that place cells or limit the count of drawn ones.
        map->resize(1000, 700);
        map->show();
        // A font that fails to load is recorded with the status line as the reason, and the map is
        // returned all the same, so the calling test runs on.
        EXPECT_TRUE(map->ShowFont(APath)) << ToStd(Status(*map));
        // Cells are drawn by the worker after ShowFont has returned. Waiting here lets callers
        // grab pixels or count cached glyphs at once.
        EXPECT_TRUE(map->WaitForCells(20000));
        return map;
    }
    static QTableView* Grid(QWidget& AMap) { return Control<QTableView>(AMap, "grdGlyphs"); }
    static QString Status(QWidget& AMap) { return Control<QLabel>(AMap, "lblStatus")->text(); }
    static void Find(QWidget& AMap, const QString& AText) {
        auto* search = Control<QLineEdit>(AMap, "edSearch");
        // The field is cleared first because typing adds to what it holds. The search already runs
        // while text is typed, and Return then goes on to the next match, so a search with two
        // matches ends on the second.
        search->clear();
        TypeText(search, AText);
        QTest::keyClick(search, Qt::Key_Return);
    }
    static QString SelectedNumber(viewer::TfrmGlyphMap& AMap) {
        // A negative index means that no shape is selected; the empty string returned for it
        // differs from every number text.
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
    // The corpus is not part of every checkout, so a missing file skips the test instead of
    // failing it.
    if (!QFile::exists(path)) GTEST_SKIP() << "corpus font kst32b.shx absent";
    auto map = OpenMap(path);
    const QAbstractItemModel* model = Grid(*map)->model();
    const int columns = model->columnCount();
    ASSERT_GT(columns, 1);
    EXPECT_EQ(map->Glyphs().Count(), 6721);
    // 6721 cells: the last one holds shape 6720, the one after it nothing.
    const int last = 6720;
    // Shapes fill the grid row by row: the cell of shape n is row n / columns, column n % columns.
    EXPECT_EQ(model->index(last / columns, last % columns).data(viewer::TGlyphMapModel::ShapeIndexRole).toInt(), last);
    const QModelIndex past = model->index((last + 1) / columns, (last + 1) % columns);
    // If 6721 divides evenly by the columns, the place after the last shape lies in a row that
    // does not exist and the index is invalid; otherwise the cell exists but carries no shape.
    // Both count as empty.
    EXPECT_FALSE(past.isValid() && past.data(viewer::TGlyphMapModel::ShapeIndexRole).isValid());
    // Division rounded up. With 10 columns it is (6721 + 9) / 10 = 673 rows, the last one holding
    // a single shape.
    EXPECT_EQ(model->rowCount(), (6721 + columns - 1) / columns);
    // Only the cells on the screen have been drawn.
    EXPECT_GT(map->CachedGlyphs(), 0);
    // A loose upper limit: far more than the window shows at this size and far less than the 6721
    // shapes of the font.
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
    // A single character and the U+ form search by character, while 0x416 and 1046, the same value
    // in decimal, search by shape number. The messages show the difference: U+0429 names the
    // character and 0x429 names shape 1065. Other text is matched without regard to case against
    // parts of shape names, as HON in zhong, and against the words of Unicode names.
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
        {"nothing", "", "No character or shape has \"nothing\" in its name."},
        // Words of the characters' Unicode names.
        {"cyrillic capital ya", "U+042F", ""},
        {"small acute", "U+00E9", ""},
        {"CJK ideograph", "U+4E2D", ""},
        {"degree sign", "", "U+00B0 ° DEGREE SIGN is not in the font."},
        {"latin small z", "", "No character or shape has \"latin small z\" in its name."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Back to shape 0 before each search, so that the hit of the previous case can't pass for
        // the hit of this one. No case expects shape 0 itself.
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
    // Typing alone selects the first match, zhe at index 4. Each Return then moves on, to zhong at
    // index 5 and from there round to index 4 again.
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
    // Hexadecimal numbers have at least two digits, as 0x0A shows, and grow when needed, as 0x416
    // does.
    EXPECT_EQ(numbers, QStringList({"10 0x0A", "65 0x41", "128 0x80", "1046 0x416"}));
    EXPECT_EQ(shapes.Character(0), U'\0');    // a line feed has no character to show
    EXPECT_EQ(shapes.Character(1), U'A');
    // Numbers of one byte are read through the code page, so 128 is the euro sign and not U+0080.
    // Larger numbers are taken as Unicode, which makes 1046 the letter Ж.
    EXPECT_EQ(shapes.Character(2), U'€');     // through Windows-1252
    EXPECT_EQ(shapes.Character(3), U'Ж');
    EXPECT_EQ(shapes.IndexOfCharacter(U'€'), 2);
    // The way back uses the same mapping: shape 128 answers to the euro sign, and U+0080 finds
    // nothing although a shape of that number exists.
    EXPECT_EQ(shapes.IndexOfCharacter(U'\x80'), -1);
    // Number and character come first, then the Unicode name, then the shape's own name in
    // brackets.
    EXPECT_EQ(shapes.Description(1), QStringLiteral("65 0x41 A  LATIN CAPITAL LETTER A  (uca)"));

    viewer::TGlyphFont unicode;
    unicode.Load(WriteFont("uni.shx", DemoUnicodeFont()));
    EXPECT_EQ(unicode.NumberText(1), QStringLiteral("U+4E2D"));
    EXPECT_EQ(unicode.Character(1), U'中');

    // A shape library's numbers stand for no characters.
    viewer::TGlyphFont library;
    library.Load(WriteFont("lib.shx", DemoShapeLibrary()));
    EXPECT_EQ(library.NumberText(0), QStringLiteral("1 0x01"));
    EXPECT_EQ(library.Character(0), U'\0');
    // Looking up character 1 must not find shape 1, or a search by character would hit library
    // shapes by accident of their numbers.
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
    // Twelve shapes are enough for the scale to be measured and keep the font quick to build.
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
        // Single glyphs may be low, like a dash, so the limits below are set for the tallest one.
        tallest = std::max(tallest, bottom - top + 1);
    }
    // Half the cell is the least accepted. Were the 64 units below the baseline part of the scale,
    // 8 units out of 72 would get about 104 × 8 / 72 = 12 pixels, and the test would fail.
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
        // Shape index 1 is the one with the missing subshape. Measuring it throws, and the text of
        // that exception is what the cell has to show.
        reference.MeasureShape(1, x, y);
    } catch (const std::exception& error) {
        expected = error.what();
    }
    // Without this an exception that never came would leave an empty text, and the comparison
    // below would pass for a glyph without an error.
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(font.Picture(0, 64).Error.isEmpty());
    const viewer::TGlyphPicture failed = font.Picture(1, 64);
    // A failed picture has a message and no image. The good shape before it has no message, so one
    // bad shape does not spoil the font.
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
    // The stack is shared by the whole process and earlier tests may have left positions on it, so
    // it is emptied before the marker goes in.
    shxfont::TPositionStack& stack = shxfont::PositionStack();
    while (stack.Count() > 0) stack.Pop();
    stack.Push(shxfont::TPosition(3, 4));  // what the main window's last drawing left
    // Picture, Raster and Svg are three separate ways to draw the shape. Each of them runs its
    // unmatched push, so any one that worked on the shared stack would leave a second entry.
    EXPECT_TRUE(font.Picture(0, 64).Error.isEmpty());
    font.Raster(0, 64);
    font.Svg(0, 64);
    // The count is asserted first because Peek below needs an entry to look at.
    ASSERT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Peek().X(), 3);
    EXPECT_EQ(stack.Peek().Y(), 4);
    // The marker is taken off again so that the next test does not inherit it.
    stack.Pop();
}

TEST_F(GlyphMapTest, CoverageCountsTheBlocksAndAClickScrollsThere) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    // Blocks come in the order of their codes, with the characters present before the size of the
    // block. Blocks without a single shape are not listed.
    EXPECT_EQ(Coverage(*map), QStringList({"Basic Latin  2 / 128", "Latin 1 Supplement  1 / 128",
                                           "Cyrillic  2 / 256", "CJK Unified Ideographs  1 / 20992"}));
    auto* list = Control<QListWidget>(*map, "lstCoverage");
    // Row 2 is Cyrillic. Its lowest code, Ж, is shape 4, while Я is shape 3, so the result tells
    // the two orders apart.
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
    // 66 is twice the 32 letters of the alphabet plus Ё and ё; likewise 95 above is 126 - 32 + 1.
    EXPECT_TRUE(rows.contains(QStringLiteral("Cyrillic  66 / 256"))) << ToStd(rows.join("; "));
    EXPECT_TRUE(rows.contains(QStringLiteral("Latin Extended A  2 / 128"))) << ToStd(rows.join("; "));
    EXPECT_TRUE(rows.contains(QStringLiteral("Combining Diacritical Marks  7 / 112"))) << ToStd(rows.join("; "));
}

TEST_F(GlyphMapTest, ATypedTextListsTheCharactersTheFontLacks) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    auto* text = Control<QLineEdit>(*map, "edCheckText");
    auto* missing = Control<QLabel>(*map, "lblMissing");
    // A, B and Ж are in the font. The space and Щ are not; both occur twice in the text, are
    // listed once, and keep the order in which they first appear. The space stands as itself
    // before its code, hence the gap after the colon.
    text->setText(QString::fromUtf8("AЖ BЩЖ Щ"));
    EXPECT_EQ(missing->text(), QString::fromUtf8("Missing:   U+0020, Щ U+0429"));
    text->setText(QString::fromUtf8("ЖAB"));
    EXPECT_EQ(missing->text(), QStringLiteral("The font has every character of the text."));
}

TEST_F(GlyphMapTest, LabelsStayOutOfTheGlyphsBoxAndReadInAnyScript) {
    // One stroke from the bottom of the font (Below 2) to its top (Above 10).
    auto map = OpenMap(WriteFont("tall.shx", testsupport::BuildShx(TLayout::Unifont, {
        testsupport::HeaderShape("tall", {10, 2, 2, 1, 1, 0}),  // *0,6,tall / 10,2,2,1,1,0
        Shape(0x41, "", {2, 0x2C, 1, 0xC4, 0}),                 // *00041,5 / 2,02C,1,0C4,0
        Shape(0x4E2D, "", {1, 0x80, 0}),                        // *04E2D,3 / 1,080,0
    })));
    // The smallest of these sizes leaves the least room for the label, so an overlap would show
    // there first.
    for (const int size : {64, 96, 160}) {
        SCOPED_TRACE(size);
        // A new size makes the cached pictures useless, and the worker has to draw them again;
        // without the wait the cell could be grabbed before its glyph is there.
        map->SetCellSize(size);
        ASSERT_TRUE(map->WaitForCells(20000));
        QTableView* grid = Grid(*map);
        const QImage cell = grid->viewport()->grab(grid->visualRect(grid->model()->index(0, 0))).toImage()
                                .convertToFormat(QImage::Format_RGB32);
        // Both start values are impossible rows, so the assertions after the loop can tell
        // "nothing drawn" from a real position.
        int labelBottom = -1, glyphTop = cell.height();
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QColor c = cell.pixelColor(x, y);
                // Black, white and grey have equal red and blue, so a clear excess of blue picks
                // out the label and leaves the glyph's pixels aside.
                if (c.blue() > c.red() + 40) labelBottom = std::max(labelBottom, y);  // the number's blue
                if (c.rgb() == 0xFF000000) glyphTop = std::min(glyphTop, y);
            }
        ASSERT_GE(labelBottom, 0) << "no label drawn";
        ASSERT_LT(glyphTop, cell.height()) << "no glyph drawn";
        // The lowest row of the label must lie above the highest row of the stroke; not even one
        // row may be shared.
        EXPECT_LT(labelBottom, glyphTop);
    }
    // Ideographs and full-width forms have a face to be drawn in, after the
    // window's own face, which keeps every character it has.
    const QStringList families = Grid(*map)->font().families();
    ASSERT_EQ(families.size(), 2);
    EXPECT_EQ(families[0], QFontInfo(QApplication::font()).family());
    EXPECT_EQ(families[1], QStringLiteral("WenQuanYi Micro Hei"));
}

TEST_F(GlyphMapTest, CoverageNamesAreNeverCutOff) {
    // Blocks of the longest names, as a large font covers them.
    auto map = OpenMap(WriteFont("long.shx", testsupport::BuildShx(TLayout::Unifont, {
        testsupport::HeaderShape("long", {10, 2, 2, 1, 1, 0}),  // *0,6,long / 10,2,2,1,1,0
        Shape(0x1401, "", {1, 0x84, 0}),                        // *01401,3 / 1,084,0
        Shape(0x3201, "", {1, 0x84, 0}),                        // *03201,3 / 1,084,0
        Shape(0xFF21, "", {1, 0x84, 0}),                        // *0FF21,3 / 1,084,0
    })));
    auto* list = Control<QListWidget>(*map, "lstCoverage");
    // A desktop's larger face, in which the longest names do not fit a line.
    QFont large = list->font();
    large.setPixelSize(20);
    list->setFont(large);
    // The rows were measured with the old font, so the list has to lay itself out again before
    // their rectangles are read.
    list->doItemsLayout();
    const QFontMetrics metrics(list->font());
    // Guards the test itself: unless the first name is too wide for one line, nothing wraps and
    // the checks below would pass without testing anything.
    ASSERT_GT(metrics.horizontalAdvance(list->item(0)->text()), list->viewport()->width());
    const int width = list->viewport()->width();
    ASSERT_GT(list->count(), 0);
    for (int i = 0; i < list->count(); ++i) {
        SCOPED_TRACE(ToStd(list->item(i)->text()));
        const QRect room = list->visualItemRect(list->item(i));
        // The width of the row is the limit and the height of 10000 stands for no limit, so the
        // result is the room that the wrapped text really takes. It is compared with the row the
        // list gave it.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, list->item(i)->text());
        EXPECT_LE(room.right(), width);
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
    }
}

TEST_F(GlyphMapTest, TheGapsViewLaysOutWholeBlocksAndAClickOnAGapSaysItIsMissing) {
    auto map = OpenMap(WriteFont("greek.shx", testsupport::BuildShx(TLayout::Unifont, {
        testsupport::HeaderShape("greek", {10, 2, 2, 1, 1, 0}),  // *0,6,greek / 10,2,2,1,1,0
        Shape(0x41, "", {1, 0x84, 0}),                           // *00041,3 / 1,084,0
        Shape(0x3A1, "", {1, 0x84, 0}),                          // *003A1,3 / 1,084,0
        Shape(0x3A3, "", {1, 0x84, 0}),                          // *003A3,3 / 1,084,0
    })));
    QTableView* grid = Grid(*map);
    const QAbstractItemModel* model = grid->model();
    map->SelectShape(2);  // U+03A3
    // In the plain view the three shapes fit one row; the same grid must return to this when the
    // gaps are switched off.
    ASSERT_EQ(model->rowCount(), 1);
    auto* gaps = Control<QCheckBox>(*map, "chkGaps");
    gaps->setChecked(true);
    ASSERT_TRUE(map->WaitForCells(20000));
    // Basic Latin's 128 places, then Greek and Coptic's 144 from a new row.
    const int columns = model->columnCount();
    // Every block starts on a new row and is rounded up on its own. With 10 columns, 128 places
    // take 13 rows and 144 places take 15, so the grid has 28.
    const int latinRows = (128 + columns - 1) / columns;
    EXPECT_EQ(model->rowCount(), latinRows + (144 + columns - 1) / columns);
    // Takes the first row of a block and the distance of a code from the block's start, and gives
    // the cell for it.
    const auto cellOf = [&](int ARow, int AOffset) {
        return model->index(ARow + AOffset / columns, AOffset % columns);
    };
    EXPECT_EQ(cellOf(0, 0x41).data(viewer::TGlyphMapModel::ShapeIndexRole).toInt(), 0);
    // The selection stays on its shape, in its block's place.
    EXPECT_EQ(map->SelectedShape(), 2);
    // Greek and Coptic starts at 0x370, so U+03A3 is place 0x33 = 51 in it. With 10 columns that
    // is the sixth row of the block, second column.
    EXPECT_EQ(grid->currentIndex(), cellOf(latinRows, 0x3A3 - 0x370));
    struct TCase {
        QModelIndex Cell;
        const char* Message;
    };
    const TCase cases[] = {
        {cellOf(0, 0x43), "U+0043 C LATIN CAPITAL LETTER C is not in the font."},
        {cellOf(latinRows, 0x3A2 - 0x370), "U+03A2 is not in the font."},  // unassigned
        {cellOf(latinRows, 0x3A9 - 0x370), "U+03A9 Ω GREEK CAPITAL LETTER OMEGA is not in the font."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        ASSERT_TRUE(c.Cell.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(c.Cell).center());
        EXPECT_EQ(Status(*map), QString::fromUtf8(c.Message));
        // The tooltip and the status line give the same text, so a user learns what is missing
        // with or without a click.
        EXPECT_EQ(c.Cell.data(Qt::ToolTipRole).toString(), QString::fromUtf8(c.Message));
    }
    // The role separates places that a font could fill from places that have no character at all.
    EXPECT_FALSE(cellOf(latinRows, 0x3A2 - 0x370).data(viewer::TGlyphMapModel::GapAssignedRole).toBool());
    EXPECT_TRUE(cellOf(latinRows, 0x3A9 - 0x370).data(viewer::TGlyphMapModel::GapAssignedRole).toBool());
    // Back to the shapes one after another.
    gaps->setChecked(false);
    // The box can be cleared again without reloading the font: one row, with shape 1 back in the
    // second cell.
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 1).data(viewer::TGlyphMapModel::ShapeIndexRole).toInt(), 1);
}

TEST_F(GlyphMapTest, TheGapsViewOfABigFontShowsItsCodePageRows) {
    auto map = OpenMap(WriteFont("big.shx", testsupport::BuildBigFont(testsupport::WorkedBigFont())));
    Control<QCheckBox>(*map, "chkGaps")->setChecked(true);
    const QAbstractItemModel* model = Grid(*map)->model();
    const int columns = model->columnCount();
    // A big font is laid out by lead byte, with 256 places for each, rounded up to whole rows as
    // the Unicode blocks are.
    const int rowsOf256 = (256 + columns - 1) / columns;
    // Row 0x00-0xFF (with 0x41) and row 0x81xx (0x8140, 0x8141).
    ASSERT_EQ(model->rowCount(), 2 * rowsOf256);
    // The second group begins after the rows of the first, and the trail byte 0x42 is the place
    // within it. The cell is a gap and so gives a code, 0x8142, where a filled cell gives a shape
    // index.
    const QModelIndex gap = model->index(rowsOf256 + 0x42 / columns, 0x42 % columns);
    EXPECT_EQ(gap.data(viewer::TGlyphMapModel::GapCodeRole).toInt(), 0x8142);
    EXPECT_EQ(gap.data(Qt::ToolTipRole).toString(), QString::fromUtf8("0x8142 。 IDEOGRAPHIC FULL STOP is not in the font."));
    // Shape 0 is 0x8140, so it stands at place 0x40 of its group and not at the start.
    EXPECT_EQ(model->index(rowsOf256 + 0x40 / columns, 0x40 % columns).data(viewer::TGlyphMapModel::ShapeIndexRole).toInt(), 0);
}

TEST_F(GlyphMapTest, TheTextLineDrawsABigFontPairedWithAPrimaryFont) {
    // The big font without a one-byte shape of its own: its 'A' comes from
    // the primary font once paired.
    testsupport::TBigFontSpec spec = testsupport::WorkedBigFont();
    // The last shape of the fixture is the one-byte 0x41. The removal goes by position, so a shape
    // added to the end of that fixture would be dropped in its place.
    spec.Shapes.pop_back();
    const QString big = WriteFont("big.shx", testsupport::BuildBigFont(spec));
    const QString primary = WriteFont("uni.shx", DemoUnicodeFont());
    const QString secondBig = WriteFont("big2.shx", testsupport::BuildBigFont(spec));
    auto map = OpenMap(big);
    auto* line = Control<QLineEdit>(*map, "edSampleText");
    auto* picture = Control<QLabel>(*map, "imSampleText");
    // The line is drawn by the worker, so the picture is read after a wait. When the text can't be
    // drawn the result is a null image and the label holds the reason instead.
    const auto drawn = [&] {
        EXPECT_TRUE(map->WaitForCells(20000));
        return picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    };
    line->setText(QString::fromUtf8("A、A"));
    // The font has no A of its own here, yet the comma still gives black pixels: a missing
    // character does not stop the line.
    const QImage alone = drawn();
    ASSERT_FALSE(alone.isNull()) << ToStd(picture->text());
    EXPECT_TRUE(HasColour(alone, 0x000000));
    // Paired by the button: the primary font draws the two A's.
    Dialogs->OpenAnswer = primary;
    Click(*map, "btnPairFont");
    EXPECT_EQ(map->PairFont(), primary);
    EXPECT_EQ(Control<QLabel>(*map, "lblPairFont")->text(), QStringLiteral("uni.shx"));
    const QImage paired = drawn();
    ASSERT_FALSE(paired.isNull()) << ToStd(picture->text());
    // Its strokes go up from the baseline, higher than the big font's.
    EXPECT_GT(PixelsOf(paired, 0x000000).size(), PixelsOf(alone, 0x000000).size());
    EXPECT_GT(paired.height(), alone.height());
    // The other way round: the Unicode font shown, the big font paired.
    ASSERT_TRUE(map->ShowFont(primary));
    map->SetPairFont(big);
    const QImage reversed = drawn();
    ASSERT_FALSE(reversed.isNull()) << ToStd(picture->text());
    // Which font is shown and which is paired must not matter. Comparing the sizes first gives a
    // readable failure before the whole images are compared.
    EXPECT_EQ(reversed.size(), paired.size());
    EXPECT_EQ(reversed, paired);
    // Two big fonts do not pair, and say so.
    ASSERT_TRUE(map->ShowFont(big));
    map->SetPairFont(secondBig);
    // Both the missing picture and the text in its place are checked, so the user is not left with
    // an old line or an empty one.
    EXPECT_TRUE(drawn().isNull());
    EXPECT_TRUE(picture->text().contains(QStringLiteral("Both fonts are big fonts"))) << ToStd(picture->text());
    // Unpaired again.
    Click(*map, "btnUnpair");
    // Without the pair the line returns to the size it had at the start, which shows that nothing
    // of the pairing is kept.
    EXPECT_EQ(drawn().size(), alone.size());
}

TEST_F(GlyphMapTest, TheSliderAndCtrlWheelZoomTheCellsWithinTheirRange) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    auto* slider = Control<QSlider>(*map, "sldZoom");
    EXPECT_EQ(slider->minimum(), 24);
    EXPECT_EQ(slider->maximum(), 256);
    slider->setValue(100);
    EXPECT_EQ(map->CellSize(), 100);
    // The slider sets the cell size and the rows at once; the height of a row is exactly that
    // size, while the width of a column may exceed it.
    EXPECT_EQ(Grid(*map)->rowHeight(0), 100);
    QWidget* viewport = Grid(*map)->viewport();
    // The cells widen to share the width left over: no strip stays empty
    // at the right.
    const int columns = Grid(*map)->model()->columnCount();
    // The columns are the whole number of cells that fit, and the rest is shared out in whole
    // pixels, so fewer pixels than there are columns stay unused. For a width of 750 and cells of
    // 100 that is 7 columns of 107, which take 749.
    EXPECT_EQ(columns, viewport->width() / 100);
    EXPECT_GE(Grid(*map)->columnWidth(0), 100);
    EXPECT_LE(columns * Grid(*map)->columnWidth(0), viewport->width());
    EXPECT_GT(columns * Grid(*map)->columnWidth(0), viewport->width() - columns);
    const QPointF at(10, 10);
    // An angle of 120 is one notch of an ordinary wheel. With Ctrl held it changes the cell size
    // instead of scrolling, here from 100 to 120, and the slider has to follow.
    QWheelEvent up(at, viewport->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    EXPECT_EQ(map->CellSize(), 120);
    EXPECT_EQ(slider->value(), 120);
    // Values outside the slider's range are brought to its ends: 1000 becomes 256 and 1 becomes
    // 24.
    map->SetCellSize(1000);
    EXPECT_EQ(map->CellSize(), 256);
    map->SetCellSize(1);
    EXPECT_EQ(map->CellSize(), 24);
    // The columns are as many as the grid's width holds.
    EXPECT_EQ(Grid(*map)->model()->columnCount(), std::max(1, viewport->width() / 24));
}

TEST_F(GlyphMapTest, CtrlCCopiesTheSelectedGlyphAsSvgAndPng) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    // Emptied first, so that what an earlier test copied can't be taken for the result of this
    // one.
    QGuiApplication::clipboard()->clear();
    map->SelectShape(4);  // zhe
    // The key goes to the grid, which needs the focus, as the search field would use Ctrl+C for
    // its own text.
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
    // Both colours are needed: black alone could be a solid block and white alone an empty
    // picture.
    EXPECT_TRUE(HasColour(image, 0x000000));
    EXPECT_TRUE(HasColour(image, 0xFFFFFF));
}

TEST_F(GlyphMapTest, CtrlCPutsTheCharacterOnTheClipboardAsTextOrItsCodeWhereItHasNone) {
    // Shift-JIS lead bytes; 0x8140 is the ideographic space, 0x8540 a code
    // the code page leaves empty.
    testsupport::TBigFontSpec spec = testsupport::WorkedBigFont();
    // Added after the three shapes of the fixture, so it becomes index 3, the one used in the
    // third case.
    spec.Shapes.push_back(Shape(0x8540, "", {1, 0x84, 0}));  // *08540,3 / 1,084,0
    spec.Slots = 9;
    struct TCase {
        QString File;
        std::string Bytes;
        int Shape;
        QString Text;
    };
    // The cases run from a plain character, through a code that the code page turns into U+3000,
    // to a code it has no character for. That one is written as \M+1 and the four hexadecimal
    // digits, 8540. The empty text of the last case stands for the shape's number.
    const TCase cases[] = {
        {"blocks.shx", BlocksFont(), 4, QString::fromUtf8("Ж")},
        {"big.shx", testsupport::BuildBigFont(spec), 0, QString::fromUtf8("\u3000")},
        {"big.shx", testsupport::BuildBigFont(spec), 3, QStringLiteral("\\M+18540")},
        {"lib.shx", DemoShapeLibrary(), 0, QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(ToStd(c.File));
        auto map = OpenMap(WriteFont(c.File, c.Bytes));
        QGuiApplication::clipboard()->clear();
        map->SelectShape(c.Shape);
        // Makes sure that the selection was taken, as Ctrl+C copies the selected shape and a
        // refused index would test another one.
        ASSERT_EQ(map->SelectedShape(), c.Shape);
        Grid(*map)->setFocus();
        QTest::keyClick(Grid(*map), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->hasText());
        // A shape library's shape has no character: its number.
        const QString expected = c.Text.isEmpty() ? QString::number(map->Glyphs().Number(c.Shape)) : c.Text;
        EXPECT_EQ(data->text(), expected);
        // The picture formats travel along with the text, so the program that receives the paste
        // can choose between them.
        EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
        EXPECT_TRUE(data->hasImage());
    }
}

TEST_F(GlyphMapTest, OpenCtrlOAndADroppedFileShowAnotherFont) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    // The file is named demo.shx but holds the Unicode font; the checks here go by path and title.
    const QString other = WriteFont("demo.shx", DemoUnicodeFont());
    // The button, the user cancelling.
    Dialogs->OpenAnswer.reset();
    Click(*map, "btnOpen");
    ASSERT_EQ(Dialogs->OpenStarts.size(), 1);
    // Compared as folders and not as strings, so a closing slash on one side makes no difference.
    EXPECT_EQ(QDir(Dialogs->OpenStarts.front()), QDir(FontsDir()));
    EXPECT_TRUE(Dialogs->OpenFilters.front().contains(QStringLiteral("*.shx")));
    // After a cancelled dialog the old font is still shown.
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "blocks.shx");
    // Ctrl+O, a font chosen.
    Dialogs->OpenAnswer = other;
    QTest::keyClick(Grid(*map), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Dialogs->OpenStarts.size(), 2);
    EXPECT_EQ(map->Glyphs().Path(), other);
    EXPECT_TRUE(map->windowTitle().endsWith(QStringLiteral("demo.shx")));
    // A file dropped on the grid.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(FontsDir() + "blocks.shx")});
    // The enter event comes before the drop, as in a real drag; a window that does not accept it
    // would get no drop from the system.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map.get(), &drop);
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "blocks.shx");
    EXPECT_EQ(map->Glyphs().Count(), 6);
    // A drag of no file is refused.
    auto* text = new QMimeData;
    text->setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, text, Qt::LeftButton, Qt::NoModifier);
    // Set to refused beforehand, so that the check below fails if the map accepts the event and
    // not because of the state it began in.
    refused.setAccepted(false);
    QApplication::sendEvent(map.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    delete mime;
    delete text;
}

TEST_F(GlyphMapTest, EnterShowsTheSelectedGlyphLarge) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    map->SelectShape(4);
    Grid(*map)->setFocus();
    // Return in the grid does what a double click does; in the search field the same key moves to
    // the next match.
    QTest::keyClick(Grid(*map), Qt::Key_Return);
    EXPECT_FALSE(Control<QLabel>(*map, "imLarge")->pixmap().isNull());
    EXPECT_TRUE(Control<QLabel>(*map, "lblLarge")->text().startsWith(QStringLiteral("U+0416")));
}

TEST_F(GlyphMapTest, SaveGlyphWritesSvgAndDxfInMillimetresOrPngByTheNamesExtension) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    map->SelectShape(4);
    const QString svgPath = FontsDir() + "zhe.svg";
    Dialogs->SaveAnswer = svgPath;
    // The height belongs to the font's Above value: 25 mm over 10 units gives 2.5 mm for a unit.
    Control<QDoubleSpinBox>(*map, "spnTextHeight")->setValue(25);
    QTest::mouseClick(Control<QPushButton>(*map, "btnSaveGlyph"), Qt::LeftButton);
    ASSERT_EQ(Dialogs->SaveRequests.size(), 1u);
    // The name proposed is made from the font's file name and the four-digit code of the
    // character. The extension of the name that comes back decides the format.
    EXPECT_EQ(Dialogs->SaveRequests[0].FileName, QStringLiteral("blocks-0416.svg"));
    // Real size: zhe is 8 units high in a font of Above 10: 20 mm at 25 mm,
    // with a margin of a sixteenth of the height round it.
    const std::string svg = testsupport::ReadFileBytes(ToStd(svgPath));
    EXPECT_TRUE(svg.find("<svg") != std::string::npos);
    // xmllint reads the file and prints nothing when it is well-formed XML; a broken tag gives a
    // non-zero exit code.
    const testsupport::TToolResult lint = testsupport::RunTool("/usr/bin/xmllint", {"--noout", ToStd(svgPath)});
    EXPECT_EQ(lint.ExitCode, 0) << lint.Err;
    // 8 units × 2.5 mm is 20 mm. The margin is 25 / 16 = 1.5625 mm on either side, and 20 + 3.125
    // = 23.125.
    EXPECT_TRUE(svg.find("height=\"23.1250mm\"") != std::string::npos) << svg.substr(0, 400);
    // The DXF of the same glyph, read back by ezdxf: its strokes span 20 mm.
    const QString dxfPath = FontsDir() + "zhe.dxf";
    Dialogs->SaveAnswer = dxfPath;
    QTest::mouseClick(Control<QPushButton>(*map, "btnSaveGlyph"), Qt::LeftButton);
    const std::string script =
        "import sys, ezdxf\n"
        "from ezdxf import bbox\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "box = bbox.extents(doc.modelspace())\n"
        "print(doc.header.get('$INSUNITS', 0), round(box.size.x, 3), round(box.size.y, 3))\n";
    const testsupport::TToolResult read = testsupport::RunTool("/usr/bin/python3", {"-c", script, ToStd(dxfPath)});
    EXPECT_EQ(read.ExitCode, 0) << read.Err;
    // The 4 is the DXF unit code for millimetres. The extents have no margin, unlike the SVG, so
    // both sides are exactly 8 × 2.5 = 20.
    EXPECT_EQ(read.Out, "4 20.0 20.0\n") << read.Err;
    const QString pngPath = FontsDir() + "zhe.png";
    Dialogs->SaveAnswer = pngPath;
    QTest::mouseClick(Control<QPushButton>(*map, "btnSaveGlyph"), Qt::LeftButton);
    // Read back from the disk, so the test covers the file that was written and not an image in
    // memory.
    const QImage png(pngPath);
    ASSERT_FALSE(png.isNull());
    EXPECT_TRUE(HasColour(png.convertToFormat(QImage::Format_RGB32), 0x000000));
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
}

TEST_F(GlyphMapTest, ADoubleClickShowsTheGlyphLargeWithItsBounds) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    // Index 4 in the first row is zhe, which needs at least five columns; the check below stops
    // the test if the cell has no place on the screen.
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
    // The stroke is black, so red pixels can only be the marks for the bounds.
    EXPECT_TRUE(HasColour(large, 0xFF0000));
    // The second line gives the extent of the ink in the font's own units, which do not change
    // with the zoom.
    EXPECT_EQ(Control<QLabel>(*map, "lblLarge")->text(),
              QString::fromUtf8("U+0416 Ж  CYRILLIC CAPITAL LETTER ZHE  (zhe)\nBounds in shape units: x 0 to 8, y 0 to 8"));
}

TEST_F(GlyphMapTest, AFontOfEveryNumberOpensWithOnlyTheVisibleCellsDrawn) {
    // A shape library of 65535 shapes, numbered 1 to 65535.
    std::vector<testsupport::TShapeSpec> shapes;
    // The counter is an int on purpose of the limit: a 16-bit one would go from 65535 back to 0
    // and the loop would not end.
    for (int number = 1; number <= 0xFFFF; ++number)
        shapes.push_back(Shape(static_cast<uint16_t>(number), "", {1, 0x84, 0}));
    auto map = OpenMap(WriteFont("all.shx", testsupport::BuildShx(TLayout::Shapes11, shapes)));
    EXPECT_EQ(map->Glyphs().Count(), 65535);
    EXPECT_GT(map->CachedGlyphs(), 0);
    // The same upper limit as for the corpus font: how many cells are drawn depends on the window
    // and not on the size of the font.
    EXPECT_LT(map->CachedGlyphs(), 400);
    // Indexes start at 0 and numbers at 1, so the last index, 65534, is shape 65535. Selecting it
    // also makes the grid scroll to its far end.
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
    // Codes with a lead byte are written with four digits and the one-byte code with two, in
    // hexadecimal only.
    EXPECT_EQ(font.NumberText(0), QStringLiteral("0x8140"));
    EXPECT_EQ(font.NumberText(1), QStringLiteral("0x8141"));
    EXPECT_EQ(font.NumberText(2), QStringLiteral("0x41"));
    // Characters are found through the code page, so searching for 、 leads back to shape 0x8141 a
    // few lines below.
    EXPECT_EQ(font.Character(0), U'\u3000');
    EXPECT_EQ(font.Character(1), U'、');
    EXPECT_EQ(font.Character(2), U'A');
    EXPECT_EQ(Grid(*map)->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QString::fromUtf8("0x8140 \u3000  IDEOGRAPHIC SPACE"));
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
    // Drawn here directly, without the map or its worker, so that a failure names the index of the
    // shape.
    for (int i = 0; i < drawn.Count(); ++i) EXPECT_TRUE(drawn.Picture(i, 64).Error.isEmpty()) << i;
}

// An extended font has codes its code page lacks (0x817F in Shift-JIS)
// and may give a number twice: the row counts them once and never more
// than its total.
TEST_F(GlyphMapTest, ABigFontsCoverageNeverCountsAboveTheTotal) {
    testsupport::TBigFontSpec spec = testsupport::WorkedBigFont();
    // 0x817F is a code for which the code page has no character, and 0x8141 is already in the
    // fixture, so the font now has five shapes but four different codes.
    spec.Shapes.push_back({0x817F, "", {0x10, 0}});
    spec.Shapes.push_back({0x8141, "", {0x10, 0}});
    spec.Slots = 11;
    viewer::TGlyphFont font;
    font.Load(WriteFont("extra.shx", testsupport::BuildBigFont(spec)));
    int valid = 0;
    // Counts the trail bytes that give a character after lead byte 0x81. The total is taken from
    // the code page itself and not written down as a number.
    for (int trail = 0; trail < 256; ++trail) valid += shxfont::CodeToChar(static_cast<uint16_t>(0x8100 | trail), "CP932") != 0;
    // Without this flag the loop would pass even if the row were missing from the coverage.
    bool seen = false;
    for (const viewer::TCoverageGroup& group : font.Coverage()) {
        EXPECT_LE(group.Present, group.Total) << ToStd(group.Name);
        if (group.Name != QStringLiteral("0x81xx")) continue;
        seen = true;
        // Present are 0x8140, 0x8141, counted once, and 0x817F. The last one is not among the
        // valid codes, so the total is raised by one to hold it; otherwise a full row could show
        // more shapes than places.
        EXPECT_EQ(group.Present, 3);
        EXPECT_EQ(group.Total, valid + 1);
    }
    EXPECT_TRUE(seen);
}

TEST_F(GlyphMapTest, TheGridsContextMenuHoldsTheGlyphsCommands) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    QTableView* grid = Grid(*map);
    // With this policy Qt builds the menu from the grid's own list of actions, so the order
    // checked below is the order in the menu.
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList names;
    for (const QAction* action : grid->actions()) names.append(action->text());
    const QStringList expected = {"Show large", "Copy as SVG and PNG", QString::fromUtf8("Save glyph…"),
                                  QString::fromUtf8("Export sheet…")};
    EXPECT_EQ(names, expected);
    EXPECT_NE(map->findChild<QPushButton*>(QStringLiteral("btnExportSheet")), nullptr);
    map->SelectShape(1);
    QGuiApplication::clipboard()->clear();
    // The actions are found by object name and triggered directly, which covers what they do
    // without opening a menu that would wait for the user.
    grid->findChild<QAction*>(QStringLiteral("actCopyGlyph"))->trigger();
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
    grid->findChild<QAction*>(QStringLiteral("actShowLarge"))->trigger();
    // Shape 1 is B, so the large view must speak of U+0042.
    EXPECT_TRUE(Control<QLabel>(*map, "lblLarge")->text().startsWith(QStringLiteral("U+0042")));
}

TEST_F(GlyphMapTest, ExportSheetWritesTheSheetOfTheFont) {
    auto map = OpenMap(WriteFont("blocks.shx", BlocksFont()));
    const QString target = FontsDir() + "sheet.pdf";
    Dialogs->SaveAnswer = target;
    QTest::mouseClick(Control<QPushButton>(*map, "btnExportSheet"), Qt::LeftButton);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    ASSERT_EQ(Dialogs->SaveRequests.size(), 1u);
    // The proposed name is that of the font with another extension; the file is written under the
    // answer given, sheet.pdf.
    EXPECT_EQ(Dialogs->SaveRequests[0].FileName, QStringLiteral("blocks.pdf"));
    // A PDF file begins with these five characters, so this tells a real document from an empty or
    // foreign file.
    EXPECT_EQ(testsupport::ReadFileBytes(ToStd(target)).substr(0, 5), "%PDF-");
}

TEST_F(GlyphMapTest, ExportSheetSaysHowManyGlyphsDidNotDraw) {
    auto map = OpenMap(WriteFont("broken.shx", testsupport::BuildShx(TLayout::Shapes10, {
        testsupport::HeaderShape("broken", {10, 3, 0, 0}),  // *0,4,broken / 10,3,0,0
        Shape(65, "good", {0x14, 0}),                       // *65,2,good / 014,0
        Shape(66, "bad", {8, 1, 0}),                        // *66,3,bad / 8,1,0 (code 8 lacks its pair)
    })));
    Dialogs->SaveAnswer = FontsDir() + "broken.pdf";
    QTest::mouseClick(Control<QPushButton>(*map, "btnExportSheet"), Qt::LeftButton);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    // One bad glyph does not stop the export: the file is saved, no error dialog appears, and the
    // status line gives the count.
    EXPECT_EQ(Control<QLabel>(*map, "lblStatus")->text(),
              QStringLiteral("Saved broken.pdf. 1 of its glyphs did not draw; their cells say why."));
}

TEST_F(GlyphMapTest, ExportingASheetLeavesTheSharedPenPositionsAlone) {
    // Shape 65 saves a position and never takes it back.
    auto map = OpenMap(WriteFont("push.shx", testsupport::BuildShx(TLayout::Shapes10, {
        testsupport::HeaderShape("push", {10, 3, 0, 0}),  // *0,4,push / 10,3,0,0
        Shape(65, "keep", {5, 1, 0x84, 0}),               // *65,4,keep / 5,1,084,0
    })));
    shxfont::TPositionStack& stack = shxfont::PositionStack();
    while (stack.Count() > 0) stack.Pop();
    // Put on the stack after the map has opened, so the drawing of cells is over and the export is
    // what the marker is tested against.
    stack.Push(shxfont::TPosition(3, 4));  // what the main window's last drawing left
    Dialogs->SaveAnswer = FontsDir() + "push.pdf";
    QTest::mouseClick(Control<QPushButton>(*map, "btnExportSheet"), Qt::LeftButton);
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    // The export runs the unmatched push of shape 65 too; a second entry here would mean that it
    // drew with the shared stack.
    ASSERT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Peek().X(), 3);
    EXPECT_EQ(stack.Peek().Y(), 4);
    stack.Pop();
}

TEST_F(GlyphMapTest, TheProgramTakesOneFileForTheMap) {
    QProcess program;
    // Neither file has been written. The program has to refuse the call for the number of
    // arguments, before it opens anything.
    program.start(QStringLiteral(VELLUMARK_VIEWER_PROGRAM),
                  {QStringLiteral("--map"), FontsDir() + "a.shx", FontsDir() + "b.shx"});
    ASSERT_TRUE(program.waitForFinished(10000));
    // A wrong call gives exit code 2 and the usage text on standard error; help that was asked for
    // goes to standard output.
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("Usage: vellumark [PATH]")));
    program.start(QStringLiteral(VELLUMARK_VIEWER_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardOutput()).contains(QStringLiteral("--map <FILE>")));
}

TEST_F(GlyphMapTest, ACostlyFontIsDrawnOffTheWindowsThreadWithPlaceholdersMeanwhile) {
    // OpenMap is not used here because it waits for the cells, and this test looks at the time
    // before they arrive.
    auto map = std::make_unique<viewer::TfrmGlyphMap>(Dialogs);
    map->resize(1000, 700);
    map->show();
    ASSERT_TRUE(map->ShowFont(WriteFont("costly.shx", CostlyFont())));
    // The window has read the file and measured nothing, drawn nothing.
    EXPECT_FALSE(map->Glyphs().HeightKnown());
    QCoreApplication::processEvents();
    // Grabbing makes the grid paint itself at once. With nothing cached it must paint
    // placeholders, which contain no black.
    const QImage before = Grid(*map)->viewport()->grab().toImage();
    EXPECT_FALSE(HasColour(before, 0x000000)) << "a glyph was drawn on the window's thread";
    EXPECT_EQ(map->CachedGlyphs(), 0);
    // The worker measures the font, hands its height over and draws the cells.
    ASSERT_TRUE(map->WaitForCells(60000));
    EXPECT_TRUE(map->Glyphs().HeightKnown());
    // All twelve shapes fit the window, so all of them have been asked for and cached.
    EXPECT_EQ(map->CachedGlyphs(), 12);
    EXPECT_TRUE(HasColour(Grid(*map)->viewport()->grab().toImage(), 0x000000));
    // Another font while the worker draws: only the new font's cells arrive.
    map->ShowFont(WriteFont("costly2.shx", CostlyFont()));
    ASSERT_TRUE(map->ShowFont(WriteFont("blocks.shx", BlocksFont())));
    ASSERT_TRUE(map->WaitForCells(60000));
    EXPECT_EQ(map->CachedGlyphs(), 6);
}

TEST_F(GlyphMapTest, TheWorkerDrawsTheNewestScreenFirstInReadingOrder) {
    viewer::TGlyphWorker worker;
    std::vector<int> order;
    // The connection is made before any request, so no picture is missed, and the order of the
    // signals is the order of drawing.
    QObject::connect(&worker, &viewer::TGlyphWorker::Drawn,
                     [&order](int AShape, int, const viewer::TGlyphPicture&) { order.push_back(AShape); });
    worker.Open(WriteFont("costly.shx", CostlyFont()));
    // A key joins the shape index with the cell size, so the same shape at another size is a
    // separate piece of work.
    const auto key = [](int AShape) { return viewer::TGlyphWorker::Key(AShape, 32); };
    // An older screen, then a newer one, which also asks again for shape 6.
    worker.RequestAll({key(5), key(6), key(7)});
    // Shape 6 is in both requests but may be drawn once only; the newer list goes before what is
    // left of the older one.
    worker.RequestAll({key(1), key(2), key(6)});
    // Waits in steps of a millisecond, for a minute at most apart from the time spent on events.
    // Handling events in the loop lets the worker's signals arrive on this thread.
    for (int i = 0; i < 60000 && !worker.Idle(); ++i) {
        QCoreApplication::processEvents();
        QThread::usleep(1000);
    }
    // The worker may turn idle just after posting its last picture, so the events are handled once
    // more before the list is read.
    QCoreApplication::processEvents();
    // Each once; the older screen's 5 and 7 may come first only if the
    // worker had begun on them before the newer screen arrived.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 5, 6, 7}));
    const auto at = [&order](int AShape) { return std::find(order.begin(), order.end(), AShape) - order.begin(); };
    // Within the newer request the order given is kept, which on the screen is the reading order.
    EXPECT_LT(at(1), at(2));
    EXPECT_LT(at(2), at(7));
}

TEST_F(GlyphMapTest, AFileThatDoesNotReadLeavesTheMapEmptyWithItsReason) {
    viewer::TfrmGlyphMap map(Dialogs);
    EXPECT_FALSE(map.ShowFont(WriteFont("bad.shx", "not a shape file at all, just text")));
    EXPECT_EQ(map.Glyphs().Count(), 0);
    // The reason goes to the status line after the file name and not into a dialog, so moving
    // through a list of fonts is not interrupted.
    EXPECT_TRUE(Status(map).startsWith(QStringLiteral("bad.shx: "))) << ToStd(Status(map));
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

// ---- the map and the main window ----

class GlyphMapAndMainWindow : public WindowTest {
protected:
    static viewer::TfrmGlyphMap* Map(viewer::TfrmMain& AWindow) {
        // Opens the map the way a user does, through the action, and returns the window that the
        // main window holds. A second call shows the same window again and does not make another
        // one.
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
    // The same action object sits on the shape list and on the glyph picture, so its text and
    // shortcut are set in one place.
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
    // The font is looked up by name, since its position depends on which files the folder holds.
    Pick(fonts, fonts->findText("uni.shx"));
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "uni.shx");
    EXPECT_EQ(map->Glyphs().Count(), 2);
    // Closed, it reads the font picked when it opens again.
    map->close();
    Pick(fonts, fonts->findText("demo.shx"));
    // While closed, the map does not follow the list and keeps its old font; opening it again
    // catches up with the font picked meanwhile.
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "uni.shx");
    EXPECT_EQ(Map(*window), map);
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "demo.shx");
    // The main window refuses a big font, as ever; the map shows it.
    WriteFont("big.shx", testsupport::BuildBigFont(testsupport::WorkedBigFont()));
    // big.shx was written after the folder had been listed, so the entries are put in by hand.
    fonts->clear();
    fonts->addItems({"big.shx", "demo.shx", "uni.shx"});
    Pick(fonts, 0);
    EXPECT_EQ(Dialogs->Errors, QStringList({"BigFont is not support!"}));
    // Both fonts have three shapes, so the path checked next is what shows that the map has moved
    // on while the main window has stayed with demo.shx.
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->count(), 3);  // still demo's
    EXPECT_EQ(map->Glyphs().Path(), FontsDir() + "big.shx");
    EXPECT_EQ(map->Glyphs().Count(), 3);
    // The name is looked for in a folder chosen next: where it is missing,
    // the map is empty and says why.
    Dialogs->FolderAnswer = FontsDir() + "none";
    ASSERT_TRUE(QDir().mkpath(FontsDir() + "none"));
    Click(*window, "btnSelFontsDirPath");
    // The map goes by the name picked, even where the main window has refused that font, and tries
    // it in the new folder; the font from the old folder must not stay on show.
    EXPECT_EQ(map->Glyphs().Count(), 0);
    EXPECT_TRUE(Control<QLabel>(*map, "lblStatus")->text().startsWith(QStringLiteral("big.shx: ")));
}

TEST_F(GlyphMapAndMainWindow, AClickInTheMapSelectsAndDrawsTheShapeInTheMainWindow) {
    WriteFont("demo.shx", DemoShapesFont());
    // An index of -1 remembers no shape, so the selection found below can only come from the
    // click.
    RememberFont(FontsDir(), "demo.shx", -1);
    auto window = OpenWindow();
    viewer::TfrmGlyphMap* map = Map(*window);
    auto* grid = Control<QTableView>(*map, "grdGlyphs");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
    auto* shapes = Control<QComboBox>(*window, "cbShapeNum");
    EXPECT_EQ(shapes->currentIndex(), 2);  // lca, shape 97
    EXPECT_TRUE(HasColour(PaneImage(*window), 0x000000));
    // The click has to do all that a pick in the list does: select the entry, draw the glyph and
    // fill in its definition.
    EXPECT_FALSE(Control<QPlainTextEdit>(*window, "memGlyphDef")->toPlainText().isEmpty());
}

TEST_F(GlyphMapAndMainWindow, AShapePickedInAnotherFontLeavesTheMainWindowAlone) {
    WriteFont("demo.shx", DemoShapesFont());
    const QString other = WriteFont("other.shx", DemoShapesFont());
    RememberFont(FontsDir(), "demo.shx", -1);
    auto window = OpenWindow();
    // The second argument is a shape number and not an index. Both files hold the same shapes, so
    // 97 exists in either, and it is the path that makes the first call have no effect.
    window->SelectShapeOfFont(other, 97);
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->currentIndex(), -1);
    window->SelectShapeOfFont(FontsDir() + "demo.shx", 97);
    // With the path of the loaded font the number 97 is found at position 2 of the list.
    EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->currentIndex(), 2);
}
