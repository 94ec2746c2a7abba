// Steering the preview: the wheel zooms about the cursor through the text
// height, Ctrl+drag moves the origin, Fit frames the last drawing, the
// commands' shortcuts, typing a character in the shape list, and fonts
// dropped on the window. None of it changes what the commands themselves do.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Font.h"
#include "GlyphFont.h"
#include "NumberText.h"
#include "frmMain.h"
#include "ui_frmMain.h"

namespace viewer {

namespace {

// Text heights the steering goes to, in millimetres; typed values are
// the settings boxes' business.
constexpr double kSmallestHeight = 0.01;
constexpr double kLargestHeight = 100000;
// One notch of the wheel.
constexpr double kZoomStep = 1.25;
// Fit leaves this share of the pane free on each side.
constexpr double kFitMargin = 0.1;

int PanePixel(double AValue) { return static_cast<int>(std::lround(std::clamp(AValue, -1e6, 1e6))); }

// The one local .shx file or folder a drag carries, or "".
QString DroppedPath(const QMimeData* AData) {
    if (!AData || !AData->hasUrls() || AData->urls().size() != 1) return {};
    const QUrl url = AData->urls().constFirst();
    if (!url.isLocalFile()) return {};
    const QFileInfo info(url.toLocalFile());
    if (info.isDir()) return info.absoluteFilePath();
    if (info.isFile() && info.suffix().compare(QStringLiteral("shx"), Qt::CaseInsensitive) == 0)
        return info.absoluteFilePath();
    return {};
}

// A key that types a character, without Ctrl, Alt or Meta.
bool TypesCharacter(const QKeyEvent* AKey) {
    if (AKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = AKey->text();
    return !text.isEmpty() && text.front().unicode() >= 0x20 && text.front().unicode() != 0x7F;
}

}  // namespace

void TfrmMain::InstallSteering() {
    const auto command = [this](const char* AName, const QString& AText, const QKeySequence& AKey, auto AStep) {
        auto* action = new QAction(AText, this);
        action->setObjectName(QString::fromLatin1(AName));
        action->setShortcut(AKey);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, AStep] { GuardedCall([this, AStep] { (this->*AStep)(); }); });
        addAction(action);
        return action;
    };
    command("actDrawChar", QStringLiteral("DrawChar"), QKeySequence(Qt::CTRL | Qt::Key_D), &TfrmMain::btnDrawCharClick);
    command("actDrawText", QStringLiteral("DrawText"), QKeySequence(Qt::CTRL | Qt::Key_T), &TfrmMain::btnDrawTextClick);
    command("actExportShp", QStringLiteral("Export Shp"), QKeySequence(Qt::CTRL | Qt::Key_E),
            &TfrmMain::btnExportShpClick);
    command("actSelectFolder", QStringLiteral("Select Fonts Directory Path"), QKeySequence(Qt::CTRL | Qt::Key_O),
            &TfrmMain::btnSelFontsDirPathClick);
    command("actDrawAgain", QStringLiteral("Draw again"), QKeySequence(Qt::Key_F5), &TfrmMain::DrawLastAgain);
    QAction* fit = command("actFit", QStringLiteral("Fit"), QKeySequence(Qt::Key_F), &TfrmMain::FitPreview);
    QAction* map = command("actGlyphMap", QStringLiteral("Glyph map…"), QKeySequence(Qt::Key_F2),
                           &TfrmMain::OpenGlyphMap);
    // A click on the preview gives it the keys (F, the shortcuts) instead
    // of the list last used; Tab still passes it by.
    ui->imGlyph->setFocusPolicy(Qt::ClickFocus);
    ui->imGlyph->addAction(fit);
    ui->imGlyph->addAction(map);
    ui->imGlyph->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui->cbShapeNum->addAction(map);
    ui->cbShapeNum->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui->cbShapeNum->installEventFilter(this);
    setAcceptDrops(true);
}

bool TfrmMain::SteeringEvent(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == ui->imGlyph && AEvent->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(AEvent);
        const double steps = wheel->angleDelta().y() / 120.0;
        const QPoint at = wheel->position().toPoint();
        if (steps != 0) GuardedCall([&] { ZoomPreview(at, steps); });
        return true;
    }
    if (AWatched == ui->imGlyph && AEvent->type() == QEvent::MouseMove) {
        // Ctrl+drag: the origin follows the cursor, with the drawing on it.
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        const Qt::KeyboardModifiers keys = mouse->modifiers();
        if ((mouse->buttons() & Qt::LeftButton) && (keys & Qt::ControlModifier) && !(keys & Qt::ShiftModifier)) {
            FOrgX = mouse->position().toPoint().x();
            FOrgY = mouse->position().toPoint().y();
            GuardedCall([this] { DrawLastAgain(); });
            return true;
        }
        return false;
    }
    if (AWatched == ui->cbShapeNum &&
        (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (!TypesCharacter(key)) return false;
        // The character is the shape list's, not a shortcut's.
        key->accept();
        if (AEvent->type() == QEvent::KeyPress) GuardedCall([&] { SelectCharacterShape(key->text()); });
        return true;
    }
    return false;
}

