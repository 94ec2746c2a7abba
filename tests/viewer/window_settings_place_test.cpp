// Where the window keeps its settings: beside a portable copy, in the
// user's configuration folder for an installed one, whose first start
// opens the installed samples.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>

#include <sys/stat.h>
#include <unistd.h>

#include "SettingsPath.h"
#include "WindowTestSupport.h"

using namespace windowtest;

namespace {

// ---- the rule, with the system's answers given ----

struct TPlaceCase {
    // Printed with a failed check, since the rows run in one loop and would otherwise look alike
    // in the output.
    const char* Name;
    // What Exists answers for the ini file beside the program; it answers false for other paths
    // whatever the row says.
    bool IniBeside;
    bool FolderWritable;
    // Plays the part of XDG_CONFIG_HOME. Rows where it is unset or relative expect the file under
    // .config in the home folder instead.
    const char* ConfigHome;
    const char* Expected;
    bool BesideProgram;
};

// Other tests take rows by index: 2 must stay the writable folder without a file, 3 the read-only
// folder without a file. Add new rows at the end. The first two rows differ in FolderWritable
// alone and expect the same place, because an existing file beside the program decides the matter.
const TPlaceCase kPlaceCases[] = {
    {"a file beside a read-only program", true, false, "/cfg", "/opt/vm/bin/vellumark.ini", true},
    {"a file beside a writable program", true, true, "/cfg", "/opt/vm/bin/vellumark.ini", true},
    {"no file, a writable folder", false, true, "/cfg", "/opt/vm/bin/vellumark.ini", true},
    {"no file, a read-only folder", false, false, "/cfg", "/cfg/vellumark/vellumark.ini", false},
    {"XDG_CONFIG_HOME with a trailing slash", false, false, "/cfg/", "/cfg/vellumark/vellumark.ini", false},
    {"XDG_CONFIG_HOME unset", false, false, "", "/home/u/.config/vellumark/vellumark.ini", false},
    {"XDG_CONFIG_HOME relative, so ignored", false, false, "cfg", "/home/u/.config/vellumark/vellumark.ini", false},
};

// Builds a system whose answers come from one row, so the rule runs without touching the disk. The
// row is copied into the lambdas, but AAsked is kept as a pointer, so that list must outlive the
// calls made through the returned system.
viewer::TSettingsSystem AnsweredSystem(const TPlaceCase& ACase, QStringList* AAsked = nullptr) {
    viewer::TSettingsSystem system;
    system.ProgramFileName = QStringLiteral("/opt/vm/bin/vellumark");
    system.Exists = [ACase, AAsked](const QString& APath) {
        if (AAsked) AAsked->append(APath);
        return ACase.IniBeside && APath == QStringLiteral("/opt/vm/bin/vellumark.ini");
    };
    system.FolderWritable = [ACase, AAsked](const QString& AFolder) {
        // The suffix sets this question apart from an Exists question, so one list records both
        // kinds in the order they were asked.
        if (AAsked) AAsked->append(AFolder + QStringLiteral(" writable?"));
        return ACase.FolderWritable;
    };
    system.ConfigHome = QString::fromUtf8(ACase.ConfigHome);
    system.HomePath = QStringLiteral("/home/u");
    return system;
}

}  // namespace

TEST(SettingsPlaceRule, EachCaseGivesItsFile) {
    for (const TPlaceCase& item : kPlaceCases) {
        const viewer::TSettingsPlace place = viewer::SettingsPlace(AnsweredSystem(item));
        EXPECT_EQ(ToStd(place.FileName), item.Expected) << item.Name;
        EXPECT_EQ(place.BesideProgram, item.BesideProgram) << item.Name;
    }
}

// Row 2 puts the file beside the program, so the expected name depends on the program's name
// alone. The ending .bin is replaced, while the leading dot of .vellumark does not count as the
// start of an extension and the whole name is kept.
TEST(SettingsPlaceRule, TheFileIsNamedAfterTheProgramWithoutItsExtension) {
    viewer::TSettingsSystem system = AnsweredSystem(kPlaceCases[2]);
    system.ProgramFileName = QStringLiteral("/opt/vm/bin/vellumark.bin");
    EXPECT_EQ(viewer::SettingsPlace(system).FileName, QStringLiteral("/opt/vm/bin/vellumark.ini"));
    system.ProgramFileName = QStringLiteral("/opt/vm/bin/.vellumark");
    EXPECT_EQ(viewer::SettingsPlace(system).FileName, QStringLiteral("/opt/vm/bin/.vellumark.ini"));
}

