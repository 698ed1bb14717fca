#pragma once

// Global shortcuts through the desktop portal's GlobalShortcuts interface: one session for the
// application, every shortcut bound in it with its preferred keys, and presses reported as the
// portal's Activated signal for that session. The desktop shows the shortcuts in its own
// settings and may let the user choose other keys. Nothing here waits on the portal: the session
// and the binding are asked for and answered on the event loop, each answer subscribed to before
// its call goes out. When the portal refuses either, the back end says so once and takes no
// presses (the application then offers the compositor binding instead).

#include "ZorvHotkeyBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QVariantMap>

class PortalGlobalShortcutsBackend : public ZorvHotkeyBackend
{
    Q_OBJECT

public:
    // Nothing when no portal on the bus offers global shortcuts.
    static std::unique_ptr<PortalGlobalShortcutsBackend> create(QDBusConnection bus = QDBusConnection::sessionBus());
    ~PortalGlobalShortcutsBackend() override;

    // Asks the portal and returns at once; shortcuts grabbed together are bound in one call.
    bool grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString& title) override;
    void ungrab(std::uint32_t id) override;
    Route route() const override { return m_refused ? Route::none : Route::portal; }

    // "CTRL+ALT+r": the shortcut's keys as the portal's preferred_trigger spells them.
    static QString preferredTrigger(const ZorvHotkeyDescriptor& descriptor);

private Q_SLOTS:
    // Taken as whole messages: a slot with D-Bus types does not connect before QtDBus has
    // registered them, as at the start of a process.
    void onResponse(const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);
    void onSessionClosed(const QDBusMessage& message);

private:
    // Which call the Request being waited for answers.
    enum class Step
    {
        none,
        session,
        bind,
    };

    explicit PortalGlobalShortcutsBackend(QDBusConnection bus);
    // Sends a portal call whose answer comes on a Request, subscribing to it first.
    void request(const QString& method, QVariantList arguments, const QString& token, Step step);
    void unsubscribeRequest();
    void sessionAnswered(uint response, const QVariantMap& results);
    void bindPending();
    void closeSession();
    void refuse(const QString& reason);

    struct Shortcut
    {
        QString name; // the portal's shortcut id, stable across runs
        QString title;
        QString trigger;
    };

    QDBusConnection m_bus;
    QHash<std::uint32_t, Shortcut> m_shortcuts;
    QString m_requestPath; // the Request being answered, if any
    Step m_step = Step::none;
    QString m_sessionPath; // once the portal has made the session
    bool m_sessionRequested = false;
    bool m_bindScheduled = false;
    bool m_bound = false;
    bool m_refused = false;
};
