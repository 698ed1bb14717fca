/*
 * Shows the asset selected in the view model on one of two stacked pages: a prompt when nothing is
 * selected, or a scrolling page of preview, facts, actions, palette and tags. The widgets that
 * stay are built once in the constructor; refresh() then copies the selected asset into them, and
 * swatches and tag chips are rebuilt when their lists change. Clicks and typing go to the view
 * model, whose signals lead back to refresh(), so the panel does not edit the asset itself. The
 * preview is asked of the thumbnail loader and filled in when its signal reports the same path and
 * size.
 */
#include "AssetInspectorPanel.h"

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetTagRemoveButton.h"
#include "ZorvDesignApp/Views/Assets/AssetThumbnailLoader.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvElidedLabel.h"
#include "ZorvKit/Design/ZorvFlowLayout.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button is made without text because retranslate() sets it for the current language. The
// expanding width makes the buttons fill the column, whatever their text length.
QPushButton* inspectorButton(const QString& objectName, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIcon(ZorvSymbols::icon(symbol, ZorvGlassTokens::textSecondary(), 13));
    zorvSetButtonLook(button, ZorvButtonLook::glass);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

// Builds both pages, connects the signals and calls retranslate() last, since that call and the
// refresh() it ends with use nearly every widget made here.
AssetInspectorPanel::AssetInspectorPanel(AssetLibraryViewModel& viewModel, AssetThumbnailLoader& thumbnails,
                                         QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("assetInspector"));
    setFixedWidth(zorvTextPixels(panelWidth));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    // The prompt must be added to the stack before the details page: refresh() and
    // isShowingAsset() rely on index 0 for the prompt and 1 for the details.
    m_empty = new QWidget(m_stack);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(
        ZorvSymbols::pixmap(QStringLiteral("sidebar.right"), ZorvGlassTokens::textMuted(), 34, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon);
    m_emptyText = zorvLabel(QString(), zorvUIFont(13), ZorvGlassTokens::textMuted(), m_empty);
    m_emptyText->setObjectName(QStringLiteral("inspectorPrompt"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);
    m_stack->addWidget(m_empty);

    auto* scroll = new QScrollArea(m_stack);
    zorvMakeClearScrollArea(scroll);
    // Always there, so a scrollbar coming and going never moves the buttons under the pointer.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    m_detailsPage = new QWidget();
    m_detailsPage->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_detailsPage);
    column->setContentsMargins(16, 16, 16, 20);
    column->setSpacing(10);
    m_preview = new QLabel(m_detailsPage);
    m_preview->setObjectName(QStringLiteral("inspectorPreview"));
    // A fixed height keeps the name and buttons in place while the preview changes between a
    // placeholder symbol and images of different proportions.
    m_preview->setFixedHeight(previewHeight);
    m_preview->setAlignment(Qt::AlignCenter);
    column->addWidget(m_preview);
    m_name = zorvLabel(QString(), zorvUIFont(15, QFont::DemiBold), ZorvGlassTokens::textPrimary(), m_detailsPage);
    m_name->setObjectName(QStringLiteral("inspectorName"));
    m_name->setWordWrap(true);
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_name);
    m_details = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textSecondary(), m_detailsPage);
    m_details->setObjectName(QStringLiteral("inspectorDetails"));
    column->addWidget(m_details);
    // Icon and text share one parent widget, so refresh() shows or hides the whole row with a
    // single call.
    m_printReady = new QWidget(m_detailsPage);
    auto* printRow = new QHBoxLayout(m_printReady);
    printRow->setContentsMargins(0, 0, 0, 0);
    printRow->setSpacing(6);
    auto* chip = new QLabel(m_printReady);
    chip->setPixmap(ZorvSymbols::pixmap(QStringLiteral("cpu"), ZorvGlassTokens::success(), 13, devicePixelRatioF()));
    printRow->addWidget(chip);
    printRow->addWidget(zorvLabel(QStringLiteral("Vision FeaturePrint Ready"), zorvUIFont(11, QFont::Medium),
                                  ZorvGlassTokens::success(), m_printReady));
    printRow->addStretch(1);
    m_printReady->setObjectName(QStringLiteral("featurePrintReady"));
    column->addWidget(m_printReady);

    m_findSimilar = inspectorButton(QStringLiteral("findSimilar"), QStringLiteral("sparkles"), m_detailsPage);
    m_reveal = inspectorButton(QStringLiteral("revealAsset"), QStringLiteral("folder"), m_detailsPage);
    m_remove = inspectorButton(QStringLiteral("removeAsset"), QStringLiteral("trash"), m_detailsPage);
    m_copySVG = inspectorButton(QStringLiteral("copySVG"), QStringLiteral("chevron.left.forwardslash.chevron.right"),
                                m_detailsPage);
    m_toMockup =
        inspectorButton(QStringLiteral("toMockup"), QStringLiteral("laptopcomputer.and.iphone"), m_detailsPage);
    // Wraps an action so that it runs on the asset selected at the moment of the click, and does
    // nothing when there is none. The action is captured by value because the returned slot
    // outlives this constructor.
    const auto withAsset = [this](auto action) {
        return [this, action] {
            if (const std::optional<DesignAssetItem> asset = m_viewModel.selectedAsset()) {
                action(*asset);
            }
        };
    };
    connect(m_findSimilar, &QPushButton::clicked, this,
            withAsset([this](const DesignAssetItem& asset) { m_viewModel.findVisuallySimilarAssets(asset); }));
    connect(m_reveal, &QPushButton::clicked, this,
            withAsset([this](const DesignAssetItem& asset) { m_viewModel.revealAssetInFinder(asset); }));
    // The asset passed on is the wrapper's own copy, so the reference stays valid while the
    // deletion changes the library and this panel refreshes.
    connect(m_remove, &QPushButton::clicked, this,
            withAsset([this](const DesignAssetItem& asset) { m_viewModel.deleteAsset(asset); }));
    connect(m_copySVG, &QPushButton::clicked, this,
            withAsset([this](const DesignAssetItem& asset) { m_viewModel.copySVGMarkup(asset); }));
    connect(m_toMockup, &QPushButton::clicked, this,
            withAsset([this](const DesignAssetItem& asset) { m_viewModel.useAssetInMockupStudio(asset); }));
    // The list order is the order on screen. A hidden button takes no room in the column, so the
    // others close up when Copy SVG is not offered.
    for (QPushButton* button : {m_findSimilar, m_reveal, m_remove, m_copySVG, m_toMockup}) {
        column->addWidget(button);
    }

    column->addSpacing(4);
    m_paletteHeading =
        zorvLabel(QString(), zorvUIFont(12, QFont::DemiBold), ZorvGlassTokens::textSecondary(), m_detailsPage);
    column->addWidget(m_paletteHeading);
    m_paletteBox = new QWidget(m_detailsPage);
    m_paletteFlow = new ZorvFlowLayout(m_paletteBox, 6, 6);
    m_paletteFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_paletteBox);
    m_noSwatches = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textMuted(), m_detailsPage);
    m_noSwatches->setObjectName(QStringLiteral("noSwatches"));
    column->addWidget(m_noSwatches);

    column->addSpacing(4);
    m_tagsHeading =
        zorvLabel(QString(), zorvUIFont(12, QFont::DemiBold), ZorvGlassTokens::textSecondary(), m_detailsPage);
    column->addWidget(m_tagsHeading);
    m_tagBox = new QWidget(m_detailsPage);
    m_tagFlow = new ZorvFlowLayout(m_tagBox, 6, 6);
    m_tagFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tagBox);
    auto* addRow = new QHBoxLayout();
    addRow->setSpacing(6);
    m_tagField = new QLineEdit(m_detailsPage);
    m_tagField->setObjectName(QStringLiteral("newTagField"));
    m_tagField->setFont(zorvUIFont(12));
    // textEdited fires for the user's typing but not for setText(), so text coming back from the
    // view model is not sent to it again.
    connect(m_tagField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewModel.setNewAssetTagText(text); });
    // No text is passed: the view model already holds what was typed, through the connection
    // above. The add button works the same way.
    connect(m_tagField, &QLineEdit::returnPressed, this, [this] { m_viewModel.addTagToSelectedAsset(); });
    addRow->addWidget(m_tagField, 1);
    m_addTag = new QPushButton(m_detailsPage);
    m_addTag->setObjectName(QStringLiteral("addTag"));
    m_addTag->setIcon(ZorvSymbols::icon(QStringLiteral("plus"), ZorvGlassTokens::textSecondary(), 13));
    m_addTag->setFixedWidth(34);
    zorvSetButtonLook(m_addTag, ZorvButtonLook::glass);
    connect(m_addTag, &QPushButton::clicked, this, [this] { m_viewModel.addTagToSelectedAsset(); });
    addRow->addWidget(m_addTag);
    column->addLayout(addRow);
    column->addStretch(1);
    scroll->setWidget(m_detailsPage);
    m_stack->addWidget(scroll);

    // The loader also serves the grid, which asks for other sizes, and a decode may finish after
    // the selection has moved on. Only a thumbnail matching both the current path and the preview
    // size is taken.
    connect(&thumbnails, &AssetThumbnailLoader::thumbnailReady, this, [this](const QString& path, QSize size) {
        if (path == m_previewPath && size == previewPixelSize()) {
            refreshPreview();
        }
    });
    // Selecting another asset and changing the library, for example the tags of the selected
    // asset, both end in refresh(), which reads the asset anew.
    for (auto signal : {&AssetLibraryViewModel::selectedAssetIDChanged, &AssetLibraryViewModel::allAssetsChanged}) {
        connect(&viewModel, signal, this, &AssetInspectorPanel::refresh);
    }
    connect(&viewModel, &AssetLibraryViewModel::languageChanged, this, &AssetInspectorPanel::retranslate);
    connect(&viewModel, &AssetLibraryViewModel::newAssetTagTextChanged, this, [this] {
        // While the user types, the two texts are already equal. Setting the text anyway would
        // move the cursor to the end, so an edit in the middle of a tag would jump.
        if (m_tagField->text() != m_viewModel.newAssetTagText()) {
            m_tagField->setText(m_viewModel.newAssetTagText());
        }
    });
    retranslate();
}

