// The conversions to and from QColor, apart so that code that never draws does not load Qt Gui.

#include "DesignRGBColor.h"

#include <QColor>

DesignRGBColor DesignRGBColor::fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF()};
}

QColor DesignRGBColor::qColor() const
{
    return QColor::fromRgbF(static_cast<float>(clampUnit(red)), static_cast<float>(clampUnit(green)),
                            static_cast<float>(clampUnit(blue)));
}
