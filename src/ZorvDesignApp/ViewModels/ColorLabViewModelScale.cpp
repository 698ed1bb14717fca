// The colour lab's tint and shade scale: made from the active colour, saved as a palette.

#include "ColorLabViewModel.h"
#include "ZorvDesignCore/Engine/ColorScale.h"

ColorScale ColorLabViewModel::activeScale() const
{
    return ColorScales::scale(m_activeColor);
}

void ColorLabViewModel::saveScaleAsPalette()
{
    const ColorScale scale = activeScale();
    const QString hex = m_activeColor.hexString();
    const QString name = t(QStringLiteral("Scale ") + hex, hex + QStringLiteral(" Ölçeği"));
    addSavedPalette(name, scale.hexColors());
}