bool AssetInspectorPanel::isShowingAsset() const
{
    return m_stack->currentIndex() == 1;
}

// In device pixels, for use both in the request and in matching the loader's signal, which must
// agree exactly. The 32 is the details column's left and right margins of 16 each.
QSize AssetInspectorPanel::previewPixelSize() const
{
    return QSize(panelWidth - 32, previewHeight) * devicePixelRatioF();
}

// Sets the texts that depend on the language but not on the asset, then calls refresh() for the
// rest. The constructor uses it for the first fill as well.
void AssetInspectorPanel::retranslate()
{
    const AssetLibraryViewModel& vm = m_viewModel;
    m_emptyText->setText(
        vm.t(QStringLiteral("Select an asset to inspect"), QStringLiteral("İncelemek için bir varlık seçin")));
    m_findSimilar->setText(
        vm.t(QStringLiteral("Find Similar (Vision AI)"), QStringLiteral("Benzerlerini Bul (Vision AI)")));
    m_reveal->setText(vm.t(QStringLiteral("Reveal in File Manager"), QStringLiteral("Dosya Yöneticisinde Göster")));
    m_remove->setText(vm.t(QStringLiteral("Remove from Library"), QStringLiteral("Kütüphaneden Kaldır")));
    m_copySVG->setText(vm.t(QStringLiteral("Copy SVG"), QStringLiteral("SVG Kopyala")));
    m_toMockup->setText(zorvEscapeMnemonic(vm.t(QStringLiteral("To Mockup"), QStringLiteral("Mockup'a Gönder"))));
    m_paletteHeading->setText(vm.t(QStringLiteral("Dominant Color Palette"), QStringLiteral("Baskın Renk Paleti")));
    m_noSwatches->setText(vm.t(QStringLiteral("No swatches extracted"), QStringLiteral("Renk çıkarılmadı")));
    m_tagsHeading->setText(vm.t(QStringLiteral("Tags"), QStringLiteral("Etiketler")));
    m_tagField->setPlaceholderText(vm.t(QStringLiteral("Add tag..."), QStringLiteral("Etiket ekle...")));
    ZorvAccessibility::nameByPlaceholder(m_tagField);
    zorvNameIconButton(m_addTag, vm.t(QStringLiteral("Add Tag"), QStringLiteral("Etiket Ekle")));
    refresh();
}

