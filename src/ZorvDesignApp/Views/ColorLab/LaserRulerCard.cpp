/*
 * Builds a card that starts and dismisses a ruler overlay, edits its defaults and shows the last
 * measurement. User actions go to the OverlaysViewModel, or to the unit settings it exposes, and
 * refresh() copies the resulting state back into the widgets. Four view model signals trigger
 * refresh(), and the constructor calls it once at the end for the first fill. The lower part has
 * two faces, a hint while there is no measurement and a block of figures once there is one, and
 * refresh() switches between them.
 */
#include "LaserRulerCard.h"

#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/ViewModels/RulerUnitSetting.h"
#include "ZorvDesignCore/Engine/Measurement.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvLayoutDirection.h"
#include "ZorvKit/Design/ZorvSymbols.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"
#include "ZorvKit/System/ZorvKeyNames.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

// Creates the widgets and connections, leaving most texts empty for refresh(), so that a language
// change can write them again. The view model is held by reference and must outlive the card.
LaserRulerCard::LaserRulerCard(OverlaysViewModel& viewModel, QWidget* parent)
    : ZorvGlassCard(16, 16, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("LaserRulerCard"));
    QVBoxLayout* column = contentLayout();
    m_header = new ZorvCardHeader(QStringLiteral("ruler.fill"), this);
    // The hint text in refresh() spells out Ctrl+Alt+R by hand, so a change of shortcut has to be
    // made in both places.
    m_header->setKeyBadge(ZorvKeyNames::controlOption(QLatin1Char('R')));
    column->addWidget(m_header);
    m_description = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
    m_description->setWordWrap(true);
    column->addWidget(m_description);

    auto* controls = new QHBoxLayout();
    m_snap = new ZorvToggleSwitch(QString(), this);
    m_snap->setObjectName(QStringLiteral("snapSwitch"));
    connect(m_snap, &ZorvToggleSwitch::toggled, this, [this](bool on) { m_viewModel.setRulerSnapTo8pt(on); });
    controls->addWidget(m_snap, 1);
    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("rulerToggle"));
    zorvSetButtonLook(m_toggle, ZorvButtonLook::primary);
    // No wanted state is passed; the view model settles it, and refresh() then picks the button's
    // text and icon from isRulerActive().
    connect(m_toggle, &QPushButton::clicked, this, [this] { m_viewModel.toggleLaserRuler(std::nullopt); });
    controls->addWidget(m_toggle);
    column->addLayout(controls);

    // The unit the ruler shows lengths in, and the rem base (U cycles the unit in the ruler).
    auto* units = new QHBoxLayout();
    m_unitLabel = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
    units->addWidget(m_unitLabel);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("rulerUnitPicker"));
    // The unit is stored as item data, so handlers and refresh() look it up by value and the order
    // of the list can change without touching them.
    for (RulerUnit unit : {RulerUnit::px, RulerUnit::pt, RulerUnit::rem, RulerUnit::mm, RulerUnit::in}) {
        m_unit->addItem(rulerUnitSymbol(unit), static_cast<int>(unit));
    }
    // activated comes from a choice made by the user, not from setCurrentIndex(), so showing the
    // current unit does not set it again.
    connect(m_unit, &QComboBox::activated, this, [this](int index) {
        m_viewModel.rulerUnits().setUnit(static_cast<RulerUnit>(m_unit->itemData(index).toInt()));
    });
    units->addWidget(m_unit);
    units->addSpacing(12);
    m_remBaseLabel = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
    units->addWidget(m_remBaseLabel);
    m_remBase = new QSpinBox(this);
    m_remBase->setObjectName(QStringLiteral("rulerRemBase"));
    // The spin box holds whole numbers within these bounds, and a value outside them is clamped
    // when refresh() sets it.
    m_remBase->setRange(int(RulerUnitSetting::minRemBase), int(RulerUnitSetting::maxRemBase));
    m_remBase->setSuffix(QStringLiteral(" px"));
    // Typed or stepped with the arrow keys and wheel: the glass look draws no spin arrows.
    m_remBase->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_remBase->setMinimumWidth(zorvTextPixels(64));
    // Unlike activated above, valueChanged also fires when code sets the value, so refresh() has
    // to block this box while updating it.
    connect(m_remBase, &QSpinBox::valueChanged, this,
            [this](int value) { m_viewModel.rulerUnits().setRemBase(value); });
    units->addWidget(m_remBase);
    units->addStretch(1);
    column->addLayout(units);

    m_empty = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textMuted(), this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    // Parent of the widgets that describe a measurement, so refresh() can show or hide them with
    // one call.
    m_measurement = new QWidget(this);
    m_measurement->setObjectName(QStringLiteral("lastMeasurement"));
    auto* block = new QVBoxLayout(m_measurement);
    block->setContentsMargins(0, 4, 0, 0);
    block->setSpacing(8);
    auto* titleRow = new QHBoxLayout();
    m_lastTitle = zorvLabel(QString(), zorvUIFont(12, QFont::DemiBold), ZorvGlassTokens::textPrimary(), m_measurement);
    titleRow->addWidget(m_lastTitle, 1);
    m_gridBadge = zorvLabel(QString(), zorvMonoFont(11, QFont::Bold), ZorvGlassTokens::success(), m_measurement);
    m_gridBadge->setObjectName(QStringLiteral("gridBadge"));
    titleRow->addWidget(m_gridBadge);
    block->addLayout(titleRow);
    auto* metrics = new QHBoxLayout();
    metrics->setSpacing(8);
    // The index is the contract with refresh(): box 0 takes the size, 1 the aspect ratio and 2 the
    // distance with its angle. The equal stretch gives the three boxes an even share of the row.
    for (int i = 0; i < 3; ++i) {
        auto* box = new ZorvGlassCard(10, 10, m_measurement);
        box->contentLayout()->setSpacing(2);
        m_metricTitles[i] = zorvLabel(QString(), zorvUIFont(11), ZorvGlassTokens::textMuted(), box);
        m_metricValues[i] =
            zorvLabel(QString(), zorvMonoFont(13, QFont::DemiBold), ZorvGlassTokens::textPrimary(), box);
        m_metricValues[i]->setObjectName(QStringLiteral("metric_%1").arg(i));
        zorvKeepLeftToRight({m_metricValues[i]}); // measurements read left to right everywhere
        box->contentLayout()->addWidget(m_metricTitles[i]);
        box->contentLayout()->addWidget(m_metricValues[i]);
        metrics->addWidget(box, 1);
    }
    block->addLayout(metrics);
    m_token = zorvLabel(QString(), zorvMonoFont(12), ZorvGlassTokens::textSecondary(), m_measurement);
    m_token->setObjectName(QStringLiteral("spacingToken"));
    // The badge can hold an arrow and a pair of sizes, and the token is CSS text; both would be
    // hard to read if a right-to-left layout reordered them.
    zorvKeepLeftToRight({m_gridBadge, m_token});
    m_token->setTextInteractionFlags(Qt::TextSelectableByMouse);
    block->addWidget(m_token);
    m_copyCSS = new QPushButton(m_measurement);
    m_copyCSS->setObjectName(QStringLiteral("copyCSS"));
    m_copyCSS->setIcon(ZorvSymbols::icon(QStringLiteral("doc.on.doc"), ZorvGlassTokens::textPrimary(), 13));
    zorvSetButtonLook(m_copyCSS, ZorvButtonLook::glass);
    // The measurement is fetched at the time of the click, not captured here, so the copied CSS
    // belongs to the latest one. With no measurement the click does nothing.
    connect(m_copyCSS, &QPushButton::clicked, this, [this] {
        if (const std::optional<PixelMeasurement> measurement = m_viewModel.lastMeasurement()) {
            m_viewModel.copyToClipboard(
                m_viewModel.rulerCSS(*measurement),
                m_viewModel.t(QStringLiteral("Copied CSS dimensions"), QStringLiteral("CSS boyutları kopyalandı")));
        }
    });
    // Aligning left keeps the button at its own width instead of stretching it across the card.
    block->addWidget(m_copyCSS, 0, Qt::AlignLeft);
    column->addWidget(m_measurement);

    // The listed signals share one signature, which lets a single loop variable hold them; one
    // with other parameters would need a separate connect.
    for (auto signal : {&OverlaysViewModel::isRulerActiveChanged, &OverlaysViewModel::lastMeasurementChanged,
                        &OverlaysViewModel::rulerConfigChanged, &OverlaysViewModel::languageChanged}) {
        connect(&viewModel, signal, this, &LaserRulerCard::refresh);
    }
    // Runs last because it uses the widgets created above, whose pointers mean nothing before
    // that.
    refresh();
}

