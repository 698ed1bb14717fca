#pragma once

// The first tab: the laser ruler and grid cards beside the eyedropper colour studio, scrolling
// when the window is small.

#include <QScrollArea>

class ColorStudioCard;
class DesignStudioViewModel;
class GuideGridCard;
class LaserRulerCard;

class ScreenColorLabTabView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScreenColorLabTabView(DesignStudioViewModel& viewModel, QWidget* parent = nullptr);

    LaserRulerCard* rulerCard() const { return m_ruler; }
    GuideGridCard* gridCard() const { return m_grid; }
    ColorStudioCard* colorCard() const { return m_color; }

private:
    LaserRulerCard* m_ruler = nullptr;
    GuideGridCard* m_grid = nullptr;
    ColorStudioCard* m_color = nullptr;
};
