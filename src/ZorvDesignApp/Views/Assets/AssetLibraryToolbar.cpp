/*
 * Builds the row of filters and import buttons and ties it to the view model in both directions.
 * User input goes to the model's setters, and the model's change signals bring the widgets back in
 * line, so a filter changed elsewhere shows here too. Input is taken from textEdited, activated
 * and clicked, which Qt sends for user actions and not for setText, setCurrentIndex or setChecked,
 * so the two directions do not feed each other. In both pickers index 0 stands for no filter.
 */
#include "AssetLibraryToolbar.h"

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/Views/Studio/StudioControls.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

// A 16-pixel colour dot; the chosen one wears a ring.
class ColorDot : public QToolButton
{
public:
    ColorDot(const QColor& color, QWidget* parent) : QToolButton(parent), m_color(color)
    {
        // The dot is 16 wide with 3 on each side, which makes 22 and leaves room for the ring.
        setFixedSize(22, 22);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Replaces the tool button's own painting completely, so the checked state has to be drawn by
    // hand.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF dot(3, 3, 16, 16);
        painter.setPen(QPen(ZorvGlassTokens::borderStrong(), 1));
        painter.setBrush(m_color);
        // Half a pixel of inset keeps the outline, 1 wide, within the 16-pixel dot.
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        if (isChecked()) {
            painter.setPen(QPen(ZorvGlassTokens::textPrimary(), 1.5));
            painter.setBrush(Qt::NoBrush);
            // The ring runs from 0.75 to 21.25. With a pen 1.5 wide it reaches exactly 0 and 22,
            // so nothing is clipped at the edge.
            painter.drawEllipse(QRectF(0.75, 0.75, 20.5, 20.5));
        }
    }

private:
    QColor m_color;
};

} // namespace

// The position in this array ties each colour to the button at the same index in m_dots. The
// strings are also compared with the model's filter as they stand, so their spelling, including
// upper case, matters.
const std::array<const char*, 6> AssetLibraryToolbar::filterColors{"#FF6B9D", "#F59E0B", "#10B981",
                                                                   "#3B82F6", "#8B5CF6", "#0F172A"};

AssetLibraryToolbar::AssetLibraryToolbar(AssetLibraryViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("assetToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 20, 10);
    row->setSpacing(10);

    m_search = new StudioSearchField(this);
    m_search->setObjectName(QStringLiteral("assetSearch"));
    m_search->setMinimumWidth(zorvTextPixels(200));
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewModel.setAssetSearchQuery(text); });
    row->addWidget(m_search, 1);

    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("formatPicker"));
    // As wide as its longest entry in the current language, measured again when the language changes.
    m_format->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Reserves index 0 for the entry without a filter. It is empty until retranslate gives it a
    // text.
    m_format->addItem(QString());
    for (const DesignAssetFormat format : DesignAssetFormatCases::offeredFormats()) {
        // The badge is what the user sees; the raw value is stored as item data, and both the
        // handler below and the lookup on a model change go by it.
        m_format->addItem(DesignAssetFormatCases::displayBadge(format), DesignAssetFormatCases::rawValue(format));
    }
    connect(m_format, &QComboBox::activated, this, [this](int index) {
        m_viewModel.setSelectedAssetFormat(
            index <= 0 ? std::nullopt : DesignAssetFormatCases::fromRawValue(m_format->itemData(index).toString()));
    });
    row->addWidget(m_format);

    m_tag = new QComboBox(this);
    m_tag->setObjectName(QStringLiteral("tagPicker"));
    // A fixed width (long tags elide), so the toolbar keeps its layout whatever tags exist.
    m_tag->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_tag->setMinimumContentsLength(14);
    connect(m_tag, &QComboBox::activated, this, [this](int index) {
        // The tag is read from the item data, because the visible text has a # in front of it.
        m_viewModel.setSelectedAssetTag(index <= 0 ? std::nullopt
                                                   : std::optional<QString>(m_tag->itemData(index).toString()));
    });
    row->addWidget(m_tag);

    auto* dots = new QHBoxLayout();
    dots->setSpacing(2);
    for (std::size_t i = 0; i < filterColors.size(); ++i) {
        const QString hex = QString::fromLatin1(filterColors[i]);
        // The parsed colour is dereferenced straight away, so every entry of filterColors must be
        // one that fromHex can parse.
        auto* dot = new ColorDot(DesignRGBColor::fromHex(hex)->qColor(), this);
        dot->setObjectName(QStringLiteral("colorDot_") + hex.mid(1));
        connect(dot, &QToolButton::clicked, this, [this, hex] {
            // A click on the dot of the active colour clears the filter, and a click on another
            // replaces it. With #F59E0B set, clicking that dot passes nullopt, while clicking
            // #10B981 passes that colour.
            const bool isSet = m_viewModel.colorFilterHex() == hex;
            m_viewModel.setColorFilterHex(isSet ? std::nullopt : std::optional<QString>(hex));
            refreshColorDots(); // a click toggles the button; the model decides
        });
        dots->addWidget(dot);
        m_dots[i] = dot;
    }
    m_clearColor = new QToolButton(this);
    m_clearColor->setObjectName(QStringLiteral("clearColorFilter"));
    m_clearColor->setIcon(ZorvSymbols::icon(QStringLiteral("xmark.circle.fill"), ZorvGlassTokens::textMuted(), 14));
    m_clearColor->setAutoRaise(true);
    m_clearColor->setFixedSize(22, 22);
    // Its place is kept while hidden, so the search field does not shrink when it appears.
    QSizePolicy keep = m_clearColor->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_clearColor->setSizePolicy(keep);
    zorvNameIconButton(m_clearColor,
                       m_viewModel.t(QStringLiteral("Clear Color Filter"), QStringLiteral("Renk Filtresini Temizle")));
    connect(m_clearColor, &QToolButton::clicked, this, [this] { m_viewModel.setColorFilterHex(std::nullopt); });
    dots->addWidget(m_clearColor);
    row->addLayout(dots);

    m_importFiles = new QPushButton(this);
    m_importFiles->setObjectName(QStringLiteral("importFiles"));
    m_importFiles->setIcon(ZorvSymbols::icon(QStringLiteral("photo.badge.plus"), zorvColor(0, 0.9), 13));
    zorvSetButtonLook(m_importFiles, ZorvButtonLook::primary);
    connect(m_importFiles, &QPushButton::clicked, this, [this] { m_viewModel.promptImportAssetFiles(); });
    row->addWidget(m_importFiles);
    m_importFolder = new QPushButton(this);
    m_importFolder->setObjectName(QStringLiteral("importFolder"));
    m_importFolder->setIcon(ZorvSymbols::icon(QStringLiteral("folder"), ZorvGlassTokens::textSecondary(), 13));
    zorvSetButtonLook(m_importFolder, ZorvButtonLook::glass);
    connect(m_importFolder, &QPushButton::clicked, this, [this] { m_viewModel.promptImportAssetFolder(); });
    row->addWidget(m_importFolder);

    connect(&viewModel, &AssetLibraryViewModel::languageChanged, this, &AssetLibraryToolbar::retranslate);
    connect(&viewModel, &AssetLibraryViewModel::availableAssetTagsChanged, this, &AssetLibraryToolbar::refreshTags);
    connect(&viewModel, &AssetLibraryViewModel::selectedAssetTagChanged, this, &AssetLibraryToolbar::refreshTags);
    connect(&viewModel, &AssetLibraryViewModel::colorFilterHexChanged, this, &AssetLibraryToolbar::refreshColorDots);
    connect(&viewModel, &AssetLibraryViewModel::assetSearchQueryChanged, this,
            [this] { m_search->showText(m_viewModel.assetSearchQuery()); });
    connect(&viewModel, &AssetLibraryViewModel::selectedAssetFormatChanged, this, [this] {
        const auto& format = m_viewModel.selectedAssetFormat();
        // findData returns -1 for a format that is not offered, and max turns this into index 0
        // instead of leaving the picker blank.
        m_format->setCurrentIndex(format ? std::max(0, m_format->findData(DesignAssetFormatCases::rawValue(*format)))
                                         : 0);
    });
    // The signals above report only later changes, so the tags, the dots and the search text are
    // brought in once here. retranslate covers the tags, as it ends in refreshTags.
    retranslate();
    refreshColorDots();
    m_search->showText(viewModel.assetSearchQuery());
}

