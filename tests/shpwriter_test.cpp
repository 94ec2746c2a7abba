// The whole font as a .shp file, and vellumark-cli export.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "Errors.h"
#include "Font.h"
#include "CliRunner.h"
#include "ShpReader.h"
#include "ShxBuilder.h"
#include "ShxWriter.h"
#include "Text.h"

using namespace shxfont;
using testsupport::TLayout;
using testsupport::TShapeSpec;

namespace {

using TBytes = std::vector<uint8_t>;

std::string FixtureFile(const std::string& AName, TLayout ALayout, const std::vector<TShapeSpec>& AShapes) {
    return testsupport::WriteTempFile(AName, testsupport::BuildShx(ALayout, AShapes));
}

std::unique_ptr<TShxFont> Load(const std::string& AName, TLayout ALayout, const std::vector<TShapeSpec>& AShapes) {
    auto font = std::make_unique<TShxFont>();
    font->LoadFromFile(FixtureFile(AName, ALayout, AShapes));
    return font;
}

// The first two lines of the export.
std::string HeaderLines(TShxFont& AFont) {
    const std::string text = AFont.GetShpFileText();
    return text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2);
}

std::string ExportError(TShxFont& AFont, const std::string& APath) {
    try {
        AFont.ExportToShpFile(APath);
    } catch (const EShxError& e) {
        return e.what();
    }
    return "no error";
}

// *65,3,a 1,2,0 / *66,9 014 eight times, 0 / *67,0,e (no code bytes)
const std::vector<TShapeSpec> kSmallShapes = {
    testsupport::HeaderShape("F", {21, 7, 2, 0}),
    testsupport::Shape(65, "a", {1, 2, 0}),
    testsupport::Shape(66, "", {0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0}),
    testsupport::Shape(67, "e", {}),
};

}  // namespace

TEST(ShpWriter, HeaderLinesForEachKind) {
    auto unicode = Load("uni.shx", TLayout::Unifont, {testsupport::HeaderShape("Sample", {24, 8, 0, 2, 0, 0}),
                                                      testsupport::Shape(65, "a", {0})});
    EXPECT_EQ(HeaderLines(*unicode), "*UNIFONT,6,Sample\r\n24,8,0,2,0,0\r\n");
    auto shapes = Load("shapes.shx", TLayout::Shapes10, {testsupport::HeaderShape("Name", {21, 7, 2, 0}),
                                                         testsupport::Shape(65, "a", {0})});
    EXPECT_EQ(HeaderLines(*shapes), "*0,4,Name\r\n21,7,2,0\r\n");
    auto shapes11 = Load("shapes11.shx", TLayout::Shapes11, {testsupport::HeaderShape("Eleven", {200, 255, 1, 0}),
                                                             testsupport::Shape(65, "a", {0})});
    EXPECT_EQ(HeaderLines(*shapes11), "*0,4,Eleven\r\n200,255,1,0\r\n");
    auto library = Load("library.shx", TLayout::Shapes10, {testsupport::Shape(65, "a", {0})});
    EXPECT_EQ(HeaderLines(*library), "*65,1,a\r\n0\r\n");  // no header shape, no header
    // A font never loaded has no kind of its own: the other form.
    TShxFont built;
    built.Add(std::make_unique<TShxShape>(&built, 65, 2));
    EXPECT_EQ(HeaderLines(built), "*UNIFONT,6,\r\n10,3,0,2,0,0\r\n");
}

// A shape library exported and read back is a library again: no header
// shape, and the defaults of a font without one.
TEST(ShpWriter, ALibraryReadsBackAsALibrary) {
    auto library = Load("library2.shx", TLayout::Shapes11, {testsupport::Shape(65, "a", {0}), testsupport::Shape(0x2400, "b", {1, 0})});
    ASSERT_FALSE(library->IsFont());
    const TShpReadResult back = ReadShpText(library->GetShpFileText());
    EXPECT_FALSE(back.Font->IsFont());
    EXPECT_EQ(back.Font->FontKind(), fkShpFont);
    ASSERT_EQ(back.Font->Count(), 2);
    EXPECT_EQ(back.Font->GetShape(0)->Number(), 65);
    EXPECT_EQ(back.Font->FontName(), u"");
    EXPECT_EQ(ShxFileBytes(*back.Font, fkShpFont).substr(24, 6), std::string("\x41\0\0\x24\x02\0", 6));
}

