/*
 * Shows the shapes of one font as a grid of cells, with search, coverage, a text check, a sample
 * text, a large view and export. ShowFont is the centre: it loads FGlyphs, hands the path to the
 * worker and refreshes what depends on the font. The grid's model and delegate work on that same
 * FGlyphs, while the worker's signals bring cell pictures and sample texts back to be stored and
 * painted. Cells move when the columns or the gaps change, so code here remembers a selection as a
 * shape index and looks its cell up again. Commands that can fail run through Guarded, which turns
 * an exception into an error box.
 */
#include "frmGlyphMap.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>

#include "AtomicFile.h"
#include "Font.h"
#include "GlyphGrid.h"
#include "GlyphWorker.h"
#include "Sheet.h"
#include "RasterCanvas.h"
#include "ui_frmGlyphMap.h"

namespace viewer {

namespace {

// The font height of a glyph copied or saved, in pixels.
constexpr int kPictureHeight = 256;

// Each character is followed by its code, so that one the label cannot draw can still be
// identified.
QString Characters(const std::vector<char32_t>& AChars) {
    QStringList parts;
    for (const char32_t c : AChars) parts.append(QString::fromUcs4(&c, 1) + QLatin1Char(' ') + CharacterCode(c));
    return parts.join(QStringLiteral(", "));
}

QString FileName(const QString& APath) { return QFileInfo(APath).fileName(); }

// The face the map's labels take where the window's own lacks a character:
// the CJK one the project installs, so that ideographs and full-width
// forms read as characters and not as boxes.
constexpr const char* kCjkFace = "WenQuanYi Micro Hei";

QFont WithCjkFallback(QFont AFont) {
    // The face the window really draws with comes first: a generic name
    // ("Sans Serif") first would hand every character to the CJK face,
    // which draws some symbols (℃) as nothing.
    const QString face = QFontInfo(AFont).family();
    // The window already draws with the CJK face, so naming it twice would add nothing.
    if (face == QString::fromLatin1(kCjkFace)) return AFont;
    AFont.setFamilies({face, QString::fromLatin1(kCjkFace)});
    return AFont;
}

}  // namespace

TfrmGlyphMap::TfrmGlyphMap(std::shared_ptr<TViewerDialogs> ADialogs, QWidget* AParent)
    : QWidget(AParent, Qt::Window), ui(std::make_unique<Ui::TfrmGlyphMap>()), FDialogs(std::move(ADialogs)) {
    // Main passes no dialogs for a map on its own; every later use of FDialogs relies on this
    // line.
    if (!FDialogs) FDialogs = std::make_shared<TQtDialogs>();
    // The order matters: the grid needs the form's widgets, the connections need the worker and
    // the model, and the closing ShowFont uses them all to put the window into its empty state.
    SetUpForm();
    SetUpGrid();
    ConnectWorker();
    CreateActions();
    ConnectEvents();
    ShowFont(QString());
}

void TfrmGlyphMap::SetUpForm() {
    ui->setupUi(this);
    setFont(WithCjkFallback(font()));
    ui->lstCoverage->setWordWrap(true);
    ui->lstCoverage->setTextElideMode(Qt::ElideNone);
    // Together with word wrap and no eliding, a long group name takes more lines instead of being
    // cut or scrolled sideways.
    ui->lstCoverage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    // Glyphs are saved at the main window's text height until the user sets another.
    ui->spnTextHeight->setValue(shxfont::CurrentFont().TextHeight());
}

// The grid of cells, its model, and the worker that draws them.
void TfrmGlyphMap::SetUpGrid() {
    FModel = new TGlyphMapModel(FGlyphs, this);
    FWorker = new TGlyphWorker(this);
    // The model and the delegate both receive FGlyphs itself, so loading another font changes it
    // under them; ShowFont therefore resets the one and clears the other's cache.
    FDelegate = new TGlyphCellDelegate(FGlyphs, *FWorker, this);
    QTableView* grid = ui->grdGlyphs;
    grid->setModel(FModel);
    grid->setItemDelegate(FDelegate);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the style's own minimum could keep the sections larger than a small cell size.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setWordWrap(false);
    // Resize and wheel events arrive at the viewport, key presses at the grid itself, so
    // eventFilter has to watch both.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    // The slider already holds this value and sends no signal for it, so the first size is applied
    // by hand.
    SetCellSize(ui->sldZoom->value());
}

void TfrmGlyphMap::ConnectWorker() {
    connect(FWorker, &TGlyphWorker::Opened, this, [this](bool ARead, double ABandBottom, double ABandTop, double ABandWidth) {
        // The cells and the glyphs drawn here go by one scale.
        if (ARead && !FGlyphs.HeightKnown()) FGlyphs.SetBand(ABandBottom, ABandTop, ABandWidth);
        // ShowFont set this to false; the delegate counts as ready again once the worker has read
        // the font.
        FDelegate->SetReady(ARead);
        ui->grdGlyphs->viewport()->update();
    });
    connect(FWorker, &TGlyphWorker::Drawn, this, [this](int AShape, int ASize, const TGlyphPicture& APicture) {
        FDelegate->Store(AShape, ASize, APicture);
        // Only the cell of the finished shape is repainted, since results come one at a time.
        ui->grdGlyphs->viewport()->update(ui->grdGlyphs->visualRect(FModel->IndexOfShape(AShape)));
    });
    connect(FWorker, &TGlyphWorker::TextDrawn, this, [this](const TTextPicture& APicture) {
        // A null image means that Error holds the reason. The label then takes the size of the
        // visible area for the message; otherwise it takes the picture's size, so a wide text can
        // be scrolled.
        if (APicture.Image.isNull()) {
            ui->imSampleText->setPixmap(QPixmap());
            ui->imSampleText->setText(APicture.Error);
            ui->imSampleText->resize(ui->scrSampleText->viewport()->size());
        } else {
            ui->imSampleText->setPixmap(QPixmap::fromImage(APicture.Image));
            ui->imSampleText->resize(APicture.Image.size());
        }
    });
}

// The buttons, the shortcut and the grid's context menu.
void TfrmGlyphMap::CreateActions() {
    QTableView* grid = ui->grdGlyphs;
    connect(ui->btnOpen, &QPushButton::clicked, this, [this] { Guarded([this] { OpenFont(); }); });
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, [this] { Guarded([this] { OpenFont(); }); });
    connect(ui->btnExportSheet, &QPushButton::clicked, this, [this] { Guarded([this] { ExportSheet(); }); });
    connect(ui->btnCopy, &QPushButton::clicked, this, [this] { Guarded([this] { CopyGlyph(); }); });
    connect(ui->btnSaveGlyph, &QPushButton::clicked, this, [this] { Guarded([this] { SaveGlyph(); }); });
    // The grid's context menu: the commands on the glyph under the mouse.
    const auto command = [this, grid](const char* AName, const QString& AText, auto AStep) {
        auto* action = new QAction(AText, grid);
        // The fixed name lets the action be found without depending on its visible text.
        action->setObjectName(QString::fromLatin1(AName));
        connect(action, &QAction::triggered, this, [this, AStep] { Guarded([this, AStep] { AStep(this); }); });
        grid->addAction(action);
    };
    // With no shape selected the index is negative, and ShowLarge turns it away.
    command("actShowLarge", QStringLiteral("Show large"), [](TfrmGlyphMap* AMap) { AMap->ShowLarge(AMap->SelectedShape()); });
    command("actCopyGlyph", QStringLiteral("Copy as SVG and PNG"), [](TfrmGlyphMap* AMap) { AMap->CopyGlyph(); });
    command("actSaveGlyph", QStringLiteral("Save glyph…"), [](TfrmGlyphMap* AMap) { AMap->SaveGlyph(); });
    command("actExportSheet", QStringLiteral("Export sheet…"), [](TfrmGlyphMap* AMap) { AMap->ExportSheet(); });
    // Qt builds the menu from the grid's actions, in the order in which they were added above.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TfrmGlyphMap::ConnectEvents() {
    QTableView* grid = ui->grdGlyphs;
    connect(ui->edSampleText, &QLineEdit::textChanged, this, [this] { DrawSampleText(); });
    connect(ui->btnPairFont, &QPushButton::clicked, this, [this] {
        // Starts beside the present pair font, or beside the map's font while there is no pair.
        const QString folder = QFileInfo(FPairPath.isEmpty() ? FGlyphs.Path() : FPairPath).absolutePath();
        const std::optional<QString> chosen =
            FDialogs->SelectOpenFile(this, QStringLiteral("Shape fonts (*.shx *.SHX);;All files (*)"), folder);
        if (chosen) SetPairFont(*chosen);
    });
    connect(ui->btnUnpair, &QToolButton::clicked, this, [this] { SetPairFont(QString()); });
    connect(ui->chkGaps, &QCheckBox::toggled, this, [this](bool AShown) {
        // Read before the gaps are switched, because showing or hiding them moves the shapes to
        // other cells.
        const int shape = SelectedShape();
        FModel->SetGapsShown(AShown);
        if (shape >= 0) SelectShape(shape);
    });
    connect(ui->sldZoom, &QSlider::valueChanged, this, [this](int AValue) { SetCellSize(AValue); });
    // textEdited answers the user's typing only, not a text set by code; the sample and check
    // fields use textChanged, which answers both.
    connect(ui->edSearch, &QLineEdit::textEdited, this, [this] { Search(false); });
    connect(ui->edSearch, &QLineEdit::returnPressed, this, [this] { Search(true); });
    connect(ui->edCheckText, &QLineEdit::textChanged, this, [this] { CheckText(); });
    connect(grid, &QTableView::clicked, this, &TfrmGlyphMap::GridClicked);
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        if (const int shape = FModel->ShapeAt(AIndex); shape >= 0) ShowLarge(shape);
    });
    connect(ui->lstCoverage, &QListWidget::itemClicked, this, [this](QListWidgetItem* AItem) {
        // FillCoverage stored the group's first shape under this role.
        SelectShape(AItem->data(Qt::UserRole).toInt());
    });
}

