#pragma once

// The mockup studio's controls, each bound to the studio's mockup configuration: preset save and
// load, device frame, output size, backdrop, caption texts and the four sliders. Every change
// schedules a preview.

#include <QPointF>
#include <QWidget>

#include <array>
#include <vector>

class MockupBackdropControls;
class MockupStudioViewModel;
struct MockupRenderConfig;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ZorvValueSlider;

class MockupControlsPanel : public QWidget
{
    Q_OBJECT
public:
    // Public because the surrounding tab sizes its scroll area from it.
    static constexpr int panelWidth = 340;

    explicit MockupControlsPanel(MockupStudioViewModel& viewModel, QWidget* parent = nullptr);

    // The index follows MockupDeviceFrameCases::allCases and must lie within it; backdropButton()
    // follows the backdrop presets in the same way.
    QPushButton* frameButton(int index) const { return m_frames[static_cast<std::size_t>(index)]; }
    QComboBox* canvasPicker() const { return m_canvas; }
    QAbstractButton* backdropButton(int index) const { return m_backdrops[static_cast<std::size_t>(index)]; }
    QLineEdit* headlineField() const { return m_headline; }
    QLineEdit* subtitleField() const { return m_subtitle; }
    QLineEdit* windowTitleField() const { return m_windowTitle; }
    ZorvValueSlider* slider(int index) const { return m_sliders[static_cast<std::size_t>(index)]; }
    QLabel* sliderValue(int index) const { return m_sliderValues[static_cast<std::size_t>(index)]; }
    QPushButton* savePresetButton() const { return m_savePreset; }
    QPushButton* loadPresetButton() const { return m_loadPreset; }

    // The text beside each slider: 10%, 18px, 65%, 4.5°.
    static QString sliderValueText(int index, double value);
    // The shadow offset the frames draw with: the preset's, or the one the depth gives.
    static QPointF shownShadowOffset(const MockupRenderConfig& config);
    MockupBackdropControls* backdropControls() const { return m_backdropControls; }
    ZorvValueSlider* shadowOffsetSlider(int index) const { return m_offsetSliders[static_cast<std::size_t>(index)]; }

private:
    void retranslate();
    // Reads the configuration and writes only to the widgets.
    void refresh();

    MockupStudioViewModel& m_viewModel;
    std::vector<QLabel*> m_headings;
    QPushButton* m_savePreset = nullptr;
    QPushButton* m_loadPreset = nullptr;
    std::vector<QPushButton*> m_frames;
    QComboBox* m_canvas = nullptr;
    std::vector<QAbstractButton*> m_backdrops;
    QLineEdit* m_headline = nullptr;
    QLineEdit* m_subtitle = nullptr;
    QLineEdit* m_windowTitle = nullptr;
    std::array<ZorvValueSlider*, 4> m_sliders{};
    std::array<QLabel*, 4> m_sliderNames{};
    std::array<QLabel*, 4> m_sliderValues{};
    QWidget* m_swatches = nullptr;
    MockupBackdropControls* m_backdropControls = nullptr;
    std::array<ZorvValueSlider*, 2> m_offsetSliders{};
    std::array<QLabel*, 2> m_offsetNames{};
    std::array<QLabel*, 2> m_offsetValues{};
};
