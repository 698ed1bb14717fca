#pragma once

// The asset tab's toolbar: search, format and tag pickers, six colour dots that filter by a
// nearby colour, and the two import buttons.

#include <QWidget>

#include <array>

class AssetLibraryViewModel;
class QComboBox;
class QPushButton;
class QToolButton;
class StudioSearchField;

class AssetLibraryToolbar : public QWidget
{
    Q_OBJECT
public:
    static const std::array<const char*, 6> filterColors;

    explicit AssetLibraryToolbar(AssetLibraryViewModel& viewModel, QWidget* parent = nullptr);

    StudioSearchField* searchField() const { return m_search; }
    QComboBox* formatPicker() const { return m_format; }
    QComboBox* tagPicker() const { return m_tag; }
    QToolButton* colorDot(int index) const { return m_dots[static_cast<std::size_t>(index)]; }
    QToolButton* clearColorButton() const { return m_clearColor; }

private:
    void retranslate();
    void refreshTags();
    void refreshColorDots();

    AssetLibraryViewModel& m_viewModel;
    StudioSearchField* m_search = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_tag = nullptr;
    std::array<QToolButton*, 6> m_dots{};
    QToolButton* m_clearColor = nullptr;
    QPushButton* m_importFiles = nullptr;
    QPushButton* m_importFolder = nullptr;
};
