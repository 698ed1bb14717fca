#include "ZorvGlassWidgets.h"

#include "ZorvGlassTokens.h"

#include "ZorvGlassStyle.h"

#include <QFrame>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace {

// A colour chip drawn straight onto whatever paints it, at that device's pixel ratio: nothing is
// filled until the chip is shown (a window of swatches builds without drawing any), and it is
// never larger than its side.
class ColorChipIconEngine final : public QIconEngine
{
public:
    ColorChipIconEngine(QColor color, int side) : m_color(color), m_side(side, side) {}

    QIconEngine* clone() const override { return new ColorChipIconEngine(m_color, m_side.width()); }
    QString key() const override { return QStringLiteral("ZorvColorChip"); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_side}; }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size.boundedTo(m_side); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const QSize size = rect.size().boundedTo(m_side);
        const QPointF topLeft(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2);
        draw(*painter, QRectF(topLeft, QSizeF(size)));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return drawn(size.boundedTo(m_side), 1.0); }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Before 6.8, QIcon asks in device pixels.
        const QSize logical = (QSizeF(size) / scale).toSize();
#else
        const QSize logical = size;
#endif
        return drawn(logical.boundedTo(m_side), scale);
    }

private:
    void draw(QPainter& painter, const QRectF& box) const
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(m_color);
        painter.setPen(QPen(ZorvGlassTokens::borderStrong(), 1.0));
        const qreal radius = box.width() * 0.25;
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.restore();
    }

    QPixmap drawn(QSize size, qreal ratio) const
    {
        QPixmap pixmap(QSize(std::max(1, int(std::lround(size.width() * ratio))),
                             std::max(1, int(std::lround(size.height() * ratio)))));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return pixmap;
    }

    QColor m_color;
    QSize m_side;
};

} // namespace

QWidget* zorvDivider(QWidget* parent, Qt::Orientation orientation)
{
    auto* divider = new QFrame(parent);
    if (orientation == Qt::Horizontal) {
        divider->setFixedHeight(1);
    } else {
        divider->setFixedWidth(1);
    }
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, ZorvGlassTokens::borderSubtle());
    divider->setPalette(line);
    return divider;
}

void zorvSetTextColor(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

QLabel* zorvLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    zorvSetTextColor(label, color);
    return label;
}

QLabel* zorvKeyCap(const QString& keys, const QColor& color, QWidget* parent)
{
    QLabel* cap = zorvLabel(keys, zorvMonoFont(11, QFont::Bold), color, parent);
    cap->setContentsMargins(7, 2, 7, 2);
    cap->setAutoFillBackground(true);
    QPalette p = cap->palette();
    p.setColor(QPalette::Window, ZorvGlassTokens::surface3());
    cap->setPalette(p);
    return cap;
}

QIcon zorvColorChipIcon(const QColor& color, int side)
{
    return QIcon(new ColorChipIconEngine(color, side));
}

void zorvMakeClearScrollArea(QScrollArea* area)
{
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette clear = area->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    area->setPalette(clear);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
}
