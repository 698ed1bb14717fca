/*
 * Builds a settings card whose controls write to an OverlaysViewModel and whose display is read
 * back from it. The constructor creates the widgets, mostly without text, and wires user actions
 * to view model calls; refresh() then fills in texts, values and states. Five view model signals
 * lead back to refresh(), so a change made elsewhere shows here the same way as one made on the
 * card. refresh() ends in rebuildGuides(), which compares the guides with a copy of those it last
 * drew and leaves the rows alone while the two match.
 */
#include "GuideGridCard.h"

#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

// The handlers reach the view model through a stored reference, so it has to outlive the card. The
// card is the parent of the controls and the context object of the connections, so both end with
// it.
GuideGridCard::GuideGridCard(OverlaysViewModel& viewModel, QWidget* parent)
    : ZorvGlassCard(16, 16, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("GuideGridCard"));
    QVBoxLayout* column = contentLayout();
    m_header = new ZorvCardHeader(QStringLiteral("grid"), this);
    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("gridToggle"));
    zorvSetButtonLook(m_toggle, ZorvButtonLook::glass);
    // Passing no wanted state leaves it to the view model to settle the new one; the button's look
    // changes in refresh(), not here.
    connect(m_toggle, &QPushButton::clicked, this, [this] { m_viewModel.toggleGuideGrid(std::nullopt); });
    m_header->trailingLayout()->addWidget(m_toggle);
    column->addWidget(m_header);

    // Sliders change the model and the overlay at once; the file is written when they rest.
    auto slider = [this](QLabel*& label, ZorvValueSlider*& slider, double min, double max, double step,
                         std::function<void(DesignGridConfig&, double)> apply) {
        // Both parameters are references to member pointers, so the helper fills in the members
        // themselves. The label stays empty until refresh() writes its name and value.
        label = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
        slider = new ZorvValueSlider(min, max, step, this);
        // apply is captured by copy because it is a parameter of a helper that has returned long
        // before the slider moves. The view model gets a function that edits the configuration, so
        // a tick changes one field and leaves the others as they are.
        connect(slider, &ZorvValueSlider::valueChanged, this, [this, apply](double value) {
            m_viewModel.updateGridConfig([apply, value](DesignGridConfig& grid) { apply(grid, value); },
                                         DesignConfigCommit::debounced);
        });
    };
    // The slider reports a double while the column count is a whole number, so the value is
    // rounded, not cut: 11.6 becomes 12 columns.
    slider(m_columnsLabel, m_columns, 2, 24, 1,
           [](DesignGridConfig& grid, double v) { grid.columns = std::int64_t(std::lround(v)); });
    slider(m_gutterLabel, m_gutter, 0, 64, 2, [](DesignGridConfig& grid, double v) { grid.gutterPx = std::round(v); });
    slider(m_opacityLabel, m_opacity, 0.08, 0.75, 0, [](DesignGridConfig& grid, double v) { grid.opacity = v; });
    m_columns->setObjectName(QStringLiteral("columnsSlider"));
    m_opacity->setObjectName(QStringLiteral("opacitySlider"));
    m_columns->setLabel(m_columnsLabel);
    m_gutter->setLabel(m_gutterLabel);
    m_opacity->setLabel(m_opacityLabel);
    m_opacity->setSpokenUnits(100, 0.01); // whole percent, as its label shows
    m_opacityLabel->setObjectName(QStringLiteral("opacityLabel"));
    auto* sliders = new QGridLayout();
    sliders->setHorizontalSpacing(12);
    sliders->setVerticalSpacing(6);
    int row = 0;
    // The first entry spells out its pair type so that the braced entries after it can convert to
    // the same type, with the sliders held as plain QWidget pointers.
    for (const auto& [label, control] : {std::pair<QLabel*, QWidget*>{m_columnsLabel, m_columns},
                                         {m_gutterLabel, m_gutter},
                                         {m_opacityLabel, m_opacity}}) {
        // A shared minimum width keeps the sliders aligned and stops them from shifting when a
        // label grows, say from "Columns: 9" to "Columns: 12".
        label->setMinimumWidth(zorvTextPixels(110));
        sliders->addWidget(label, row, 0);
        sliders->addWidget(control, row, 1);
        ++row;
    }
    column->addLayout(sliders);

    auto* layers = new QHBoxLayout();
    m_showColumns = new ZorvToggleSwitch(QString(), this);
    m_showBaseline = new ZorvToggleSwitch(QString(), this);
    // These two handlers answer to toggled, which a change made in code can raise as well;
    // refresh() therefore blocks the switches' signals while it sets them.
    connect(m_showColumns, &ZorvToggleSwitch::toggled, this,
            [this](bool on) { m_viewModel.updateGridConfig([on](DesignGridConfig& grid) { grid.showColumns = on; }); });
    connect(m_showBaseline, &ZorvToggleSwitch::toggled, this, [this](bool on) {
        m_viewModel.updateGridConfig([on](DesignGridConfig& grid) { grid.showBaselineGrid = on; });
    });
    layers->addWidget(m_showColumns, 1);
    layers->addSpacing(16);
    layers->addWidget(m_showBaseline, 1);
    column->addLayout(layers);
    column->addWidget(zorvDivider(this));

    auto* editor = new QHBoxLayout();
    editor->setSpacing(8);
    m_axis = new ZorvSegmentedControl(this);
    m_axis->setSegments({QStringLiteral("H (Y px)"), QStringLiteral("V (X px)")});
    // This concerns the show/hide button in the header, not the axis control being built around
    // it.
    ZorvAccessibility::setButtonKind(m_toggle, ZorvButtonKind::toggle);
    // Segment 0 is the horizontal axis, placed by Y, and segment 1 the vertical one, placed by X.
    // refresh() maps the axis back to an index, so the two places must keep the same order.
    connect(m_axis, &ZorvSegmentedControl::activated, this, [this](int index) {
        m_viewModel.setNewGuideAxis(index == 0 ? DesignGuideAxis::horizontal : DesignGuideAxis::vertical);
    });
    editor->addWidget(m_axis);
    m_guideField = new QLineEdit(this);
    m_guideField->setObjectName(QStringLiteral("guideField"));
    m_guideField->setPlaceholderText(QStringLiteral("240"));
    m_guideField->setFixedWidth(zorvTextPixels(90));
    // textEdited reports typing but not setText(), so the write-back in refresh() does not come
    // round to the view model again.
    connect(m_guideField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewModel.setNewGuidePositionText(text); });
    // Return and the Add button make the same call. It needs no arguments because the axis and the
    // position text were handed to the view model as they were entered.
    connect(m_guideField, &QLineEdit::returnPressed, this, [this] { m_viewModel.addCustomGuide(); });
    editor->addWidget(m_guideField);
    m_addGuide = new QPushButton(this);
    m_addGuide->setIcon(ZorvSymbols::icon(QStringLiteral("plus"), ZorvGlassTokens::textPrimary(), 13));
    zorvSetButtonLook(m_addGuide, ZorvButtonLook::glass);
    connect(m_addGuide, &QPushButton::clicked, this, [this] { m_viewModel.addCustomGuide(); });
    editor->addWidget(m_addGuide);
    editor->addStretch(1);
    m_clearGuides = new QPushButton(this);
    zorvSetButtonLook(m_clearGuides, ZorvButtonLook::glass);
    connect(m_clearGuides, &QPushButton::clicked, this, [this] { m_viewModel.clearCustomGuides(); });
    editor->addWidget(m_clearGuides);
    column->addLayout(editor);

    m_guideList = new QWidget(this);
    m_guideList->setObjectName(QStringLiteral("guideList"));
    m_guideRows = new QVBoxLayout(m_guideList);
    m_guideRows->setContentsMargins(0, 0, 0, 0);
    m_guideRows->setSpacing(4);
    column->addWidget(m_guideList);

    // The loop variable's type can be deduced because the listed signals share one signature; a
    // signal with other parameters would need its own connect.
    for (auto signal : {&OverlaysViewModel::gridConfigChanged, &OverlaysViewModel::isGuideGridActiveChanged,
                        &OverlaysViewModel::languageChanged, &OverlaysViewModel::newGuideAxisChanged,
                        &OverlaysViewModel::newGuidePositionTextChanged}) {
        connect(&viewModel, signal, this, &GuideGridCard::refresh);
    }
    // Has to come last, since refresh() dereferences members that stay null until the lines above
    // have run.
    refresh();
}