// Defined here because destroying the form's unique_ptr needs the complete Ui class, which comes
// with ui_frmGlyphMap.h.
TfrmGlyphMap::~TfrmGlyphMap() = default;

template <class TStep>
void TfrmGlyphMap::Guarded(TStep&& AStep) {
    RunGuarded(*FDialogs, this, std::forward<TStep>(AStep));
}

// Returns false only when a file could not be loaded; an empty path empties the map and counts as
// success. A failed load also leaves the map empty, with the reason in the status line, and does
// not throw the load error on.
bool TfrmGlyphMap::ShowFont(const QString& APath) {
    bool read = true;
    QString status;
    if (APath.isEmpty()) {
        FGlyphs.Clear();
    } else {
        try {
            // The common scale is not measured here, which would hold up the window: it comes with
            // the worker's Opened signal, or from EnsureHeight when a command needs it sooner.
            FGlyphs.LoadUnmeasured(APath);
            status = QStringLiteral("%1 · %2 shapes")
                         .arg(QString::fromLatin1(output::FontKindWords(FGlyphs.Font().FontKind())))
                         .arg(FGlyphs.Count());
        } catch (const std::exception& error) {
            // Nothing of the font shown before, or of a half-finished load, may remain beside the
            // error.
            FGlyphs.Clear();
            status = QStringLiteral("%1: %2").arg(FileName(APath), QString::fromUtf8(error.what()));
            read = false;
        }
    }
    // Pictures are stored by shape index and size alone, so those of the previous font would
    // otherwise appear in the new font's cells.
    FDelegate->ClearCache();
    FDelegate->SetReady(false);
    // After a failed load the worker gets an empty path, so it does not try the same file again.
    FWorker->Open(FGlyphs.Loaded() ? APath : QString());
    // Asked for after Open, so that the sample belongs to the new font.
    DrawSampleText();
    FModel->ResetFont();
    ui->lblStatus->setText(status);
    setWindowTitle(APath.isEmpty() ? QStringLiteral("Glyph map")
                                   : QStringLiteral("Glyph map - %1").arg(QFileInfo(APath).fileName()));
    ui->imLarge->setPixmap(QPixmap());
    ui->imLarge->setText(QStringLiteral("Double-click a glyph to see it large."));
    ui->lblLarge->clear();
    FillCoverage();
    CheckText();
    ui->grdGlyphs->scrollToTop();
    return read;
}

