/*
 * Builds the main window, wires its controls to their handlers and brings it to its first picture.
 * The constructor settles the options, lays out the form and runs FormCreate, which sets defaults,
 * loads the settings, lets a command-line path override them, then fills the lists and draws. The
 * handlers connected here and the start and close steps run through Guarded, which needs the
 * dialogs in FOptions to be set first. The destructor saves the settings while the controls still
 * exist.
 */
#include "frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFileInfo>
#include <QFont>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <exception>

#include "FontFolder.h"
#include "SettingsPath.h"
#include "ViewerTexts.h"
#include "ui_frmMain.h"

namespace viewer {

QString DefaultSettingsFileName() { return SettingsFileBeside(QCoreApplication::applicationFilePath()); }

namespace {

// Where the design's faces are missing they are replaced by faces of
// about their widths, so that the labels' texts fit their boxes, with
// monospaced ones that also draw the control pictures of the shape list.
void AddFontSubstitutes() {
    // The static's initializer runs once per process, so further windows don't register the fonts
    // again.
    static const bool added = [] {
        // Debian's fonts-wine ships a free face with Tahoma's metrics, outside
        // the system's font folders.
        if (!QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        // The result of loading the face is ignored: if that file is missing, these substitutes
        // still stand in.
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans Condensed"),
                                                             QStringLiteral("Liberation Sans Narrow"),
                                                             QStringLiteral("Arial Narrow")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        return true;
    }();
    (void)added;
}

}  // namespace

TfrmMain::TfrmMain(TMainOptions AOptions, QWidget* AParent)
    : QWidget(AParent), ui(std::make_unique<Ui::TfrmMain>()), FOptions(std::move(AOptions)) {
    if (FOptions.SettingsFileName.isEmpty()) FOptions.SettingsFileName = DefaultSettingsFileName();
    if (!FOptions.Dialogs) FOptions.Dialogs = std::make_shared<TQtDialogs>();
    // Comes before setupUi so that the substitutes are known when the form's widgets get their
    // fonts.
    AddFontSubstitutes();
    ui->setupUi(this);
    // QRect::right() is left + width - 1, hence the extra 1: in a window 800 wide, a pane at 200
    // with width 590 has right() 789 and margin 10. At 900 wide, resizeEvent then makes it 690.
    FPaneRightMargin = width() - ui->imGlyph->geometry().right() - 1;
    FPaneBottomMargin = height() - ui->imGlyph->geometry().bottom() - 1;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    ConnectEvents();
    InstallSteering();
    ui->memGlyphDef->setFocus();
    Guarded([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() {
    Guarded([this] { FormDestroy(); });
}

template <class TStep>
void TfrmMain::Guarded(TStep&& AStep) {
    RunGuarded(*FOptions.Dialogs, this, std::forward<TStep>(AStep));
}

// The template's body is visible only in this source file, so other files go through this
// std::function form.
void TfrmMain::GuardedCall(const std::function<void()>& AStep) { Guarded(AStep); }

void TfrmMain::ShowError(const QString& AMessage) { FOptions.Dialogs->ShowError(this, AMessage); }

void TfrmMain::ConnectEvents() {
    // The inner lambda takes no arguments, so signals that carry some, such as activated(int), fit
    // the same parameterless handlers.
    const auto on = [this](auto* ASender, auto ASignal, void (TfrmMain::*AHandler)()) {
        connect(ASender, ASignal, this, [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
    };
    on(ui->btnSelFontsDirPath, &QPushButton::clicked, &TfrmMain::btnSelFontsDirPathClick);
    // activated fires only on the user's choice, so filling a list or setting its index in code
    // doesn't run the handler.
    on(ui->cbFontNames, &QComboBox::activated, &TfrmMain::cbFontNamesChange);
    on(ui->cbShapeNum, &QComboBox::activated, &TfrmMain::cbShapeNumClick);
    on(ui->btnDrawChar, &QPushButton::clicked, &TfrmMain::btnDrawCharClick);
    on(ui->btnDrawText, &QPushButton::clicked, &TfrmMain::btnDrawTextClick);
    on(ui->btnExportShp, &QPushButton::clicked, &TfrmMain::btnExportShpClick);
    ui->imGlyph->installEventFilter(this);
}

bool TfrmMain::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (SteeringEvent(AWatched, AEvent)) return true;
    // Qt sends a double click in place of the second press, so both types count and no quick click
    // is lost.
    const bool press = AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick;
    if (AWatched == ui->imGlyph && press) {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        const QPoint at = mouse->position().toPoint();
        Guarded([&] { imGlyphMouseDown(mouse->modifiers(), at.x(), at.y()); });
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// The pane follows the window's edges; the picture is not redrawn.
void TfrmMain::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    const QRect pane = ui->imGlyph->geometry();
    // At least one pixel remains when the window is smaller than the margins.
    ui->imGlyph->resize(std::max(1, width() - FPaneRightMargin - pane.left()),
                        std::max(1, height() - FPaneBottomMargin - pane.top()));
}

void TfrmMain::FormCreate() {
    setWindowTitle(QString::fromUtf8(texts::ApplicationTitle));
    FFontsDirPath = WithTrailingSlash(QDir::homePath());
    FFontFileName.clear();
    FOrgX = ui->imGlyph->width() / 2;
    FOrgY = ui->imGlyph->height() / 2;
    LoadSettings();
    // Follows LoadSettings, so that the given path wins over the remembered one.
    if (!FOptions.OpenPath.isEmpty()) OpenCommandLinePath();
    ui->edFontsDirPath->setText(FFontsDirPath);
    FillFontNames();
    LoadFont();
    // The index may come from another font or an earlier state, so one outside this font's list is
    // ignored.
    if (FShapeIndex >= 0 && FShapeIndex < ui->cbShapeNum->count()) ui->cbShapeNum->setCurrentIndex(FShapeIndex);
    RenderGlyph(nullptr);
}

void TfrmMain::FormDestroy() { SaveSettings(); }

// A folder opens with its first font; a file opens in its folder. A path
// that is not there is told about and leaves the remembered ones in place.
void TfrmMain::OpenCommandLinePath() {
    const QFileInfo info(FOptions.OpenPath);
    if (!info.exists()) {
        ShowError(QString::fromUtf8(texts::PathDoesNotExist).arg(FOptions.OpenPath));
        return;
    }
    if (info.isDir()) {
        FFontsDirPath = WithTrailingSlash(QDir::cleanPath(info.absoluteFilePath()));
        QStringList names;
        GetShxFileNames(FFontsDirPath, names);
        // constFirst() must not be called on an empty list; a folder without fonts leaves the name
        // empty.
        FFontFileName = names.isEmpty() ? QString() : names.constFirst();
    } else {
        FFontsDirPath = WithTrailingSlash(QDir::cleanPath(info.absolutePath()));
        FFontFileName = info.fileName();
    }
    // The remembered index belonged to the previous font, so the new one starts at its first
    // shape.
    FShapeIndex = 0;
}

}  // namespace viewer