// Copies the view model's state into the widgets in one pass, whichever signal called it. It must
// not cause writes back to the model, hence the blockers and the comparison before setText()
// below.
void GuideGridCard::refresh()
{
    const OverlaysViewModel& vm = m_viewModel;
    const DesignGridConfig& grid = vm.grid();
    m_header->setTitle(vm.t(QStringLiteral("Screen Guides & CSS Grid"), QStringLiteral("Ekran Izgarası & Kılavuzlar")));
    const bool shown = vm.isGuideGridActive();
    m_toggle->setText(shown ? vm.t(QStringLiteral("Grid ON"), QStringLiteral("Izgara AÇIK"))
                            : vm.t(QStringLiteral("Show Grid"), QStringLiteral("Izgarayı Göster")));
    m_toggle->setIcon(ZorvSymbols::icon(shown ? QStringLiteral("eye.fill") : QStringLiteral("eye"),
                                        shown ? ZorvGlassTokens::success() : ZorvGlassTokens::textPrimary(), 13));
    zorvSetGlassButtonActive(m_toggle, shown);

    // The opacity label further down adds 1e-9 before truncating because a product can fall just
    // short of a whole number: 0.29 * 100 gives 28.999999999999996, which would otherwise read
    // 28%.
    m_columnsLabel->setText(vm.t(QStringLiteral("Columns"), QStringLiteral("Sütun")) + QStringLiteral(": ") +
                            QString::number(grid.columns));
    m_gutterLabel->setText(vm.t(QStringLiteral("Gutter"), QStringLiteral("Boşluk")) + QStringLiteral(": ") +
                           QString::number(std::int64_t(std::lround(grid.gutterPx))) + QStringLiteral("px"));
    // The percentage is truncated: 0.249 reads 24%.
    m_opacityLabel->setText(vm.t(QStringLiteral("Opacity"), QStringLiteral("Opaklık")) + QStringLiteral(": ") +
                            QString::number(std::int64_t(std::trunc(grid.opacity * 100 + 1e-9))) + QStringLiteral("%"));
    m_columns->setDisplayedValue(double(grid.columns));
    m_gutter->setDisplayedValue(grid.gutterPx);
    m_opacity->setDisplayedValue(grid.opacity);
    {
        // Without the blockers, setChecked() could emit toggled and send the value just read back
        // as a new edit.
        const QSignalBlocker a(m_showColumns);
        const QSignalBlocker b(m_showBaseline);
        m_showColumns->setText(vm.t(QStringLiteral("CSS Columns"), QStringLiteral("CSS Sütunları")));
        m_showBaseline->setText(vm.t(QStringLiteral("8pt Baseline Grid"), QStringLiteral("8pt Taban Izgarası")));
        m_showColumns->setChecked(grid.showColumns);
        m_showBaseline->setChecked(grid.showBaselineGrid);
    }
    m_axis->setSelectedIndex(vm.newGuideAxis() == DesignGuideAxis::horizontal ? 0 : 1);
    // setText() moves the cursor to the end and clears the selection and undo history. Skipping it
    // when the text already matches lets someone type in the middle of a number.
    if (m_guideField->text() != vm.newGuidePositionText()) {
        m_guideField->setText(vm.newGuidePositionText());
    }
    // The field takes a Y or an X position depending on the axis, so its accessible name has to
    // follow the axis too.
    m_guideField->setAccessibleName(
        vm.newGuideAxis() == DesignGuideAxis::horizontal
            ? vm.t(QStringLiteral("Horizontal guide, Y in px"), QStringLiteral("Yatay kılavuz, Y px"))
            : vm.t(QStringLiteral("Vertical guide, X in px"), QStringLiteral("Dikey kılavuz, X px")));
    m_addGuide->setText(vm.t(QStringLiteral("Add Guide"), QStringLiteral("Kılavuz Ekle")));
    m_clearGuides->setText(vm.t(QStringLiteral("Clear"), QStringLiteral("Temizle")));
    m_clearGuides->setVisible(!grid.customGuides.empty());
    rebuildGuides();
}