int TfrmGlyphMap::SelectedShape() const { return FModel->ShapeAt(ui->grdGlyphs->currentIndex()); }

void TfrmGlyphMap::SelectShape(int AShape) {
    // An index that has no cell changes nothing, neither the selection nor the status.
    const QModelIndex index = FModel->IndexOfShape(AShape);
    if (!index.isValid()) return;
    ui->grdGlyphs->setCurrentIndex(index);
    ui->grdGlyphs->scrollTo(index, QAbstractItemView::PositionAtCenter);
    ui->lblStatus->setText(FGlyphs.Description(AShape));
}

int TfrmGlyphMap::CellSize() const { return FDelegate->CellSize(); }

int TfrmGlyphMap::CachedGlyphs() const { return FDelegate->CachedCount(); }

// Runs the event loop until the worker is idle and the delegate has no request left to send, or
// until more than AMsec milliseconds have passed, which gives false. The worker's signals and the
// repaints they cause are handled inside processEvents, so waiting without it would never finish.
bool TfrmGlyphMap::WaitForCells(int AMsec) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (FWorker->Idle() && !FDelegate->HasUnsentRequests()) {
            // The last results may have asked for more cells to be painted.
            QCoreApplication::processEvents();
            if (FWorker->Idle() && !FDelegate->HasUnsentRequests()) return true;
        }
        if (timer.elapsed() > AMsec) return false;
        // A short sleep keeps the wait from using a whole processor core.
        QThread::usleep(200);
    }
}