void AssetLibraryToolbar::retranslate()
{
    const AssetLibraryViewModel& vm = m_viewModel;
    m_search->setPlaceholderText(
        vm.t(QStringLiteral("Search assets, tags, or #HEX..."), QStringLiteral("Varlık, etiket veya #HEX ara...")));
    ZorvAccessibility::nameByPlaceholder(m_search);
    // Only the first entry is a translated text, so the format entries and the current choice are
    // left as they are.
    m_format->setItemText(0, vm.t(QStringLiteral("All Formats"), QStringLiteral("Tüm Formatlar")));
    for (std::size_t i = 0; i < m_dots.size(); ++i) {
        const QString hex = QString::fromLatin1(filterColors[i]);
        m_dots[i]->setToolTip(
            vm.t(QStringLiteral("Filter near ") + hex, hex + QStringLiteral(" yakın renkleri filtrele")));
    }
    m_importFiles->setText(vm.t(QStringLiteral("Import Files"), QStringLiteral("Dosya Aktar")));
    m_importFolder->setText(vm.t(QStringLiteral("Import Folder"), QStringLiteral("Klasör Aktar")));
    // The tag picker's first entry is translated as well, and rebuilding the list renews it while
    // keeping the choice.
    refreshTags();
}

// Rebuilds the picker from scratch and then restores the choice from the model, so the widget
// itself holds nothing that could be lost.
void AssetLibraryToolbar::refreshTags()
{
    const QStringList tags = m_viewModel.availableAssetTags();
    // Clearing and refilling move the current index several times. The blocker keeps those passing
    // changes from being signalled until the method returns.
    const QSignalBlocker quiet(m_tag);
    m_tag->clear();
    m_tag->addItem(m_viewModel.t(QStringLiteral("All Tags"), QStringLiteral("Tüm Etiketler")));
    for (const QString& tag : tags) {
        m_tag->addItem(QStringLiteral("#") + tag, tag);
    }
    const std::optional<QString>& chosen = m_viewModel.selectedAssetTag();
    // With the tags logo and web and web chosen, findData gives 2, as index 0 is the "All Tags"
    // entry. A tag that is not in the list gives -1, which becomes 0.
    m_tag->setCurrentIndex(chosen ? std::max(0, m_tag->findData(*chosen)) : 0);
}

// Makes the buttons show the model's filter, whatever a click has just done to their checked
// state.
void AssetLibraryToolbar::refreshColorDots()
{
    const std::optional<QString>& chosen = m_viewModel.colorFilterHex();
    for (std::size_t i = 0; i < m_dots.size(); ++i) {
        // An empty optional equals no string, so without a filter every dot is unchecked. As the
        // six colours differ, at most one can match.
        m_dots[i]->setChecked(chosen == QString::fromLatin1(filterColors[i]));
    }
    // Depends on a filter being set and not on a dot matching, so a colour outside the six can be
    // cleared here too.
    m_clearColor->setVisible(chosen.has_value());
}
