#pragma once

// Global shortcuts through KDE's shortcut service (kglobalaccel) on the session bus: the way a
// Plasma Wayland session gives a plain client keys that fire whatever window has focus. Each
// shortcut is an action of our component; the user can rebind it in System Settings, and the
// service reports presses as the component's globalShortcutPressed signal.

#include "ZorvHotkeyBackend.h"

#include <QDBusConnection>
#include <QHash>
#include <QStringList>

class KGlobalAccelHotkeyBackend : public ZorvHotkeyBackend
{
    Q_OBJECT

public:
    static const QString serviceName;

    // Nothing when no kglobalaccel is on the bus.
    static std::unique_ptr<KGlobalAccelHotkeyBackend>
    create(QDBusConnection bus = QDBusConnection::sessionBus(), const QString& component = QStringLiteral("zorvdesign"),
           const QString& friendlyName = QStringLiteral("ZorvDesign"));
    ~KGlobalAccelHotkeyBackend() override;

    // Asks the service and returns at once; a combination another application holds is logged.
    bool grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString& title) override;
    void ungrab(std::uint32_t id) override;
    Route route() const override { return Route::kglobalaccel; }

private Q_SLOTS:
    void onPressed(const QString& component, const QString& action, qlonglong timestamp);

private:
    KGlobalAccelHotkeyBackend(QDBusConnection bus, const QString& component, const QString& friendlyName);
    void call(const QString& method, const QVariantList& arguments);
    // Registers the action and makes it present; asks again while the service is still starting.
    void announce(std::uint32_t id, int attempt);

    struct Action
    {
        QStringList actionId; // kglobalaccel's: component, action, and their friendly names
        int keys = 0;
    };

    QDBusConnection m_bus;
    QString m_component;
    QString m_friendlyName;
    QString m_componentPath;
    QHash<std::uint32_t, Action> m_actions;
};
