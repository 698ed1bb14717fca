// The view model's overlay actions: ruler and grid toggles, grid settings and guides.

#include "DesignStudioViewModel.h"

#include "ZorvKit/System/ZorvKeyNames.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// A guide position the settings file can hold and the toast can print: finite, not negative and
// within the 64-bit integer range the whole-pixel text is made from.
std::optional<double> parseGuidePosition(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value >= 9.2e18) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Hands the ruler overlay its three callbacks. They hold a QPointer instead of this, so a call
// that arrives after the view model is destroyed finds a null guard and does nothing.
void DesignStudioViewModel::configureOverlayCallbacks()
{
    DesignRulerOverlay& ruler = *m_environment.rulerOverlay;
    QPointer<DesignStudioViewModel> guard(this);
    ruler.onMeasurementChanged = [guard](const PixelMeasurement& measurement) {
        if (guard) {
            guard->setLastMeasurement(measurement);
        }
    };
    ruler.onCopyMeasurement = [guard](const PixelMeasurement& measurement) {
        if (!guard) {
            return;
        }
        guard->m_environment.clipboard->setText(measurement.cssDimensionsSnippet());
        guard->showToast(guard->t(QStringLiteral("Copied CSS (") + measurement.pixelSummary() + QLatin1Char(')'),
                                  QStringLiteral("CSS kopyalandı (") + measurement.pixelSummary() + QLatin1Char(')')));
    };
    // The overlay reports its own closing here, so the flag and the tile follow it and hide is not
    // called in return.
    ruler.onDismissed = [guard] {
        if (guard) {
            guard->setIsRulerActive(false);
            guard->publishLiveActivityTile();
        }
    };
}

void DesignStudioViewModel::toggleLaserRuler(std::optional<bool> forceActive)
{
    // Without a value the call flips the current state, as the global shortcut does. With a value
    // the state is forced, so true while the ruler is already active runs show again with the
    // current accent and snap setting.
    const bool show = forceActive.value_or(!m_isRulerActive);
    if (show) {
        m_environment.rulerOverlay->show(m_config.rulerAccentHex, m_config.rulerSnapTo8pt);
        setIsRulerActive(true);
        m_logger->info(QStringLiteral("Laser Ruler overlay activated"), QStringLiteral("overlay"));
    } else {
        m_environment.rulerOverlay->hide(false);
        setIsRulerActive(false);
        m_logger->info(QStringLiteral("Laser Ruler overlay dismissed"), QStringLiteral("overlay"));
    }
    publishLiveActivityTile();
}

void DesignStudioViewModel::toggleGuideGrid(std::optional<bool> forceActive)
{
    // The same rule as for the ruler: nullopt flips, a value forces. addCustomGuide forces true so
    // that a new guide is seen.
    const bool show = forceActive.value_or(!m_isGuideGridActive);
    if (show) {
        m_environment.guideOverlay->show(m_config.grid);
        setIsGuideGridActive(true);
        m_logger->info(QStringLiteral("Screen Guide Grid activated (") + QString::number(m_config.grid.columns)
                           + QStringLiteral(" cols, baseline=")
                           + (m_config.grid.showBaselineGrid ? QStringLiteral("true") : QStringLiteral("false"))
                           + QLatin1Char(')'),
                       QStringLiteral("overlay"));
        // The key text is put in after the language is chosen, so both translations need their own
        // %1.
        const QString keys = ZorvKeyNames::controlOption(QLatin1Char('G'));
        QString message = t(QStringLiteral("Screen Guides & Grid ON (%1)"), QStringLiteral("Ekran Izgarası & Kılavuzlar AÇIK (%1)"))
                              .arg(keys);
        // Without a layer shell a Wayland session gives a plain client no way to let clicks through
        // to other Wayland windows: said once, so a grid that catches clicks is not taken for a fault.
        const bool tellNotClickThrough = !m_environment.guideOverlay->passesClicksToEveryWindow() && !m_toldGridIsNotClickThrough;
        // The flag goes up the first time the hint is given. Switching the grid off and on again
        // then shows the short message with its usual duration.
        if (tellNotClickThrough) {
            m_toldGridIsNotClickThrough = true;
            m_logger->info(QStringLiteral("The grid does not pass clicks to Wayland windows"), QStringLiteral("overlay"));
            message += t(QStringLiteral(". On Wayland, clicks on the grid do not reach the Wayland windows below it."),
                         QStringLiteral(". Wayland'de ızgaraya yapılan tıklamalar altındaki Wayland pencerelerine ulaşmaz."));
        }
        showToast(message);
        if (tellNotClickThrough) {
            clearToastAfter(undoToastSeconds); // long enough to read
        }
    } else {
        m_environment.guideOverlay->hide();
        setIsGuideGridActive(false);
        m_logger->info(QStringLiteral("Screen Guide Grid hidden"), QStringLiteral("overlay"));
        showToast(t(QStringLiteral("Screen Guides & Grid OFF"), QStringLiteral("Ekran Izgarası & Kılavuzlar KAPALI")));
    }
    publishLiveActivityTile();
}