// Replaces the full set of rows instead of patching single ones, which keeps the row order equal
// to the order of the guides.
void GuideGridCard::rebuildGuides()
{
    const std::vector<DesignGuideLine>& guides = m_viewModel.grid().customGuides;
    // Slider ticks change the configuration too: rebuild only when the guides changed.
    if (guides == m_shownGuides && m_guideRows->count() == int(guides.size())) {
        return;
    }
    // Copied before the rows are built, so the next call compares against what is on screen.
    m_shownGuides = guides;
    while (QLayoutItem* item = m_guideRows->takeAt(0)) {
        // The row may hold the button whose click is being handled.
        item->widget()->hide();
        // Deletion waits for the event loop; hiding the row first keeps it from lingering on
        // screen beside its replacement.
        item->widget()->deleteLater();
        // takeAt() hands the layout item to the caller, and deleting the item does not delete the
        // widget it held.
        delete item;
    }
    m_guideList->setVisible(!guides.empty());
    for (const DesignGuideLine& guide : guides) {
        auto* row = new QWidget(m_guideList);
        row->setObjectName(QStringLiteral("guideRow"));
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        // A vertical guide is placed by its X coordinate and a horizontal one by Y, so the letter
        // names the coordinate, not the direction of the line.
        const QString axis = guide.axis == DesignGuideAxis::vertical ? QStringLiteral("X") : QStringLiteral("Y");
        // A colour text that fromHex() cannot turn into a colour falls back to crimson, so the row
        // still gets a tint.
        const QColor tint = DesignRGBColor::fromHex(guide.colorHex).value_or(DesignRGBColor::zorvCrimson).qColor();
        // The cast drops a fraction instead of rounding it: 240.7 would read 240px.
        cells->addWidget(zorvLabel(axis + QStringLiteral(": ") + QString::number(std::int64_t(guide.positionPx)) +
                                       QStringLiteral("px"),
                                   zorvMonoFont(12, QFont::DemiBold), tint, row),
                         1);
        auto* remove = new QPushButton(row);
        remove->setObjectName(QStringLiteral("removeGuide"));
        remove->setIcon(ZorvSymbols::icon(QStringLiteral("xmark"), ZorvGlassTokens::textSecondary(), 12));
        remove->setFixedSize(26, 22);
        zorvSetButtonLook(remove, ZorvButtonLook::glass);
        zorvNameIconButton(remove, m_viewModel.t(QStringLiteral("Remove Guide"), QStringLiteral("Kılavuzu Kaldır")));
        // The handler keeps its own copy of the id, because the guide reference points into the
        // model's list and must not be used after this loop. An id also still finds the right
        // guide when others have been removed, which an index would not.
        const QUuid id = guide.id;
        connect(remove, &QPushButton::clicked, this, [this, id] { m_viewModel.removeCustomGuide(id); });
        cells->addWidget(remove);
        m_guideRows->addWidget(row);
    }
}
