#pragma once

// The asset cards in as many columns as fit, each 156 to 220 pixels wide with 12 pixels between
// cards. Cards are drawn only as they scroll into view; their thumbnails come from the shared
// loader, and a card that scrolls away before its decode starts withdraws it.

#include "AssetCardDelegate.h"

#include <QCache>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>
#include <QSet>

class AssetGridModel;
class AssetThumbnailLoader;
class AssetLibraryViewModel;
class QTimer;

class AssetGridView : public QListView
{
    Q_OBJECT
public:
    static constexpr int minimumCardWidth = 156;
    static constexpr int maximumCardWidth = 220;
    // How long one paint may spend fitting newly arrived thumbnails to their wells.
    static constexpr int fitBudgetMilliseconds = 8;

    AssetGridView(AssetLibraryViewModel& viewModel, AssetThumbnailLoader& thumbnails, QWidget* parent = nullptr);

    AssetGridModel* gridModel() const { return m_model; }
    AssetCardDelegate* cardDelegate() const { return m_delegate; }
    // Cards of the last paint still waiting for their thumbnail (or for a frame to fit it in).
    int waitingCards() const { return m_waiting; }
    // The card width and column count for a viewport this wide.
    static std::pair<int, int> cardLayout(int viewportWidth);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AssetCardDelegate::Thumbnail thumbnail(const QString& path, QSize wellSize);
    void relayout();

    AssetLibraryViewModel& m_viewModel;
    AssetThumbnailLoader& m_thumbnails;
    AssetGridModel* m_model = nullptr;
    AssetCardDelegate* m_delegate = nullptr;
    QTimer* m_repaint = nullptr;
    QSet<QString> m_requested; // during the last full paint
    QSet<QString> m_painting;  // during the paint under way
    int m_waiting = 0;         // cards of the paint under way whose thumbnail is still coming
    bool m_fitsDeferred = false;
    QElapsedTimer m_paintClock; // valid during a paint
    // Thumbnails already scaled to the cards' current well, so a scrolled frame only copies pixels.
    QCache<QString, QPixmap> m_fitted;
    QSize m_fittedSize;
};
