/*
 * Builds the pager and two asset panels once, then refills them from the view model's list of
 * duplicate matches. showPair() is where the current index changes: it clamps the index and calls
 * refresh(), which writes the texts, sets the buttons and asks for previews. Removing and keeping
 * go to the view model alone, and its duplicateMatchesChanged signal leads back to showPair(). A
 * preview may come in two steps, a placeholder first and the image when the loader reports it
 * ready. The view keeps an index and two paths, not the assets themselves.
 */
#include "AssetDuplicatesView.h"

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetThumbnailLoader.h"
#include "ZorvKit/Design/ZorvGlassCard.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How alike a near pair is, on the scale the similarity search shows.
int similarityPercent(const AssetDuplicateMatch& match)
{
    // Wraps the pair's distance in a similarity match only to reuse its percentage formula. The
    // cast drops decimals, so adding 0.5 rounds to the nearest: 86.6 becomes 87.1 and then 87.
    return static_cast<int>(AssetSimilarityMatch{match.first, match.distance, true}.similarityPercent() + 0.5);
}

} // namespace

AssetDuplicatesView::AssetDuplicatesView(AssetLibraryViewModel& viewModel, AssetThumbnailLoader& thumbnails,
                                         QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("assetDuplicatesView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(16);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    m_kind = zorvLabel(QString(), zorvUIFont(15, QFont::DemiBold), ZorvGlassTokens::textPrimary(), this);
    m_kind->setObjectName(QStringLiteral("duplicateKind"));
    header->addWidget(m_kind, 1);
    m_previous = new QPushButton(this);
    m_previous->setObjectName(QStringLiteral("previousDuplicate"));
    zorvSetButtonLook(m_previous, ZorvButtonLook::glass);
    // Needs no range test, since showPair() clamps a step past either end.
    connect(m_previous, &QPushButton::clicked, this, [this] { showPair(m_current - 1); });
    header->addWidget(m_previous);
    m_position = zorvLabel(QString(), zorvUIFont(12, QFont::Medium), ZorvGlassTokens::textSecondary(), this);
    m_position->setObjectName(QStringLiteral("duplicatePosition"));
    m_position->setAlignment(Qt::AlignCenter);
    // Keeps the pager buttons from moving while the position text is narrower than this.
    m_position->setMinimumWidth(zorvTextPixels(56));
    header->addWidget(m_position);
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("nextDuplicate"));
    zorvSetButtonLook(m_next, ZorvButtonLook::glass);
    connect(m_next, &QPushButton::clicked, this, [this] { showPair(m_current + 1); });
    header->addWidget(m_next);
    header->addSpacing(12);
    m_keepBoth = new QPushButton(this);
    m_keepBoth->setObjectName(QStringLiteral("keepBothDuplicates"));
    zorvSetButtonLook(m_keepBoth, ZorvButtonLook::primary);
    connect(m_keepBoth, &QPushButton::clicked, this, [this] {
        const auto& matches = m_viewModel.duplicateMatches();
        // m_current is 0 even with no pairs, so it is tested against the list as it stands at the
        // click.
        if (m_current >= 0 && m_current < static_cast<int>(matches.size())) {
            m_viewModel.keepDuplicatePair(matches[static_cast<std::size_t>(m_current)]);
        }
    });
    header->addWidget(m_keepBoth);
    column->addLayout(header);

    m_pair = new QWidget(this);
    auto* sides = new QHBoxLayout(m_pair);
    sides->setContentsMargins(0, 0, 0, 0);
    sides->setSpacing(16);
    sides->addWidget(buildSide(m_sides[0], 0), 1);
    sides->addWidget(buildSide(m_sides[1], 1), 1);
    column->addWidget(m_pair);
    // Takes the place of m_pair; refresh() shows exactly one of the two.
    m_none = zorvLabel(QString(), zorvUIFont(13), ZorvGlassTokens::textMuted(), this);
    m_none->setObjectName(QStringLiteral("noDuplicatesLeft"));
    m_none->setAlignment(Qt::AlignCenter);
    column->addWidget(m_none);
    column->addStretch(1);

    connect(&thumbnails, &AssetThumbnailLoader::thumbnailReady, this, [this](const QString& path, QSize size) {
        for (Side& side : m_sides) {
            // Path and size must both match what the side now shows, so a late answer for a pair
            // already left is ignored. The loop goes on after a hit because both sides may show
            // the same path.
            if (path == side.previewPath && size == previewPixelSize()) {
                refreshPreview(side);
            }
        }
    });
    // Keeping the index moves the review on by itself. If the third of five pairs goes and the
    // rest keep their order, index 2 now shows the former fourth; if the fifth goes, index 4 is
    // clamped to 3.
    connect(&viewModel, &AssetLibraryViewModel::duplicateMatchesChanged, this, [this] { showPair(m_current); });
    connect(&viewModel, &AssetLibraryViewModel::languageChanged, this, &AssetDuplicatesView::retranslate);
    // Comes last because it sets text on the widgets made above, then fills in the first pair
    // through refresh().
    retranslate();
}

