/*
 * Declares a widget that works on a view model and a thumbnail loader handed to its constructor,
 * and that keeps its child widgets as plain pointers which start out null. Callers can read
 * whether an asset is showing and reach a few of the children through the accessors. The work of
 * filling them is split into private steps for the whole panel, the preview, the palette, the tags
 * and the texts.
 */
#pragma once

// The 300-pixel inspector beside the asset grid: the selected asset's preview and details, its
// actions, its palette and its tags. Follows the selection; shows a prompt without one.

#include <QSize>
#include <QWidget>

class AssetThumbnailLoader;
class AssetLibraryViewModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ZorvFlowLayout;

class AssetInspectorPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 300;
    static constexpr int previewHeight = 170;

    AssetInspectorPanel(AssetLibraryViewModel& viewModel, AssetThumbnailLoader& thumbnails, QWidget* parent = nullptr);

    bool isShowingAsset() const;
    // These accessors hand out the panel's own widgets, not copies, so a caller may read or drive
    // them but must not delete them.
    QLabel* nameLabel() const { return m_name; }
    QLabel* detailsLabel() const { return m_details; }
    QLabel* noSwatchesLabel() const { return m_noSwatches; }
    QPushButton* copySVGButton() const { return m_copySVG; }
    QLineEdit* tagField() const { return m_tagField; }

private:
    void refresh();
    void refreshPreview();
    void rebuildPalette();
    void rebuildTags();
    void retranslate();
    QSize previewPixelSize() const;

    // Both references are borrowed and cannot be pointed elsewhere later, so the two objects must
    // stay valid for as long as the panel uses them.
    AssetLibraryViewModel& m_viewModel;
    AssetThumbnailLoader& m_thumbnails;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_detailsPage = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_details = nullptr;
    QWidget* m_printReady = nullptr;
    QPushButton* m_findSimilar = nullptr;
    QPushButton* m_reveal = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_copySVG = nullptr;
    QPushButton* m_toMockup = nullptr;
    QLabel* m_paletteHeading = nullptr;
    QWidget* m_paletteBox = nullptr;
    ZorvFlowLayout* m_paletteFlow = nullptr;
    QLabel* m_noSwatches = nullptr;
    QLabel* m_tagsHeading = nullptr;
    QWidget* m_tagBox = nullptr;
    ZorvFlowLayout* m_tagFlow = nullptr;
    QLineEdit* m_tagField = nullptr;
    QPushButton* m_addTag = nullptr;
    QString m_previewPath;
    QStringList m_shownColors;
    QStringList m_shownTags;
};