// Safe to repeat for whichever signal arrives, since it reads the state afresh and sets the
// widgets from it. The part after the early return needs a measurement; the part before it must
// work without one.
void LaserRulerCard::refresh()
{
    const OverlaysViewModel& vm = m_viewModel;
    m_header->setTitle(vm.t(QStringLiteral("Laser Ruler & Caliper"), QStringLiteral("Lazer Cetvel & Kumpas")));
    m_description->setText(vm.t(
        QStringLiteral(
            "Measure pixel widths, heights, diagonals, angles, aspect ratios, and 8pt grid alignment over any "
            "app. Press C to copy CSS, Esc to dismiss."),
        QStringLiteral("Herhangi bir uygulama üzerinde piksel genişlik, yükseklik, diyagonal, açı, en-boy oranı ve 8pt "
                       "ızgara hizalamasını ölçün. CSS kopyalamak için C, kapatmak için Esc.")));
    m_snap->setText(vm.t(QStringLiteral("Default 8pt Snap"), QStringLiteral("Varsayılan 8pt Hizalama")));
    {
        // Keeps setChecked() from emitting toggled, which would write the value just read back to
        // the view model.
        const QSignalBlocker blocker(m_snap);
        m_snap->setChecked(vm.rulerSnapTo8pt());
    }
    m_unitLabel->setText(vm.t(QStringLiteral("Unit"), QStringLiteral("Birim")));
    m_unit->setAccessibleName(vm.t(QStringLiteral("Ruler Unit"), QStringLiteral("Cetvel Birimi")));
    m_unit->setToolTip(
        vm.t(QStringLiteral("mm and in where the screen reports its physical size; U cycles it in the ruler"),
             QStringLiteral("mm ve in, ekran fiziksel boyutunu bildirdiğinde; cetvelde U ile değişir")));
    m_remBaseLabel->setText(vm.t(QStringLiteral("1 rem ="), QStringLiteral("1 rem =")));
    m_remBase->setAccessibleName(
        vm.t(QStringLiteral("rem Base in Pixels"), QStringLiteral("Piksel Olarak rem Tabanı")));
    {
        // Blocking the rem box matters beyond saving a call: a stored base of 16.4 is shown as 16,
        // and without the blocker that rounded value would replace the stored one on a mere
        // refresh.
        const QSignalBlocker unitBlocker(m_unit);
        const QSignalBlocker baseBlocker(m_remBase);
        // findData() gives -1 for a unit that is not in the list, which would leave the picker
        // with no selection. A new unit therefore has to be added to the constructor's list as
        // well.
        m_unit->setCurrentIndex(m_unit->findData(static_cast<int>(vm.rulerUnits().unit())));
        m_remBase->setValue(int(std::lround(vm.rulerUnits().remBase())));
    }
    const bool active = vm.isRulerActive();
    // Both texts are built whatever the state, because the width reservation below needs the pair.
    const QString dismiss = vm.t(QStringLiteral("Dismiss Ruler"), QStringLiteral("Cetveli Kapat"));
    const QString launch = vm.t(QStringLiteral("Launch Laser Ruler"), QStringLiteral("Lazer Cetveli Başlat"));
    m_toggle->setText(active ? dismiss : launch);
    // The icon first: the widest label is measured with the room the icon takes beside it.
    m_toggle->setIcon(
        ZorvSymbols::icon(active ? QStringLiteral("xmark") : QStringLiteral("scope"), zorvColor(0, 0.9), 13));
    // One width for both labels: the snap switch beside it stays where it is.
    zorvReserveWidestLabel(m_toggle, {launch, dismiss});
    m_empty->setText(
        vm.t(QStringLiteral("No caliper measurement yet — press Ctrl+Alt+R and drag across any UI element."),
             QStringLiteral("Henüz kumpas ölçümü yok — Ctrl+Alt+R tuşuna basıp herhangi bir arayüz öğesi üzerinde "
                            "sürükleyin.")));
    // A local copy of the optional, so the test and the reads below refer to the same measurement.
    const std::optional<PixelMeasurement> measurement = vm.lastMeasurement();
    // The two conditions are opposites, so exactly one of the hint and the block is meant to show.
    m_empty->setVisible(!measurement);
    m_measurement->setVisible(bool(measurement));
    // The lines below dereference the optional, so they must stay behind this return. The hidden
    // block keeps its old texts, which are written again when a measurement arrives.
    if (!measurement) {
        return;
    }
    m_lastTitle->setText(vm.t(QStringLiteral("Last Measurement"), QStringLiteral("Son Ölçüm")));
    // An aligned measurement gets a tick; otherwise the badge offers the snapped size, so snapped
    // values of 16 and 24 read "8pt → 16×24".
    m_gridBadge->setText(
        measurement->isAlignedTo8ptGrid
            ? QStringLiteral("8pt Grid ✓")
            : QStringLiteral("8pt → %1×%2").arg(measurement->snapped8ptWidth).arg(measurement->snapped8ptHeight));
    // The colour is set on both branches because the label is reused: after an unaligned
    // measurement it would otherwise keep the warning colour.
    zorvSetTextColor(m_gridBadge,
                     measurement->isAlignedTo8ptGrid ? ZorvGlassTokens::success() : ZorvGlassTokens::warning());
    m_metricTitles[0]->setText(QStringLiteral("W × H"));
    m_metricTitles[1]->setText(vm.t(QStringLiteral("Ratio"), QStringLiteral("Oran")));
    m_metricTitles[2]->setText(vm.t(QStringLiteral("Dist / Angle"), QStringLiteral("Mesafe / Açı")));
    // The last box shows whole numbers, so a distance of 50 at 53.13 degrees reads "50px · 53°".
    m_metricValues[0]->setText(measurement->pixelSummary());
    m_metricValues[1]->setText(measurement->aspectRatio.compact());
    // "%.0fpx · %.0f°", independent of the process locale.
    m_metricValues[2]->setText(ZorvNumberFormat::fixed(measurement->hypotenuse, 0) + QStringLiteral("px · ") +
                               ZorvNumberFormat::fixed(measurement->angleDegrees, 0) + QStringLiteral("°"));
    // The token is derived from the width alone; the height has no part in it.
    m_token->setText(ColorAndGeometryEngine::cssSpacingToken(measurement->width, QStringLiteral("gap")));
    m_copyCSS->setText(vm.t(QStringLiteral("Copy CSS"), QStringLiteral("CSS Kopyala")));
}
