// The glyph map's grid: a table model laying the font's shapes out in
// rows of the view's width, and a delegate that paints each cell from a
// bounded cache of glyphs drawn by the map's worker thread, so that only
// the cells on the screen are ever drawn, whatever the font's size, and a
// cell not drawn yet shows a placeholder meanwhile.
#pragma once

#include <QAbstractTableModel>
#include <QCache>
#include <QStyledItemDelegate>

#include "GlyphFont.h"
#include "GlyphWorker.h"

namespace viewer {

class TGlyphMapModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The role that gives a cell's shape position in the font, or -1.
    static constexpr int ShapeIndexRole = Qt::UserRole + 1;

    explicit TGlyphMapModel(TGlyphFont& AFont, QObject* AParent = nullptr);

    // Starts over after the font has been read again.
    void ResetFont();
    void SetColumns(int AColumns);
    int Columns() const { return FColumns; }

    QModelIndex IndexOfShape(int AShape) const;
    int ShapeAt(const QModelIndex& AIndex) const;

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

private:
    TGlyphFont& FFont;
    int FColumns = 1;
};

class TGlyphCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TGlyphCellDelegate(TGlyphFont& AFont, TGlyphWorker& AWorker, QObject* AParent = nullptr);

    void SetCellSize(int ASize);
    int CellSize() const { return FCellSize; }
    // Forgets every drawn glyph, for a font read again.
    void ClearCache() { FCache.clear(); }
    int CachedCount() const { return FCache.count(); }
    // Keeps a glyph the worker has drawn.
    void Store(int AShape, int ASize, const TGlyphPicture& APicture);
    // Until the worker has the font's height, every cell is a placeholder.
    void SetReady(bool AReady) { FReady = AReady; }

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    // The glyph of a shape at the cell size once drawn, kept while the
    // cache has room; until then null, and asked of the worker.
    const TGlyphPicture* Glyph(int AShape, int ASize) const;

    TGlyphFont& FFont;
    TGlyphWorker& FWorker;
    bool FReady = false;
    int FCellSize = 64;
    mutable QCache<quint64, TGlyphPicture> FCache;
};

}  // namespace viewer
