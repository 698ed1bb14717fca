/*
 * Declares the widget that edits the mockup's backdrop, with accessors that lend out its inner
 * controls; these stay owned by the widget through Qt's parent chain.
 */
#pragma once

// The backdrop beyond the preset swatches: its kind, the gradient's stops and angle, the picture
// and its blur. Bound to the studio's mockup configuration.

#include <QWidget>

#include <array>

class MockupStudioViewModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ZorvValueSlider;

class MockupBackdropControls : public QWidget
{
    Q_OBJECT
public:
    explicit MockupBackdropControls(MockupStudioViewModel& viewModel, QWidget* parent = nullptr);

    QComboBox* kindPicker() const { return m_kind; }
    // index runs from 0 to 2, for the first to the third colour.
    QLineEdit* stopField(int index) const { return m_stops[static_cast<std::size_t>(index)]; }
    ZorvValueSlider* angleSlider() const { return m_angle; }
    QPushButton* pictureButton() const { return m_choosePicture; }
    ZorvValueSlider* blurSlider() const { return m_blur; }

private:
    // Writes the texts in the current language, then calls refresh().
    void retranslate();
    void refresh();
    void applyStops();

    // Held by reference, so the view model must outlive this widget.
    MockupStudioViewModel& m_viewModel;
    QComboBox* m_kind = nullptr;
    QWidget* m_gradientPart = nullptr;
    QWidget* m_picturePart = nullptr;
    std::array<QLineEdit*, 3> m_stops{};
    QLabel* m_angleName = nullptr;
    QLabel* m_angleValue = nullptr;
    ZorvValueSlider* m_angle = nullptr;
    QPushButton* m_choosePicture = nullptr;
    QLabel* m_pictureName = nullptr;
    QLabel* m_blurName = nullptr;
    QLabel* m_blurValue = nullptr;
    ZorvValueSlider* m_blur = nullptr;
};
