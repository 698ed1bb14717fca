#pragma once

// System-wide keyboard shortcuts: register a descriptor with an action; a press runs the action
// later on the main thread, looked up at that time (an unregistered shortcut runs nothing).

#include "ZorvHotkeyBackend.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ZorvGlobalHotkeyManager : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit ZorvGlobalHotkeyManager(std::unique_ptr<ZorvHotkeyBackend> backend = ZorvHotkeyBackend::create(),
                                     QObject* parent = nullptr);
    ~ZorvGlobalHotkeyManager() override;

    // The new identifier, or nothing when the platform refused; an identifier is used up either way.
    std::optional<std::uint32_t> registerHotkey(const ZorvHotkeyDescriptor& descriptor, Action action,
                                                const QString& title = {});
    void unregister(std::uint32_t id);
    void unregisterAll();

    std::uint32_t nextID() const { return m_nextID; }
    ZorvHotkeyBackend::Route route() const { return m_backend->route(); }
    bool isRegistered(std::uint32_t id) const { return m_handlers.contains(id); }

    // A press reported by the platform: true when it is ours (the action is queued), false otherwise.
    bool handleHotkeyEvent(std::uint32_t signature, std::uint32_t id);

Q_SIGNALS:
    // The desktop turned down shortcuts it had seemed to take; route() is none from now on.
    void routeUnavailable(const QString& reason);

private:
    std::unique_ptr<ZorvHotkeyBackend> m_backend;
    std::uint32_t m_nextID = 1;
    QHash<std::uint32_t, Action> m_handlers;
};
