#pragma once

// Places children in rows at their ideal sizes and wraps to a new row when the next child would
// not fit. Measuring wraps when a child would end beyond the width; placing allows it half a pixel.
// A child wider than the whole row gets the row's width (never less than its minimum), so one long
// chip shrinks (and elides) instead of widening whatever holds the layout.

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class ZorvFlowLayout : public QLayout
{
    Q_OBJECT
public:
    explicit ZorvFlowLayout(QWidget* parent = nullptr, int spacing = 8, int lineSpacing = 8);
    ~ZorvFlowLayout() override;

    int spacingPx() const { return m_spacing; }
    int lineSpacing() const { return m_lineSpacing; }

    // The size for children of these ideal sizes within a proposed width (unlimited when none).
    static QSizeF measure(const std::vector<QSizeF>& sizes, qreal spacing, qreal lineSpacing,
                          std::optional<qreal> proposedWidth);
    // Top-left corners of the children inside `bounds`.
    static std::vector<QPointF> place(const std::vector<QSizeF>& sizes, qreal spacing, qreal lineSpacing,
                                      const QRectF& bounds);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Ideal sizes, each at most `rowWidth` wide (but at least its minimum) when a width is given.
    std::vector<QSizeF> visibleSizes(std::optional<qreal> rowWidth = std::nullopt) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_lineSpacing;
};