// The common end of the grid edits in this file: clamp, store, save, redraw. onSaved goes to
// saveConfig and may be empty; callers that need to report a finished write pass it.
void DesignStudioViewModel::commitGrid(DesignGridConfig grid, DesignConfigCommit commit,
                                       std::function<void()> onSaved)
{
    DesignAppConfig next = m_config;
    // Clamped before it is stored, so the configuration, the saved file and the overlay work from
    // the same limited values.
    next.grid = grid.clamped();
    assignConfig(next);
    saveConfig(commit, std::move(onSaved));
    // Takes the grid from m_config, not from the parameter, which still holds the unclamped
    // values. The overlay is updated for debounced commits too, so the screen does not wait for
    // the write.
    m_environment.guideOverlay->update(m_config.grid);
    // A debounced change republishes once its write is done.
    if (commit == DesignConfigCommit::immediate) {
        publishLiveActivityTile();
    }
}

// The edit works on a copy, so m_config stays whole until commitGrid replaces it with the clamped
// result.
void DesignStudioViewModel::updateGridConfig(const std::function<void(DesignGridConfig&)>& edit,
                                             DesignConfigCommit commit)
{
    DesignGridConfig grid = m_config.grid;
    edit(grid);
    commitGrid(std::move(grid), commit);
}

void DesignStudioViewModel::addCustomGuide()
{
    const std::optional<double> position = parseGuidePosition(m_newGuidePositionText);
    // Bad input stops here, before anything is stored, saved or switched on.
    if (!position) {
        showToast(t(QStringLiteral("Enter a valid pixel coordinate (e.g. 240)"),
                    QStringLiteral("Geçerli bir piksel koordinatı girin (örn. 240)")),
                  true);
        return;
    }
    DesignGridConfig grid = m_config.grid;
    // The guide gets a fresh id, which removal and undo go by, so two guides at one position
    // remain distinct. It also copies the grid's tint of this moment, so it keeps that colour as
    // its own value.
    grid.customGuides.push_back(DesignGuideLine{QUuid::createUuid(), m_newGuideAxis, *position, grid.tintHex});
    // The cast drops the fraction for the message alone: 240.7 is stored as 240.7 and announced as
    // 240px.
    const QString whole = QString::number(qint64(*position));
    const QString added = t(QStringLiteral("Added guide at ") + whole + QStringLiteral("px"),
                            whole + QStringLiteral("px konumuna kılavuz eklendi"));
    // Shown once the guide is on disk; a failed write shows its error instead.
    QPointer<DesignStudioViewModel> guard(this);
    commitGrid(std::move(grid), DesignConfigCommit::immediate, [guard, added] {
        if (guard) {
            guard->showToast(added);
        }
    });
    // Comes after commitGrid, because show reads m_config.grid and must find the new guide there.
    if (!m_isGuideGridActive) {
        toggleGuideGrid(true);
    }
}

void DesignStudioViewModel::removeCustomGuide(const QUuid& id)
{
    DesignGridConfig grid = m_config.grid;
    // An id that matches no guide erases nothing; the unchanged grid is still committed.
    std::erase_if(grid.customGuides, [&id](const DesignGuideLine& guide) { return guide.id == id; });
    commitGrid(std::move(grid), DesignConfigCommit::immediate);
}

void DesignStudioViewModel::clearCustomGuides()
{
    DesignGridConfig grid = m_config.grid;
    // This copy is what undo brings back, so it is taken before the clear. With no guides there is
    // nothing to undo, and the early return avoids a save and a toast about zero guides.
    const std::vector<DesignGuideLine> cleared = grid.customGuides;
    if (cleared.empty()) {
        return;
    }
    grid.customGuides.clear();
    commitGrid(std::move(grid), DesignConfigCommit::immediate);
    QPointer<DesignStudioViewModel> guard(this);
    showUndoToast(t(QStringLiteral("Cleared %1 guide(s)").arg(cleared.size()),
                    QStringLiteral("%1 kılavuz temizlendi").arg(cleared.size())),
                  [guard, cleared] {
                      // Undo starts from the configuration of the moment it is pressed, not from
                      // the grid before the clear, so columns, tint or guides changed in between
                      // are kept.
                      if (!guard) {
                          return;
                      }
                      // Back before any guide added since, each once.
                      DesignGridConfig restored = guard->m_config.grid;
                      // With A and B cleared and C added since, the list becomes A, B, C. If A is
                      // somehow back already, the id test below skips it, so it does not appear
                      // twice.
                      std::vector<DesignGuideLine> guides = cleared;
                      for (const DesignGuideLine& guide : restored.customGuides) {
                          if (std::none_of(cleared.begin(), cleared.end(), [&](const DesignGuideLine& g) { return g.id == guide.id; })) {
                              guides.push_back(guide);
                          }
                      }
                      restored.customGuides = std::move(guides);
                      guard->commitGrid(std::move(restored), DesignConfigCommit::immediate);
                  });
}