// Row 3 answers no to both questions, which takes the rule through its full list: first the ini
// file, then the folder. The exact comparison also fails if the configuration folder is probed or
// a question is repeated.
TEST(SettingsPlaceRule, TheProgramsFolderIsAskedAboutAndNothingElse) {
    QStringList asked;
    viewer::SettingsPlace(AnsweredSystem(kPlaceCases[3], &asked));
    EXPECT_EQ(asked, QStringList({"/opt/vm/bin/vellumark.ini", "/opt/vm/bin writable?"}));
}

// A path comes back when the place is not beside the program, its settings file does not exist and
// the samples folder does. That path is the simplex font if it is there, otherwise the folder
// itself; in the remaining cases the result is empty and nothing is opened.
TEST(SettingsPlaceRule, OnlyAFirstStartOfAnInstalledCopyOpensTheSamples) {
    const QString samples = QStringLiteral("/opt/vm/share/vellumark/samples");
    const QString simplex = samples + QStringLiteral("/hershey-simplex.shx");
    struct TCase {
        const char* Name;
        bool BesideProgram;
        bool SettingsExist;
        bool SamplesExist;
        QString Expected;
        // Rows that leave this out get true, so just the row about the missing simplex font has to
        // spell it out.
        bool SimplexExists = true;
    };
    const TCase cases[] = {
        {"installed, first start", false, false, true, simplex},
        {"installed, samples without the simplex font", false, false, true, samples, false},
        {"installed, started before", false, true, true, QString()},
        {"installed without samples", false, false, false, QString()},
        {"portable", true, false, true, QString()},
    };
    for (const TCase& item : cases) {
        viewer::TSettingsSystem system;
        system.ProgramFileName = QStringLiteral("/opt/vm/bin/vellumark");
        system.Exists = [&](const QString& APath) {
            if (APath == samples) return item.SamplesExist;
            if (APath == simplex) return item.SimplexExists;
            if (APath == QStringLiteral("/cfg/vellumark/vellumark.ini")) return item.SettingsExist;
            // An unexpected question fails the test but still gets an answer, so the remaining
            // rows are checked too.
            ADD_FAILURE() << "asked about " << ToStd(APath);
            return false;
        };
        // The place is put together by hand, so a mistake in SettingsPlace cannot show up here as
        // one in FirstStartFolder.
        const viewer::TSettingsPlace place{item.BesideProgram ? QStringLiteral("/opt/vm/bin/vellumark.ini")
                                                              : QStringLiteral("/cfg/vellumark/vellumark.ini"),
                                           item.BesideProgram};
        EXPECT_EQ(viewer::FirstStartFolder(place, system), item.Expected) << item.Name;
    }
}

// The base directory rules ask that folders made for the user's files be
// the user's alone; a folder that is already there keeps its mode.
TEST(SettingsPlaceRule, FoldersMadeForTheUsersFileAreTheUsersAlone) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The mask drops the file type bits and keeps the permission bits. A folder that cannot be
    // examined gives 0, which matches none of the modes expected below, so a folder that was not
    // made fails the test.
    const auto mode = [](const QString& AFolder) {
        struct stat info {};
        return ::stat(QFile::encodeName(AFolder).constData(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    // Under 022 a folder made with the usual mode 0777 ends up as 0755. A result of 0700 therefore
    // shows that the mode was asked for, whatever umask the tests were started with.
    const mode_t previous = ::umask(022);
    const QString home = root.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkdir(home));
    // Sets the mode outright, so the last check compares with a known value and would notice if
    // the existing folder were narrowed to 0700 as well.
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);
    // Two levels are missing below home, and both must be made private, not just the innermost
    // one.
    viewer::MakeSettingsFolder({home + QStringLiteral("/.config/vellumark/vellumark.ini"), false});
    ::umask(previous);
    EXPECT_EQ(mode(home + QStringLiteral("/.config")), 0700u);
    EXPECT_EQ(mode(home + QStringLiteral("/.config/vellumark")), 0700u);
    EXPECT_EQ(mode(home), 0755u);
}

// ---- the window on a real folder tree ----