void TfrmGlyphMap::SetCellSize(int ASize) {
    // The wheel can ask for a size outside the slider's range; the slider would clamp it and then
    // never equal ASize.
    ASize = std::clamp(ASize, ui->sldZoom->minimum(), ui->sldZoom->maximum());
    if (ui->sldZoom->value() != ASize) {
        ui->sldZoom->setValue(ASize);  // comes back here through its signal
        return;
    }
    // Kept so that the selected glyph can be centred again once the cells have their new size.
    const int shape = SelectedShape();
    FDelegate->SetCellSize(ASize);
    // The rows keep exactly this height; LayOut may still widen the columns.
    ui->grdGlyphs->horizontalHeader()->setDefaultSectionSize(ASize);
    ui->grdGlyphs->verticalHeader()->setDefaultSectionSize(ASize);
    LayOut();
    if (shape >= 0) SelectShape(shape);
}

// As many columns as the grid's width holds whole cells, widened to share
// what is left over, so that no strip stays empty at the right.
void TfrmGlyphMap::LayOut() {
    const int width = ui->grdGlyphs->viewport()->width();
    // A viewport 500 wide with cells of 48 holds 10 columns, each widened to 50. At a width of 30
    // the division gives 0, so one column is kept, and it stays 48 wide.
    const int columns = std::max(1, width / std::max(1, CellSize()));
    ui->grdGlyphs->horizontalHeader()->setDefaultSectionSize(std::max(CellSize(), width / columns));
    // With the same number of columns every shape keeps its cell, so the model is left alone.
    if (columns == FModel->Columns()) return;
    // Taken before SetColumns, after which the same shape stands at another row and column.
    const int shape = SelectedShape();
    FModel->SetColumns(columns);
    if (shape >= 0) SelectShape(shape);
}