// A header shape without a name gives the font its file's name, folder
// included; the exported header names it by the base name alone.
TEST(ShpWriter, AFontNamedByItsFileExportsItsBaseName) {
    std::filesystem::create_directories(testsupport::TempDir() + "/fx");
    for (const TLayout layout : {TLayout::Shapes10, TLayout::Unifont}) {
        auto font = Load("fx/simple.shx", layout, {testsupport::HeaderShape("", {8, 2, 0, 0, 0, 0}), testsupport::Shape(65, "a", {0})});
        const std::u16string expected = Utf8ToUtf16(testsupport::TempDir() + "/fx/simple");
        EXPECT_EQ(font->FontName(), expected);
        EXPECT_EQ(font->ShpHeaderName(), u"simple");
        EXPECT_EQ(HeaderLines(*font).substr(0, HeaderLines(*font).find("\r\n")),
                  layout == TLayout::Unifont ? "*UNIFONT,6,simple" : "*0,4,simple");
        EXPECT_EQ(font->FontName(), expected);
    }
    // A name of the font's own stays as it is, a folder-like part included.
    auto named = Load("fx/named.shx", TLayout::Shapes10, {testsupport::HeaderShape("ISO3098/1", {8, 2, 0, 0}), testsupport::Shape(65, "a", {0})});
    EXPECT_EQ(named->ShpHeaderName(), u"ISO3098/1");
}

TEST(ShpWriter, WholeFileLayout) {
    auto font = Load("small.shx", TLayout::Shapes10, kSmallShapes);
    font->SetMaxStrLen(8);
    // Each definition is an item with a line end of its own; the second
    // one ends in a break already, the third is a head line only, and the
    // empty item closes the file.
    const std::string expected =
        "*0,4,F\r\n21,7,2,0\r\n"
        "*65,3,a\r\n1,2,0\r\n"
        "*66,9\r\n014,014,014,014,014,014,014,014,0\r\n\r\n"
        "*67,0,e\r\n\r\n"
        "\r\n";
    EXPECT_EQ(font->GetShpFileText(), expected);
    const std::string path = testsupport::TempDir() + "/small.shp";
    font->ExportToShpFile(path);
    EXPECT_EQ(testsupport::ReadFileBytes(path), expected);
}

TEST(ShpWriter, BudgetMovesOnlyTheBreaks) {
    TBytes many(200, 0x14);
    many.push_back(0);
    auto font = Load("budget.shx", TLayout::Shapes10, {testsupport::HeaderShape("B", {21, 7, 2, 0}), testsupport::Shape(65, "a", many)});
    auto withoutBreaks = [](std::string AText) {
        std::erase(AText, '\r');
        std::erase(AText, '\n');
        return AText;
    };
    font->SetMaxStrLen(8);
    const std::string narrow = font->GetShpFileText();
    font->SetMaxStrLen(128);
    const std::string wide = font->GetShpFileText();
    EXPECT_NE(narrow, wide);
    EXPECT_EQ(withoutBreaks(narrow), withoutBreaks(wide));
    EXPECT_EQ(narrow.substr(0, 20), wide.substr(0, 20));
}

TEST(ShpWriter, NamesAreEncodedBackByteForByte) {
    // Windows-1252 letters and the five unassigned bytes.
    const std::string name = "caf\xE9 \x80\x81\x8D\x8F\x90\x9D\x9F\xFF";
    auto font = Load("names.shx", TLayout::Shapes10, {testsupport::HeaderShape("Fn\xE9", {21, 7, 2, 0}),
                                                      testsupport::Shape(65, name, {0})});
    const std::string text = font->GetShpFileText();
    EXPECT_EQ(text.substr(0, 10), "*0,4,Fn\xE9\r\n");
    EXPECT_NE(text.find("*65,1," + name + "\r\n0\r\n"), std::string::npos);
}

TEST(ShpWriter, CrLfEverywhereAndNoByteOrderMark) {
    REQUIRE_CORPUS();
    TShxFont font;
    font.LoadFromFile(testsupport::CorpusFile("ISO3098B.SHX"));
    const std::string text = font.GetShpFileText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '*');
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}

TEST(ShpWriter, EmptyFontWritesNothing) {
    TShxFont font;
    const std::string existing = testsupport::WriteTempFile("existing.shp", "keep me\r\n");
    font.ExportToShpFile(existing);
    EXPECT_EQ(testsupport::ReadFileBytes(existing), "keep me\r\n");
    const std::string absent = testsupport::TempDir() + "/never.shp";
    font.ExportToShpFile(absent);
    EXPECT_FALSE(std::filesystem::exists(absent));
}

TEST(ShpWriter, TruncatedShapeRaisesAndTouchesNoFile) {
    // *66,2,bad 3,2: the factor has no byte after it.
    auto font = Load("truncated.shx", TLayout::Shapes10, {testsupport::Shape(65, "a", {0}), testsupport::Shape(66, "bad", {3, 2})});
    const std::string existing = testsupport::WriteTempFile("truncated-old.shp", "keep me\r\n");
    EXPECT_EQ(ExportError(*font, existing), "Unexpected Special Code: [0, 3, 1]!");
    EXPECT_EQ(testsupport::ReadFileBytes(existing), "keep me\r\n");
    const std::string absent = testsupport::TempDir() + "/truncated-new.shp";
    EXPECT_EQ(ExportError(*font, absent), "Unexpected Special Code: [0, 3, 1]!");
    EXPECT_FALSE(std::filesystem::exists(absent));
}

