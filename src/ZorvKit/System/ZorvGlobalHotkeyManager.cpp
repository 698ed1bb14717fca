/*
 * Ties shortcut identifiers to actions and passes the grabbing itself to a back end. A press
 * arrives through the back end's activated signal, is checked by signature, and is queued on the
 * application object, where the action is looked up by identifier. The handler table holds just
 * the shortcuts the back end accepted, so it also decides what must be ungrabbed.
 */
#include "ZorvGlobalHotkeyManager.h"

#include <QCoreApplication>
#include <QPointer>

ZorvGlobalHotkeyManager::ZorvGlobalHotkeyManager(std::unique_ptr<ZorvHotkeyBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend))
{
    connect(m_backend.get(), &ZorvHotkeyBackend::activated, this, &ZorvGlobalHotkeyManager::handleHotkeyEvent);
    connect(m_backend.get(), &ZorvHotkeyBackend::unavailable, this, &ZorvGlobalHotkeyManager::routeUnavailable);
}

ZorvGlobalHotkeyManager::~ZorvGlobalHotkeyManager()
{
    // The back end is still alive here, since members are destroyed after the destructor body.
    unregisterAll();
}

std::optional<std::uint32_t> ZorvGlobalHotkeyManager::registerHotkey(const ZorvHotkeyDescriptor& descriptor,
                                                                     Action action, const QString& title)
{
    // Taken before the grab and not given back on refusal, so a press still queued for an old
    // identifier does not reach a newer action.
    const std::uint32_t id = m_nextID++;
    if (!m_backend->grab(id, descriptor, title)) {
        return std::nullopt;
    }
    m_handlers.insert(id, std::move(action));
    return id;
}

void ZorvGlobalHotkeyManager::unregister(std::uint32_t id)
{
    // An unknown or already removed identifier does nothing, which keeps ungrab to one call per
    // successful grab.
    if (m_handlers.remove(id) > 0) {
        m_backend->ungrab(id);
    }
}

void ZorvGlobalHotkeyManager::unregisterAll()
{
    for (auto it = m_handlers.cbegin(); it != m_handlers.cend(); ++it) {
        m_backend->ungrab(it.key());
    }
    m_handlers.clear();
}

bool ZorvGlobalHotkeyManager::handleHotkeyEvent(std::uint32_t signature, std::uint32_t id)
{
    if (signature != ZorvHotkeyBackend::signature) {
        return false;
    }
    // Never run the action inside the platform's event handling: queue it, look it up then.
    const QPointer<ZorvGlobalHotkeyManager> self(this);
    // The application object is the context, so the manager may be gone when this runs; the
    // guarded pointer detects that.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, id] {
            if (!self) {
                return;
            }
            const auto it = self->m_handlers.constFind(id);
            if (it != self->m_handlers.constEnd() && *it) {
                (*it)();
            }
        },
        Qt::QueuedConnection);
    return true;
}
