// The settings file reader and writer, and the number forms of the boxes
// and of the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLocale>
#include <QTemporaryDir>

#include <filesystem>

#include "IniFile.h"
#include "NumberText.h"
#include "ShxBuilder.h"

using viewer::TIniFile;

namespace {

// The text is built to catch careless lookups: FontsDirPath stands only in [Other], the section
// name is in lower case, and MaxStrLen has spaces around its equals sign.
const char* const kForeign =
    "; written by hand\r\n"
    "[Other]\r\n"
    "FontsDirPath=/elsewhere/\r\n"
    "\r\n"
    "[main]\r\n"
    "MaxStrLen = 20\r\n"
    "Extra=kept\r\n"
    "\r\n"
    "[Last]\r\n"
    "x=1\r\n";

}  // namespace

// Only a regular file of a settings file's size is read; anything else
// reads as empty at once and says why.
TEST(IniFile, WhatIsNoSettingsFileIsNotReadAndSaysWhy) {
    // Opening a FIFO for reading blocks until a writer comes, and /dev/zero has no end, so a
    // reader that did not check the file type first would hang this test instead of failing it.
    QTemporaryDir temp;
    const std::string folder = temp.path().toStdString();
    const std::string fifo = folder + "/fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder + "/zero.ini");
    std::filesystem::create_directories(folder + "/folder.ini");
    // The relative target is resolved in the link's own folder, so the link points to itself. The
    // expected problem is the system's own error text.
    std::filesystem::create_symlink("loop.ini", folder + "/loop.ini");
    const std::string large = testsupport::WriteTempFile("large.ini", "[Main]\r\nMaxStrLen=20\r\n");
    // The file becomes 1048577 bytes, one more than the limit. It still begins with a valid
    // MaxStrLen=20, so reading 7 below shows that its start was not used either.
    std::filesystem::resize_file(large, (1 << 20) + 1);
    const struct {
        std::string Path;
        std::string Problem;
    } cases[] = {
        {fifo, "it is not a regular file"},
        {folder + "/zero.ini", "it is not a regular file"},
        {folder + "/folder.ini", "it is a folder"},
        {folder + "/loop.ini", "Too many levels of symbolic links"},
        {large, "it is larger than 1 MiB"},
        {folder + "/absent.ini", ""},
    };
    // The default 7 differs from the 20 in the large file, which tells "not read" from "read". The
    // absent file is the one case with no problem to report: a missing settings file counts as an
    // empty one.
    for (const auto& c : cases) {
        const TIniFile ini(c.Path);
        EXPECT_EQ(ini.ReadProblem(), c.Problem) << c.Path;
        EXPECT_EQ(ini.Text(), "") << c.Path;
        EXPECT_EQ(ini.ReadInteger("Main", "MaxStrLen", 7), 7) << c.Path;
    }
    // This is the counterpart of the large file: the same text at its natural size is accepted.
    EXPECT_EQ(TIniFile(testsupport::WriteTempFile("small.ini", "[Main]\r\nMaxStrLen=20\r\n")).ReadProblem(), "");
}

// Section and key names match in either case, so "Main" finds [main]. The spaces around the equals
// sign are dropped: "MaxStrLen = 20" gives "20", not " 20".
TEST(IniFile, ReadsKeysOfTheSectionWithoutRegardToCase) {
    const TIniFile ini = TIniFile::FromText("mem.ini", kForeign);
    EXPECT_EQ(ini.ReadString("Main", "maxstrlen", "none"), "20");
    EXPECT_EQ(ini.ReadString("Main", "FontsDirPath", "none"), "none");  // only in [Other]
    EXPECT_EQ(ini.ReadString("Other", "FontsDirPath", "none"), "/elsewhere/");
    EXPECT_EQ(ini.ReadInteger("MAIN", "MaxStrLen", 0), 20);
    EXPECT_TRUE(ini.ValueExists("Main", "Extra"));
    EXPECT_FALSE(ini.ValueExists("Missing", "Extra"));
}