bool TfrmGlyphMap::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == ui->grdGlyphs->viewport()) {
        if (AEvent->type() == QEvent::Resize) LayOut();
        if (AEvent->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(AEvent);
            if (wheel->modifiers() & Qt::ControlModifier) {
                // One notch of a common wheel is 120, so 240 gives 2 steps. A smaller movement
                // gives 0 and leaves the size alone.
                const int steps = wheel->angleDelta().y() / 120;
                // Each step is a factor of 1.2: from 40, one notch forward gives 48, two give 58
                // and one back gives 33.
                if (steps != 0) SetCellSize(static_cast<int>(std::lround(CellSize() * std::pow(1.2, steps))));
                // The event ends here, so the grid does not scroll while it zooms.
                return true;
            }
        }
    }
    if (AWatched == ui->grdGlyphs && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key->matches(QKeySequence::Copy)) {
            // Taken before the table view's own copy, which would put only the cell's text on the
            // clipboard.
            Guarded([this] { CopyGlyph(); });
            return true;
        }
        // Without a selected shape the key goes on to the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && SelectedShape() >= 0) {
            ShowLarge(SelectedShape());
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TfrmGlyphMap::FillCoverage() {
    ui->lstCoverage->clear();
    for (const TCoverageGroup& group : FGlyphs.Coverage()) {
        // A group without a known total shows only the number present, not a fraction of zero.
        const QString counts = group.Total > 0 ? QStringLiteral("%1 / %2").arg(group.Present).arg(group.Total)
                                               : QString::number(group.Present);
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2").arg(group.Name, counts), ui->lstCoverage);
        item->setToolTip(item->text());
        item->setData(Qt::UserRole, group.FirstShape);
    }
}

// Typing searches from the start; Enter goes on to the next match.
void TfrmGlyphMap::Search(bool ANext) {
    if (ui->edSearch->text().isEmpty()) return;
    // Starting from -1 searches from the first shape. Enter passes the selected shape instead, so
    // repeating it walks through the matches.
    const TSearchResult found = FindShape(FGlyphs, ui->edSearch->text(), ANext ? SelectedShape() : -1);
    if (found.Index >= 0)
        SelectShape(found.Index);
    else
        ui->lblStatus->setText(found.Message);
}

void TfrmGlyphMap::CheckText() {
    const QString text = ui->edCheckText->text();
    // With no text or no font there is nothing to compare, so the label is emptied rather than
    // reporting a complete font.
    if (text.isEmpty() || !FGlyphs.Loaded()) {
        ui->lblMissing->clear();
        return;
    }
    const std::vector<char32_t> missing = FGlyphs.MissingCharacters(text);
    ui->lblMissing->setText(missing.empty() ? QStringLiteral("The font has every character of the text.")
                                            : QStringLiteral("Missing: %1").arg(Characters(missing)));
}

void TfrmGlyphMap::GridClicked(const QModelIndex& AIndex) {
    const int shape = FModel->ShapeAt(AIndex);
    if (shape < 0) {
        // A cell without a shape may stand for a code the font lacks; other empty cells leave the
        // status as it is.
        if (const int code = FModel->GapCodeAt(AIndex); code >= 0)
            ui->lblStatus->setText(FGlyphs.GapMessage(static_cast<uint16_t>(code)));
        return;
    }
    ui->lblStatus->setText(FGlyphs.Description(shape));
    // Sent for a click in the grid only: search, the coverage list and restored selections go
    // through SelectShape, which does not emit it.
    emit ShapePicked(FGlyphs.Path(), FGlyphs.Number(shape));
}

