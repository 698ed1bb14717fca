#pragma once

// The studio's asset tab: the toolbar, the similarity banner while a search is shown, the card
// grid (or the import progress, or the empty state) and the inspector. The whole tab takes file
// drops: local files only, all of one drop imported together.

#include "ZorvDesignApp/Views/Studio/StudioControls.h"

#include <QWidget>

class AssetGridView;
class AssetInspectorPanel;
class AssetLibraryToolbar;
class AssetThumbnailLoader;
class DesignStudioViewModel;
class QLabel;
class QPushButton;
class QStackedWidget;

// True while a drag carrying local files hovers the tab.
using AssetDropUIState = StudioDropUIState;

class AssetLibraryTabView : public QWidget
{
    Q_OBJECT
public:
    explicit AssetLibraryTabView(DesignStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~AssetLibraryTabView() override;

    AssetLibraryToolbar* toolbar() const { return m_toolbar; }
    AssetGridView* grid() const { return m_grid; }
    AssetInspectorPanel* inspector() const { return m_inspector; }
    AssetThumbnailLoader& thumbnails() const { return *m_thumbnails; }
    AssetDropUIState& dropState() const { return *m_dropState; }
    QWidget* similarityBanner() const { return m_banner; }
    QLabel* similarityText() const { return m_bannerText; }
    QPushButton* exitSimilarityButton() const { return m_exitSimilarity; }
    // The page the grid area shows: "importing", "grid" or "empty".
    QString gridAreaState() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void retranslate();
    void refreshArea();
    void refreshBanner();

    DesignStudioViewModel& m_viewModel;
    AssetThumbnailLoader* m_thumbnails = nullptr;
    AssetDropUIState* m_dropState = nullptr;
    AssetLibraryToolbar* m_toolbar = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    QPushButton* m_exitSimilarity = nullptr;
    QStackedWidget* m_area = nullptr;
    QWidget* m_importing = nullptr;
    QLabel* m_importingText = nullptr;
    AssetGridView* m_grid = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyLine = nullptr;
    QPushButton* m_emptyImportFiles = nullptr;
    QPushButton* m_emptyImportFolder = nullptr;
    AssetInspectorPanel* m_inspector = nullptr;
    QWidget* m_dropHighlight = nullptr;
};
