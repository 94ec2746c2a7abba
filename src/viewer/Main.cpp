// The program: vellumark [PATH], where PATH is a folder of .shx files or
// one .shx file to open in place of the remembered folder and font;
// vellumark --map FILE opens the glyph map of FILE alone.
#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <memory>
#include <string_view>

#include "Font.h"
#include "SettingsPath.h"
#include "ViewerTexts.h"
#include "frmGlyphMap.h"
#include "frmMain.h"

namespace {

// --help and --version print text and end: they need no display, so they
// are answered without the window system (over a terminal without one, too).
bool AsksForTextOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The font unit's objects exist before the window and outlive it.
    shxfont::PositionStack();
    shxfont::CurrentFont();

    const std::unique_ptr<QCoreApplication> instance =
        AsksForTextOnly(argc, argv) ? std::make_unique<QCoreApplication>(argc, argv)
                                    : std::make_unique<QApplication>(argc, argv);
    QCoreApplication& application = *instance;
    QApplication::setApplicationName(QString::fromUtf8(viewer::texts::ApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(VELLUMARK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(viewer::texts::ApplicationTitle));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PATH"), QString::fromUtf8(viewer::texts::PathArgumentHelp),
                                 QStringLiteral("[PATH]"));
    const QCommandLineOption mapOption(QStringList{QStringLiteral("map")},
                                       QString::fromUtf8(viewer::texts::MapOptionHelp), QStringLiteral("FILE"));
    parser.addOption(mapOption);
    parser.process(application);
    // The glyph map of one file, on its own.
    if (parser.isSet(mapOption)) {
        if (!parser.positionalArguments().isEmpty()) {
            std::fprintf(stderr, "%s\n", viewer::texts::UsageText);
            return 2;
        }
        viewer::TfrmGlyphMap map(nullptr);
        map.ShowFont(parser.value(mapOption));
        map.show();
        return application.exec();
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1) {
        std::fprintf(stderr, "%s\n", viewer::texts::UsageText);
        return 2;
    }

    // A portable copy keeps its settings beside the program, an installed
    // one in the user's configuration folder, where its first start opens
    // the installed samples.
    const viewer::TSettingsSystem system = viewer::RunningSystem();
    const viewer::TSettingsPlace settings = viewer::SettingsPlace(system);
    viewer::MakeSettingsFolder(settings);
    viewer::TMainOptions options;
    options.SettingsFileName = settings.FileName;
    options.OpenPath = paths.isEmpty() ? viewer::FirstStartFolder(settings, system) : paths.constFirst();
    viewer::TfrmMain frmMain(options);
    frmMain.show();
    return application.exec();
}
