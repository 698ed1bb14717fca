/*
 * Builds the controls for the state's design space and keeps them in step with its settings. The
 * handlers connected here only write to the state; when its settings change, the signal brings
 * refreshControls, which copies the values back into sliders, chips and switches. A changed design
 * space brings rebuildControls instead, which deletes the old controls, builds the sections that
 * apply and ends with a refresh. The lookup lists hold raw pointers to widgets under m_controls,
 * so a pointer handed out by a finder is valid only until the next rebuild.
 */
#include "FontVariationPanel.h"

#include "FontShapedSampleView.h"
#include "FontVariationState.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/Views/Studio/StudioControls.h"
#include "ZorvDesignCore/Engine/OpenTypeFeatureNames.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvFlowLayout.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvProductPalette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Finer steps for short ranges: a weight moves by one, a 0–1 italic axis by hundredths.
double stepFor(const FontVariationAxis& axis)
{
    // The bounds are inclusive: a range of exactly 50 moves by whole units and one of exactly 5 by
    // tenths. A slant from -10 to 0 spans 10, so it moves by 0.1.
    const double range = axis.maximum - axis.minimum;
    return range >= 50 ? 1.0 : range >= 5 ? 0.1 : 0.01;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    return zorvLabel(text, zorvUIFont(11, QFont::DemiBold), ZorvGlassTokens::textMuted(), parent);
}

// The text colour is set in both directions, so switching a chip off also puts back the plain
// colour.
void showSwitchedOn(QPushButton* chip, bool on)
{
    zorvSetGlassButtonActive(chip, on);
    QPalette palette = chip->palette();
    palette.setColor(QPalette::ButtonText, on ? ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor()
                                              : ZorvGlassTokens::textPrimary());
    chip->setPalette(palette);
}

} // namespace