void TfrmGlyphMap::ShowLarge(int AShape) {
    if (AShape < 0 || AShape >= FGlyphs.Count()) return;
    // The worker may not have reported the scale yet, and CellPlacement below depends on it.
    FGlyphs.EnsureHeight();
    // A square that fits the label's shorter side: a label of 300 by 240 gives 236.
    const int size = std::min(ui->imLarge->width(), ui->imLarge->height()) - 4;
    QString info = FGlyphs.Description(AShape);
    try {
        shxfont::TRasterBitmap bitmap(size, size);
        const TGlyphPlacement placement = FGlyphs.CellPlacement(AShape, size);
        FGlyphs.Draw(AShape, bitmap, placement, size, size);
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        // Read straight after Draw, because these are the bounds of the font's latest drawing, in
        // the pixels of this picture.
        FGlyphs.Font().GetBounds(xmin, xmax, ymin, ymax);
        QImage image = ToImage(bitmap);
        if (xmin <= xmax && ymin <= ymax) {
            // The drawing's bounds, dotted red, as the preview shows them,
            // under the glyph's own black lines.
            QPainter painter(&image);
            // Darken keeps the smaller value of each colour channel: red over white gives red, red
            // over black stays black.
            painter.setCompositionMode(QPainter::CompositionMode_Darken);
            QPen pen(QColor(0xFF, 0, 0));
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            // The font's y grows upward and the image's downward: with OriginY 200, ymax 150 and
            // ymin -10 the frame starts at row 50 and is 160 high.
            painter.drawRect(QRectF(placement.OriginX + xmin, placement.OriginY - ymax, xmax - xmin, ymax - ymin));
            const TGlyphBounds units = FGlyphs.Measure(AShape);
            info += QStringLiteral("\nBounds in shape units: x %1 to %2, y %3 to %4")
                        .arg(units.Xmin, 0, 'g', 6)
                        .arg(units.Xmax, 0, 'g', 6)
                        .arg(units.Ymin, 0, 'g', 6)
                        .arg(units.Ymax, 0, 'g', 6);
        } else {
            info += QStringLiteral("\nThe shape draws nothing.");
        }
        ui->imLarge->setPixmap(QPixmap::fromImage(image));
    } catch (const std::exception& error) {
        // The reason takes the picture's place, while the description is still shown below.
        ui->imLarge->setPixmap(QPixmap());
        ui->imLarge->setText(QString::fromUtf8(error.what()));
    }
    ui->lblLarge->setText(info);
}

void TfrmGlyphMap::CopyGlyph() {
    const int shape = SelectedShape();
    if (shape < 0) return;
    FGlyphs.EnsureHeight();
    const std::string svg = FGlyphs.Svg(shape, kPictureHeight);
    const QImage image = FGlyphs.Raster(shape, kPictureHeight);
    // One clipboard entry carries three forms, and the program that pastes picks the one it
    // understands.
    auto* data = new QMimeData;
    data->setText(FGlyphs.TextForm(shape));
    data->setData(QStringLiteral("image/svg+xml"), QByteArray::fromStdString(svg));
    data->setImageData(image);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    ui->lblStatus->setText(QStringLiteral("Copied %1 as text, SVG and PNG.").arg(FGlyphs.NumberText(shape)));
}

// An empty path means that the map's font draws alone. The file is not opened here; its path goes
// to the worker with the next sample.
void TfrmGlyphMap::SetPairFont(const QString& APath) {
    FPairPath = APath;
    ui->lblPairFont->setText(APath.isEmpty() ? QStringLiteral("alone") : FileName(APath));
    ui->lblPairFont->setToolTip(APath);
    DrawSampleText();
}

// Drawn by the worker, with its own copies of the fonts.
void TfrmGlyphMap::DrawSampleText() {
    const QString text = ui->edSampleText->text();
    // The worker is not asked when there is nothing to draw, so the old sample is removed here.
    if (text.isEmpty() || !FGlyphs.Loaded()) {
        ui->imSampleText->setPixmap(QPixmap());
        ui->imSampleText->clear();
        return;
    }
    FWorker->DrawText(text, FPairPath, 36);
}

void TfrmGlyphMap::OpenFont() {
    const QString folder = FGlyphs.Loaded() ? QFileInfo(FGlyphs.Path()).absolutePath() : QString();
    const std::optional<QString> chosen =
        FDialogs->SelectOpenFile(this, QStringLiteral("Shape fonts (*.shx *.SHX);;All files (*)"), folder);
    // Cancelling keeps the present font.
    if (chosen) ShowFont(*chosen);
}

namespace {

// The first local file of a drag, or "".
QString DroppedFile(const QMimeData* AData) {
    if (!AData || !AData->hasUrls()) return {};
    // Folders and addresses that are not local are passed over, so a mixed drag still gives its
    // first real file.
    for (const QUrl& url : AData->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) return url.toLocalFile();
    return {};
}

}  // namespace

void TfrmGlyphMap::dragEnterEvent(QDragEnterEvent* AEvent) {
    // A drag that is not accepted here is never delivered to dropEvent.
    if (!DroppedFile(AEvent->mimeData()).isEmpty()) AEvent->acceptProposedAction();
}

