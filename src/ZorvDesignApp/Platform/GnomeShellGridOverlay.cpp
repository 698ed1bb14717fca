/*
 * Keeps one grid on screen through one of two drawers: the shell extension, told by way of the
 * publisher, or the fallback overlay. Showing, hiding and a change of the extension's state all
 * end in apply, which picks the drawer from m_shown and that state, while update passes new
 * settings on without picking again.
 */
#include "GnomeShellGridOverlay.h"

#include "GnomeShellGridExtension.h"
#include "GnomeShellGridPublisher.h"

GnomeShellGridOverlay::GnomeShellGridOverlay(std::unique_ptr<DesignGuideOverlay> fallback,
                                             std::shared_ptr<GnomeShellGridExtension> extension,
                                             std::unique_ptr<GnomeShellGridPublisher> publisher)
    : m_fallback(std::move(fallback)), m_extension(std::move(extension)), m_publisher(std::move(publisher))
{
    // The publisher is the context object, so the connection ends when this overlay destroys it,
    // even if the shared extension object lives on.
    QObject::connect(m_extension.get(), &GnomeShellGridExtension::stateChanged, m_publisher.get(), [this] {
        if (m_shown) {
            apply();
        }
    });
}

GnomeShellGridOverlay::~GnomeShellGridOverlay() = default;

bool GnomeShellGridOverlay::extensionDraws() const
{
    return m_extension->state() == GnomeShellGridExtension::State::enabled;
}

void GnomeShellGridOverlay::show(const DesignGridConfig& config)
{
    m_config = config;
    m_shown = true;
    apply();
}

void GnomeShellGridOverlay::update(const DesignGridConfig& config)
{
    m_config = config;
    // While the extension draws, the fallback is left alone; it gets the current settings from
    // apply if it has to take over.
    if (m_fallbackShown || !m_shown) {
        m_fallback->update(config);
    }
    m_publisher->publish(m_shown && !m_fallbackShown, config);
}

void GnomeShellGridOverlay::hide()
{
    m_shown = false;
    apply();
}

void GnomeShellGridOverlay::tearDown()
{
    m_publisher->publish(false, m_config);
    m_fallback->tearDown();
}

bool GnomeShellGridOverlay::passesClicksToEveryWindow() const
{
    return extensionDraws() || m_fallback->passesClicksToEveryWindow();
}

void GnomeShellGridOverlay::apply()
{
    const bool byShell = m_shown && extensionDraws();
    const bool byX11 = m_shown && !byShell;
    m_publisher->publish(byShell, m_config);
    if (byX11) {
        m_fallback->show(m_config);
    } else if (m_fallbackShown) {
        m_fallback->hide();
    }
    // If the extension becomes enabled while the grid is shown, byX11 turns false with this still
    // true, so the fallback is hidden once.
    m_fallbackShown = byX11;
}
