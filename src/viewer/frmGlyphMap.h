// The glyph map: a second window with every shape of a font in a grid,
// a search, the font's coverage, the characters a text needs, a large
// view of one glyph, and the glyph copied or saved as a picture. It talks
// to the main window only through its signal and public operations.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "GlyphFont.h"
#include "ViewerDialogs.h"

namespace Ui {
class TfrmGlyphMap;
}

namespace viewer {

class TGlyphMapModel;
class TGlyphCellDelegate;
class TGlyphWorker;

class TfrmGlyphMap : public QWidget {
    Q_OBJECT

public:
    explicit TfrmGlyphMap(std::shared_ptr<TViewerDialogs> ADialogs, QWidget* AParent = nullptr);
    ~TfrmGlyphMap() override;

    // Shows the font of the file, big fonts included. A file that does not
    // read leaves the map empty with the reason in its status line; the
    // result says whether it read.
    bool ShowFont(const QString& APath);
    const TGlyphFont& Glyphs() const { return FGlyphs; }

    // The selected shape's list position, or -1.
    int SelectedShape() const;
    // Selects the shape and scrolls the grid to it.
    void SelectShape(int AShape);
    int CellSize() const;
    void SetCellSize(int ASize);
    // Cells drawn so far and kept: never more than the cache holds.
    int CachedGlyphs() const;
    // Lets the window's events run until the worker has drawn every cell
    // asked for, or AMsec have passed; says whether it has.
    bool WaitForCells(int AMsec);

    // The selected glyph on the clipboard as text, as SVG and as PNG.
    void CopyGlyph();
    // Asks for another font file and shows it.
    void OpenFont();
    // The font the text line is drawn with beside the shown one ("" for none).
    void SetPairFont(const QString& APath);
    const QString& PairFont() const { return FPairPath; }
    void SaveGlyph();
    // Shows the shape large with its bounds.
    void ShowLarge(int AShape);
    void ExportSheet();

signals:
    // The user clicked a shape: the font's file and the shape's number.
    void ShapePicked(const QString& APath, int ANumber);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // A font file dropped on the map is shown.
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

private:
    template <class TStep>
    void Guarded(TStep&& AStep);
    void SetUpForm();
    void SetUpGrid();
    void ConnectWorker();
    void CreateActions();
    void ConnectEvents();
    void LayOut();
    void FillCoverage();
    void Search(bool ANext);
    void CheckText();
    void DrawSampleText();
    void GridClicked(const QModelIndex& AIndex);
    QString PictureBaseName(int AShape) const;

    std::unique_ptr<Ui::TfrmGlyphMap> ui;
    std::shared_ptr<TViewerDialogs> FDialogs;
    TGlyphFont FGlyphs;
    TGlyphMapModel* FModel = nullptr;
    TGlyphCellDelegate* FDelegate = nullptr;
    TGlyphWorker* FWorker = nullptr;
    QString FPairPath;
};

}  // namespace viewer
