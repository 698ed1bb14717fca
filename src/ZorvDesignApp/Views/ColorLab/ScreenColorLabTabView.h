#pragma once

// The first tab: the laser ruler and grid cards beside the eyedropper colour studio, scrolling
// when the window is small.

#include <QScrollArea>

class ColorLabViewModel;
class ColorStudioCard;
class GuideGridCard;
class LaserRulerCard;
class OverlaysViewModel;

class ScreenColorLabTabView : public QScrollArea
{
    Q_OBJECT
public:
    ScreenColorLabTabView(OverlaysViewModel& overlays, ColorLabViewModel& colors, QWidget* parent = nullptr);

    LaserRulerCard* rulerCard() const { return m_ruler; }
    GuideGridCard* gridCard() const { return m_grid; }
    ColorStudioCard* colorCard() const { return m_color; }

private:
    LaserRulerCard* m_ruler = nullptr;
    GuideGridCard* m_grid = nullptr;
    ColorStudioCard* m_color = nullptr;
};
