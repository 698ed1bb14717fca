/*
 * Shows colours as a viewer with a chosen colour vision deficiency would see them, next to the
 * originals. The switch and the type picker write only to the view model's preview object, whose
 * changed signal leads back to refresh. Saved palettes take a second path: when their list
 * changes, rebuildPalettes makes new rows and then calls refresh to colour them. While the preview
 * is off, refresh updates the controls and stops before the simulated part.
 */
#include "ColorVisionCard.h"

#include "ColorChipRow.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/ColorVisionPreview.h"
#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvKit/Design/ZorvColorSwatch.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Chip size for the recent swatches and the palette rows alike, so that they line up in size.
constexpr int chipSide = 18;

// Translated name of a deficiency, used as the segment text in the type picker.
QString typeLabel(ColorVisionDeficiency type, const ColorLabViewModel& vm)
{
    switch (type) {
    case ColorVisionDeficiency::protanopia:
        return vm.t(QStringLiteral("Protanopia"), QStringLiteral("Protanopi"));
    case ColorVisionDeficiency::deuteranopia:
        return vm.t(QStringLiteral("Deuteranopia"), QStringLiteral("Döteranopi"));
    case ColorVisionDeficiency::tritanopia:
        return vm.t(QStringLiteral("Tritanopia"), QStringLiteral("Tritanopi"));
    case ColorVisionDeficiency::achromatopsia:
        return vm.t(QStringLiteral("Achromatopsia"), QStringLiteral("Akromatopsi"));
    }
    // Reached only for a value outside the four cases. With no default in the switch, a compiler
    // can warn when a new enumerator is left out.
    return {};
}

// Style sheet for the "Aa" sample. White on black, for example, gives "color: #FFFFFF; background:
// #000000".
QString sampleStyle(const DesignRGBColor& text, const DesignRGBColor& background)
{
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; }")
        .arg(text.hexString(), background.hexString());
}

} // namespace

