#pragma once

// The window's full-bleed ground: the palette's three stops from top-left to bottom-right, with a
// soft white highlight radiating from the top-left corner.

#include "ZorvProductPalette.h"

#include <QWidget>

class ZorvGroundBackground : public QWidget
{
    Q_OBJECT
public:
    explicit ZorvGroundBackground(ZorvProductPalette palette = ZorvProductPalette::deepCrimson,
                                  QWidget* parent = nullptr);

    ZorvProductPalette productPalette() const { return m_palette; }

    static void paint(QPainter& painter, const QRectF& rect, ZorvProductPalette palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZorvProductPalette m_palette;
};
