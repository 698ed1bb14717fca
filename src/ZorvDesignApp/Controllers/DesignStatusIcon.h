#pragma once

// The tray icon per state: the ruler symbol, tinted and badged " R" or " G" while an overlay is up;
// a neutral light glyph with a dark halo otherwise, readable on light and dark panels alike.

#include <QIcon>
#include <QImage>

enum class DesignStatusIconState
{
    idle,
    ruler,
    grid
};

namespace DesignStatusIcon {

DesignStatusIconState state(bool isRulerActive, bool isGuideGridActive);
// " R", " G" or empty.
QString badgeText(DesignStatusIconState state);
QColor tint(DesignStatusIconState state);
QImage render(DesignStatusIconState state, int logicalSize, qreal devicePixelRatio);
QIcon icon(DesignStatusIconState state);

} // namespace DesignStatusIcon