// The whole value must be one decimal int, with an optional sign and surrounding blanks.
// 2147483647 is the largest int; one more gives the default and neither wraps nor saturates,
// unlike ParseInteger of the boxes. The default 99 appears as no value in the table, so it cannot
// be mistaken for a parsed one.
TEST(IniFile, IntegersThatDoNotParseGiveTheDefault) {
    struct TCase {
        const char* Value;
        int Expected;
    } cases[] = {
        {"12", 12},   {"-7", -7},   {"+3", 3},          {" 5 ", 5},          {"", 99},
        {"1.5", 99},  {"abc", 99},  {"12abc", 99},      {"0x10", 99},        {"2147483647", 2147483647},
        {"2147483648", 99},         {"-2147483649", 99}, {"--1", 99},
    };
    for (const TCase& c : cases) {
        const TIniFile ini = TIniFile::FromText("mem.ini", std::string("[Main]\nKey=") + c.Value + "\n");
        EXPECT_EQ(ini.ReadInteger("Main", "Key", 99), c.Expected) << "value '" << c.Value << "'";
    }
}

// An empty value still gets its line, "FontFileName=", and the backslash of "D:\" is written as it
// is, without escaping. Lines end in CR LF from the first write on.
TEST(IniFile, AFreshFileHasTheKeysInTheOrderWritten) {
    TIniFile ini = TIniFile::FromText("mem.ini", "");
    ini.WriteString("Main", "FontsDirPath", "D:\\");
    ini.WriteString("Main", "FontFileName", "");
    ini.WriteInteger("Main", "ShapeIndex", -1);
    EXPECT_EQ(ini.Text(), "[Main]\r\nFontsDirPath=D:\\\r\nFontFileName=\r\nShapeIndex=-1\r\n");
}

// The FontsDirPath in [Other] must stay untouched, since the write names Main. The new key goes
// before the blank line that closes [main], and a blank line is put before the new section. The
// replaced line loses the spaces around its equals sign, while the section header keeps its lower
// case.
TEST(IniFile, WritingKeepsEveryOtherLineAndTheKeysPlaces) {
    TIniFile ini = TIniFile::FromText("mem.ini", kForeign);
    ini.WriteString("Main", "MaxStrLen", "64");       // replaced where it stands, key spelt as before
    ini.WriteString("Main", "FontsDirPath", "/a b/");  // new: after the section's last key
    ini.WriteString("Fresh", "k", "v");                 // new section at the end
    EXPECT_EQ(ini.Text(),
              "; written by hand\r\n"
              "[Other]\r\n"
              "FontsDirPath=/elsewhere/\r\n"
              "\r\n"
              "[main]\r\n"
              "MaxStrLen=64\r\n"
              "Extra=kept\r\n"
              "FontsDirPath=/a b/\r\n"
              "\r\n"
              "[Last]\r\n"
              "x=1\r\n"
              "\r\n"
              "[Fresh]\r\n"
              "k=v\r\n");
}

// The rewrite turns the line ends of untouched lines into CR LF as well, and the last line, which
// had none, gets one. A line starting with a semicolon is kept as a comment and cannot be read as
// a key.
TEST(IniFile, ReadsFilesWithPlainLineFeedsAndWritesCrLf) {
    TIniFile ini = TIniFile::FromText("mem.ini", "[Main]\nA=1\n;note\nB=2");
    EXPECT_EQ(ini.ReadInteger("Main", "B", 0), 2);
    EXPECT_EQ(ini.ReadString("Main", ";note", "none"), "none");
    ini.WriteInteger("Main", "A", 3);
    EXPECT_EQ(ini.Text(), "[Main]\r\nA=3\r\n;note\r\nB=2\r\n");
}

TEST(IniFile, UpdateFileReplacesTheFileAndReadsBack) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/a.ini").toStdString();
    {
        TIniFile ini(path);  // missing file: empty
        EXPECT_EQ(ini.Text(), "");
        ini.WriteString("Main", "FontsDirPath", "/home/a/fonts/");
        ini.UpdateFile();
    }
    // The raw bytes are compared first, then a new object reads the file, so the value cannot come
    // from the first object's memory.
    EXPECT_EQ(testsupport::ReadFileBytes(path), "[Main]\r\nFontsDirPath=/home/a/fonts/\r\n");
    EXPECT_EQ(TIniFile(path).ReadString("Main", "FontsDirPath", ""), "/home/a/fonts/");
}