class WindowSettingsPlace : public WindowTest {
protected:
    // Lays out an installed program: bin with the program, share beside it with the samples, and
    // an empty home. The configuration folder is left out on purpose, since making it is part of
    // what the tests watch. The program is an empty file, as its path is what matters and it is
    // not run.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(QDir().mkpath(BinFolder()));
        ASSERT_TRUE(QDir().mkpath(Samples()));
        ASSERT_TRUE(QDir().mkpath(FRoot.path() + QStringLiteral("/home")));
        QFile program(Program());
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.close();
        // This is the one font in the samples. With no hershey-simplex.shx there, a first start
        // opens the folder rather than a font file.
        WriteFont(QStringLiteral("demo.shx"), DemoShapesFont(), Samples() + QLatin1Char('/'));
    }
    void TearDown() override {
        // Files can be removed from a folder only while it is writable, so the permission must be
        // back before FRoot deletes the tree.
        SetBinWritable(true);
        WindowTest::TearDown();
    }

    QString BinFolder() const { return FRoot.path() + QStringLiteral("/prefix/bin"); }
    QString Program() const { return BinFolder() + QStringLiteral("/vellumark"); }
    QString Beside() const { return BinFolder() + QStringLiteral("/vellumark.ini"); }
    QString Samples() const { return FRoot.path() + QStringLiteral("/prefix/share/vellumark/samples"); }
    QString ConfigHome() const { return FRoot.path() + QStringLiteral("/config"); }
    QString UserFile() const { return ConfigHome() + QStringLiteral("/vellumark/vellumark.ini"); }

    // Switches the owner's write bit and leaves read and execute set, so a read-only folder can
    // still be entered and its files found: mode 0755 becomes 0555 and back.
    void SetBinWritable(bool AWritable) {
        const QFileDevice::Permissions read = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QFile::setPermissions(BinFolder(), AWritable ? read | QFileDevice::WriteOwner : read);
    }

    // A settings file beside the program, whose folder is then made read-only.
    void WriteBesideAReadOnlyProgram(const std::string& AText) {
        // The file has to be created before the folder is locked, as a new entry needs a writable
        // folder. The file itself keeps its own write permission.
        QFile file(Beside());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AText.c_str());
        file.close();
        SetBinWritable(false);
    }

    // The running program's answers for a program in BinFolder(). A user
    // who may write anywhere (root) is told what the folder's mode tells
    // everyone else; the unprivileged run asks the program's own check.
    viewer::TSettingsSystem System() const {
        // Questions about existing files still go to the real disk; the paths are replaced so that
        // the user's own settings stay out of the test.
        viewer::TSettingsSystem system = viewer::RunningSystem();
        system.ProgramFileName = Program();
        system.ConfigHome = ConfigHome();
        system.HomePath = FRoot.path() + QStringLiteral("/home");
        if (::geteuid() == 0)
            system.FolderWritable = [](const QString& AFolder) {
                // This is the bit that SetBinWritable switches, so the answer follows the test's
                // setting even where the system would let root write.
                return QFileInfo(AFolder).permissions().testFlag(QFileDevice::WriteOwner);
            };
        return system;
    }

    // Starts the window as the program does and returns it with its place.
    std::unique_ptr<viewer::TfrmMain> Start(viewer::TSettingsPlace& APlace) const {
        // The order matters: the place is chosen first, its folder is made before the window needs
        // it, and the first start is judged before the window can save a file. Making the folder
        // does not spoil that judgement, because FirstStartFolder asks about the ini file. APlace
        // is filled for the caller to check.
        const viewer::TSettingsSystem system = System();
        APlace = viewer::SettingsPlace(system);
        viewer::MakeSettingsFolder(APlace);
        viewer::TMainOptions options;
        options.SettingsFileName = APlace.FileName;
        options.OpenPath = viewer::FirstStartFolder(APlace, system);
        options.Dialogs = Dialogs;
        // A fixed resolution keeps scales and pixel positions independent of the screen the tests
        // run on.
        options.PixelsPerInch = 96;
        auto window = std::make_unique<viewer::TfrmMain>(options);
        window->show();
        return window;
    }

    // A file that cannot be opened reads as empty text and so fails the comparison in the test.
    // The bytes are not translated, which lets the tests check the CRLF line ends.
    static std::string Read(const QString& AFile) {
        QFile file(AFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

private:
    // A tree of its own for each test; it is deleted with the fixture object, after TearDown has
    // run.
    QTemporaryDir FRoot;
};

TEST_F(WindowSettingsPlace, AReadOnlyProgramFolderKeepsTheSettingsInTheConfigFolder) {
    SetBinWritable(false);
    viewer::TSettingsPlace place;
    {
        // The inner block destroys the window, which saves the settings; the file is read after
        // it.
        auto window = Start(place);
        EXPECT_FALSE(place.BesideProgram);
        EXPECT_EQ(place.FileName, UserFile());
        // The first start shows the installed samples with their first font.
        EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), Samples() + "/");
        EXPECT_EQ(Items(Control<QComboBox>(*window, "cbFontNames")), QStringList({"demo.shx"}));
        EXPECT_GT(Control<QComboBox>(*window, "cbShapeNum")->count(), 0);
        // Two values are moved off their defaults, so the saved file can be told from one holding
        // defaults only: TextHeight=12.5 and ShapeIndex=1 below.
        Control<QLineEdit>(*window, "edTextHeight")->setText("12.5");
        Pick(Control<QComboBox>(*window, "cbShapeNum"), 1);
    }
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    EXPECT_FALSE(QFileInfo::exists(Beside()));
    EXPECT_EQ(Read(UserFile()), "[Main]\r\n"
                                "FontsDirPath=" + ToStd(Samples()) + "/\r\n"
                                "FontFileName=demo.shx\r\n"
                                "ShapeIndex=1\r\n"
                                "ArcSmoothness=8\r\n"
                                "TextHeight=12.5\r\n"
                                "MaxStrLen=10\r\n"
                                "OrgX=260\r\n"
                                "OrgY=252\r\n");
    // The next start reads it back, and opens what it remembers.
    {
        // The user's file now exists, so FirstStartFolder gives nothing and the remembered font
        // and shape are opened in place of the samples.
        auto window = Start(place);
        EXPECT_EQ(place.FileName, UserFile());
        EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("12.5"));
        EXPECT_EQ(Control<QComboBox>(*window, "cbShapeNum")->currentIndex(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(Beside()));
}

