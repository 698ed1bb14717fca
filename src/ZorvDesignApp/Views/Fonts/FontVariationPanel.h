#pragma once

// The detail pane's card for what a face offers beyond Qt's fonts: the specimen line as HarfBuzz
// shapes it, a slider per variation axis with its range and default, the named instances as
// presets, and a switch per OpenType feature the face has. The controls appear once the face
// has been read; they change the tab's FontVariationState, and follow it.

#include "ZorvKit/Design/ZorvGlassCard.h"

#include <QString>

#include <vector>

class FontLibraryViewModel;
class FontShapedSampleView;
class FontVariationState;
class QLabel;
class QPushButton;
class ZorvValueSlider;
struct FontVariationAxis;

class FontVariationPanel : public ZorvGlassCard
{
    Q_OBJECT
public:
    FontVariationPanel(FontLibraryViewModel& viewModel, FontVariationState& state, FontShapedSampleView* specimen,
                       QWidget* parent = nullptr);

    FontShapedSampleView* specimen() const { return m_specimen; }
    ZorvValueSlider* axisSlider(const QString& tag) const;
    QPushButton* featureSwitch(const QString& tag) const;
    QPushButton* instanceChip(const QString& name) const;

    // English or Turkish name of a registered axis; a custom axis keeps the font's own name.
    static QString axisName(const FontLibraryViewModel& viewModel, const FontVariationAxis& axis);

private:
    struct AxisRow
    {
        QString tag;
        ZorvValueSlider* slider;
        QLabel* value;
    };
    struct FeatureSwitch
    {
        QString tag;
        QPushButton* button;
    };

    void rebuildControls();
    void refreshControls();
    QWidget* buildAxes(QWidget* parent);
    QWidget* buildInstances(QWidget* parent);
    QWidget* buildFeatures(QWidget* parent);

    FontLibraryViewModel& m_viewModel;
    FontVariationState& m_state;
    FontShapedSampleView* m_specimen;
    QWidget* m_controls = nullptr;
    QPushButton* m_reset = nullptr;
    std::vector<AxisRow> m_axes;
    std::vector<FeatureSwitch> m_features;
    std::vector<std::pair<QString, QPushButton*>> m_instances;
};
