// The glyph map's grid: a table model laying the font's shapes out in
// rows of the view's width, and a delegate that draws each cell from a
// bounded cache of drawn glyphs, so that only the cells on the screen are
// ever drawn, whatever the font's size.
#pragma once

#include <QAbstractTableModel>
#include <QCache>
#include <QStyledItemDelegate>

#include "GlyphFont.h"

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
    explicit TGlyphCellDelegate(TGlyphFont& AFont, QObject* AParent = nullptr);

    void SetCellSize(int ASize);
    int CellSize() const { return FCellSize; }
    // Forgets every drawn glyph, for a font read again.
    void ClearCache() { FCache.clear(); }
    int CachedCount() const { return FCache.count(); }

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    // The glyph of a shape at the cell size, drawn once and kept while
    // the cache has room.
    const TGlyphPicture& Glyph(int AShape, int ASize) const;

    TGlyphFont& FFont;
    int FCellSize = 64;
    mutable QCache<quint64, TGlyphPicture> FCache;
};

}  // namespace viewer