void AssetInspectorPanel::refresh()
{
    // One copy is used throughout, so all the fields below describe the same state of the asset.
    const std::optional<DesignAssetItem> asset = m_viewModel.selectedAsset();
    m_stack->setCurrentIndex(asset ? 1 : 0);
    if (!asset) {
        // Forgetting the path makes a late thumbnail for the old asset fail the match, and makes
        // selecting that asset again request its preview anew.
        m_previewPath.clear();
        m_preview->clear();
        return;
    }
    // Refreshes with the same file, such as after a tag edit, keep the preview. A newer decode of
    // that file still arrives through the thumbnailReady connection.
    if (m_previewPath != asset->filePath) {
        m_previewPath = asset->filePath;
        refreshPreview();
    }
    m_name->setText(asset->name);
    m_details->setText(DesignAssetFormatCases::displayBadge(asset->format) + QStringLiteral(" · ") +
                       asset->dimensionsText() + QStringLiteral(" · ") + asset->formattedSize());
    m_printReady->setVisible(asset->hasVisionFeaturePrint());
    m_copySVG->setVisible(asset->format == DesignAssetFormat::svg);
    // Unchanged colors keep their swatch widgets, so a tag edit does not disturb a swatch that has
    // focus or lies under the pointer. The count is compared too, so a row that does not match the
    // remembered list is rebuilt.
    if (m_shownColors != asset->dominantHexColors || m_paletteFlow->count() != asset->dominantHexColors.size()) {
        m_shownColors = asset->dominantHexColors;
        rebuildPalette();
    }
    // Exactly one of the note and the palette box is visible.
    m_noSwatches->setVisible(asset->dominantHexColors.isEmpty());
    m_paletteBox->setVisible(!asset->dominantHexColors.isEmpty());
    if (m_shownTags != asset->tags || m_tagFlow->count() != asset->tags.size()) {
        m_shownTags = asset->tags;
        rebuildTags();
    }
    // Without tags the empty box is hidden, so the field for adding one moves up beneath the
    // heading.
    m_tagBox->setVisible(!asset->tags.isEmpty());
}

