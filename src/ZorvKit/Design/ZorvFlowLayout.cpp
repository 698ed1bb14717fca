/*
 * Lays out children left to right in wrapping rows. The row arithmetic is in two static functions
 * that know only sizes: measure gives the total size and place gives the positions. heightForWidth
 * and setGeometry both feed them the sizes from visibleSizes for the same inner width, so the
 * height asked for matches the rows later placed. The two loops must keep the same wrapping rule,
 * apart from place's half-pixel tolerance.
 */
#include "ZorvFlowLayout.h"

#include <QWidget>

#include <algorithm>

ZorvFlowLayout::ZorvFlowLayout(QWidget* parent, int spacing, int lineSpacing)
    : QLayout(parent), m_spacing(spacing), m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ZorvFlowLayout::~ZorvFlowLayout()
{
    // The layout owns its items, but not the widgets inside them.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

QSizeF ZorvFlowLayout::measure(const std::vector<QSizeF>& sizes, qreal spacing, qreal lineSpacing,
                               std::optional<qreal> proposedWidth)
{
    qreal x = 0;
    qreal rowHeight = 0;
    qreal totalHeight = 0;
    qreal widestRow = 0;
    for (const QSizeF& size : sizes) {
        // With spacing 8 and width 100, widths 40, 50 and 30 wrap before the third: the second
        // ends at 98, the third would end at 136. If all are 20 high and the line spacing is 8,
        // the height is 48. The x > 0 test keeps a too wide first child from leaving an empty row
        // above it.
        if (proposedWidth && x + size.width() > *proposedWidth && x > 0) {
            totalHeight += rowHeight + lineSpacing;
            x = 0;
            rowHeight = 0;
        }
        widestRow = std::max(widestRow, x + size.width());
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
    }
    // The last row is never closed in the loop, so its height is added here. No children give a
    // height of 0.
    return QSizeF(proposedWidth.value_or(widestRow), totalHeight + rowHeight);
}

std::vector<QPointF> ZorvFlowLayout::place(const std::vector<QSizeF>& sizes, qreal spacing, qreal lineSpacing,
                                           const QRectF& bounds)
{
    std::vector<QPointF> origins;
    origins.reserve(sizes.size());
    qreal x = bounds.left();
    qreal y = bounds.top();
    qreal rowHeight = 0;
    for (const QSizeF& size : sizes) {
        // The tolerance keeps a child on its row when rounding puts its end slightly past the
        // edge: one ending at 100.4 in a width of 100 stays.
        if (x + size.width() > bounds.right() + 0.5 && x > bounds.left()) {
            y += rowHeight + lineSpacing;
            x = bounds.left();
            rowHeight = 0;
        }
        origins.emplace_back(x, y);
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
    }
    return origins;
}

void ZorvFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}
int ZorvFlowLayout::count() const
{
    return int(m_items.size());
}
QLayoutItem* ZorvFlowLayout::itemAt(int index) const
{
    // Gives null outside the range, which is how Qt's layout code detects the end.
    return m_items.value(index);
}

QLayoutItem* ZorvFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations ZorvFlowLayout::expandingDirections() const
{
    return {};
}
bool ZorvFlowLayout::hasHeightForWidth() const
{
    return true;
}

std::vector<QSizeF> ZorvFlowLayout::visibleSizes(std::optional<qreal> rowWidth) const
{
    std::vector<QSizeF> sizes;
    for (QLayoutItem* item : m_items) {
        // Items of hidden widgets count as empty and take neither room nor spacing.
        if (!item->isEmpty()) {
            QSizeF size = item->sizeHint();
            if (rowWidth && size.width() > *rowWidth) {
                // In a row of 100, a child wanting 150 gets 100, or 120 if that is its minimum.
                size.setWidth(std::max(*rowWidth, qreal(item->minimumSize().width())));
            }
            sizes.push_back(size);
        }
    }
    return sizes;
}

int ZorvFlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const qreal rowWidth = width - m.left() - m.right();
    const QSizeF size = measure(visibleSizes(rowWidth), m_spacing, m_lineSpacing, rowWidth);
    // Rounded up so that a fractional height does not cut the last row.
    return int(std::ceil(size.height())) + m.top() + m.bottom();
}

QSize ZorvFlowLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QSizeF size = measure(visibleSizes(), m_spacing, m_lineSpacing, std::nullopt);
    return QSize(int(std::ceil(size.width())) + m.left() + m.right(),
                 int(std::ceil(size.height())) + m.top() + m.bottom());
}

QSize ZorvFlowLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : m_items) {
        // The largest single child decides, because in the narrowest case each one has a row to
        // itself.
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void ZorvFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    std::vector<QLayoutItem*> visible;
    for (QLayoutItem* item : m_items) {
        // Must be the same test as in visibleSizes: the loop below pairs items and sizes by index.
        if (!item->isEmpty()) {
            visible.push_back(item);
        }
    }
    const std::vector<QSizeF> sizes = visibleSizes(qreal(inner.width()));
    const std::vector<QPointF> origins = place(sizes, m_spacing, m_lineSpacing, QRectF(inner));
    for (size_t i = 0; i < visible.size(); ++i) {
        visible[i]->setGeometry(QRect(origins[i].toPoint(), sizes[i].toSize()));
    }
}
