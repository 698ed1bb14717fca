/*
 * Renders icons on demand and keeps the results in the application-wide pixmap cache. The paint
 * and pixmap entry points limit the size to the largest one and end in drawnPixmap, which looks in
 * the cache first and calls the subclass's draw only on a miss. Disabled and selected pixmaps are
 * derived by the style from the normal one.
 */
#include "ZorvDrawnIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

void ZorvDrawnIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatioF() : qApp->devicePixelRatio();
    const QSize size = rect.size().boundedTo(m_largest);
    // A 16 by 16 icon in a 24 by 24 place is drawn 4 pixels in from the left and top.
    const QPoint topLeft(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2);
    painter->drawPixmap(topLeft, drawnPixmap(size, ratio, mode));
}

QPixmap ZorvDrawnIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    return drawnPixmap(size.boundedTo(m_largest), 1.0, mode);
}

QPixmap ZorvDrawnIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Before 6.8, QIcon asks in device pixels.
    const QSize logical = (QSizeF(size) / scale).toSize();
#else
    const QSize logical = size;
#endif
    return drawnPixmap(logical.boundedTo(m_largest), scale, mode);
}

QPixmap ZorvDrawnIconEngine::drawnPixmap(QSize size, qreal ratio, QIcon::Mode mode) const
{
    // An active icon looks like a normal one, as with Qt's own pixmap icons.
    const bool generated = mode == QIcon::Disabled || mode == QIcon::Selected;
    // Everything that changes the pixels must be in the key, or one variant would be served for
    // another. Active shares the normal entry.
    const QString key = QStringLiteral("%1/%2x%3@%4/%5")
                            .arg(m_look)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(generated ? int(mode) : int(QIcon::Normal));
    QPixmap result;
    if (QPixmapCache::find(key, &result)) {
        return result;
    }
    if (generated) {
        // The style greys a disabled icon out, as it does Qt's own.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        // The inner call uses the default normal mode, so it recurses once at most and caches the
        // normal pixmap too.
        result = QApplication::style()->generatedIconPixmap(mode, drawnPixmap(size, ratio), &option);
    } else {
        // A size of 16 at ratio 1.5 gives 24 device pixels. At least one pixel is kept because a
        // painter cannot open on a null pixmap.
        result = QPixmap(QSize(std::max(1, int(std::lround(size.width() * ratio))),
                               std::max(1, int(std::lround(size.height() * ratio)))));
        // Set before the painter opens, so that draw works in logical pixels.
        result.setDevicePixelRatio(ratio);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QPixmapCache::insert(key, result);
    return result;
}