// Fills `side` with widgets owned by the returned card through Qt's parent chain, so m_pair has to
// exist first. `index` must be the side's place in m_sides: it names the widgets and tells the
// remove button which asset to take.
QWidget* AssetDuplicatesView::buildSide(Side& side, int index)
{
    auto* box = new ZorvGlassCard(16, 16, m_pair);
    QVBoxLayout* column = box->contentLayout();
    column->setSpacing(6);
    side.preview = new QLabel(box);
    side.preview->setObjectName(QStringLiteral("duplicatePreview%1").arg(index));
    side.preview->setFixedHeight(previewSize.height());
    side.preview->setMinimumWidth(160);
    side.preview->setAlignment(Qt::AlignCenter);
    column->addWidget(side.preview);
    column->addSpacing(4);
    side.name = zorvLabel(QString(), zorvUIFont(14, QFont::DemiBold), ZorvGlassTokens::textPrimary(), box);
    side.name->setObjectName(QStringLiteral("duplicateName%1").arg(index));
    side.name->setWordWrap(true);
    column->addWidget(side.name);
    side.details = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), box);
    column->addWidget(side.details);
    side.path = zorvLabel(QString(), zorvUIFont(11), ZorvGlassTokens::textMuted(), box);
    side.path->setWordWrap(true);
    side.path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(side.path);
    column->addSpacing(4);
    side.remove = new QPushButton(box);
    side.remove->setObjectName(QStringLiteral("removeDuplicate%1").arg(index));
    side.remove->setIcon(
        QIcon(ZorvSymbols::pixmap(QStringLiteral("trash"), ZorvGlassTokens::textPrimary(), 14, devicePixelRatioF())));
    zorvSetButtonLook(side.remove, ZorvButtonLook::glass);
    connect(side.remove, &QPushButton::clicked, this, [this, index] {
        // The asset is looked up at the click, so the button, connected once, acts on whichever
        // pair is then shown.
        if (const DesignAssetItem* asset = shownAsset(index)) {
            m_viewModel.deleteAsset(*asset);
        }
    });
    column->addWidget(side.remove, 0, Qt::AlignLeft);
    return box;
}

// The pointer leads into the view model's match list and is good only until that list changes, so
// it is fetched for each use and not kept.
const DesignAssetItem* AssetDuplicatesView::shownAsset(int side) const
{
    const auto& matches = m_viewModel.duplicateMatches();
    if (m_current < 0 || m_current >= static_cast<int>(matches.size())) {
        return nullptr;
    }
    const AssetDuplicateMatch& match = matches[static_cast<std::size_t>(m_current)];
    return side == 0 ? &match.first : &match.second;
}

void AssetDuplicatesView::showPair(int index)
{
    const int count = static_cast<int>(m_viewModel.duplicateMatches().size());
    // std::clamp needs a low bound no higher than the high one, so the inner max turns -1 into 0
    // for an empty list. With three pairs, 3 becomes 2 and -1 becomes 0.
    m_current = std::clamp(index, 0, std::max(0, count - 1));
    refresh();
}

QSize AssetDuplicatesView::previewPixelSize() const
{
    // In device pixels: 300 by 210 becomes 450 by 315 at ratio 1.5. The request and the ready
    // handler both use this size, which lets them be compared.
    return previewSize * devicePixelRatioF();
}

