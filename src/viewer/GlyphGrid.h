// The glyph map's grid: a table model laying the font's shapes out in
// rows of the view's width, and a delegate that paints each cell from a
// bounded cache of glyphs drawn by the map's worker thread, so that only
// the cells on the screen are ever drawn, whatever the font's size, and a
// cell not drawn yet shows a placeholder meanwhile.
#pragma once

#include <QAbstractTableModel>
#include <QCache>
#include <QStyledItemDelegate>

#include <vector>

#include "GlyphFont.h"
#include "GlyphWorker.h"

namespace viewer {

class TGlyphMapModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The role that gives a cell's shape position in the font, or -1.
    static constexpr int ShapeIndexRole = Qt::UserRole + 1;
    // A gap's code (gaps view), and whether Unicode or the code page has
    // a character there.
    static constexpr int GapCodeRole = Qt::UserRole + 2;
    static constexpr int GapAssignedRole = Qt::UserRole + 3;

    explicit TGlyphMapModel(TGlyphFont& AFont, QObject* AParent = nullptr);

    // Starts over after the font has been read again.
    void ResetFont();
    void SetColumns(int AColumns);
    int Columns() const { return FColumns; }
    // Every block (or row) with its gaps, each from a new row, in place of
    // the shapes one after another.
    void SetGapsShown(bool AShown);
    bool GapsShown() const { return FGapsShown; }
    // The gap's code at a cell of the gaps view, or -1.
    int GapCodeAt(const QModelIndex& AIndex) const;

    QModelIndex IndexOfShape(int AShape) const;
    int ShapeAt(const QModelIndex& AIndex) const;

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

private:
    // A cell of the gaps view: a shape, a gap of a code, or nothing (the
    // rest of a block's last row).
    struct TCell {
        int Shape = -1;
        int Code = -1;
        bool Assigned = true;
    };
    void LayOutGaps();
    int CellCount() const;

    TGlyphFont& FFont;
    int FColumns = 1;
    bool FGapsShown = false;
    std::vector<TGapGroup> FGroups;  // the font's, read once per font
    std::vector<TCell> FCells;
    std::vector<int> FCellOfShape;
};

class TGlyphCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TGlyphCellDelegate(TGlyphFont& AFont, TGlyphWorker& AWorker, QObject* AParent = nullptr);

    void SetCellSize(int ASize);
    int CellSize() const { return FCellSize; }
    // Forgets every drawn glyph, for a font read again.
    void ClearCache() {
        FCache.clear();
        FBatch.clear();
    }
    int CachedCount() const { return FCache.count(); }
    // Keeps a glyph the worker has drawn.
    void Store(int AShape, int ASize, const TGlyphPicture& APicture);
    // Until the worker has the font's height, every cell is a placeholder.
    void SetReady(bool AReady) { FReady = AReady; }
    // Cells painted as placeholders and not yet asked of the worker.
    bool HasUnsentRequests() const { return !FBatch.empty(); }

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    // The glyph of a shape at the cell size once drawn, kept while the
    // cache has room; until then null, and asked of the worker.
    const TGlyphPicture* Glyph(int AShape, int ASize) const;

    TGlyphFont& FFont;
    TGlyphWorker& FWorker;
    bool FReady = false;
    // The placeholders of one paint, in the order painted (reading order),
    // sent to the worker together once the paint is over.
    mutable std::vector<quint64> FBatch;
    void SendBatch() const;
    int FCellSize = 64;
    mutable QCache<quint64, TGlyphPicture> FCache;
};

}  // namespace viewer
