#pragma once

// The review of possible duplicates, in place of the asset grid: one pair at a time, side by side
// (preview, name, details, path), with how alike they are. Either side can be removed from the
// library (the toast offers Undo), both can be kept, and the pager walks the pairs.

#include <QSize>
#include <QWidget>

class AssetThumbnailLoader;
class AssetLibraryViewModel;
class QLabel;
class QPushButton;
struct DesignAssetItem;

class AssetDuplicatesView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize previewSize{300, 210};

    AssetDuplicatesView(AssetLibraryViewModel& viewModel, AssetThumbnailLoader& thumbnails, QWidget* parent = nullptr);

    int currentPair() const { return m_current; }
    void showPair(int index);
    QLabel* kindLabel() const { return m_kind; }
    QLabel* positionLabel() const { return m_position; }
    QPushButton* removeButton(int side) const { return m_sides[side].remove; }
    QPushButton* keepBothButton() const { return m_keepBoth; }
    QPushButton* nextButton() const { return m_next; }
    QLabel* nameLabel(int side) const { return m_sides[side].name; }

private:
    struct Side
    {
        QLabel* preview = nullptr;
        QLabel* name = nullptr;
        QLabel* details = nullptr;
        QLabel* path = nullptr;
        QPushButton* remove = nullptr;
        QString previewPath;
    };
    QWidget* buildSide(Side& side, int index);
    void refresh();
    void refreshPreview(Side& side);
    void retranslate();
    QSize previewPixelSize() const;
    // The asset on `side` of the pair shown; null without one.
    const DesignAssetItem* shownAsset(int side) const;

    AssetLibraryViewModel& m_viewModel;
    AssetThumbnailLoader& m_thumbnails;
    int m_current = 0;
    QLabel* m_kind = nullptr;
    QLabel* m_position = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_keepBoth = nullptr;
    QLabel* m_none = nullptr;
    QWidget* m_pair = nullptr;
    Side m_sides[2];
};
