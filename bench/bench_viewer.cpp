// The window's speed: from start to the first preview with a large font
// remembered, selecting a shape and drawing it, the window's font load,
// and one rendering of the preview. Runs on the offscreen platform unless
// the environment names another.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>

#include "frmMain.h"

namespace {

const QString kFontName = QStringLiteral("kst32b.shx");

class TSilentDialogs : public viewer::TViewerDialogs {
public:
    void ShowError(QWidget*, const QString& AMessage) override { Errors.append(AMessage); }
    std::optional<QString> SelectFolder(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> SelectSaveFile(QWidget*, const viewer::TSaveFileRequest&) override { return std::nullopt; }
    QStringList Errors;
};

// A settings file remembering the large corpus font and its first shape.
class TRemembered {
public:
    TRemembered() {
        const QString corpus = QString::fromUtf8(VELLUMARK_CORPUS_DIR);
        Present = QFile::exists(corpus + "/" + kFontName);
        std::ofstream out(QFile::encodeName(SettingsFile()).toStdString(), std::ios::binary);
        out << "[Main]\r\nFontsDirPath=" << QDir::cleanPath(corpus).toStdString() << "/\r\nFontFileName="
            << kFontName.toStdString() << "\r\nShapeIndex=0\r\n";
    }
    QString SettingsFile() const { return FTemp.path() + "/vellumark.ini"; }
    viewer::TMainOptions Options() const {
        viewer::TMainOptions options;
        options.SettingsFileName = SettingsFile();
        options.Dialogs = Dialogs;
        options.PixelsPerInch = 96;
        return options;
    }
    bool Present = false;
    std::shared_ptr<TSilentDialogs> Dialogs = std::make_shared<TSilentDialogs>();

private:
    QTemporaryDir FTemp;
};

bool Ready(benchmark::State& AState, const TRemembered& ARemembered) {
    if (!ARemembered.Present) AState.SkipWithError("corpus font kst32b.shx absent");
    return ARemembered.Present;
}

void Activate(QComboBox* ACombo, int AIndex) {
    ACombo->setCurrentIndex(AIndex);
    emit ACombo->activated(AIndex);
}

// Creation (settings, folder, font load, shape list, first preview), then
// the window shown and painted.
void BM_StartToFirstPreview(benchmark::State& AState) {
    TRemembered remembered;
    if (!Ready(AState, remembered)) return;
    for (auto _ : AState) {
        auto window = std::make_unique<viewer::TfrmMain>(remembered.Options());
        window->show();
        QCoreApplication::processEvents();
        AState.PauseTiming();
        window.reset();  // saving the settings is not part of the start
        AState.ResumeTiming();
    }
    if (!remembered.Dialogs->Errors.isEmpty()) AState.SkipWithError("the font did not load");
}
BENCHMARK(BM_StartToFirstPreview)->Unit(benchmark::kMillisecond);

// The user picks the next shape: drawing, definition text, repaint.
void BM_SelectShapeAndDraw(benchmark::State& AState) {
    TRemembered remembered;
    if (!Ready(AState, remembered)) return;
    viewer::TfrmMain window(remembered.Options());
    window.show();
    QCoreApplication::processEvents();
    auto* shapes = window.findChild<QComboBox*>("cbShapeNum");
    int index = 0;
    for (auto _ : AState) {
        index = (index + 1) % shapes->count();
        Activate(shapes, index);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SelectShapeAndDraw)->Unit(benchmark::kMillisecond);

// Picking the font in the font list: the file read and 6721 list entries.
void BM_LoadFont(benchmark::State& AState) {
    TRemembered remembered;
    if (!Ready(AState, remembered)) return;
    viewer::TfrmMain window(remembered.Options());
    window.show();
    auto* fonts = window.findChild<QComboBox*>("cbFontNames");
    const int index = fonts->findText(kFontName);
    for (auto _ : AState) Activate(fonts, index);
    AState.counters["entries"] = window.findChild<QComboBox*>("cbShapeNum")->count();
}
BENCHMARK(BM_LoadFont)->Unit(benchmark::kMillisecond);

// One rendering of the selected shape, without the repaint.
void BM_RenderGlyph(benchmark::State& AState) {
    TRemembered remembered;
    if (!Ready(AState, remembered)) return;
    viewer::TfrmMain window(remembered.Options());
    auto* draw = window.findChild<QPushButton*>("btnDrawChar");
    for (auto _ : AState) draw->click();
}
BENCHMARK(BM_RenderGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