// The specimen must not be null: it is reparented to this card, which then owns it. It sits beside
// m_controls in the layout, not inside, so it outlives every rebuild. The state is held by
// reference and must outlive the card. The last call covers a state that already has a design
// space, for which no signal would come.
FontVariationPanel::FontVariationPanel(FontLibraryViewModel& viewModel, FontVariationState& state,
                                       FontShapedSampleView* specimen, QWidget* parent)
    : ZorvGlassCard(14, 12, parent), m_viewModel(viewModel), m_state(state), m_specimen(specimen)
{
    setObjectName(QStringLiteral("variationPanel"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(12);
    m_specimen->setParent(this);
    m_specimen->setObjectName(QStringLiteral("shapedSpecimen"));
    column->addWidget(m_specimen);
    connect(&state, &FontVariationState::designSpaceChanged, this, &FontVariationPanel::rebuildControls);
    connect(&state, &FontVariationState::settingsChanged, this, &FontVariationPanel::refreshControls);
    rebuildControls();
}

QString FontVariationPanel::axisName(const FontLibraryViewModel& vm, const FontVariationAxis& axis)
{
    static const struct
    {
        const char* tag;
        const char* en;
        const char* tr;
    } registered[] = {
        {"wght", "Weight", "Ağırlık"}, {"wdth", "Width", "Genişlik"},           {"slnt", "Slant", "Eğim"},
        {"ital", "Italic", "İtalik"},  {"opsz", "Optical Size", "Optik Boyut"},
    };
    // The tag is matched exactly, including case. The names go through fromUtf8 because the
    // Turkish ones hold letters outside ASCII.
    for (const auto& entry : registered) {
        if (axis.tag == QLatin1String(entry.tag)) {
            return vm.t(QString::fromUtf8(entry.en), QString::fromUtf8(entry.tr));
        }
    }
    return axis.name;
}

void FontVariationPanel::rebuildControls()
{
    // The lists are emptied before the delete because their pointers lead to children of
    // m_controls. The delete is immediate, so this must not run from a signal of one of those
    // children; the handlers below call state methods that emit settingsChanged, not
    // designSpaceChanged.
    m_axes.clear();
    m_features.clear();
    m_instances.clear();
    m_reset = nullptr;
    delete m_controls;
    m_controls = nullptr;
    const std::optional<FontDesignSpace>& space = m_state.designSpace();
    // A face not read yet, or one with neither axes nor features, leaves only the specimen.
    // m_controls then stays null, which is what refreshControls tests.
    if (!space || (!space->isVariable() && space->features.empty())) {
        return;
    }
    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("variationControls"));
    auto* column = new QVBoxLayout(m_controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* top = new QHBoxLayout();
    top->addWidget(zorvLabel(m_viewModel.t(QStringLiteral("Axes & Features"), QStringLiteral("Eksenler & Özellikler")),
                             zorvUIFont(13, QFont::DemiBold), ZorvGlassTokens::textPrimary(), m_controls));
    top->addStretch(1);
    m_reset = studioChip(QStringLiteral("resetVariations"), m_controls);
    m_reset->setText(m_viewModel.t(QStringLiteral("Reset"), QStringLiteral("Sıfırla")));
    // Reset goes straight to the state; the controls follow through settingsChanged like after any
    // other edit.
    connect(m_reset, &QPushButton::clicked, &m_state, &FontVariationState::reset);
    top->addWidget(m_reset);
    column->addLayout(top);

    if (space->isVariable()) {
        column->addWidget(buildAxes(m_controls));
        if (!space->namedInstances.empty()) {
            column->addWidget(buildInstances(m_controls));
        }
    }
    if (!space->features.empty()) {
        column->addWidget(buildFeatures(m_controls));
    }
    contentLayout()->addWidget(m_controls);
    // The sliders, value labels and switches were built without their current values, so this
    // fills them in before the card is shown with them.
    refreshControls();
}

QWidget* FontVariationPanel::buildAxes(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("variationAxes"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->addWidget(heading(m_viewModel.t(QStringLiteral("Variation Axes"), QStringLiteral("Değişken Eksenler")), box),
                    0, 0, 1, 4);
    int row = 1;
    for (const FontVariationAxis& axis : m_state.designSpace()->axes) {
        // A hidden axis gets no slider and takes no grid row, but it still counts in a named
        // instance: the state sets and compares it there by its position among all axes.
        if (axis.isHidden) {
            continue;
        }
        QLabel* name = zorvLabel(axisName(m_viewModel, axis) + QStringLiteral(" · ") + axis.tag, zorvUIFont(12),
                                 ZorvGlassTokens::textSecondary(), box);
        name->setObjectName(QStringLiteral("axisName_") + axis.tag);
        auto* slider = new ZorvValueSlider(axis.minimum, axis.maximum, stepFor(axis), box);
        slider->setObjectName(QStringLiteral("axis_") + axis.tag);
        slider->setMinimumWidth(160);
        QLabel* value = zorvLabel(QString(), zorvMonoFont(11, QFont::Bold), ZorvGlassTokens::textPrimary(), box);
        value->setObjectName(QStringLiteral("axisValue_") + axis.tag);
        value->setMinimumWidth(zorvTextPixels(44));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        slider->setLabel(name, value);
        // This gives a text such as "100 – 900 · default 400". It names the axis's own default,
        // while the slider shows the state's value, which begins at the design space's start value
        // where there is one.
        const QString range =
            m_viewModel.t(QStringLiteral("%1 – %2 · default %3"), QStringLiteral("%1 – %2 · varsayılan %3"))
                .arg(FontVariationCSS::number(axis.minimum), FontVariationCSS::number(axis.maximum),
                     FontVariationCSS::number(axis.defaultValue));
        QLabel* rangeLabel = zorvLabel(range, zorvMonoFont(10), ZorvGlassTokens::textMuted(), box);
        rangeLabel->setObjectName(QStringLiteral("axisRange_") + axis.tag);
        // The lambda keeps its own copy of the tag, since the axis is a reference into the design
        // space, which the state can replace.
        const QString tag = axis.tag;
        connect(slider, &ZorvValueSlider::valueChanged, this, [this, tag](double v) { m_state.setAxisValue(tag, v); });
        grid->addWidget(name, row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(value, row, 2);
        grid->addWidget(rangeLabel, row, 3);
        m_axes.push_back({axis.tag, slider, value});
        ++row;
    }
    // The slider column takes all spare width, so the name, value and range columns keep to what
    // they need.
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* FontVariationPanel::buildInstances(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("namedInstances"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        heading(m_viewModel.t(QStringLiteral("Named Instances"), QStringLiteral("Adlandırılmış Örnekler")), box));
    auto* chips = new QWidget(box);
    auto* flow = new ZorvFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    ZorvAccessibility::setRole(chips, QAccessible::Grouping);
    for (const FontNamedInstance& instance : m_state.designSpace()->namedInstances) {
        QPushButton* chip = studioChip(QStringLiteral("instance_") + instance.name, chips);
        chip->setText(instance.name);
        // The whole instance is copied into the lambda, because applying it needs the coordinates
        // as well as the name.
        connect(chip, &QPushButton::clicked, this, [this, instance] { m_state.applyInstance(instance); });
        flow->addWidget(chip);
        m_instances.emplace_back(instance.name, chip);
    }
    column->addWidget(chips);
    return box;
}

QWidget* FontVariationPanel::buildFeatures(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("openTypeFeatures"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        heading(m_viewModel.t(QStringLiteral("OpenType Features"), QStringLiteral("OpenType Özellikleri")), box));
    auto* chips = new QWidget(box);
    auto* flow = new ZorvFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const OpenTypeFeature& feature : m_state.designSpace()->features) {
        const QString standard =
            m_viewModel.t(OpenTypeFeatureNames::labelEN(feature.tag), OpenTypeFeatureNames::labelTR(feature.tag));
        // A stylistic set's own name says what it does; the standard one which set it is.
        const QString name = feature.fontLabel.isEmpty() ? standard : feature.fontLabel;
        // The tag follows the name, so a set the font calls "Round a" reads "Round a · ss01". With
        // neither a font label nor a standard name, the tag stands alone.
        auto* chip = new QPushButton(name.isEmpty() ? feature.tag : name + QStringLiteral(" · ") + feature.tag, chips);
        chip->setObjectName(QStringLiteral("feature_") + feature.tag);
        zorvSetButtonLook(chip, ZorvButtonLook::glass);
        chip->setFont(zorvUIFont(12, QFont::Medium));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setCheckable(true);
        ZorvAccessibility::setButtonKind(chip, ZorvButtonKind::toggle);
        // The standard name is moved to the tooltip only where the font's own label took its place
        // on the chip.
        if (!feature.fontLabel.isEmpty() && !standard.isEmpty()) {
            chip->setToolTip(standard);
        }
        const QString tag = feature.tag;
        // toggled also fires when code changes the check state, so refreshControls has to block
        // signals while it sets a switch.
        connect(chip, &QPushButton::toggled, this, [this, tag](bool on) { m_state.setFeature(tag, on); });
        flow->addWidget(chip);
        m_features.push_back({feature.tag, chip});
    }
    column->addWidget(chips);
    return box;
}

// Runs after each settings change and at the end of a rebuild. When the face changes, the state
// clears its settings with the design space already gone, so that call returns early and the old
// controls wait for the rebuild.
void FontVariationPanel::refreshControls()
{
    const std::optional<FontDesignSpace>& space = m_state.designSpace();
    if (!space || m_controls == nullptr) {
        return;
    }
    for (const AxisRow& row : m_axes) {
        if (const FontVariationAxis* axis = space->axis(row.tag)) {
            const double value = m_state.axisValue(*axis);
            row.slider->setDisplayedValue(value);
            row.value->setText(FontVariationCSS::number(value));
        }
    }
    const std::optional<QString> current = m_state.currentInstanceName();
    for (const auto& [name, chip] : m_instances) {
        // With no matching instance the optional is empty and equals no name, so every chip is
        // deselected, for example after an axis is dragged away from a preset.
        studioSetChipSelected(chip, current == name);
    }
    for (const FeatureSwitch& entry : m_features) {
        for (const OpenTypeFeature& feature : space->features) {
            if (feature.tag == entry.tag) {
                const bool on = m_state.isFeatureOn(feature);
                // Without the blocker, setChecked would emit toggled and write the value back into
                // the state.
                const QSignalBlocker quiet(entry.button);
                if (entry.button->isChecked() != on) {
                    entry.button->setChecked(on);
                    ZorvAccessibility::notifyCheckedChanged(entry.button);
                }
                // This stays outside the check above: after a user's click the button is already
                // checked as the state says, but its colours still need the update.
                showSwitchedOn(entry.button, on);
            }
        }
    }
    // m_reset is set whenever m_controls is, so it needs no test of its own. The settings hold
    // only departures from the start, so moving everything back by hand disables the button too.
    m_reset->setEnabled(!m_state.settings().isEmpty());
}

// Returns null for an unknown tag, for a hidden axis, and while no controls are built.
ZorvValueSlider* FontVariationPanel::axisSlider(const QString& tag) const
{
    for (const AxisRow& row : m_axes) {
        if (row.tag == tag) {
            return row.slider;
        }
    }
    return nullptr;
}

// Finds the switch by exact tag, or returns null if the face has no such feature or has not been
// read.
QPushButton* FontVariationPanel::featureSwitch(const QString& tag) const
{
    for (const FeatureSwitch& entry : m_features) {
        if (entry.tag == tag) {
            return entry.button;
        }
    }
    return nullptr;
}

// If two instances share a name, the first chip built is returned.
QPushButton* FontVariationPanel::instanceChip(const QString& name) const
{
    for (const auto& [instanceName, chip] : m_instances) {
        if (instanceName == name) {
            return chip;
        }
    }
    return nullptr;
}