TEST(ShpWriter, FailedWriteLeavesTheExistingFileUnchanged) {
    auto font = Load("big.shx", TLayout::Shapes10, {testsupport::Shape(65, "a", TBytes(2000, 1))});
    const std::string folder = testsupport::TempDir() + "/failed-export";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/out.shp";
    const std::string old = testsupport::ReadFileBytes(testsupport::WriteTempFile("failed-export/out.shp", "old\r\n"));
    // Files may grow to 100 bytes only: the write fails halfway, as on a
    // full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string message = ExportError(*font, path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, "Error Writing File \"" + path + "\": File too large!");
    EXPECT_EQ(testsupport::ReadFileBytes(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// ---- vellumark-cli export ----

namespace {

using TRun = testsupport::TCliResult;
const auto RunCli = testsupport::RunCliLine;

}  // namespace

TEST(CliExport, WritesTheFontsText) {
    const std::string file = FixtureFile("cli-small.shx", TLayout::Shapes10, kSmallShapes);
    const std::string out = testsupport::TempDir() + "/cli-small.shp";
    TShxFont font;
    font.LoadFromFile(file);
    const TRun byDefault = RunCli("export " + file + " " + out);
    EXPECT_EQ(byDefault.Status, 0) << byDefault.Err;
    EXPECT_EQ(testsupport::ReadFileBytes(out), font.GetShpFileText());
    const TRun narrow = RunCli("export " + file + " " + out + " --max-str-len 0");
    EXPECT_EQ(narrow.Status, 0) << narrow.Err;
    font.SetMaxStrLen(8);
    EXPECT_EQ(testsupport::ReadFileBytes(out), font.GetShpFileText());
}

TEST(CliExport, FailuresExitWithTheMessage) {
    const std::string out = testsupport::TempDir() + "/cli-failed.shp";
    const std::string truncated = FixtureFile("cli-truncated.shx", TLayout::Shapes10, {testsupport::Shape(66, "bad", {3, 2})});
    const TRun run = RunCli("export " + truncated + " " + out);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "Unexpected Special Code: [0, 3, 1]!\n");
    const std::string headerOnly =
        FixtureFile("cli-header-only.shx", TLayout::Shapes10, {testsupport::HeaderShape("H", {21, 7, 2, 0})});
    const TRun empty = RunCli("export " + headerOnly + " " + out);
    EXPECT_EQ(empty.Status, 1);
    EXPECT_EQ(empty.Err, "The font holds no shapes: nothing written!\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(RunCli("export " + truncated).Status, 2);
    EXPECT_EQ(RunCli("export " + truncated + " " + out + " --max-str-len x").Status, 2);
}

// A damaged record's name may hold a line break, which would end the head
// line and make the rest of the name a line of codes: the export writes
// each CR and LF as a space, so that it compiles again; other control
// bytes and every other name stay byte for byte.
TEST(ShpWriter, LineBreaksInNamesAreWrittenAsSpaces) {
    auto font = Load("breaks.shx", TLayout::Shapes11,
                     {testsupport::HeaderShape("font\rname", {16, 4, 0, 0}), {0x7F22, "line\rbreak\nname", {0x14, 0}},
                      {66, "tab\tand\x1A", {0x14, 0}}, {67, "\xB9\xA4 high", {0x14, 0}}});
    const std::string text = font->GetShpFileText();
    EXPECT_EQ(text.rfind("*0,4,font name\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("*32546,2,line break name\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("*66,2,tab\tand\x1A\r\n"), std::string::npos);
    EXPECT_NE(text.find("*67,2,\xB9\xA4 high\r\n"), std::string::npos);
    const TShpReadResult back = ReadShpText(text);
    ASSERT_EQ(back.Font->Count(), 3);
    EXPECT_EQ(back.Font->FontName(), u"font name");
    EXPECT_EQ(back.Font->GetShape(0)->Name(), u"line break name");
    EXPECT_EQ(back.Font->GetShape(1)->Name(), font->GetShape(1)->Name());
    EXPECT_EQ(back.Font->GetShape(2)->Name(), font->GetShape(2)->Name());
    // The shape's own definition text keeps the name as it is.
    EXPECT_EQ(font->GetShape(0)->GetGlyphDefinition(10), u"*32546,2,line\rbreak\nname\r\n014,0");
}