TEST(IniFile, AFileThatCannotBeWrittenRaisesUnableToWrite) {
    const std::string path = "/nonexistent-folder-of-vellumark/settings.ini";
    TIniFile ini(path);
    // The write only changes the text in memory and succeeds even here; the missing folder matters
    // when UpdateFile goes to disk.
    ini.WriteInteger("Main", "OrgX", 1);
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const viewer::EIniWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
}

// LF and a lone CR are both refused, and the error comes from WriteString itself, before a file is
// involved. The last check shows that the refused value left no partial line behind.
TEST(IniFile, AValueWithALineBreakCannotBeWritten) {
    // A folder named "a<LF>FontFileName=evil" would otherwise add a key.
    for (const char* value : {"/fonts/a\nFontFileName=evil/", "/fonts/a\r/"}) {
        TIniFile ini = TIniFile::FromText("mem.ini", "[Main]\r\nFontFileName=demo.shx\r\n");
        try {
            ini.WriteString("Main", "FontsDirPath", value);
            FAIL() << "no error";
        } catch (const viewer::EIniWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to mem.ini");
        }
        EXPECT_EQ(ini.Text(), "[Main]\r\nFontFileName=demo.shx\r\n");
    }
}

// ---- numbers ----

class NumberText : public ::testing::Test {
protected:
    // The default locale belongs to the whole process, so a test sets it before it calls the
    // functions under test.
    void SetLocale(QLocale::Language ALanguage, QLocale::Territory ATerritory) {
        QLocale::setDefault(QLocale(ALanguage, ATerritory));
    }
    // Without this, tests that run later in the same process would inherit the German or Arabic
    // locale set here.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// At least one decimal is shown and at most three, after rounding: 480 / 25.4 is 18.8976..., shown
// as 18.898. A value that rounds to zero loses its minus sign, so -0.0004 gives "0.0". Thousands
// are not grouped, in German either.
TEST_F(NumberText, FloatShowsOneToThreeDecimalsInTheLocalesForm) {
    SetLocale(QLocale::English, QLocale::UnitedStates);
    struct TCase {
        double Value;
        const char* Expected;
    } cases[] = {
        {50.0, "50.0"}, {2.5, "2.5"},         {480 / 25.4, "18.898"}, {0.0, "0.0"},        {-0.0, "0.0"},
        {-0.0004, "0.0"}, {-1.25, "-1.25"}, {12.34567, "12.346"},   {0.1, "0.1"},        {20000.0, "20000.0"},
    };
    for (const TCase& c : cases) EXPECT_EQ(viewer::FormatFloat(c.Value).toStdString(), c.Expected) << c.Value;
    SetLocale(QLocale::German, QLocale::Germany);
    EXPECT_EQ(viewer::FormatFloat(50.0).toStdString(), "50,0");
    EXPECT_EQ(viewer::FormatFloat(1234.5).toStdString(), "1234,5");
    EXPECT_EQ(viewer::FormatInteger(20000).toStdString(), "20000");
}

// A caller can tell "too large" from "not a number": the first gives the limit of long long on its
// side, the second gives nullopt. A thousands separator makes the text no number, even in the
// locale that uses it.
TEST_F(NumberText, IntegersParseAndNumbersTooLargeSaturate) {
    SetLocale(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(viewer::ParseInteger("300"), 300);
    EXPECT_EQ(viewer::ParseInteger(" -1 "), -1);
    EXPECT_EQ(viewer::ParseInteger("99999999999999999999"), std::numeric_limits<long long>::max());
    EXPECT_EQ(viewer::ParseInteger("-99999999999999999999"), std::numeric_limits<long long>::min());
    EXPECT_EQ(viewer::ParseInteger("abc"), std::nullopt);
    EXPECT_EQ(viewer::ParseInteger(""), std::nullopt);
    EXPECT_EQ(viewer::ParseInteger("1.5"), std::nullopt);
    EXPECT_EQ(viewer::ParseInteger("1,000"), std::nullopt);
}

TEST_F(NumberText, BoxFloatsReadWithTheLocalesSeparator) {
    SetLocale(QLocale::German, QLocale::Germany);
    EXPECT_EQ(viewer::ParseBoxFloat("2,5"), 2.5);
    EXPECT_EQ(viewer::ParseBoxFloat("2.5"), std::nullopt);      // not this locale's separator
    EXPECT_EQ(viewer::ParseBoxFloat("1.000,5"), std::nullopt);  // no thousands separators
    SetLocale(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(viewer::ParseBoxFloat("2.5"), 2.5);
    EXPECT_EQ(viewer::ParseBoxFloat("2,5"), std::nullopt);
    EXPECT_EQ(viewer::ParseBoxFloat("1e2"), 100.0);
    // -0.0 equals 0.0 in this comparison, so the sign of the result is left open.
    EXPECT_EQ(viewer::ParseBoxFloat("-0"), 0.0);
    // 1e400 is beyond the range of double, so it is refused like the spelled-out infinities and is
    // not clamped as large integers are.
    for (const char* bad : {"", "abc", "1e400", "inf", "nan", "-inf"})
        EXPECT_EQ(viewer::ParseBoxFloat(bad), std::nullopt) << bad;
}

// German is used because the point is not its decimal separator. A settings file written under
// another locale therefore still reads, where the box parser refuses "2.5".
TEST_F(NumberText, SettingsFloatsReadWithAPointOrTheLocalesSeparator) {
    SetLocale(QLocale::German, QLocale::Germany);
    EXPECT_EQ(viewer::ParseSettingsFloat("2.5"), 2.5);
    EXPECT_EQ(viewer::ParseSettingsFloat("2,5"), 2.5);
    EXPECT_EQ(viewer::ParseSettingsFloat("50"), 50.0);
    EXPECT_EQ(viewer::ParseSettingsFloat("x"), std::nullopt);
}

// Arabic and Persian have digits of their own, and Swedish writes a minus sign that is not the
// ASCII hyphen. The three values need no more than three decimals and are exact in binary, so they
// must come back equal after formatting.
TEST_F(NumberText, BoxesShowPlainDigitsThatReadBackInAnyLocale) {
    for (const QLocale::Language language : {QLocale::Arabic, QLocale::Persian, QLocale::Swedish, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        for (double value : {50.0, -3.5, 0.125}) {
            const QString shown = viewer::FormatFloat(value);
            EXPECT_EQ(viewer::ParseBoxFloat(shown), value) << shown.toStdString();
            // Only digits are held to ASCII; separators and signs pass whatever they are.
            for (QChar c : shown) EXPECT_TRUE(c.isDigit() ? c.unicode() < 0x80 : true) << shown.toStdString();
        }
        EXPECT_EQ(viewer::FormatInteger(-20).toStdString(), "-20");
    }
}

// Unlike the boxes, the file shows whole numbers without decimals, "50" and not "50,0". Fractions
// carry fifteen significant digits, enough for a third to show fifteen threes and few enough for
// 0.1 to stay "0,1".
TEST_F(NumberText, SettingsFileFloatsUseTheLocalesSeparator) {
    SetLocale(QLocale::German, QLocale::Germany);
    EXPECT_EQ(viewer::SettingsFloatText(50.0), "50");
    EXPECT_EQ(viewer::SettingsFloatText(2.5), "2,5");
    EXPECT_EQ(viewer::SettingsFloatText(0.0), "0");
    EXPECT_EQ(viewer::SettingsFloatText(-0.0), "0");
    EXPECT_EQ(viewer::SettingsFloatText(0.1), "0,1");
    EXPECT_EQ(viewer::SettingsFloatText(1.0 / 3.0), "0,333333333333333");
    SetLocale(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(viewer::SettingsFloatText(2.5), "2.5");
    EXPECT_EQ(viewer::SettingsFloatText(1.0 / 3.0), "0.333333333333333");
}
