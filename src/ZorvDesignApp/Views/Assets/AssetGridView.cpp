#include "AssetGridView.h"

#include "AssetCardDelegate.h"
#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridModel.h"
#include "ZorvDesignApp/Views/Assets/AssetThumbnailLoader.h"
#include "ZorvDesignApp/Views/ListSelectionMirror.h"
#include "ZorvKit/Design/ZorvStartupProbe.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

AssetGridView::AssetGridView(AssetLibraryViewModel& viewModel, AssetThumbnailLoader& thumbnails, QWidget* parent)
    : QListView(parent), m_viewModel(viewModel), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("assetGrid"));
    m_model = new AssetGridModel(viewModel, this);
    setModel(m_model);
    m_delegate = new AssetCardDelegate(
        viewModel, [this](const QString& path, QSize well) { return thumbnail(path, well); }, this);
    m_fitted.setMaxCost(32 * 1024); // KB
    setItemDelegate(m_delegate);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // A large library is laid out a batch at a time, so the first cards show at once.
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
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
        if (size != AssetCardDelegate::thumbnailRequestSize * devicePixelRatioF()) {
            return;
        }
        m_fitted.remove(path); // a fresh decode (the file may have changed)
        if (m_requested.contains(path) && !m_repaint->isActive()) {
            m_repaint->start();
        }
    });
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            m_viewModel.setSelectedAssetID(index.data(AssetGridModel::IdRole).toUuid());
        }
    });
    connect(&viewModel, &AssetLibraryViewModel::selectedAssetIDChanged, viewport(), qOverload<>(&QWidget::update));
    // A result is painted even when it keeps every row, so the scale benchmark sees it arrive.
    connect(&viewModel, &AssetLibraryViewModel::filteredAssetsChanged, viewport(), qOverload<>(&QWidget::update));
    auto* mirror = new ListSelectionMirror(
        this,
        [this] {
            const std::optional<QUuid> chosen = m_viewModel.selectedAssetID();
            return chosen ? m_model->rowOf(*chosen) : -1;
        },
        [this](const QModelIndex& index) {
            m_viewModel.setSelectedAssetID(index.data(AssetGridModel::IdRole).toUuid());
        });
    connect(&viewModel, &AssetLibraryViewModel::selectedAssetIDChanged, mirror, &ListSelectionMirror::sync);
    const auto name = [this] {
        setAccessibleName(m_viewModel.t(QStringLiteral("Assets"), QStringLiteral("Varlıklar")));
    };
    name();
    connect(&viewModel, &AssetLibraryViewModel::languageChanged, this, name);
    relayout();
}

std::pair<int, int> AssetGridView::cardLayout(int viewportWidth)
{
    const int gap = AssetCardDelegate::gap;
    const int columns = std::max(1, (viewportWidth + gap) / (minimumCardWidth + gap));
    const int width = std::clamp(viewportWidth / columns - gap, 1, maximumCardWidth);
    return {width, columns};
}

QItemSelectionModel::SelectionFlags AssetGridView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    return ListSelectionMirror::command(index, event);
}

void AssetGridView::relayout()
{
    // Laid out for the width left beside the scroll bar whether it shows or not: the bar comes and
    // goes with the item count, which must not change the column count (nor leave a wide gap).
    const int available = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    const int width = cardLayout(available).first;
    if (width == m_delegate->cardWidth() && gridSize().isValid()) {
        return;
    }
    m_delegate->setCardWidth(width);
    setGridSize(QSize(width + AssetCardDelegate::gap, AssetCardDelegate::cardHeight() + AssetCardDelegate::gap));
}

void AssetGridView::resizeEvent(QResizeEvent* event)
{
    relayout();
    QListView::resizeEvent(event);
}

AssetCardDelegate::Thumbnail AssetGridView::thumbnail(const QString& path, QSize wellSize)
{
    using Thumbnail = AssetCardDelegate::Thumbnail;
    m_painting.insert(path);
    const qreal ratio = devicePixelRatioF();
    if (wellSize != m_fittedSize) {
        m_fitted.clear();
        m_fittedSize = wellSize;
    }
    if (const QPixmap* fitted = m_fitted.object(path)) {
        return {Thumbnail::State::ready, *fitted};
    }
    const std::optional<AssetThumbnail> thumbnail =
        m_thumbnails.request(path, AssetCardDelegate::thumbnailRequestSize * ratio);
    if (!thumbnail) {
        ++m_waiting;
        return {};
    }
    if (thumbnail->state != AssetThumbnail::State::ready) {
        return {thumbnail->state == AssetThumbnail::State::missing ? Thumbnail::State::missing
                                                                   : Thumbnail::State::unreadable,
                {}};
    }
    // A burst of thumbnails is fitted a few milliseconds' worth per frame, the rest in the next:
    // one paint never holds the UI thread for a whole screen of smooth scaling.
    if (m_paintClock.isValid() && m_paintClock.elapsed() >= fitBudgetMilliseconds) {
        ++m_waiting;
        m_fitsDeferred = true;
        return {};
    }
    // Scaled and rounded to the well once; a frame then only copies pixels.
    QImage scaled = thumbnail->image.scaled(wellSize * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    QPixmap fitted((QSizeF(wellSize) * ratio).toSize());
    fitted.setDevicePixelRatio(ratio);
    fitted.fill(Qt::transparent);
    {
        QPainter painter(&fitted);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath well;
        well.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(wellSize)), AssetCardDelegate::wellRadius,
                            AssetCardDelegate::wellRadius);
        painter.setClipPath(well);
        const QSizeF shown = scaled.deviceIndependentSize();
        painter.drawImage(QPointF(std::round((wellSize.width() - shown.width()) / 2),
                                  std::round((wellSize.height() - shown.height()) / 2)),
                          scaled);
    }
    m_fitted.insert(path, new QPixmap(fitted),
                    static_cast<int>(qint64(fitted.width()) * fitted.height() * 4 / 1024) + 1);
    return {Thumbnail::State::ready, fitted};
}

void AssetGridView::paintEvent(QPaintEvent* event)
{
    m_painting.clear();
    m_waiting = 0;
    m_fitsDeferred = false;
    m_paintClock.start();
    const bool fullPaint = event->rect().contains(viewport()->rect());
    QListView::paintEvent(event);
    m_paintClock.invalidate();
    if (m_fitsDeferred) {
        // The next frame goes on with them as soon as the events waiting now are handled.
        QTimer::singleShot(0, viewport(), qOverload<>(&QWidget::update));
    }
    // For the scale benchmark: the first screen of cards, then the first with every thumbnail in.
    if (fullPaint && model()->rowCount() > 0) {
        zorvStartupMark("grid");
        if (m_waiting == 0) {
            zorvStartupMark("filled");
        }
    }
    // And each search's first paint of its results.
    if (const auto& result = m_viewModel.filterResult(); result && !result->filter.query.isEmpty()) {
        zorvStartupMark(("shown-" + result->filter.query.toUtf8()).constData());
    }
    if (!fullPaint) {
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
