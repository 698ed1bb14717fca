#include "ZorvBadgeLetter.h"

#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

// Resources of a static library are registered by hand, outside any namespace.
static void initBadgeResources()
{
    Q_INIT_RESOURCE(zorvkitui);
}

namespace ZorvBadgeLetter {

namespace {

constexpr qreal outlineSize = 100; // outlines are taken once at this size and scaled

// The letter's outline at `outlineSize`, empty when the face cannot be read.
QPainterPath outline(QChar letter)
{
    static QMutex lock;
    static QRawFont face;
    const QMutexLocker locker(&lock);
    if (!face.isValid()) {
        initBadgeResources();
        QFile file(QStringLiteral(":/zorvkitui/badge-mono-bold.ttf"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        face.loadFromData(file.readAll(), outlineSize, QFont::PreferNoHinting);
        if (!face.isValid()) {
            return {};
        }
    }
    const QList<quint32> glyphs = face.glyphIndexesForString(QString(letter));
    return glyphs.isEmpty() ? QPainterPath() : face.pathForGlyph(glyphs.first());
}

} // namespace

void paint(QPainter& painter, const QRectF& box, QChar letter, const QColor& color, qreal capHeightFraction)
{
    const QPainterPath path = outline(letter);
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty()) {
        return;
    }
    const qreal scale = box.height() * capHeightFraction / bounds.height();
    painter.save();
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

} // namespace ZorvBadgeLetter