// Sets the texts that are the same for each pair and leaves those that depend on the pair to
// refresh().
void AssetDuplicatesView::retranslate()
{
    const AssetLibraryViewModel& vm = m_viewModel;
    m_previous->setText(vm.t(QStringLiteral("Previous"), QStringLiteral("Önceki")));
    m_next->setText(vm.t(QStringLiteral("Next"), QStringLiteral("Sonraki")));
    m_keepBoth->setText(vm.t(QStringLiteral("Keep Both"), QStringLiteral("İkisini de Tut")));
    m_none->setText(vm.t(QStringLiteral("No possible duplicates left."), QStringLiteral("Olası kopya kalmadı.")));
    for (Side& side : m_sides) {
        side.remove->setText(vm.t(QStringLiteral("Remove from Library"), QStringLiteral("Kütüphaneden Kaldır")));
    }
    refresh();
}

// Indexes the list with m_current unchecked once it is not empty, so after a change to the list
// the index has to be clamped first, as showPair() does.
void AssetDuplicatesView::refresh()
{
    const AssetLibraryViewModel& vm = m_viewModel;
    const auto& matches = vm.duplicateMatches();
    const int count = static_cast<int>(matches.size());
    const bool any = count > 0;
    m_pair->setVisible(any);
    m_none->setVisible(!any);
    for (QWidget* control : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next),
                             static_cast<QWidget*>(m_position), static_cast<QWidget*>(m_keepBoth)}) {
        control->setVisible(any);
    }
    if (!any) {
        m_kind->setText(QString());
        for (Side& side : m_sides) {
            // Forgetting the path makes the next pair ask for its preview again, even if it is the
            // file shown last.
            side.previewPath.clear();
        }
        return;
    }
    const AssetDuplicateMatch& match = matches[static_cast<std::size_t>(m_current)];
    // The number is rounded in both languages, but the second puts the percent sign in front:
    // arg() replaces the %1 in "%%1" and leaves the first sign, giving "%87".
    m_kind->setText(match.exact ? vm.t(QStringLiteral("Exact copy"), QStringLiteral("Birebir kopya"))
                                : vm.t(QStringLiteral("Near copy · %1% alike").arg(similarityPercent(match)),
                                       QStringLiteral("Yakın kopya · %%1 benzer").arg(similarityPercent(match))));
    // The index counts from 0 and the text from 1, so index 2 of five pairs reads "Pair 3 of 5".
    m_position->setText(vm.t(QStringLiteral("Pair %1 of %2").arg(m_current + 1).arg(count),
                             QStringLiteral("Çift %1 / %2").arg(m_current + 1).arg(count)));
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < count);
    for (int s = 0; s < 2; ++s) {
        Side& side = m_sides[s];
        const DesignAssetItem& asset = s == 0 ? match.first : match.second;
        side.name->setText(asset.name);
        side.details->setText(DesignAssetFormatCases::displayBadge(asset.format) + QStringLiteral(" · ") +
                              asset.dimensionsText() + QStringLiteral(" · ") + asset.formattedSize());
        side.path->setText(asset.filePath);
        side.path->setToolTip(asset.filePath);
        // An unchanged path keeps its picture, so a language change does not request the previews
        // again.
        if (side.previewPath != asset.filePath) {
            side.previewPath = asset.filePath;
            refreshPreview(side);
        }
    }
}

// No value from the loader means the image is still to come: the plain photo symbol stands in, and
// thumbnailReady leads back here. A value that is not ready gets the warning symbol instead.
void AssetDuplicatesView::refreshPreview(Side& side)
{
    const std::optional<AssetThumbnail> thumbnail = m_thumbnails.request(side.previewPath, previewPixelSize());
    if (!thumbnail || thumbnail->state != AssetThumbnail::State::ready) {
        const QString symbol = thumbnail ? QStringLiteral("photo.badge.exclamationmark") : QStringLiteral("photo");
        side.preview->setPixmap(ZorvSymbols::pixmap(symbol, ZorvGlassTokens::textMuted(), 40, devicePixelRatioF()));
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(thumbnail->image);
    // The image was requested in device pixels; without the ratio the label would show it twice as
    // large at ratio 2.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    side.preview->setPixmap(pixmap);
}
