/*
 * Lays a run of numbered cells out as a table FColumns wide and paints them from pictures that
 * arrive later. In the plain view a cell's number is the shape's position; in the gaps view it
 * indexes FCells, and FCellOfShape leads back from shape to cell. The delegate learns through the
 * model's roles what a cell is, then looks its glyph up in FCache by shape and pixel size. On a
 * miss it paints a placeholder and adds the key to FBatch, which goes to the worker after the
 * paint; Store later puts the finished picture into the cache for the next paint.
 */
#include "GlyphGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

// The cache holds this many kibibytes of glyph pixels: several screens of
// the largest cells.
constexpr int kCacheKib = 48 * 1024;

// Cells smaller than this show the glyph alone, without number and character.
constexpr int kLabelledCell = 48;

}  // namespace

// ---- TGlyphMapModel ----

TGlyphMapModel::TGlyphMapModel(TGlyphFont& AFont, QObject* AParent) : QAbstractTableModel(AParent), FFont(AFont) {}

// The groups are fetched again only while gaps are shown, so the plain view holds none. The layout
// is rebuilt between the begin and end calls because the row count depends on it.
void TGlyphMapModel::ResetFont() {
    beginResetModel();
    FGroups.clear();
    if (FGapsShown) FGroups = FFont.Gaps();
    LayOutGaps();
    endResetModel();
}

// A width below 1 becomes 1, since FColumns is a divisor in rowCount and IndexOfShape. An
// unchanged width returns early: a model reset makes attached views drop their selection.
void TGlyphMapModel::SetColumns(int AColumns) {
    AColumns = std::max(1, AColumns);
    if (AColumns == FColumns) return;
    beginResetModel();
    FColumns = AColumns;
    // The padding after each group depends on the width, so the cells are laid out again, from the
    // groups already held and without asking the font for them.
    LayOutGaps();
    endResetModel();
}

void TGlyphMapModel::SetGapsShown(bool AShown) {
    if (AShown == FGapsShown) return;
    FGapsShown = AShown;
    ResetFont();
}

// Builds FCells and its reverse, FCellOfShape, from FGroups. With 8 columns, a group of 10 slots
// takes cells 0 to 9 and is padded to 16, so the next group begins at row 2, column 0.
void TGlyphMapModel::LayOutGaps() {
    FCells.clear();
    FCellOfShape.clear();
    if (!FGapsShown) return;
    // A shape that no group lists keeps -1, which IndexOfShape turns into an invalid index.
    FCellOfShape.assign(static_cast<size_t>(FFont.Count()), -1);
    for (const TGapGroup& group : FGroups) {
        for (const TGapSlot& slot : group.Slots) {
            // The check keeps a slot's shape inside the table just sized. If a shape is listed
            // twice, its last cell wins.
            if (slot.Shape >= 0 && slot.Shape < FFont.Count())
                FCellOfShape[static_cast<size_t>(slot.Shape)] = static_cast<int>(FCells.size());
            // A cell with a shape gets code -1, so GapCodeAt reports gaps alone. Padding cells
            // have -1 for both.
            FCells.push_back({slot.Shape, slot.Shape >= 0 ? -1 : slot.Code, slot.Assigned});
        }
        // The next block starts on a row of its own.
        while (FCells.size() % static_cast<size_t>(FColumns) != 0) FCells.push_back({});
    }
}

int TGlyphMapModel::CellCount() const { return FGapsShown ? static_cast<int>(FCells.size()) : FFont.Count(); }

// In the plain view with 16 columns, shape 35 is at row 2, column 3.
QModelIndex TGlyphMapModel::IndexOfShape(int AShape) const {
    if (AShape < 0 || AShape >= FFont.Count()) return {};
    const int cell = FGapsShown ? FCellOfShape[static_cast<size_t>(AShape)] : AShape;
    if (cell < 0) return {};
    return index(cell / FColumns, cell % FColumns);
}

// The reverse of IndexOfShape. Gaps, padding and the unused end of the last row all give -1.
int TGlyphMapModel::ShapeAt(const QModelIndex& AIndex) const {
    if (!AIndex.isValid()) return -1;
    // Widened before multiplying, so that a large row cannot overflow an int.
    const long long cell = static_cast<long long>(AIndex.row()) * FColumns + AIndex.column();
    if (cell >= CellCount()) return -1;
    return FGapsShown ? FCells[static_cast<size_t>(cell)].Shape : static_cast<int>(cell);
}

int TGlyphMapModel::GapCodeAt(const QModelIndex& AIndex) const {
    if (!AIndex.isValid() || !FGapsShown) return -1;
    const long long cell = static_cast<long long>(AIndex.row()) * FColumns + AIndex.column();
    return cell < CellCount() ? FCells[static_cast<size_t>(cell)].Code : -1;
}

