// The main window: the font folder and list, the font information, the
// settings boxes, the preview pane and its commands.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ViewerDialogs.h"

namespace Ui {
class TfrmMain;
}

namespace viewer {

class TfrmGlyphMap;

struct TMainOptions {
    // The settings file; empty means the executable's path with ".ini".
    QString SettingsFileName;
    // A folder or a .shx file to open in place of the remembered folder
    // and font; empty opens the remembered ones.
    QString OpenPath;
    // The boxes the window shows; null means the system's own.
    std::shared_ptr<TViewerDialogs> Dialogs;
    // Pixels per inch behind the scale; 0 means the screen's.
    int PixelsPerInch = 0;
    // Device pixels per pixel of the preview; 0 means the screen's.
    double DevicePixelRatio = 0;
};

// The settings file of the running program: its executable's path with
// the extension replaced by ".ini".
QString DefaultSettingsFileName();

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(TMainOptions AOptions = {}, QWidget* AParent = nullptr);
    ~TfrmMain() override;

    const QString& SettingsFileName() const { return FOptions.SettingsFileName; }

    // The glyph map of the font picked in the font list, opened on first
    // use; it follows the font list from then on.
    void OpenGlyphMap();
    TfrmGlyphMap* GlyphMap() const { return FGlyphMap; }
    // Selects and draws the shape numbered ANumber when the window shows
    // the font of APath; otherwise nothing happens.
    void SelectShapeOfFont(const QString& APath, int ANumber);

signals:
    // A font file was picked (before it is read, so big fonts too).
    void FontChosen(const QString& APath);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

private:
    // The drawing step handed to the preview.
    using TDrawProc = void (TfrmMain::*)(shxfont::TCanvas& ACanvas, shxfont::TMapInfo AMapInfo);

    // ---- creation, destruction, events (frmMain.cpp) ----
    void FormCreate();
    void FormDestroy();
    void ConnectEvents();
    template <class TStep>
    void Guarded(TStep&& AStep);
    // Guarded, for the window's parts in other files.
    void GuardedCall(const std::function<void()>& AStep);
    void ShowError(const QString& AMessage);
    void OpenCommandLinePath();

    // ---- settings (frmMainSettings.cpp) ----
    void LoadSettings();
    void SaveSettings();
    void ApplySettings();

    // ---- font folder, font list, font information (frmMainFonts.cpp) ----
    void FillFontNames();
    void LoadFont();
    void FillShapeList();
    void ShowFontInfo(const std::vector<std::u16string>& ALines);
    void cbFontNamesChange();
    void btnSelFontsDirPathClick();

    // ---- preview and commands (frmMainPreview.cpp) ----
    void RenderGlyph(TDrawProc ADrawProc);
    void DrawAxes(shxfont::TCanvas& ACanvas, int AWidth, int AHeight, int AOrgX, int AOrgY);
    void DrawBounds(shxfont::TCanvas& ACanvas, shxfont::TMapInfo AMapInfo);
    void DrawSelectedShape(shxfont::TCanvas& ACanvas, shxfont::TMapInfo AMapInfo);
    void DrawSampleText(shxfont::TCanvas& ACanvas, shxfont::TMapInfo AMapInfo);
    void cbShapeNumClick();
    void btnDrawCharClick();
    void btnDrawTextClick();
    void imGlyphMouseDown(Qt::KeyboardModifiers AShift, int AX, int AY);
    void btnExportShpClick();
    int PixelsPerInch() const;

    // ---- steering the preview (frmMainSteering.cpp) ----
    void InstallSteering();
    bool SteeringEvent(QObject* AWatched, QEvent* AEvent);
    double DeviceRatio() const;
    void ZoomPreview(QPoint AAt, double ASteps);
    void FitPreview();
    void DrawLastAgain();
    void SelectCharacterShape(const QString& AText);
    void OpenDropped(const QString& APath);

    std::unique_ptr<Ui::TfrmMain> ui;
    TMainOptions FOptions;
    // The pane keeps these distances to the window's right and bottom edges.
    int FPaneRightMargin = 0;
    int FPaneBottomMargin = 0;

    QString FFontsDirPath;
    QString FFontFileName;
    int FShapeIndex = 0;
    int FOrgX = 0;
    int FOrgY = 0;
    // The settings file stood but was not read: it is not written at close.
    bool FSettingsRefused = false;

    // What the preview drew last, drawn again when it is steered.
    TDrawProc FLastDrawProc = nullptr;
    TfrmGlyphMap* FGlyphMap = nullptr;  // a child window, gone with this one
};

}  // namespace viewer
