// The screen tools: ruler and grid toggles, grid settings and guides, and the live tile.

#include "OverlaysViewModel.h"

#include "DesignProperty.h"
#include "RulerUnitSetting.h"
#include "ZorvDesignApp/Platform/DesignClipboard.h"
#include "ZorvDesignApp/Platform/DesignGuideOverlay.h"
#include "ZorvDesignApp/Platform/DesignLiveTilePublisher.h"
#include "ZorvDesignApp/Platform/DesignRulerOverlay.h"
#include "ZorvKit/System/ZorvGlobalHotkeyManager.h"
#include "ZorvKit/System/ZorvKeyNames.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// A guide position the settings file can hold and the toast can print: finite, not negative and
// within the 64-bit integer range the whole-pixel text is made from.
std::optional<double> parseGuidePosition(const QString& text)
{
    // Surrounding blanks are dropped first, so " 240 " reads as 240, while an empty text leaves ok
    // false and gives no value.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value >= 9.2e18) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// The services are moved into m_services first, and RulerUnitSetting then takes its background
// work from the member, not from the emptied parameter. This relies on m_services being declared
// before m_rulerUnits in the class.
OverlaysViewModel::OverlaysViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_rulerUnits(std::make_unique<RulerUnitSetting>(m_services.background))
{
    // The overlay gets the current unit and rem base here, since the connection below reports only
    // later changes.
    m_services.rulerOverlay.setUnitPreferences(m_rulerUnits->unit(), m_rulerUnits->remBase());
    connect(m_rulerUnits.get(), &RulerUnitSetting::changed, this, [this] {
        m_services.rulerOverlay.setUnitPreferences(m_rulerUnits->unit(), m_rulerUnits->remBase());
        Q_EMIT rulerConfigChanged();
    });
    configureOverlayCallbacks();
    registerGlobalHotkeys();
}

// A QPointer turns null only in ~QObject, after this body has run and the members are gone.
// Resetting the callbacks here keeps the ruler, which is borrowed and not owned, from calling into
// a half-destroyed object.
OverlaysViewModel::~OverlaysViewModel()
{
    // Callbacks handed out hold this object weakly; the ruler's are plain functions, so clear them.
    m_services.rulerOverlay.onMeasurementChanged = nullptr;
    m_services.rulerOverlay.onCopyMeasurement = nullptr;
    m_services.rulerOverlay.onDismissed = nullptr;
    m_services.rulerOverlay.onUnitChanged = nullptr;
}

// The measurement arrives by value, so setting its rem base does not alter the caller's copy, such
// as m_lastMeasurement.
QString OverlaysViewModel::rulerCSS(PixelMeasurement measurement) const
{
    if (m_rulerUnits->unit() == RulerUnit::rem) {
        measurement.cssRemBase = m_rulerUnits->remBase();
    }
    return measurement.cssDimensionsSnippet();
}

// Sets the flag and nothing else. Showing or hiding the overlay and publishing the tile are left
// to the callers, toggleLaserRuler and the ruler's onDismissed callback.
void OverlaysViewModel::setIsRulerActive(bool value)
{
    assignProperty(*this, m_isRulerActive, value, &OverlaysViewModel::isRulerActiveChanged);
}
void OverlaysViewModel::setIsGuideGridActive(bool value)
{
    assignProperty(*this, m_isGuideGridActive, value, &OverlaysViewModel::isGuideGridActiveChanged);
}
// The value outlasts the ruler: hiding it does not reset the measurement, so the tile can show the
// previous size when the ruler comes back, until onMeasurementChanged brings a new one.
void OverlaysViewModel::setLastMeasurement(const std::optional<PixelMeasurement>& value)
{
    assignProperty(*this, m_lastMeasurement, value, &OverlaysViewModel::lastMeasurementChanged);
}
void OverlaysViewModel::setNewGuideAxis(DesignGuideAxis value)
{
    assignProperty(*this, m_newGuideAxis, value, &OverlaysViewModel::newGuideAxisChanged);
}
// The text is kept as typed, half-finished input included; addCustomGuide is where it gets parsed
// and refused.
void OverlaysViewModel::setNewGuidePositionText(const QString& value)
{
    assignProperty(*this, m_newGuidePositionText, value, &OverlaysViewModel::newGuidePositionTextChanged);
}

void OverlaysViewModel::setRulerSnapTo8pt(bool on)
{
    // An unchanged value causes no configuration write. The overlay is not told here:
    // applyConfigChanges hands it the new setting when the ruler key is flagged.
    if (on != rulerSnapTo8pt()) {
        m_services.updateConfig([on](DesignAppConfig& config) { config.rulerSnapTo8pt = on; });
    }
}

bool OverlaysViewModel::gridPassesClicksToEveryWindow() const
{
    return m_services.guideOverlay.passesClicksToEveryWindow();
}

bool OverlaysViewModel::rulerIsLayerShellSurface() const
{
    return m_services.rulerOverlay.isLayerShellSurface();
}

bool OverlaysViewModel::rulerIsXwaylandOverlay() const
{
    return m_services.rulerOverlay.isXwaylandOverlay();
}

// The two tests are independent, as one change can carry both flags. A change to neither part
// leaves both overlays alone.
void OverlaysViewModel::applyConfigChanges(DesignConfigKeys changed)
{
    const DesignAppConfig& config = m_services.config();
    if (changed.testFlag(DesignConfigKey::ruler)) {
        m_services.rulerOverlay.updatePreferences(config.rulerAccentHex, config.rulerSnapTo8pt);
    }
    if (changed.testFlag(DesignConfigKey::grid)) {
        m_services.guideOverlay.update(config.grid);
    }
}

// Runs once, from the constructor. Each callback tests the guard before use, and the destructor
// resets the same four callbacks, so one added here needs its line there too.
void OverlaysViewModel::configureOverlayCallbacks()
{
    DesignRulerOverlay& ruler = m_services.rulerOverlay;
    QPointer<OverlaysViewModel> guard(this);
    ruler.onMeasurementChanged = [guard](const PixelMeasurement& measurement) {
        if (guard) {
            guard->setLastMeasurement(measurement);
        }
    };
    ruler.onCopyMeasurement = [guard](const PixelMeasurement& measurement) {
        if (!guard) {
            return;
        }
        guard->m_services.clipboard.setText(measurement.cssDimensionsSnippet());
        guard->toast(guard->t(QStringLiteral("Copied CSS (") + measurement.pixelSummary() + QLatin1Char(')'),
                              QStringLiteral("CSS kopyalandı (") + measurement.pixelSummary() + QLatin1Char(')')));
    };
    // The unit goes to the setting and not straight back to the overlay: the setting's changed
    // signal, connected in the constructor, passes it on with the rem base and also announces
    // rulerConfigChanged.
    ruler.onUnitChanged = [guard](RulerUnit unit) {
        if (guard) {
            guard->m_rulerUnits->setUnit(unit);
        }
    };
    // Brings the flag back in line when the ruler reports a dismissal. Were it left true, the next
    // toggleLaserRuler without an argument would choose to hide instead of show.
    ruler.onDismissed = [guard] {
        if (guard) {
            guard->setIsRulerActive(false);
            guard->publishLiveActivityTile();
        }
    };
}

void OverlaysViewModel::toggleLaserRuler(std::optional<bool> forceActive)
{
    // No argument flips the current state, while true or false forces it. An active ruler with no
    // argument gives false and is hidden; with true it is shown again with the present settings.
    const bool show = forceActive.value_or(!m_isRulerActive);
    if (show) {
        m_services.rulerOverlay.show(m_services.config().rulerAccentHex, m_services.config().rulerSnapTo8pt);
        setIsRulerActive(true);
        m_services.logger.info(QStringLiteral("Laser Ruler overlay activated"), QStringLiteral("overlay"));
    } else {
        m_services.rulerOverlay.hide(false);
        setIsRulerActive(false);
        m_services.logger.info(QStringLiteral("Laser Ruler overlay dismissed"), QStringLiteral("overlay"));
    }
    // Published last, since makeLiveActivityTile reads the flag set above.
    publishLiveActivityTile();
}

void OverlaysViewModel::toggleGuideGrid(std::optional<bool> forceActive)
{
    const bool show = forceActive.value_or(!m_isGuideGridActive);
    if (show) {
        // Takes the grid from the configuration at this moment, so a guide that addCustomGuide has
        // just committed is drawn from the start.
        m_services.guideOverlay.show(grid());
        setIsGuideGridActive(true);
        m_services.logger.info(QStringLiteral("Screen Guide Grid activated (") + QString::number(grid().columns) +
                                   QStringLiteral(" cols, baseline=") +
                                   (grid().showBaselineGrid ? QStringLiteral("true") : QStringLiteral("false")) +
                                   QLatin1Char(')'),
                               QStringLiteral("overlay"));
        // The key text is filled in after t has picked the language, so both templates must keep
        // their %1.
        const QString keys = ZorvKeyNames::controlOption(QLatin1Char('G'));
        QString message =
            t(QStringLiteral("Screen Guides & Grid ON (%1)"), QStringLiteral("Ekran Izgarası & Kılavuzlar AÇIK (%1)"))
                .arg(keys);
        // Without a layer shell a Wayland session gives a plain client no way to let clicks through
        // to other Wayland windows: said once, so a grid that catches clicks is not taken for a fault.
        const bool tellNotClickThrough =
            !m_services.guideOverlay.passesClicksToEveryWindow() && !m_toldGridIsNotClickThrough;
        if (tellNotClickThrough) {
            // Remembered in this object only, so the explanation appears once per run and not once
            // per installation.
            m_toldGridIsNotClickThrough = true;
            m_services.logger.info(QStringLiteral("The grid does not pass clicks to Wayland windows"),
                                   QStringLiteral("overlay"));
            message +=
                t(QStringLiteral(". On Wayland, clicks on the grid do not reach the Wayland windows below it."),
                  QStringLiteral(". Wayland'de ızgaraya yapılan tıklamalar altındaki Wayland pencerelerine ulaşmaz."));
        }
        // Only the message with the added Wayland sentence asks for the longer stay.
        toast(message, false, tellNotClickThrough);
    } else {
        m_services.guideOverlay.hide();
        setIsGuideGridActive(false);
        m_services.logger.info(QStringLiteral("Screen Guide Grid hidden"), QStringLiteral("overlay"));
        toast(t(QStringLiteral("Screen Guides & Grid OFF"), QStringLiteral("Ekran Izgarası & Kılavuzlar KAPALI")));
    }
    publishLiveActivityTile();
}

// The grid edits in this class end here. The grid is clamped, put into a copy of the whole
// configuration so that the other settings stay as they are, committed, and then drawn. `onSaved`
// may be empty.
void OverlaysViewModel::commitGrid(DesignGridConfig grid, DesignConfigCommit commit, std::function<void()> onSaved)
{
    DesignAppConfig next = m_services.config();
    next.grid = grid.clamped();
    m_services.commitConfig(next, commit, std::move(onSaved));
    // Read back from the configuration rather than from the argument, so the overlay draws the
    // stored grid. This needs commitConfig to have taken the edit in by the time it returns, even
    // when the write itself comes later.
    m_services.guideOverlay.update(m_services.config().grid);
    // A debounced change republishes once its write is done.
    if (commit == DesignConfigCommit::immediate) {
        publishLiveActivityTile();
    }
}

// The edit works on a copy and may leave values out of range, since commitGrid clamps them
// afterwards. Calling commitGrid is also what makes the change count: the live configuration is
// never edited in place.
void OverlaysViewModel::updateGridConfig(const std::function<void(DesignGridConfig&)>& edit, DesignConfigCommit commit)
{
    DesignGridConfig grid = m_services.config().grid;
    edit(grid);
    commitGrid(std::move(grid), commit);
}

void OverlaysViewModel::addCustomGuide()
{
    const std::optional<double> position = parseGuidePosition(m_newGuidePositionText);
    if (!position) {
        toast(t(QStringLiteral("Enter a valid pixel coordinate (e.g. 240)"),
                QStringLiteral("Geçerli bir piksel koordinatı girin (örn. 240)")),
              true);
        return;
    }
    DesignGridConfig grid = m_services.config().grid;
    // The fresh id is what removal and undo match on, so two guides at the same position remain
    // separate. The guide takes its own copy of the grid's present tint.
    grid.customGuides.push_back(DesignGuideLine{QUuid::createUuid(), m_newGuideAxis, *position, grid.tintHex});
    // The cast drops the fraction for the toast alone: for 240.7 the text says 240px, while the
    // guide is handed over as 240.7.
    const QString whole = QString::number(qint64(*position));
    const QString added = t(QStringLiteral("Added guide at ") + whole + QStringLiteral("px"),
                            whole + QStringLiteral("px konumuna kılavuz eklendi"));
    // Shown once the guide is on disk; a failed write shows its error instead.
    QPointer<OverlaysViewModel> guard(this);
    commitGrid(std::move(grid), DesignConfigCommit::immediate, [guard, added] {
        if (guard) {
            guard->toast(added);
        }
    });
    // Comes after the commit so that the grid opens with the new guide in it. Passing true asks
    // for "shown" outright instead of a flip.
    if (!m_isGuideGridActive) {
        toggleGuideGrid(true);
    }
}

void OverlaysViewModel::removeCustomGuide(const QUuid& id)
{
    DesignGridConfig grid = m_services.config().grid;
    // An id that matches no guide removes nothing, yet the unchanged grid is still committed.
    std::erase_if(grid.customGuides, [&id](const DesignGuideLine& guide) { return guide.id == id; });
    commitGrid(std::move(grid), DesignConfigCommit::immediate);
}

void OverlaysViewModel::clearCustomGuides()
{
    DesignGridConfig grid = m_services.config().grid;
    // A copy taken before the clear; the undo callback carries it along and needs nothing else
    // from the old grid.
    const std::vector<DesignGuideLine> cleared = grid.customGuides;
    // With nothing to clear there is no write and no undo toast.
    if (cleared.empty()) {
        return;
    }
    grid.customGuides.clear();
    commitGrid(std::move(grid), DesignConfigCommit::immediate);
    QPointer<OverlaysViewModel> guard(this);
    m_services.undoToast(t(QStringLiteral("Cleared %1 guide(s)").arg(cleared.size()),
                           QStringLiteral("%1 kılavuz temizlendi").arg(cleared.size())),
                         [guard, cleared] {
                             if (!guard) {
                                 return;
                             }
                             // Back before any guide added since, each once.
                             DesignGridConfig restored = guard->grid();
                             // Starts from the cleared guides and adds those present now whose id
                             // is not among them. Clear A and B, add C, undo: the result is A, B,
                             // C. Should the undo run again, A and B are found by id and not
                             // doubled. The other grid settings stay as they are at the time of
                             // the undo.
                             std::vector<DesignGuideLine> guides = cleared;
                             for (const DesignGuideLine& guide : restored.customGuides) {
                                 if (std::none_of(cleared.begin(), cleared.end(),
                                                  [&](const DesignGuideLine& g) { return g.id == guide.id; })) {
                                     guides.push_back(guide);
                                 }
                             }
                             restored.customGuides = std::move(guides);
                             guard->commitGrid(std::move(restored), DesignConfigCommit::immediate);
                         });
}

// MARK: The live tile

ZorvLiveActivityTile OverlaysViewModel::makeLiveActivityTile() const
{
    QString titleEN;
    QString titleTR;
    QString primary;
    std::optional<QString> secondary;
    ZorvLiveActivityTile::Tone tone = ZorvLiveActivityTile::Tone::neutral;
    // The priority when no overlay is up; the grid raises it to 62 and the ruler to 76.
    int priority = 38;
    const QString hex = m_services.activeColorHex();
    // The ruler is tested first, so with both overlays up the tile tells of the ruler and leaves
    // the grid out.
    if (m_isRulerActive) {
        titleEN = QStringLiteral("Laser Ruler Active");
        titleTR = QStringLiteral("Lazer Cetvel Aktif");
        // The fixed word stands in until the first measurement has arrived.
        primary = m_lastMeasurement ? m_lastMeasurement->pixelSummary() : QStringLiteral("CALIPER");
        secondary = hex;
        tone = ZorvLiveActivityTile::Tone::active;
        priority = 76;
    } else if (m_isGuideGridActive) {
        titleEN = QStringLiteral("Screen Grid Active");
        titleTR = QStringLiteral("Ekran Izgarası Aktif");
        primary = QString::number(grid().columns) + QStringLiteral(" COL");
        // The clamped step is small and finite, so truncating it is well defined.
        secondary = grid().showBaselineGrid
                        ? QString::number(qint64(std::trunc(grid().baselineStepPx))) + QStringLiteral("pt · ") + hex
                        : hex;
        tone = ZorvLiveActivityTile::Tone::success;
        priority = 62;
    } else {
        titleEN = QStringLiteral("Color & Design Lab");
        titleTR = QStringLiteral("Renk & Tasarım Stüdyosu");
        primary = hex;
        secondary = QString::number(m_services.assetCount()) + QStringLiteral(" assets");
    }
    // The time is taken on each call, so two tiles differ in it even when nothing else has
    // changed.
    return ZorvLiveActivityTile::make(ZorvSuiteApp::zorvDesign, QDateTime::currentDateTimeUtc(),
                                      std::int32_t(QCoreApplication::applicationPid()), titleEN, titleTR, primary,
                                      secondary, std::nullopt, QStringLiteral("ruler.fill"), tone, priority);
}

void OverlaysViewModel::publishLiveActivityTile()
{
    // A callback that arrives late, such as a dismissal, would otherwise put the tile back after
    // prepareForTermination has withdrawn it.
    if (m_terminated) {
        return;
    }
    m_services.tiles.publish(makeLiveActivityTile());
}

// The hotkeys go first, so that no shortcut brings an overlay back while both are being torn down.
// The tile goes last, which also removes one published by a dismissal during the teardown.
void OverlaysViewModel::prepareForTermination()
{
    m_services.hotkeys.unregisterAll();
    m_services.rulerOverlay.tearDown();
    m_services.guideOverlay.tearDown();
    // Set before the tile is cleared, so that no later publishLiveActivityTile call can undo the
    // clear.
    m_terminated = true;
    m_services.tiles.clear(ZorvSuiteApp::zorvDesign);
}