// Rounds up, so that a partly filled last row counts: 33 cells in 16 columns give (33 + 15) / 16 =
// 3 rows. The table is flat, hence no rows below a valid parent.
int TGlyphMapModel::rowCount(const QModelIndex& AParent) const {
    if (AParent.isValid()) return 0;
    return (CellCount() + FColumns - 1) / FColumns;
}

int TGlyphMapModel::columnCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : FColumns; }

QVariant TGlyphMapModel::data(const QModelIndex& AIndex, int ARole) const {
    const int shape = ShapeAt(AIndex);
    if (shape < 0) {
        const int code = GapCodeAt(AIndex);
        if (code < 0) return {};
        switch (ARole) {
            case Qt::DisplayRole: return FFont.CodeText(static_cast<uint16_t>(code));
            case Qt::ToolTipRole: return FFont.GapMessage(static_cast<uint16_t>(code));
            case GapCodeRole: return code;
            // The code found above is not negative, which proves that gaps are shown and that this
            // cell lies within FCells.
            case GapAssignedRole: return FCells[static_cast<size_t>(AIndex.row()) * FColumns + AIndex.column()].Assigned;
            default: return {};
        }
    }
    switch (ARole) {
        case Qt::DisplayRole: return FFont.NumberText(shape);
        case Qt::ToolTipRole: return FFont.Description(shape);
        case ShapeIndexRole: return shape;
        default: return {};
    }
}

