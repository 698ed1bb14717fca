/*
 * Builds the asset tab as a column of toolbar, two banner lines and a body, and keeps it in step
 * with the view model. Twelve model signals lead to refreshArea, which picks one page of the
 * stacked area and then updates both banners; a language change goes through retranslate, which
 * ends in the same call. Apart from the review toggle, which is kept in this class, buttons and
 * drops call the model and the screen follows from its signals. Showing and hiding the tab resumes
 * and suspends the thumbnail loader.
 */
#include "AssetLibraryTabView.h"

#include "AssetDuplicatesView.h"
#include "AssetGridView.h"
#include "AssetInspectorPanel.h"
#include "AssetLibraryToolbar.h"
#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridModel.h"
#include "ZorvDesignApp/Views/Assets/AssetThumbnailLoader.h"
#include "ZorvDesignApp/Views/Studio/StudioControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvProductPalette.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The accent outline over a faint tint, drawn over the tab while files hover it.
class DropHighlight : public QWidget
{
public:
    explicit DropHighlight(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dropHighlight"));
        // The overlay covers the whole tab, so mouse events have to pass through it to the widgets
        // beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without an explicit hide, a child created before its parent is shown would appear
        // together with it.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor();
        QPainterPath shape;
        // The inset of 6 keeps the outline inside the widget, as a pen 2.5 wide reaches 1.25 to
        // either side of the path. A tab of 800 by 600 gives a shape of 788 by 588.
        shape.addRoundedRect(QRectF(rect()).adjusted(6, 6, -6, -6), 16, 16);
        // An alpha of 20 out of 255 is about 8 percent, so the content stays readable under the
        // tint.
        painter.fillPath(shape, QColor(accent.red(), accent.green(), accent.blue(), 20));
        painter.setPen(QPen(accent, 2.5));
        painter.drawPath(shape);
    }
};

} // namespace