void TfrmGlyphMap::dropEvent(QDropEvent* AEvent) {
    const QString file = DroppedFile(AEvent->mimeData());
    if (file.isEmpty()) return;
    AEvent->acceptProposedAction();
    ShowFont(file);
}

QString TfrmGlyphMap::PictureBaseName(int AShape) const {
    const QString font = QFileInfo(FGlyphs.Path()).completeBaseName();
    // The number is written in hexadecimal, padded to four digits: shape 65 of romans.shx gives
    // "romans-0041".
    return QStringLiteral("%1-%2").arg(font).arg(FGlyphs.Number(AShape), 4, 16, QLatin1Char('0'));
}

// The ending of the chosen name decides the format, whatever its letter case: .png, .dxf, and SVG
// for everything else. SVG and DXF are sized by the text height field in millimetres, PNG by the
// fixed pixel height.
void TfrmGlyphMap::SaveGlyph() {
    const int shape = SelectedShape();
    if (shape < 0) return;
    TSaveFileRequest request;
    request.Filter =
        QStringLiteral("SVG in millimetres (*.svg);;DXF drawing in millimetres (*.dxf);;PNG picture (*.png)");
    request.DefaultSuffix = QStringLiteral("svg");
    request.Directory = QFileInfo(FGlyphs.Path()).absolutePath();
    request.FileName = PictureBaseName(shape) + QStringLiteral(".svg");
    const std::optional<QString> chosen = FDialogs->SelectSaveFile(this, request);
    if (!chosen) return;
    // Measured only after a name was chosen, so a cancelled dialog costs nothing.
    FGlyphs.EnsureHeight();
    std::string bytes;
    if (chosen->endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        FGlyphs.Raster(shape, kPictureHeight).save(&buffer, "PNG");
        bytes = png.toStdString();
    } else if (chosen->endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) {
        bytes = FGlyphs.DxfMillimetres(shape, ui->spnTextHeight->value());
    } else {
        bytes = FGlyphs.SvgMillimetres(shape, ui->spnTextHeight->value());
    }
    // A failure throws out to Guarded, so the "Saved" status below appears only for a file that
    // was written.
    shxfont::WriteFileAtomically(QFile::encodeName(*chosen).toStdString(), bytes);
    ui->lblStatus->setText(QStringLiteral("Saved %1.").arg(FileName(*chosen)));
}

void TfrmGlyphMap::ExportSheet() {
    if (!FGlyphs.Loaded()) return;
    TSaveFileRequest request;
    request.Filter = QStringLiteral("PDF document (*.pdf);;SVG picture (*.svg);;PNG picture (*.png)");
    request.DefaultSuffix = QStringLiteral("pdf");
    request.Directory = QFileInfo(FGlyphs.Path()).absolutePath();
    request.FileName = QFileInfo(FGlyphs.Path()).completeBaseName() + QStringLiteral(".pdf");
    const std::optional<QString> chosen = FDialogs->SelectSaveFile(this, request);
    if (!chosen) return;
    // The format is left to WriteSheet, which gets the name as chosen and reports the files it
    // wrote.
    const TGlyphFont::TSheetWritten written = FGlyphs.WriteSheet(*chosen);
    QString status = QStringLiteral("Saved %1.").arg(FileName(*chosen));
    // A sheet in several files is reported by the names of its first and last file, since those
    // can differ from the name chosen.
    if (written.Files.size() > 1)
        status = QStringLiteral("Saved %1 as %2 pages, %3 to %4.")
                     .arg(FileName(*chosen))
                     .arg(written.Files.size())
                     .arg(FileName(QFile::decodeName(written.Files.front().c_str())),
                          FileName(QFile::decodeName(written.Files.back().c_str())));
    // Glyphs that fail do not stop the export; their number is added to the status.
    if (written.Failed > 0)
        status += QStringLiteral(" %1 of its glyphs did not draw; their cells say why.").arg(written.Failed);
    ui->lblStatus->setText(status);
}

}  // namespace viewer