Qt::ItemFlags TGlyphMapModel::flags(const QModelIndex& AIndex) const {
    // A gap is there to be clicked on, and says so.
    if (ShapeAt(AIndex) < 0 && GapCodeAt(AIndex) < 0) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- TGlyphCellDelegate ----

TGlyphCellDelegate::TGlyphCellDelegate(TGlyphFont& AFont, TGlyphWorker& AWorker, QObject* AParent)
    : QStyledItemDelegate(AParent), FFont(AFont), FWorker(AWorker), FCache(kCacheKib) {}

// Changes only what sizeHint answers; paint works from the rectangle it is given, and pictures of
// the former size stay cached under their own keys.
void TGlyphCellDelegate::SetCellSize(int ASize) { FCellSize = ASize; }

// The cache owns the picture returned, and a later insert may evict it: use the pointer within the
// current paint and do not keep it.
const TGlyphPicture* TGlyphCellDelegate::Glyph(int AShape, int ASize) const {
    if (const TGlyphPicture* cached = FCache.object(TGlyphWorker::Key(AShape, ASize))) return cached;
    if (FReady) {
        // Only the first miss starts the timer. It fires once control is back in the event loop,
        // so the misses that follow in the same paint join one batch.
        if (FBatch.empty()) QTimer::singleShot(0, this, [this] { SendBatch(); });
        FBatch.push_back(TGlyphWorker::Key(AShape, ASize));
    }
    return nullptr;
}

void TGlyphCellDelegate::SendBatch() const {
    FWorker.RequestAll(FBatch);
    FBatch.clear();
}

// Replaces any picture with the same key. The cost is in kibibytes, to match the cache's limit: a
// 64 by 64 image of four bytes a pixel costs 16. The minimum of 1 makes a picture without an
// image, which holds only an error, count as well.
void TGlyphCellDelegate::Store(int AShape, int ASize, const TGlyphPicture& APicture) {
    auto* picture = new TGlyphPicture(APicture);
    const qsizetype cost = std::max<qsizetype>(1, picture->Image.sizeInBytes() / 1024);
    FCache.insert(TGlyphWorker::Key(AShape, ASize), picture, cost);
}

// Handles gap and padding cells first and returns early, then shapes. Both ways out must restore
// the painter, as the view uses the same one for the cells that follow.
void TGlyphCellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                               const QModelIndex& AIndex) const {
    const QVariant shapeData = AIndex.data(TGlyphMapModel::ShapeIndexRole);
    const int shape = shapeData.isValid() ? shapeData.toInt() : -1;
    const QRect cell = AOption.rect;
    APainter->save();
    APainter->fillRect(cell, QColor(0xF2, 0xF2, 0xF2));
    if (shape < 0) {
        // A gap: the code in grey on an empty square, darker where no
        // character is assigned.
        const QVariant code = AIndex.data(TGlyphMapModel::GapCodeRole);
        if (code.isValid()) {
            const bool assigned = AIndex.data(TGlyphMapModel::GapAssignedRole).toBool();
            const QRect gap = cell.adjusted(2, 2, -2, -2);
            APainter->fillRect(gap, assigned ? QColor(0xFC, 0xFC, 0xFC) : QColor(0xDD, 0xDD, 0xDD));
            APainter->setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DashLine));
            APainter->drawRect(gap.adjusted(0, 0, -1, -1));
            if (std::min(cell.width(), cell.height()) >= kLabelledCell) {
                QFont small = AOption.font;
                small.setPixelSize(std::clamp(cell.height() / 7, 8, 13));
                APainter->setFont(small);
                APainter->setPen(QColor(0x90, 0x90, 0x90));
                APainter->drawText(gap.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignTop, AIndex.data().toString());
                // A zero character is not drawn, nor is one whose code is unassigned.
                const char32_t c = FFont.CodeCharacter(static_cast<uint16_t>(code.toInt()));
                if (c && assigned) APainter->drawText(gap, Qt::AlignCenter, QString::fromUcs4(&c, 1));
            }
            if (AOption.state & QStyle::State_Selected) {
                QPen pen(AOption.palette.color(QPalette::Highlight));
                pen.setWidth(3);
                APainter->setPen(pen);
                APainter->drawRect(gap.adjusted(1, 1, -2, -2));
            }
        }
        APainter->restore();
        return;
    }
    // The largest square that leaves a pixel on each side, centred in the cell: a cell of 100 by
    // 80 gives 78, starting 11 pixels in from the left.
    const int whole = std::max(8, std::min(cell.width(), cell.height()) - 2);
    const QRect wholeSquare(cell.left() + (cell.width() - whole) / 2, cell.top() + (cell.height() - whole) / 2, whole,
                            whole);
    // A labelled cell keeps its labels in a strip of their own above the
    // glyph, so that no glyph's top runs into them.
    const bool labelled = whole >= kLabelledCell;
    QFont labelFont = AOption.font;
    labelFont.setPixelSize(std::clamp(whole / 7, 8, 13));
    const int strip = labelled ? QFontMetrics(labelFont).height() + 1 : 0;
    // The strip comes off the height, and the glyph's square shrinks with it to stay square. With
    // whole at 78 and a strip of 14, size is 64 and the square moves 7 pixels right to stay
    // centred.
    const int size = std::max(8, whole - strip);
    const QRect square(wholeSquare.left() + (whole - size) / 2, wholeSquare.top() + strip, size, size);
    // Drawn at the device's pixels, so that a high-density screen shows
    // sharp lines; at a ratio of 1 these are the cell's own.
    const qreal ratio = APainter->device() ? APainter->device()->devicePixelRatioF() : 1.0;
    // A size of 64 at a ratio of 1.5 asks for 96 pixels. The upper limit also keeps a scaled size
    // within the 16 bits that a key has for it.
    const int deviceSize = ratio == 1 ? size : std::clamp(static_cast<int>(std::lround(size * ratio)), 8, 4096);
    // Null means not drawn yet; a picture whose image is null means that drawing failed and Error
    // says why.
    const TGlyphPicture* drawn = Glyph(shape, deviceSize);
    const bool selected = AOption.state & QStyle::State_Selected;
    if (!drawn) {
        // Not drawn yet: a faint frame where the glyph will be.
        APainter->setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine));
        APainter->drawRect(square.adjusted(size / 4, size / 4, -size / 4, -size / 4));
    } else if (!drawn->Image.isNull()) {
        QImage image = drawn->Image;
        // Makes the image cover exactly size logical pixels even after rounding or clamping: 96 /
        // 64 gives 1.5. It is set on a copy, so the cached picture stays as it was.
        image.setDevicePixelRatio(static_cast<qreal>(deviceSize) / size);
        APainter->drawImage(square.topLeft(), image);
    } else {
        // The drawing's own message, where the glyph would be.
        APainter->fillRect(square, QColor(0xFF, 0xF0, 0xF0));
        QFont small = AOption.font;
        small.setPixelSize(std::clamp(size / 9, 7, 11));
        APainter->setFont(small);
        APainter->setPen(QColor(0xB0, 0x00, 0x00));
        APainter->drawText(square.adjusted(2, size / 5, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, drawn->Error);
    }
    if (labelled) {
        APainter->setFont(labelFont);
        APainter->setPen(QColor(0x50, 0x50, 0x90));
        const QRect label(wholeSquare.left() + 3, wholeSquare.top(), whole - 6, strip);
        APainter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, FFont.NumberText(shape));
        if (const char32_t c = FFont.Character(shape)) {
            APainter->setPen(QColor(0x20, 0x70, 0x20));
            APainter->drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::fromUcs4(&c, 1));
        }
    }
    // Painted last, so that neither glyph nor labels cover the frame.
    if (selected) {
        QPen pen(AOption.palette.color(QPalette::Highlight));
        pen.setWidth(3);
        APainter->setPen(pen);
        APainter->setBrush(Qt::NoBrush);
        APainter->drawRect(wholeSquare.adjusted(1, 1, -2, -2));
    }
    APainter->restore();
}

QSize TGlyphCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {FCellSize, FCellSize};
}

}  // namespace viewer