// Draws what the loader has now. With no answer yet it shows a plain symbol and no tooltip, and
// the thumbnailReady connection calls this again when the decode is done.
void AssetInspectorPanel::refreshPreview()
{
    const std::optional<AssetThumbnail> thumbnail = m_thumbnails.request(m_previewPath, previewPixelSize());
    if (!thumbnail || thumbnail->state != AssetThumbnail::State::ready) {
        // While the decode is pending the symbol follows the file extension in any letter case, so
        // LOGO.SVG gets the code symbol and photo.png the picture symbol. A failed thumbnail
        // replaces it below.
        QString symbol = m_previewPath.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)
                             ? QStringLiteral("chevron.left.forwardslash.chevron.right")
                             : QStringLiteral("photo");
        QString tip;
        if (thumbnail && thumbnail->state == AssetThumbnail::State::missing) {
            symbol = QStringLiteral("doc.questionmark");
            // Only a known failure gets a tooltip; a pending preview leaves it empty, which also
            // clears the previous asset's message.
            tip = m_viewModel.t(QStringLiteral("File missing"), QStringLiteral("Dosya bulunamadı"));
        } else if (thumbnail) {
            symbol = QStringLiteral("photo.badge.exclamationmark");
            tip = m_viewModel.t(QStringLiteral("Cannot be read"), QStringLiteral("Okunamıyor"));
        }
        m_preview->setPixmap(ZorvSymbols::pixmap(symbol, ZorvGlassTokens::textMuted(), 40, devicePixelRatioF()));
        m_preview->setToolTip(tip);
        return;
    }
    m_preview->setToolTip(QString());
    QPixmap pixmap = QPixmap::fromImage(thumbnail->image);
    // The image is in device pixels. Without the ratio, an image 400 pixels wide on a display with
    // ratio 2 would take 400 logical pixels instead of 200.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_preview->setPixmap(pixmap);
}

