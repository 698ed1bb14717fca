// The overlays' view of the screen grid's GNOME Shell extension, for Settings.

#include "OverlaysViewModel.h"
#include "ZorvDesignApp/Platform/GnomeShellGridExtension.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

#include <QPointer>

// Passes the shell extension's state on to the views and asks GNOME to enable it. No copy of the
// state is kept: gridExtensionState reads it from the shared extension on each call, and
// stateChanged is forwarded as gridExtensionStateChanged so that listeners read it again. Until an
// extension is set, the state is `none` and enabling does nothing.
void OverlaysViewModel::setGridExtension(std::shared_ptr<GnomeShellGridExtension> extension)
{
    m_gridExtension = std::move(extension);
    if (!m_gridExtension) {
        return;
    }
    connect(m_gridExtension.get(), &GnomeShellGridExtension::stateChanged, this, [this] {
        if (gridExtensionState() == GridExtensionState::enabled) {
            m_services.logger.info(
                QStringLiteral("Screen grid: drawn by GNOME Shell's extension %1; clicks pass through to every window")
                    .arg(m_gridExtension->uuid()),
                QStringLiteral("overlay"));
        }
        Q_EMIT gridExtensionStateChanged();
    });
}

OverlaysViewModel::GridExtensionState OverlaysViewModel::gridExtensionState() const
{
    using State = GnomeShellGridExtension::State;
    // No extension counts as unknown, so both cases give `none`.
    switch (m_gridExtension ? m_gridExtension->state() : State::unknown) {
    case State::unknown:
        return GridExtensionState::none;
    case State::notInstalled:
        return GridExtensionState::notInstalled;
    case State::disabled:
        return GridExtensionState::disabled;
    case State::enabled:
        return GridExtensionState::enabled;
    }
    return GridExtensionState::none;
}

void OverlaysViewModel::enableGridExtension()
{
    if (!m_gridExtension) {
        return;
    }
    QPointer<OverlaysViewModel> guard(this);
    m_gridExtension->enable([guard](bool enabled) {
        if (!guard) {
            return;
        }
        // Only failure is handled here. On success the callback stays silent, and views learn of a
        // new state through stateChanged.
        if (!enabled) {
            guard->m_services.logger.warn(
                QStringLiteral("gnome-extensions enable failed for the screen grid's extension"),
                QStringLiteral("overlay"));
            guard->toast(guard->t(QStringLiteral("GNOME did not enable the grid extension"),
                                  QStringLiteral("GNOME ızgara uzantısını etkinleştirmedi")),
                         true);
        }
    });
}
