#pragma once

// The studio's asset tab: the toolbar, the similarity banner while a search is shown, the banner
// of possible duplicates while there are any, the card grid (or the import progress, the empty
// state, or the review of duplicates) and the inspector. The whole tab takes file
// drops: local files only, all of one drop imported together.

#include "ZorvDesignApp/Views/Studio/StudioControls.h"

#include <QWidget>

class AssetDuplicatesView;
class AssetGridView;
class AssetInspectorPanel;
class AssetLibraryToolbar;
class AssetThumbnailLoader;
class AssetLibraryViewModel;
class QLabel;
class QPushButton;
class QStackedWidget;

// True while a drag carrying local files hovers the tab.
using AssetDropUIState = StudioDropUIState;

class AssetLibraryTabView : public QWidget
{
    Q_OBJECT
public:
    explicit AssetLibraryTabView(AssetLibraryViewModel& viewModel, QWidget* parent = nullptr);
    ~AssetLibraryTabView() override;

    AssetLibraryToolbar* toolbar() const { return m_toolbar; }
    AssetGridView* grid() const { return m_grid; }
    AssetInspectorPanel* inspector() const { return m_inspector; }
    AssetThumbnailLoader& thumbnails() const { return *m_thumbnails; }
    AssetDropUIState& dropState() const { return *m_dropState; }
    QWidget* similarityBanner() const { return m_banner; }
    QLabel* similarityText() const { return m_bannerText; }
    QPushButton* exitSimilarityButton() const { return m_exitSimilarity; }
    QWidget* duplicatesBanner() const { return m_duplicatesBanner; }
    QLabel* duplicatesText() const { return m_duplicatesText; }
    // "Review" opens the pairs in place of the grid; "Done" closes them.
    QPushButton* reviewDuplicatesButton() const { return m_reviewDuplicates; }
    AssetDuplicatesView* duplicatesView() const { return m_duplicates; }
    // The page the grid area shows: "importing", "loading", "grid", "empty", "noMatch" or "duplicates".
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
    void refreshDuplicatesBanner();

    AssetLibraryViewModel& m_viewModel;
    AssetThumbnailLoader* m_thumbnails = nullptr;
    AssetDropUIState* m_dropState = nullptr;
    AssetLibraryToolbar* m_toolbar = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    QPushButton* m_exitSimilarity = nullptr;
    QWidget* m_duplicatesBanner = nullptr;
    QLabel* m_duplicatesText = nullptr;
    QPushButton* m_reviewDuplicates = nullptr;
    AssetDuplicatesView* m_duplicates = nullptr;
    bool m_reviewingDuplicates = false;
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