void AssetInspectorPanel::rebuildPalette()
{
    // takeAt() hands the layout item to the caller and returns null once the layout is empty.
    // Deleting the item does not delete its widget, so the two are released separately.
    while (QLayoutItem* item = m_paletteFlow->takeAt(0)) {
        item->widget()->hide(); // drawn no more while it waits for deletion
        item->widget()->deleteLater();
        delete item;
    }
    for (const QString& hex : std::as_const(m_shownColors)) {
        auto* swatch = new QToolButton(m_paletteBox);
        swatch->setAccessibleName(
            m_viewModel.t(QStringLiteral("%1, swatch %2 of %3"), QStringLiteral("%1, renk %2 / %3"))
                .arg(hex)
                .arg(m_paletteFlow->count() + 1)
                .arg(m_shownColors.size()));
        swatch->setObjectName(QStringLiteral("swatch_") + hex);
        // A color that cannot be parsed still gets a swatch, in a fallback color. Skipping it
        // would leave the layout short of the list, and every refresh() would rebuild the palette.
        const std::optional<DesignRGBColor> color = DesignRGBColor::fromHex(hex);
        swatch->setIcon(zorvColorChipIcon(color ? color->qColor() : DesignRGBColor::zorvCrimson.qColor(), 28));
        swatch->setIconSize(QSize(28, 28));
        swatch->setAutoRaise(true);
        swatch->setToolTip(hex);
        swatch->setCursor(Qt::PointingHandCursor);
        // The color is captured by value, since the list the loop refers to is replaced when
        // another asset is shown.
        connect(swatch, &QToolButton::clicked, this, [this, hex] { m_viewModel.useColor(hex); });
        m_paletteFlow->addWidget(swatch);
    }
}

// Replaces all the chips with one per remembered tag, in list order, so the layout's count equals
// the list size that refresh() compares it with.
void AssetInspectorPanel::rebuildTags()
{
    while (QLayoutItem* item = m_tagFlow->takeAt(0)) {
        item->widget()->hide(); // drawn no more while it waits for deletion
        // Deletion waits for the event loop because removing a tag can lead back here while the
        // clicked button is still emitting its signal; deleting it at once would destroy the
        // sender.
        item->widget()->deleteLater();
        delete item;
    }
    for (const QString& tag : std::as_const(m_shownTags)) {
        // The label and the remove button are children of the chip, so deleting the chip in a
        // later rebuild takes them along.
        auto* chip = new QWidget(m_tagBox);
        chip->setObjectName(QStringLiteral("tag_") + tag);
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 1, 1, 1);
        row->setSpacing(2);
        // A long tag elides inside the panel's width, keeping its × in reach.
        auto* name = new ZorvElidedLabel(QStringLiteral("#") + tag, chip);
        name->setObjectName(QStringLiteral("tagName"));
        name->setFont(zorvUIFont(12, QFont::Medium));
        zorvSetTextColor(name, ZorvGlassTokens::textPrimary());
        row->addWidget(name, 1);
        auto* remove = new AssetTagRemoveButton(chip);
        remove->setObjectName(QStringLiteral("removeTag"));
        zorvNameIconButton(remove, m_viewModel.t(QStringLiteral("Remove Tag #%1").arg(tag),
                                                 QStringLiteral("#%1 Etiketini Kaldır").arg(tag)));
        // The tag is captured by value because the list is replaced on later refreshes. The
        // asset's id is looked up at the click, and nothing happens if no asset is selected.
        connect(remove, &QToolButton::clicked, this, [this, tag] {
            if (const std::optional<DesignAssetItem> asset = m_viewModel.selectedAsset()) {
                m_viewModel.removeTag(tag, asset->id);
            }
        });
        row->addWidget(remove);
        chip->setAutoFillBackground(true);
        // The automatic fill paints with the Window color, so only that entry is changed in a copy
        // of the chip's palette.
        QPalette palette = chip->palette();
        palette.setColor(QPalette::Window, ZorvGlassTokens::surface2());
        chip->setPalette(palette);
        m_tagFlow->addWidget(chip);
    }
}