AssetLibraryTabView::AssetLibraryTabView(AssetLibraryViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("AssetLibraryTabView"));
    setAcceptDrops(true);
    // Made before the pages, because the grid, the duplicates view and the inspector below all
    // take a reference to this one loader and so share it.
    m_thumbnails = new AssetThumbnailLoader(AssetThumbnailLoader::defaultCacheBytes, this);
    m_thumbnails->setDiskCache(viewModel.thumbnailCache());
    m_dropState = new AssetDropUIState(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new AssetLibraryToolbar(viewModel, this);
    column->addWidget(m_toolbar);

    // A line under the toolbar: a violet symbol, a text and a button at the end.
    const auto bannerRow = [this](const QString& name, const QString& symbol, QLabel*& text, QPushButton*& button) {
        // The text and button parameters are references to pointers: the lambda creates both
        // widgets and stores them straight into the caller's members, while the banner itself is
        // the return value. The button gets no text here, since its wording depends on language or
        // state and is set by the refresh methods.
        auto* banner = new QWidget(this);
        banner->setObjectName(name + QStringLiteral("Banner"));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(20, 4, 20, 8);
        row->setSpacing(8);
        auto* icon = new QLabel(banner);
        icon->setPixmap(ZorvSymbols::pixmap(symbol, ZorvGlassTokens::accentViolet(), 15, devicePixelRatioF()));
        row->addWidget(icon);
        text = zorvLabel(QString(), zorvUIFont(12, QFont::Medium), ZorvGlassTokens::textPrimary(), banner);
        text->setObjectName(name + QStringLiteral("Text"));
        // The stretch factor gives the text all the spare width, which pushes the button to the
        // right edge.
        row->addWidget(text, 1);
        button = new QPushButton(banner);
        zorvSetButtonLook(button, ZorvButtonLook::glass);
        row->addWidget(button);
        return banner;
    };
    m_banner = bannerRow(QStringLiteral("similarity"), QStringLiteral("sparkles"), m_bannerText, m_exitSimilarity);
    m_exitSimilarity->setObjectName(QStringLiteral("exitSimilarity"));
    connect(m_exitSimilarity, &QPushButton::clicked, this, [this] { m_viewModel.clearSimilaritySearch(); });
    column->addWidget(m_banner);

    m_duplicatesBanner =
        bannerRow(QStringLiteral("duplicates"), QStringLiteral("doc.on.doc"), m_duplicatesText, m_reviewDuplicates);
    m_reviewDuplicates->setObjectName(QStringLiteral("reviewDuplicates"));
    // The review flag belongs to this view and no model signal reports a change to it, so the
    // handler has to call refreshArea itself.
    connect(m_reviewDuplicates, &QPushButton::clicked, this, [this] {
        m_reviewingDuplicates = !m_reviewingDuplicates;
        if (m_reviewingDuplicates) {
            // Each opening of the review starts again at index 0. The lambda reads m_duplicates
            // when clicked, so it does not matter that the view is created further down in this
            // constructor.
            m_duplicates->showPair(0);
        }
        refreshArea();
    });
    column->addWidget(m_duplicatesBanner);
    column->addWidget(zorvDivider(this));

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_area = new QStackedWidget(this);

    m_importing = new QWidget(m_area);
    auto* importing = new QVBoxLayout(m_importing);
    importing->addStretch(1);
    auto* bar = new QProgressBar(m_importing);
    // An equal minimum and maximum of 0 puts the bar into Qt's busy mode, which shows activity
    // without a percentage. The page needs that because it serves imports and catalog loading
    // alike and sets no total for either.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(220, 6);
    importing->addWidget(bar, 0, Qt::AlignHCenter);
    m_importingText = zorvLabel(QString(), zorvUIFont(13), ZorvGlassTokens::textSecondary(), m_importing);
    m_importingText->setObjectName(QStringLiteral("importingText"));
    m_importingText->setAlignment(Qt::AlignCenter);
    m_importingText->setWordWrap(true);
    importing->addWidget(m_importingText);
    importing->addStretch(1);
    m_area->addWidget(m_importing);

    // The stack holds this wrapper, which adds the margins, and not the grid itself. refreshArea
    // finds the page through the grid's parentWidget, so the grid must remain a direct child of
    // it.
    auto* gridPage = new QWidget(m_area);
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(20, 16, 8, 0);
    m_grid = new AssetGridView(viewModel, *m_thumbnails, gridPage);
    gridLayout->addWidget(m_grid);
    m_area->addWidget(gridPage);

    m_empty = new QWidget(m_area);
    m_empty->setObjectName(QStringLiteral("assetEmptyState"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(10);
    empty->addStretch(1);
    auto* stack = new QLabel(m_empty);
    stack->setAlignment(Qt::AlignCenter);
    stack->setPixmap(
        ZorvSymbols::pixmap(QStringLiteral("photo.stack"), ZorvGlassTokens::textMuted(), 46, devicePixelRatioF()));
    empty->addWidget(stack);
    m_emptyTitle = zorvLabel(QString(), zorvUIFont(16, QFont::DemiBold), ZorvGlassTokens::textPrimary(), m_empty);
    m_emptyTitle->setObjectName(QStringLiteral("assetEmptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    empty->addWidget(m_emptyTitle);
    m_emptyLine = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textMuted(), m_empty);
    m_emptyLine->setAlignment(Qt::AlignCenter);
    m_emptyLine->setWordWrap(true);
    empty->addWidget(m_emptyLine);
    auto* emptyButtons = new QHBoxLayout();
    emptyButtons->addStretch(1);
    m_emptyImportFiles = new QPushButton(m_empty);
    m_emptyImportFiles->setObjectName(QStringLiteral("emptyImportFiles"));
    zorvSetButtonLook(m_emptyImportFiles, ZorvButtonLook::primary);
    connect(m_emptyImportFiles, &QPushButton::clicked, this, [this] { m_viewModel.promptImportAssetFiles(); });
    emptyButtons->addWidget(m_emptyImportFiles);
    m_emptyImportFolder = new QPushButton(m_empty);
    m_emptyImportFolder->setObjectName(QStringLiteral("emptyImportFolder"));
    zorvSetButtonLook(m_emptyImportFolder, ZorvButtonLook::glass);
    connect(m_emptyImportFolder, &QPushButton::clicked, this, [this] { m_viewModel.promptImportAssetFolder(); });
    emptyButtons->addWidget(m_emptyImportFolder);
    emptyButtons->addStretch(1);
    empty->addLayout(emptyButtons);
    // With a stretch of 1 above and 2 below, the content sits above the middle: 300 spare pixels
    // are split into 100 over it and 200 under it.
    empty->addStretch(2);
    m_area->addWidget(m_empty);
    m_duplicates = new AssetDuplicatesView(viewModel, *m_thumbnails, m_area);
    m_area->addWidget(m_duplicates);
    body->addWidget(m_area, 1);

    body->addWidget(zorvDivider(this, Qt::Vertical));
    m_inspector = new AssetInspectorPanel(viewModel, *m_thumbnails, this);
    body->addWidget(m_inspector);
    column->addLayout(body, 1);

    m_dropHighlight = new DropHighlight(this);
    // Size and stacking order are renewed on every change before the overlay is shown, so it fits
    // the tab as it is now and lies above its sibling widgets.
    connect(m_dropState, &AssetDropUIState::isDropTargetedChanged, this, [this] {
        m_dropHighlight->setGeometry(rect());
        m_dropHighlight->raise();
        m_dropHighlight->setVisible(m_dropState->isDropTargeted());
    });

    // The braced list compiles because these signals all have the same pointer type; one with
    // another signature needs its own connect. refreshArea works everything out afresh from
    // current state, so several signals for one change merely repeat the work.
    for (auto signal :
         {&AssetLibraryViewModel::isImportingAssetsChanged, &AssetLibraryViewModel::isLoadingAssetCatalogChanged,
          &AssetLibraryViewModel::assetCatalogItemsReadChanged, &AssetLibraryViewModel::similarityAnchorIDChanged,
          &AssetLibraryViewModel::similarMatchesChanged, &AssetLibraryViewModel::allAssetsChanged,
          &AssetLibraryViewModel::assetSearchQueryChanged, &AssetLibraryViewModel::selectedAssetTagChanged,
          &AssetLibraryViewModel::selectedAssetFormatChanged, &AssetLibraryViewModel::colorFilterHexChanged,
          &AssetLibraryViewModel::duplicateMatchesChanged, &AssetLibraryViewModel::filteredAssetsChanged}) {
        connect(&viewModel, signal, this, &AssetLibraryTabView::refreshArea);
    }
    connect(&viewModel, &AssetLibraryViewModel::languageChanged, this, &AssetLibraryTabView::retranslate);
    // Fills in the first texts and picks the first page. It must stay last, since it ends in
    // refreshArea, which touches the grid, the stack, both banners and the empty page built above.
    retranslate();
}

AssetLibraryTabView::~AssetLibraryTabView() = default;

// Reads the answer from the page actually on screen and asks the model only where one page serves
// two states. The progress page means "importing" or "loading", and the empty page means "empty"
// for a library without assets and "noMatch" for one whose assets are all filtered out.
QString AssetLibraryTabView::gridAreaState() const
{
    if (m_area->currentWidget() == m_importing) {
        return m_viewModel.isImportingAssets() ? QStringLiteral("importing") : QStringLiteral("loading");
    }
    if (m_area->currentWidget() == m_empty) {
        return m_viewModel.allAssets().empty() ? QStringLiteral("empty") : QStringLiteral("noMatch");
    }
    if (m_area->currentWidget() == m_duplicates) {
        return QStringLiteral("duplicates");
    }
    return QStringLiteral("grid");
}

// Sets the texts that depend on language alone. The rest also depend on state, so they are left to
// refreshArea, which has to run here or they would stay in the old language.
void AssetLibraryTabView::retranslate()
{
    const AssetLibraryViewModel& vm = m_viewModel;
    m_exitSimilarity->setText(
        vm.t(QStringLiteral("Exit Similarity View"), QStringLiteral("Benzerlik Görünümünden Çık")));
    m_emptyImportFiles->setText(vm.t(QStringLiteral("Import Files"), QStringLiteral("Dosya Seç")));
    m_emptyImportFolder->setText(vm.t(QStringLiteral("Import Folder"), QStringLiteral("Klasör Seç")));
    refreshArea();
}

// Chooses the page by the first condition that holds: import, review, grid, loading, empty. While
// a catalog is loading, a grid that already has 5 rows is therefore shown, and the loading page
// appears only with no rows and no similarity anchor.
void AssetLibraryTabView::refreshArea()
{
    QWidget* page = nullptr;
    const AssetLibraryViewModel& vm = m_viewModel;
    if (vm.isImportingAssets()) {
        page = m_importing;
        m_importingText->setText(
            vm.t(QStringLiteral("Extracting dominant palettes & Vision AI feature prints..."),
                 QStringLiteral("Baskın renk paletleri ve Vision AI öznitelikleri çıkarılıyor...")));
    } else if (m_reviewingDuplicates) {
        // An import outranks the review but leaves the flag alone, so the review comes back once
        // the import ends.
        page = m_duplicates;
    } else if (vm.similarityAnchorID() || m_grid->gridModel()->rowCount() > 0) {
        // A similarity anchor keeps the grid up even with zero rows, so a search without matches
        // does not fall through to the empty page.
        page = m_grid->parentWidget();
    } else if (vm.isLoadingAssetCatalog()) {
        // A large library takes seconds to read: the empty-library page would say it is gone.
        page = m_importing;
        // QLocale groups the digits by language: 12345 reads as 12,345 in English and 12.345 in
        // Turkish.
        const QString count = QLocale(vm.language() == ZorvLanguage::tr ? QLocale::Turkish : QLocale::English)
                                  .toString(vm.assetCatalogItemsRead());
        m_importingText->setText(
            vm.assetCatalogItemsRead() > 0
                ? vm.t(QStringLiteral("Loading library… %1 assets").arg(count),
                       QStringLiteral("Kitaplık yükleniyor… %1 varlık").arg(count))
                : vm.t(QStringLiteral("Loading library…"), QStringLiteral("Kitaplık yükleniyor…")));
    } else {
        page = m_empty;
    }
    // An empty result of a search is no empty library: it says so instead of offering imports.
    const bool noMatch = page == m_empty && !vm.allAssets().empty();
    // These widgets are updated on every pass, even while another page is up. noMatch is then
    // false, which puts the buttons and the import wording back.
    m_emptyImportFiles->setVisible(!noMatch);
    m_emptyImportFolder->setVisible(!noMatch);
    if (noMatch) {
        m_emptyTitle->setText(vm.t(QStringLiteral("No assets match"), QStringLiteral("Eşleşen varlık yok")));
        m_emptyLine->setText(vm.t(QStringLiteral("Try another search, tag, format or color."),
                                  QStringLiteral("Başka bir arama, etiket, biçim veya renk deneyin.")));
    } else {
        m_emptyTitle->setText(
            vm.t(QStringLiteral("Drop PNG, JPG, WebP, SVG, PDF, or HEIC assets here"),
                 QStringLiteral("PNG, JPG, WebP, SVG, PDF veya HEIC varlıklarını buraya sürükleyin")));
        m_emptyLine->setText(
            vm.t(QStringLiteral("ZorvDesign extracts dominant palettes and offline visual fingerprints automatically."),
                 QStringLiteral(
                     "ZorvDesign baskın renk paletlerini ve çevrimdışı görsel parmak izlerini otomatik çıkarır.")));
    }
    // Each branch above sets page, so it is never null here. The texts are already in place when
    // the page is switched.
    m_area->setCurrentWidget(page);
    // The banners have no signal connections of their own; they are refreshed from here, so
    // whatever changes them must lead to refreshArea.
    refreshBanner();
    refreshDuplicatesBanner();
}

void AssetLibraryTabView::refreshDuplicatesBanner()
{
    const AssetLibraryViewModel& vm = m_viewModel;
    const std::size_t count = vm.duplicateMatches().size();
    // While reviewing, the banner stays to close the review, even once no pair is left.
    m_duplicatesBanner->setVisible(count > 0 || m_reviewingDuplicates);
    const QString number = QString::number(count);
    // English needs a separate singular, while Turkish keeps the noun unchanged after a number. A
    // count of 0 takes the plural form and can be seen only while the review is open.
    m_duplicatesText->setText(
        count == 1 ? vm.t(QStringLiteral("1 possible duplicate"), QStringLiteral("1 olası kopya"))
                   : vm.t(number + QStringLiteral(" possible duplicates"), number + QStringLiteral(" olası kopya")));
    // The label names what the next click does, not the current state.
    m_reviewDuplicates->setText(m_reviewingDuplicates ? vm.t(QStringLiteral("Done"), QStringLiteral("Bitti"))
                                                      : vm.t(QStringLiteral("Review"), QStringLiteral("İncele")));
}

// Looks up the anchor asset by id, because the model hands out only the id and the text needs the
// name.
void AssetLibraryTabView::refreshBanner()
{
    const std::optional<QUuid>& anchorID = m_viewModel.similarityAnchorID();
    const DesignAssetItem* anchor = nullptr;
    if (anchorID) {
        for (const DesignAssetItem& asset : m_viewModel.allAssets()) {
            if (asset.id == *anchorID) {
                anchor = &asset;
                break;
            }
        }
    }
    // Visibility depends on the asset being found and not just on an id being set, so an anchor
    // missing from the asset list hides the banner.
    m_banner->setVisible(anchor != nullptr);
    if (!anchor) {
        return;
    }
    const QString count = QString::number(m_viewModel.similarMatches().size());
    // The parts are joined with + and not with arg(), so a name containing %1 is not taken for a
    // placeholder here. An asset called Logo with 3 matches ends in: Ranked against "Logo" (3
    // matches).
    const QString quoted = QStringLiteral("\"") + anchor->name + QStringLiteral("\"");
    m_bannerText->setText(m_viewModel.t(QStringLiteral("Vision AI Visual Similarity — Ranked against ") + quoted +
                                            QStringLiteral(" (") + count + QStringLiteral(" matches)"),
                                        QStringLiteral("Vision AI Görsel Benzerlik — ") + quoted +
                                            QStringLiteral(" referansına göre sıralandı (") + count +
                                            QStringLiteral(" eşleşme)")));
}

// Decides for the whole drag: Qt sends move and drop events to a widget only if it accepted the
// enter event. One local file in the data is enough to accept it.
void AssetLibraryTabView::dragEnterEvent(QDragEnterEvent* event)
{
    if (studioLocalFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_dropState->setIsDropTargeted(true);
}

void AssetLibraryTabView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropState->setIsDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void AssetLibraryTabView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here, and before
    // the early return, or it would stay on screen.
    m_dropState->setIsDropTargeted(false);
    const QStringList paths = studioLocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // One import for the whole drop: one save and one message, however many files.
    m_viewModel.importAssetURLs(paths);
}

// The highlight is in no layout, so nothing else would make it follow the tab's size while it is
// visible.
void AssetLibraryTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_dropHighlight->setGeometry(rect());
}

void AssetLibraryTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Undoes the suspension from hideEvent; without it the loader would stay suspended after the
    // first switch away from the tab.
    m_thumbnails->setSuspended(false);
}

void AssetLibraryTabView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_thumbnails->setSuspended(true); // a hidden grid does not decode
}
