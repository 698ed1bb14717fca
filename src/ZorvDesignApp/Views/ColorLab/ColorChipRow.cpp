/*
 * Paints a list of hex colours as rounded chips in one line. setColors stores the list and asks
 * for both a new layout and a repaint, since the preferred width follows the number of chips;
 * paintEvent then draws as many as the actual width holds.
 */
#include "ColorChipRow.h"

#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int gap = 4;

} // namespace

ColorChipRow::ColorChipRow(int chipSide, QWidget* parent) : QWidget(parent), m_side(chipSide)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ColorChipRow::setColors(const QStringList& hexes)
{
    if (m_colors == hexes) {
        return;
    }
    m_colors = hexes;
    updateGeometry();
    update();
}

QSize ColorChipRow::sizeHint() const
{
    const int count = int(m_colors.size());
    return {count > 0 ? count * m_side + (count - 1) * gap : 0, m_side};
}

QSize ColorChipRow::minimumSizeHint() const
{
    return {m_side, m_side};
}

void ColorChipRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // As many as fit; the row never squeezes a chip.
    const int fit = std::max(1, (width() + gap) / (m_side + gap));
    for (int i = 0; i < std::min(int(m_colors.size()), fit); ++i) {
        // The half pixel inset centres the one pixel outline on whole pixels, so it stays sharp
        // and inside the chip's side.
        const QRectF chip(i * (m_side + gap) + 0.5, 0.5, m_side - 1, m_side - 1);
        QPainterPath path;
        path.addRoundedRect(chip, 4, 4);
        painter.fillPath(path, DesignRGBColor::fromHex(m_colors.at(i)).value_or(DesignRGBColor::zorvCrimson).qColor());
        painter.setPen(QPen(ZorvGlassTokens::borderSubtle(), 1));
        painter.drawPath(path);
    }
}
