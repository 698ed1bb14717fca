#pragma once

// An icon drawn when it is shown, at the size and pixel ratio it is shown at: a window builds its
// icons without drawing any, and a 1× screen never draws a 2× one. Like a pixmap icon of its
// size, it is never drawn larger than that size, is centred rather than stretched in a larger
// place, and is greyed out by the style when disabled. Icons of the same look share one cache.

#include <QIconEngine>

class ZorvDrawnIconEngine : public QIconEngine
{
public:
    // `look` names what is drawn (a symbol and its tint, say): icons of one look share pixmaps.
    ZorvDrawnIconEngine(QSize largest, QString look) : m_largest(largest), m_look(std::move(look)) {}

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_largest}; }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size.boundedTo(m_largest); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;

    // The icon at `size` logical pixels (at most its largest) and `ratio`, drawn once per look.
    QPixmap drawnPixmap(QSize size, qreal ratio, QIcon::Mode mode = QIcon::Normal) const;

protected:
    QSize largest() const { return m_largest; }
    const QString& look() const { return m_look; }
    // Draws the icon's normal look filling `box`, in logical pixels.
    virtual void draw(QPainter& painter, const QRectF& box) const = 0;

private:
    QSize m_largest;
    QString m_look;
};
