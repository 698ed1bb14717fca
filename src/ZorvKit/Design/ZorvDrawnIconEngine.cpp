#include "ZorvDrawnIconEngine.h"

#include <QGuiApplication>
#include <QPainter>

QRect ZorvDrawnIconEngine::placed(const QRect& rect, QSize size) const
{
    return QRect(QPoint(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2), size);
}

void ZorvDrawnIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatioF() : qApp->devicePixelRatio();
    const QSize size = rect.size().boundedTo(m_largest);
    painter->drawPixmap(placed(rect, size).topLeft(), drawn(size, ratio, mode));
}

QPixmap ZorvDrawnIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    return drawn(size.boundedTo(m_largest), 1.0, mode);
}

QPixmap ZorvDrawnIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Before 6.8, QIcon asks in device pixels.
    const QSize logical = (QSizeF(size) / scale).toSize();
#else
    const QSize logical = size;
#endif
    return drawn(logical.boundedTo(m_largest), scale, mode);
}
