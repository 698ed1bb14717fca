#pragma once

// Draws one asset card: the thumbnail (a placeholder symbol while it loads, or one that says the
// file is missing or unreadable), the format badge, the similarity badge in ranked results, the
// name, the dimensions and up to five palette dots.

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>

#include <functional>

class AssetLibraryViewModel;

class AssetCardDelegate : public QStyledItemDelegate
{
public:
    static constexpr int thumbnailHeight = 118;
    // The badge, name and size lines grow with the text; the thumbnail keeps its height.
    static int badgeHeight();
    static int nameLineHeight();
    static int sizeLineHeight();
    static int cardHeight();
    static constexpr int gap = 12;
    static constexpr qreal wellRadius = 9;
    // Thumbnails are asked for at the widest card's size, so resizing the window decodes nothing.
    static constexpr QSize thumbnailRequestSize{220 - 16, thumbnailHeight};

    struct Thumbnail
    {
        enum class State
        {
            loading,
            ready,
            missing,
            unreadable
        };
        State state = State::loading;
        QPixmap pixmap; // fitted to the well; null unless ready
    };

    // `thumbnail` answers a card's image for a path, fitted to the thumbnail well.
    // Reads its rows through the model's roles (AssetGridModel::Role), so any proxy may sit between.
    AssetCardDelegate(AssetLibraryViewModel& viewModel, std::function<Thumbnail(const QString&, QSize)> thumbnail,
                      QObject* parent = nullptr);

    void setCardWidth(int width) { m_cardWidth = width; }
    int cardWidth() const { return m_cardWidth; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // "87% AI" for a print match, "64% CLR" for a palette match.
    static QString similarityBadge(double percent, bool usedVisionAI);
    // Where a card's thumbnail sits.
    static QRectF wellRect(const QRectF& card);

private:
    // Card and well for a state (0 plain, 1 hovered, 2 selected), drawn once per width.
    const QPixmap& chrome(int state, qreal ratio) const;

    AssetLibraryViewModel& m_viewModel;
    std::function<Thumbnail(const QString&, QSize)> m_thumbnail;
    int m_cardWidth = 180;
    QFont m_badgeFont;
    QFont m_nameFont;
    QFont m_sizeFont;
    QFont m_placeholderFont;
    QFontMetricsF m_badgeMetrics;
    QFontMetrics m_nameMetrics;
    mutable QPixmap m_chrome[3];
    mutable int m_chromeWidth = 0;
    mutable qreal m_chromeRatio = 0;
    mutable QHash<int, QPixmap> m_formatBadges;
};
