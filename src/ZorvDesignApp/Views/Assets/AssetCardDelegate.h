#pragma once

// Draws one asset card: the thumbnail (or a placeholder symbol while it loads), the format badge,
// the similarity badge in ranked results, the name, the dimensions and up to five palette dots.

#include <QSize>
#include <QStyledItemDelegate>

#include <functional>

class AssetGridModel;
class DesignStudioViewModel;

class AssetCardDelegate : public QStyledItemDelegate
{
public:
    static constexpr int thumbnailHeight = 118;
    static constexpr int cardHeight = 212;
    static constexpr int gap = 12;
    // Thumbnails are asked for at the widest card's size, so resizing the window decodes nothing.
    static constexpr QSize thumbnailRequestSize{220 - 16, thumbnailHeight};

    // `thumbnail` answers a card's image for a path (a null image while it loads).
    AssetCardDelegate(DesignStudioViewModel& viewModel, const AssetGridModel& model,
                      std::function<QImage(const QString&)> thumbnail, QObject* parent = nullptr);

    void setCardWidth(int width) { m_cardWidth = width; }
    int cardWidth() const { return m_cardWidth; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // "87% AI" for a print match, "64% CLR" for a palette match.
    static QString similarityBadge(double percent, bool usedVisionAI);

private:
    DesignStudioViewModel& m_viewModel;
    const AssetGridModel& m_model;
    std::function<QImage(const QString&)> m_thumbnail;
    int m_cardWidth = 180;
};
