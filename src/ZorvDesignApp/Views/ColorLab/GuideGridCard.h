/*
 * Declares a card that keeps pointers to its controls and redraws them from a view model; the
 * accessors hand out widgets that the card still owns.
 */
#pragma once

// The colour lab's screen guides and CSS grid card: show/hide, columns, gutter, opacity, the two
// layers, and the custom guide editor with its list.

#include "ZorvDesignCore/Models/DesignConfig.h"
#include "ZorvKit/Design/ZorvGlassCard.h"

class OverlaysViewModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ZorvCardHeader;
class ZorvSegmentedControl;
class ZorvToggleSwitch;
class ZorvValueSlider;

class GuideGridCard : public ZorvGlassCard
{
    Q_OBJECT
public:
    // Keeps a reference to the view model, which must therefore outlive the card.
    explicit GuideGridCard(OverlaysViewModel& viewModel, QWidget* parent = nullptr);

    ZorvValueSlider* columnsSlider() const { return m_columns; }
    ZorvValueSlider* gutterSlider() const { return m_gutter; }
    ZorvValueSlider* opacitySlider() const { return m_opacity; }
    QLabel* opacityLabel() const { return m_opacityLabel; }
    QLineEdit* guideField() const { return m_guideField; }
    QWidget* guideList() const { return m_guideList; }

private:
    void refresh();
    // Called at the end of refresh(), and returns early when the guides are unchanged.
    void rebuildGuides();

    OverlaysViewModel& m_viewModel;
    ZorvCardHeader* m_header = nullptr;
    QPushButton* m_toggle = nullptr;
    QLabel* m_columnsLabel = nullptr;
    QLabel* m_gutterLabel = nullptr;
    QLabel* m_opacityLabel = nullptr;
    ZorvValueSlider* m_columns = nullptr;
    ZorvValueSlider* m_gutter = nullptr;
    ZorvValueSlider* m_opacity = nullptr;
    ZorvToggleSwitch* m_showColumns = nullptr;
    ZorvToggleSwitch* m_showBaseline = nullptr;
    ZorvSegmentedControl* m_axis = nullptr;
    QLineEdit* m_guideField = nullptr;
    QPushButton* m_addGuide = nullptr;
    QPushButton* m_clearGuides = nullptr;
    QWidget* m_guideList = nullptr;
    QVBoxLayout* m_guideRows = nullptr;
    // The guides as last drawn. rebuildGuides() compares the model's list with this copy, so it
    // must change together with the rows, or a real change would be missed.
    std::vector<DesignGuideLine> m_shownGuides;
};