double TfrmMain::DeviceRatio() const {
    const double ratio = FOptions.DevicePixelRatio > 0 ? FOptions.DevicePixelRatio : ui->imGlyph->devicePixelRatioF();
    return std::isfinite(ratio) && ratio > 0 ? std::clamp(ratio, 0.25, 8.0) : 1.0;
}

void TfrmMain::DrawLastAgain() { RenderGlyph(FLastDrawProc); }

// The text height grows or shrinks by a step per notch, and the origin
// moves so that the point under the cursor stays where it is.
void TfrmMain::ZoomPreview(QPoint AAt, double ASteps) {
    ApplySettings();
    shxfont::TShxFont& font = shxfont::CurrentFont();
    const double old = font.TextHeight();
    if (!std::isfinite(old) || old <= 0) return;
    const double wanted = std::clamp(old * std::pow(kZoomStep, ASteps), kSmallestHeight, kLargestHeight);
    ui->edTextHeight->setText(FormatFloat(wanted));
    ApplySettings();  // the height as the box holds it, rounded
    const double factor = font.TextHeight() / old;
    if (factor == 1) return;
    FOrgX = PanePixel(AAt.x() - (AAt.x() - FOrgX) * factor);
    FOrgY = PanePixel(AAt.y() - (AAt.y() - FOrgY) * factor);
    DrawLastAgain();
}

// The text height and origin at which the last drawing fills the pane
// with a margin, centred.
void TfrmMain::FitPreview() {
    if (!FLastDrawProc) return;
    RenderGlyph(FLastDrawProc);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    shxfont::TShxFont& font = shxfont::CurrentFont();
    font.GetBounds(xmin, xmax, ymin, ymax);
    if (!(xmin <= xmax && ymin <= ymax)) return;
    // The bounds are in the bitmap's pixels; the pane's are fewer on a
    // high-density screen.
    const double ratio = DeviceRatio();
    const double width = (xmax - xmin) / ratio, height = (ymax - ymin) / ratio;
    const double paneWidth = ui->imGlyph->width(), paneHeight = ui->imGlyph->height();
    double factor = 1;
    if (width > 0 || height > 0) {
        const double across = width > 0 ? paneWidth * (1 - 2 * kFitMargin) / width : HUGE_VAL;
        const double down = height > 0 ? paneHeight * (1 - 2 * kFitMargin) / height : HUGE_VAL;
        factor = std::min(across, down);
    }
    const double old = font.TextHeight();
    if (!std::isfinite(factor) || !std::isfinite(old) || old <= 0) return;
    ui->edTextHeight->setText(FormatFloat(std::clamp(old * factor, kSmallestHeight, kLargestHeight)));
    ApplySettings();
    factor = font.TextHeight() / old;
    FOrgX = PanePixel(paneWidth / 2 - (xmin + xmax) / 2 / ratio * factor);
    FOrgY = PanePixel(paneHeight / 2 + (ymin + ymax) / 2 / ratio * factor);
    RenderGlyph(FLastDrawProc);
}

// The shape the typed character stands for, selected and drawn as a
// choice in the list is; a character without a shape changes nothing.
void TfrmMain::SelectCharacterShape(const QString& AText) {
    const QList<uint> chars = AText.toUcs4();
    if (chars.isEmpty()) return;
    const int index = ShapeIndexOfCharacter(shxfont::CurrentFont(), chars.front());
    if (index < 0 || index >= ui->cbShapeNum->count()) {
        QApplication::beep();
        return;
    }
    ui->cbShapeNum->setCurrentIndex(index);
    cbShapeNumClick();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* AEvent) {
    if (!DroppedPath(AEvent->mimeData()).isEmpty()) AEvent->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* AEvent) {
    const QString path = DroppedPath(AEvent->mimeData());
    if (path.isEmpty()) return;
    AEvent->acceptProposedAction();
    GuardedCall([&] { OpenDropped(path); });
}

// A file opens in its folder and is picked; a folder opens with its
// first font, as on the command line.
void TfrmMain::OpenDropped(const QString& APath) {
    // The command line's rule for a path, applied to the one dropped.
    const QString given = std::exchange(FOptions.OpenPath, APath);
    OpenCommandLinePath();
    FOptions.OpenPath = given;
    ui->edFontsDirPath->setText(FFontsDirPath);
    FillFontNames();
    LoadFont();
}

}  // namespace viewer