TEST_F(WindowSettingsPlace, ASettingsFileBesideTheProgramIsUsedEvenInAReadOnlyFolder) {
    WriteBesideAReadOnlyProgram("[Main]\r\nFontsDirPath=" + ToStd(FontsDir()) + "\r\nTextHeight=7.5\r\nOrgX=30\r\n");
    viewer::TSettingsPlace place;
    {
        auto window = Start(place);
        EXPECT_TRUE(place.BesideProgram);
        EXPECT_EQ(place.FileName, Beside());
        EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), FontsDir());
        EXPECT_EQ(Control<QLineEdit>(*window, "edTextHeight")->text(), QStringLiteral("7.5"));
    }
    // MakeSettingsFolder must not leave an empty configuration folder behind when the settings
    // live beside the program.
    EXPECT_FALSE(QFileInfo::exists(ConfigHome() + QStringLiteral("/vellumark")));
}

// The file beside a program in a folder the user cannot write is saved
// where it stands, at close, with nothing else made beside it.
TEST_F(WindowSettingsPlace, ASettingsFileBesideTheProgramInAReadOnlyFolderIsSavedInPlace) {
    WriteBesideAReadOnlyProgram("[Main]\r\nFontsDirPath=" + ToStd(FontsDir()) + "\r\nTextHeight=7.5\r\n");
    viewer::TSettingsPlace place;
    {
        auto window = Start(place);
        ASSERT_EQ(place.FileName, Beside());
        Control<QLineEdit>(*window, "edTextHeight")->setText("9.25");
    }
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    EXPECT_NE(Read(Beside()).find("\r\nTextHeight=9.25\r\n"), std::string::npos) << Read(Beside());
    // Hidden entries are listed too, so a leftover temporary or lock file would show up. The list
    // is sorted by name, which puts the program before its ini file.
    EXPECT_EQ(QDir(BinFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"vellumark", "vellumark.ini"}));
    EXPECT_FALSE(QFileInfo::exists(ConfigHome() + QStringLiteral("/vellumark")));
}

// Samples are installed here as well, yet the window starts in the home folder: a place beside the
// program counts as portable, and that rules out the first start's samples.
TEST_F(WindowSettingsPlace, AWritableProgramFolderGetsTheFileBesideTheProgram) {
    viewer::TSettingsPlace place;
    {
        auto window = Start(place);
        EXPECT_TRUE(place.BesideProgram);
        EXPECT_EQ(Control<QLineEdit>(*window, "edFontsDirPath")->text(), QDir::homePath() + "/");
    }
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << ToStd(Dialogs->Errors.join("; "));
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the file begins with the section and its first key.
    EXPECT_EQ(Read(Beside()).rfind("[Main]\r\nFontsDirPath=", 0), 0u) << Read(Beside());
    EXPECT_FALSE(QFileInfo::exists(ConfigHome() + QStringLiteral("/vellumark")));
}

TEST_F(WindowSettingsPlace, TheProgramsOwnCheckTellsAReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere; the unprivileged run checks this";
    EXPECT_TRUE(viewer::FolderIsWritable(BinFolder()));
    // The same folder is asked about before and after, so the change of answer can come only from
    // its mode.
    SetBinWritable(false);
    EXPECT_FALSE(viewer::FolderIsWritable(BinFolder()));
    EXPECT_FALSE(viewer::FolderIsWritable(BinFolder() + QStringLiteral("/missing")));
    EXPECT_FALSE(viewer::FolderIsWritable(QString()));
}