// Builds the controls and one container for the simulated part. The view model is held by
// reference and has to outlive the card.
ColorVisionCard::ColorVisionCard(ColorLabViewModel& viewModel, QWidget* parent)
    : ZorvGlassCard(16, 16, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("ColorVisionCard"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(10);
    m_header = new ZorvCardHeader(QStringLiteral("eye"), this);
    column->addWidget(m_header);
    m_switch = new ZorvToggleSwitch(QString(), this);
    m_switch->setObjectName(QStringLiteral("simulateColorVision"));
    // Only the preview object is told. The card's own look follows from its changed signal, so a
    // switch by hand and a change from elsewhere end in the same refresh.
    connect(m_switch, &ZorvToggleSwitch::toggled, this,
            [this](bool on) { m_viewModel.visionPreview().setEnabled(on); });
    column->addWidget(m_switch);
    m_types = new ZorvSegmentedControl(this);
    m_types->setObjectName(QStringLiteral("colorVisionType"));
    // The index is a position in allCases(). That holds because refresh builds the segments by
    // walking the same list in the same order.
    connect(m_types, &ZorvSegmentedControl::activated, this, [this](int index) {
        m_viewModel.visionPreview().setType(ColorVisionSimulation::allCases().at(std::size_t(index)));
    });
    column->addWidget(m_types);
    m_caption = zorvLabel(QString(), zorvUIFont(11), ZorvGlassTokens::textMuted(), this);
    m_caption->setWordWrap(true);
    column->addWidget(m_caption);

    // Parent of everything that disappears when the simulation is off, so a single setVisible in
    // refresh hides names, swatches and palettes together.
    m_preview = new QWidget(this);
    auto* grid = new QGridLayout(m_preview);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Rows 0 to 2 are active colour, contrast pair and recent swatches; refresh gives them their
    // names by the same index. Row 3 is the palettes' title and row 4 their grid.
    for (int row = 0; row < 3; ++row) {
        m_rowNames[row] =
            zorvLabel(QString(), zorvUIFont(11, QFont::DemiBold), ZorvGlassTokens::textSecondary(), m_preview);
        m_rowNames[row]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred); // never clipped
        grid->addWidget(m_rowNames[row], row, 0, Qt::AlignVCenter);
    }
    auto* active = new QHBoxLayout();
    active->setSpacing(6);
    m_original = new ZorvColorSwatch(QSize(34, 26), 6, m_preview);
    m_simulated = new ZorvColorSwatch(QSize(34, 26), 6, m_preview);
    active->addWidget(m_original);
    active->addWidget(zorvLabel(QStringLiteral("→"), zorvUIFont(12), ZorvGlassTokens::textMuted(), m_preview));
    active->addWidget(m_simulated);
    m_activeHex = zorvLabel(QString(), zorvMonoFont(12), ZorvGlassTokens::textPrimary(), m_preview);
    m_activeHex->setObjectName(QStringLiteral("simulatedHex"));
    m_activeHex->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    active->addWidget(m_activeHex);
    active->addStretch(1);
    grid->addLayout(active, 0, 1);
    auto* pair = new QHBoxLayout();
    pair->setSpacing(8);
    m_pairSample = new QLabel(QStringLiteral("Aa"), m_preview);
    m_pairSample->setFont(zorvUIFont(15, QFont::Bold));
    m_pairSample->setAlignment(Qt::AlignCenter);
    m_pairSample->setFixedSize(56, 30);
    pair->addWidget(m_pairSample);
    m_contrast = zorvLabel(QString(), zorvMonoFont(12), ZorvGlassTokens::textPrimary(), m_preview);
    m_contrast->setObjectName(QStringLiteral("simulatedContrast"));
    m_contrast->setWordWrap(true);
    pair->addWidget(m_contrast, 1);
    grid->addLayout(pair, 1, 1);
    m_swatches = new ColorChipRow(chipSide, m_preview);
    m_swatches->setObjectName(QStringLiteral("simulatedSwatches"));
    grid->addWidget(m_swatches, 2, 1);
    m_palettesTitle =
        zorvLabel(QString(), zorvUIFont(11, QFont::DemiBold), ZorvGlassTokens::textSecondary(), m_preview);
    grid->addWidget(m_palettesTitle, 3, 0, 1, 2);
    // A grid of its own inside row 4, so rebuildPalettes can empty it without touching the fixed
    // rows above. Its widgets still belong to m_preview.
    m_palettes = new QGridLayout();
    m_palettes->setHorizontalSpacing(12);
    m_palettes->setVerticalSpacing(6);
    grid->addLayout(m_palettes, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    column->addWidget(m_preview);

    // A changed preview or language needs new contents only, but a changed palette list needs new
    // rows, hence the different slot for savedPalettesChanged.
    connect(&viewModel.visionPreview(), &ColorVisionPreview::changed, this, &ColorVisionCard::refresh);
    connect(&viewModel, &ColorLabViewModel::languageChanged, this, &ColorVisionCard::refresh);
    connect(&viewModel, &ColorLabViewModel::savedPalettesChanged, this, &ColorVisionCard::rebuildPalettes);
    // Ends in refresh, so this one call makes the rows and also fills in the rest of the card.
    rebuildPalettes();
}

// Collects the chip rows from column 1, top to bottom, which is the order of the saved palettes.
QList<ColorChipRow*> ColorVisionCard::paletteRows() const
{
    QList<ColorChipRow*> rows;
    // A grid layout's row count does not shrink when items are taken out. After going from three
    // palettes to one it can still be 3, so empty positions are skipped.
    for (int i = 0; i < m_palettes->rowCount(); ++i) {
        if (QLayoutItem* item = m_palettes->itemAtPosition(i, 1)) {
            rows.append(qobject_cast<ColorChipRow*>(item->widget()));
        }
    }
    return rows;
}

// Throws away the old rows, makes a name and a chip row for each saved palette and leaves the
// colouring to refresh.
void ColorVisionCard::rebuildPalettes()
{
    // Taking item 0 moves the next one into its place, so the loop runs until the grid is empty.
    // takeAt hands over the item but does not delete its widget; without the first delete the old
    // rows would stay on screen as children of m_preview.
    while (QLayoutItem* item = m_palettes->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int row = 0;
    for (const DesignPalette& palette : m_viewModel.savedPalettes()) {
        QLabel* name = zorvLabel(palette.name, zorvUIFont(11), ZorvGlassTokens::textSecondary(), m_preview);
        // Limits a long palette name, which would otherwise push the chips aside.
        name->setMaximumWidth(zorvTextPixels(140));
        m_palettes->addWidget(name, row, 0);
        auto* chips = new ColorChipRow(chipSide, m_preview);
        chips->setObjectName(QStringLiteral("simulatedPalette"));
        m_palettes->addWidget(chips, row, 1);
        ++row;
    }
    m_palettes->setColumnStretch(1, 1);
    // The new chip rows have no colours yet; refresh sets them.
    refresh();
}

// Brings the controls up to date first, in either state, then the simulated contents if the
// preview is on.
void ColorVisionCard::refresh()
{
    const ColorLabViewModel& vm = m_viewModel;
    const ColorVisionPreview& preview = vm.visionPreview();
    m_header->setTitle(vm.t(QStringLiteral("Color Vision Simulation"), QStringLiteral("Renk Görme Simülasyonu")));
    m_switch->setText(vm.t(QStringLiteral("Preview as seen with"), QStringLiteral("Şu görme biçimiyle önizle")));
    {
        // setChecked emits toggled, which would call setEnabled on the preview from within its own
        // update. The blocker lasts just for this block, so later clicks are heard again.
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(preview.isEnabled());
    }
    QStringList labels;
    int selected = 0;
    for (ColorVisionDeficiency type : ColorVisionSimulation::allCases()) {
        if (type == preview.type()) {
            // The list's length before the append is the index of this type: if the third type
            // matches, two labels are in and selected becomes 2.
            selected = int(labels.size());
        }
        labels.append(typeLabel(type, vm));
    }
    // Made again only for a new language: a click must never delete the segment it came from.
    if (labels != m_typeLabels) {
        m_typeLabels = labels;
        m_types->setSegments(labels);
    }
    // Set after the segments, since they may just have been made anew.
    m_types->setSelectedIndex(selected);
    m_types->setEnabled(preview.isEnabled());
    m_caption->setText(vm.t(QStringLiteral("Protanopia, deuteranopia and tritanopia after Machado, Oliveira and "
                                           "Fernandes (2009) at full severity; achromatopsia keeps luminance only."),
                            QStringLiteral("Protanopi, döteranopi ve tritanopi Machado, Oliveira ve Fernandes (2009) "
                                           "modeliyle tam şiddette; akromatopsi yalnızca parlaklığı korur.")));
    m_preview->setVisible(preview.isEnabled());
    // Nothing below is visible now, so the simulation is not computed. Texts skipped here, such as
    // after a language change, are set by the refresh that finds the preview on.
    if (!preview.isEnabled()) {
        return;
    }
    m_rowNames[0]->setText(vm.t(QStringLiteral("Active color"), QStringLiteral("Etkin renk")));
    m_rowNames[1]->setText(vm.t(QStringLiteral("Contrast pair"), QStringLiteral("Kontrast çifti")));
    m_rowNames[2]->setText(vm.t(QStringLiteral("Recent swatches"), QStringLiteral("Son renkler")));
    m_palettesTitle->setText(vm.t(QStringLiteral("Saved palettes"), QStringLiteral("Kayıtlı paletler")));
    const DesignRGBColor seen = preview.activeColor();
    m_original->setColor(vm.activeColor().qColor());
    m_simulated->setColor(seen.qColor());
    m_activeHex->setText(vm.activeColor().hexString() + QStringLiteral(" → ") + seen.hexString());
    const DesignRGBColor background = preview.contrastBackground();
    // Text and background both come from the preview, so the sample matches the simulated ratio
    // beside it.
    m_pairSample->setStyleSheet(sampleStyle(seen, background));
    const WCAGContrastReport simulated = preview.contrast();
    const WCAGContrastReport original = vm.customContrastReport();
    // Reads like "4.65:1 · AA  (unsimulated 7.84:1)". The arg call applies to the translated part
    // alone, not to the whole sum.
    m_contrast->setText(simulated.formattedRatio() + QStringLiteral(" · ") + simulated.gradeLabel() +
                        vm.t(QStringLiteral("  (unsimulated %1)"), QStringLiteral("  (simülasyonsuz %1)"))
                            .arg(original.formattedRatio()));
    m_swatches->setColors(preview.swatches());
    const std::vector<QStringList> palettes = preview.palettes();
    const QList<ColorChipRow*> rows = paletteRows();
    // Rows and palettes are paired by position. Both lengths are checked because the preview may
    // already report a different number of palettes than there are rows until rebuildPalettes has
    // run.
    for (qsizetype i = 0; i < rows.size() && std::size_t(i) < palettes.size(); ++i) {
        rows.at(i)->setColors(palettes.at(std::size_t(i)));
    }
}
