#include "AssetGridView.h"

#include "AssetCardDelegate.h"
#include "ZorvDesignApp/ViewModels/AssetGridModel.h"
#include "ZorvDesignApp/ViewModels/AssetThumbnailLoader.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>

AssetGridView::AssetGridView(DesignStudioViewModel& viewModel, AssetThumbnailLoader& thumbnails, QWidget* parent)
    : QListView(parent), m_viewModel(viewModel), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("assetGrid"));
    m_model = new AssetGridModel(viewModel, this);
    setModel(m_model);
    m_delegate = new AssetCardDelegate(viewModel, *m_model, [this](const QString& path) { return thumbnail(path); }, this);
    setItemDelegate(m_delegate);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);

    // Thumbnails arrive in bursts; the grid repaints once per burst.
    m_repaint = new QTimer(this);
    m_repaint->setSingleShot(true);
    m_repaint->setInterval(24);
    connect(m_repaint, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    connect(&thumbnails, &AssetThumbnailLoader::thumbnailReady, this, [this](const QString& path, QSize size) {
        if (size == AssetCardDelegate::thumbnailRequestSize * devicePixelRatioF() && m_requested.contains(path) &&
            !m_repaint->isActive()) {
            m_repaint->start();
        }
    });
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            m_viewModel.setSelectedAssetID(m_model->item(index.row()).asset().id);
        }
    });
    connect(&viewModel, &DesignStudioViewModel::selectedAssetIDChanged, viewport(), qOverload<>(&QWidget::update));
    relayout();
}

std::pair<int, int> AssetGridView::cardLayout(int viewportWidth)
{
    const int gap = AssetCardDelegate::gap;
    const int columns = std::max(1, (viewportWidth + gap) / (minimumCardWidth + gap));
    const int width = std::clamp(viewportWidth / columns - gap, 1, maximumCardWidth);
    return {width, columns};
}

void AssetGridView::relayout()
{
    const int width = cardLayout(viewport()->width()).first;
    if (width == m_delegate->cardWidth() && gridSize().isValid()) {
        return;
    }
    m_delegate->setCardWidth(width);
    setGridSize(QSize(width + AssetCardDelegate::gap, AssetCardDelegate::cardHeight + AssetCardDelegate::gap));
}

void AssetGridView::resizeEvent(QResizeEvent* event)
{
    relayout();
    QListView::resizeEvent(event);
}

QImage AssetGridView::thumbnail(const QString& path)
{
    m_painting.insert(path);
    const std::optional<QImage> image = m_thumbnails.request(path, AssetCardDelegate::thumbnailRequestSize * devicePixelRatioF());
    return image.value_or(QImage());
}

void AssetGridView::paintEvent(QPaintEvent* event)
{
    m_painting.clear();
    m_fullPaint = event->rect().contains(viewport()->rect());
    QListView::paintEvent(event);
    if (!m_fullPaint) {
        m_requested.unite(m_painting);
        return;
    }
    // Cards that left the view give up decodes that have not started.
    const QSize size = AssetCardDelegate::thumbnailRequestSize * devicePixelRatioF();
    for (const QString& path : std::as_const(m_requested)) {
        if (!m_painting.contains(path)) {
            m_thumbnails.cancel(path, size);
        }
    }
    m_requested = m_painting;
}
