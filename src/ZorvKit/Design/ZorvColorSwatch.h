#pragma once

// A filled rounded rectangle of one colour with a strong border: the active colour, a status dot.

#include <QColor>
#include <QWidget>

class ZorvColorSwatch : public QWidget
{
    Q_OBJECT
public:
    // A negative radius draws a capsule.
    ZorvColorSwatch(QSize size, qreal cornerRadius, QWidget* parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    qreal m_radius;
};
