#pragma once

// An icon drawn when it is shown, at the size and pixel ratio it is shown at: a window builds its
// icons without drawing any, and a 1× screen never draws a 2× one. Like a pixmap icon of its
// size, it is never drawn larger than that size, and is centred rather than stretched in a larger
// place.

#include <QIconEngine>

class ZorvDrawnIconEngine : public QIconEngine
{
public:
    explicit ZorvDrawnIconEngine(QSize largest) : m_largest(largest) {}

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_largest}; }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size.boundedTo(m_largest); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;

protected:
    QSize largest() const { return m_largest; }
    // Where an icon of `size` (at most the largest) goes, centred in `rect`.
    QRect placed(const QRect& rect, QSize size) const;
    // The icon at `size` logical pixels (at most the largest) and `ratio` device pixels to one.
    virtual QPixmap drawn(QSize size, qreal ratio, QIcon::Mode mode) const = 0;

private:
    QSize m_largest;
};
