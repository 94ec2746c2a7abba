// The window's speed: from start to the first preview with a large font
// remembered, selecting a shape and drawing it, the window's font load,
// one rendering of the preview, and the glyph map's first screen and
// scrolling. Runs on the offscreen platform unless
// the environment names another.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "Font.h"
#include "HostileFonts.h"
#include "frmGlyphMap.h"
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

QString CorpusFont() { return QString::fromUtf8(VELLUMARK_CORPUS_DIR) + "/" + kFontName; }

void AddShape(shxfont::TShxFont& AFont, uint16_t ANumber, const std::vector<uint8_t>& ACode) {
    auto shape = std::make_unique<shxfont::TShxShape>(&AFont, ANumber, 0);
    shape->SetGlyphBytes(ACode.data(), ACode.size());
    AFont.Add(std::move(shape));
}

// A Unicode font of 65534 shapes, U+0001 to U+FFFE, each a short stroke
// with a bend, written once for the run.
QString FullFont() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.path() + "/full.shx";
        shxfont::TShxFont font;
        font.SetFontKind(shxfont::fkUniFont);
        font.SetFontName(u"full");
        font.SetHeader(true, 10, 2, 0, 1, 0);
        for (int number = 1; number <= 0xFFFE; ++number) AddShape(font, static_cast<uint16_t>(number), {1, 0x84, 0x40, 0x4C, 0});
        font.SaveToShxFile(QFile::encodeName(file).toStdString());
        return file;
    }();
    return path;
}

// The amplifying font of the bounded-work benchmarks, 121 KB: shape 1 is
// 20000 full circles, shape 2 calls it 30000 times, and 100 tiny shapes
// each call shape 2, so that every shape costs what a drawing may do.
QString CostlyFont() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.path() + "/costly.shx";
        shxfont::TShxFont font;
        font.SetFontKind(shxfont::fkShpFont);
        testsupport::AddAmplifyingShapes(font, 100);
        font.SaveToShxFile(QFile::encodeName(file).toStdString());
        return file;
    }();
    return path;
}

// The glyph map opened on a font: the window made, the font read, the
// window shown and its first screen of cells drawn by the worker and
// painted. Argument 0 is the large corpus font, 1 a font of 65534 shapes;
// 2 is the amplifying font, timed to the first screen the window paints
// (placeholders while the worker draws), which is when it answers a click.
void BM_GlyphMapFirstScreen(benchmark::State& AState) {
    const QString font = AState.range(0) == 0 ? CorpusFont() : AState.range(0) == 1 ? FullFont() : CostlyFont();
    const bool costly = AState.range(0) == 2;
    if (!QFile::exists(font)) return AState.SkipWithError("corpus font kst32b.shx absent");
    const auto dialogs = std::make_shared<TSilentDialogs>();
    int cells = 0;
    bool read = true;
    for (auto _ : AState) {
        auto map = std::make_unique<viewer::TfrmGlyphMap>(dialogs);
        map->resize(1060, 720);
        read = map->ShowFont(font) && read;
        map->show();
        map->findChild<QTableView*>("grdGlyphs")->viewport()->repaint();
        QCoreApplication::processEvents();
        if (!costly && !map->WaitForCells(60000)) AState.SkipWithError("the cells were not drawn");
        cells = map->CachedGlyphs();
        AState.PauseTiming();
        map.reset();
        AState.ResumeTiming();
    }
    AState.counters["cells_drawn"] = cells;
    if (!read) AState.SkipWithError("the font did not load");
}
BENCHMARK(BM_GlyphMapFirstScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One page down in the map of the large font and the new screen drawn by
// the worker and painted, round to the top at the end; every screen is
// one not drawn before until the cache has been filled.
void BM_GlyphMapScrollOneScreen(benchmark::State& AState) {
    if (!QFile::exists(CorpusFont())) return AState.SkipWithError("corpus font kst32b.shx absent");
    viewer::TfrmGlyphMap map(std::make_shared<TSilentDialogs>());
    map.resize(1060, 720);
    map.ShowFont(CorpusFont());
    map.show();
    map.WaitForCells(60000);
    auto* grid = map.findChild<QTableView*>("grdGlyphs");
    QScrollBar* bar = grid->verticalScrollBar();
    for (auto _ : AState) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        grid->viewport()->repaint();
        map.WaitForCells(60000);
    }
    AState.counters["screens_in_font"] = static_cast<double>(bar->maximum()) / bar->pageStep() + 1;
}
BENCHMARK(BM_GlyphMapScrollOneScreen)->Unit(benchmark::kMillisecond);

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
