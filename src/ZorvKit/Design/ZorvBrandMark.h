#pragma once

// The maker's small mark at the start of the studio header: a rounded tile in the product accent
// holding a stylised "Z".

#include "ZorvProductPalette.h"

#include <QWidget>

class ZorvBrandMark : public QWidget
{
    Q_OBJECT
public:
    explicit ZorvBrandMark(int side = 28, ZorvProductPalette palette = ZorvProductPalette::deepCrimson,
                           QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& rect, ZorvProductPalette palette);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_side;
    ZorvProductPalette m_palette;
};
