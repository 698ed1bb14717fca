#pragma once

// A translucent card: its content padded on every side, on a rounded shape filled with surface1
// and bordered inside by a 1-pixel borderSubtle line.

#include <QFrame>

class QVBoxLayout;

class ZorvGlassCard : public QFrame
{
    Q_OBJECT
public:
    explicit ZorvGlassCard(int padding = 16, qreal cornerRadius = 16, QWidget* parent = nullptr);

    int padding() const { return m_padding; }
    qreal cornerRadius() const { return m_cornerRadius; }

    // The card's content column; add widgets or layouts to it.
    QVBoxLayout* contentLayout() const { return m_layout; }

    static void paintShape(QPainter& painter, const QRectF& rect, qreal cornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_padding;
    qreal m_cornerRadius;
    QVBoxLayout* m_layout;
};
