/*
 * Plays the two GNOME Shell bus services that deal with extensions, so that code under test
 * reaches them through real D-Bus calls. Each has its own connection and answers one method in
 * handleMessage(); returning false for other calls leaves the error reply to Qt. The two share no
 * state: enabling an extension through one does not change what the other reports unless the
 * test's `onEnable` does so.
 */
#pragma once

#include "FakeBusService.h"

#include <QHash>
#include <QStringList>

#include <functional>

// GNOME Shell's extension service: GetExtensionInfo answers from `states` (absent: unknown to it).
class FakeGnomeShell : public FakeBusService
{
public:
    FakeGnomeShell()
        : FakeBusService(QStringLiteral("fake-shell"), QStringLiteral("org.gnome.Shell"),
                         QStringLiteral("/org/gnome/Shell"), false)
    {
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != u"GetExtensionInfo") {
            return false;
        }
        const QString uuid = message.arguments().value(0).toString();
        QVariantMap info;
        if (states.contains(uuid)) {
            // The state travels as a double, as the real shell sends it, although `states` keeps
            // an int. An unknown uuid still gets a reply, with an empty map.
            info = {{QStringLiteral("uuid"), uuid}, {QStringLiteral("state"), double(states.value(uuid))}};
        }
        connection.send(message.createReply(QVariant::fromValue(info)));
        return true;
    }

    void change(const QString& uuid, int state)
    {
        // Stored before the signal goes out, so a listener that reacts by asking again gets the
        // new state.
        states.insert(uuid, state);
        QDBusMessage signal = QDBusMessage::createSignal(m_path, QStringLiteral("org.gnome.Shell.Extensions"),
                                                         QStringLiteral("ExtensionStateChanged"));
        signal << uuid << QVariantMap{{QStringLiteral("uuid"), uuid}, {QStringLiteral("state"), double(state)}};
        m_bus.send(signal);
    }

    QHash<QString, int> states;
};

// The same shell's name for `gnome-extensions`: EnableExtension is recorded, and `onEnable`
// says whether it succeeds.
class FakeGnomeShellExtensions : public FakeBusService
{
public:
    FakeGnomeShellExtensions()
        : FakeBusService(QStringLiteral("fake-shell-extensions"), QStringLiteral("org.gnome.Shell.Extensions"),
                         QStringLiteral("/org/gnome/Shell/Extensions"), false)
    {
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != u"EnableExtension") {
            return false;
        }
        const QString uuid = message.arguments().value(0).toString();
        // Recorded before the outcome is known, so refused requests are listed too; without
        // `onEnable` the reply is false.
        enabled.append(uuid);
        connection.send(message.createReply(onEnable ? onEnable(uuid) : false));
        return true;
    }

    QStringList enabled;
    std::function<bool(const QString& uuid)> onEnable;
};
