#pragma once

// Drawing for the mockup compositor in bottom-left coordinates (y up) over a QImage: filled and
// stroked paths, Core-Graphics-like drop shadows, aspect-fill images clipped to a shape, and
// single text lines. Antialiasing and smooth image transforms are always on.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

struct MockupShadow
{
    QColor color;
    QPointF offset; // in the surface's bottom-left space, not affected by the current transform
    double blur = 0;
};

class MockupCanvas
{
public:
    explicit MockupCanvas(QImage& image);

    QPainter& painter() { return m_painter; }
    double width() const { return m_width; }
    double height() const { return m_height; }

    static QPainterPath roundedRect(const QRectF& rect, double radius);

    void fill(const QPainterPath& path, const QBrush& brush);
    void stroke(const QPainterPath& path, const QColor& color, double lineWidth);
    // Fills the path with the shadow drawn underneath it first.
    void fillWithShadow(const QPainterPath& path, const QBrush& brush, const MockupShadow& shadow);
    // Fills `shape` with the screen colour, then covers `screen` with the image (aspect fill),
    // clipped to `shape`.
    void placeContent(const QImage& content, const QRectF& screen, const QPainterPath& shape);

    // A text line with its baseline starting at (x, baseline), scaled uniformly around that point.
    void drawTextLine(const QString& text, const QFont& font, double size, const QColor& color, QPointF origin,
                      double scale = 1);
    static double textWidth(const QString& text, const QFont& font, double size);
    // The caption fonts ("HelveticaNeue-Bold", "HelveticaNeue-Medium"), by family and weight.
    static QFont captionFont(QFont::Weight weight);

private:
    QPainter m_painter;
    QRect m_bounds;
    double m_width;
    double m_height;
};
