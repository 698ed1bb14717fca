#pragma once

// What a test needs from a headless GNOME Shell besides Xwayland: a pointer of mutter's own (its
// remote-desktop service, as GNOME's remote desktop drives it), so clicks reach Wayland windows
// too, and the shell's own screenshot of the whole stage, taken as gnome-screenshot takes it
// (the shell serves only the callers that own one of its allowed names; this is the test's private bus).

#include "AppSessionHelpers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QImage>
#include <QTemporaryDir>

#include <linux/input-event-codes.h>

class MutterPointer
{
public:
    // A monitor of `logical` size at `scale`: mutter moves its pointer in logical pixels.
    MutterPointer(QSize logical, int scale) : m_logical(logical), m_scale(scale)
    {
        const QDBusReply<QDBusObjectPath> session =
            call(QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                 QStringLiteral("CreateSession"), {});
        if (!session.isValid()) {
            m_error = session.error().message();
            return;
        }
        m_session = session.value().path();
        const QDBusMessage started = call(m_session, sessionInterface(), QStringLiteral("Start"), {});
        if (started.type() == QDBusMessage::ErrorMessage) {
            m_error = started.errorMessage();
            m_session.clear();
        }
    }
    ~MutterPointer()
    {
        if (!m_session.isEmpty()) {
            call(m_session, sessionInterface(), QStringLiteral("Stop"), {});
        }
    }
    bool isValid() const { return !m_session.isEmpty(); }
    QString error() const { return m_error; }

    // Moves to (x, y) in logical pixels: into the bottom-right corner, then from there (the
    // top-left one is the shell's hot corner, and pressed against the left edge it opens the
    // overview).
    void moveTo(double x, double y)
    {
        motion(100000, 100000);
        motion(x - (m_logical.width() - 1.0 / m_scale), y - (m_logical.height() - 1.0 / m_scale));
        // mutter finds the surface below the pointer on a frame of its own, after the move.
        QThread::msleep(250);
    }
    void click()
    {
        for (bool pressed : {true, false}) {
            call(m_session, sessionInterface(), QStringLiteral("NotifyPointerButton"), {qint32(BTN_LEFT), pressed});
        }
    }

private:
    static QString sessionInterface() { return QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"); }
    void motion(double dx, double dy)
    {
        call(m_session, sessionInterface(), QStringLiteral("NotifyPointerMotionRelative"), {dx, dy});
    }
    static QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), path, interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
    }

    QSize m_logical;
    int m_scale = 1;
    QString m_session;
    QString m_error;
};

inline bool overviewActive()
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << QStringLiteral("org.gnome.Shell") << QStringLiteral("OverviewActive");
    const QDBusReply<QDBusVariant> reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
    return !reply.isValid() || reply.value().variant().toBool();
}

// GNOME Shell starts in its overview, where clicks choose windows; asked again until it has left
// (a request during the opening animation is lost).
inline bool leaveOverview()
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    message << QStringLiteral("org.gnome.Shell") << QStringLiteral("OverviewActive")
            << QVariant::fromValue(QDBusVariant(false));
    return waitFor([&] {
        QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
        return !overviewActive();
    });
}

// The whole stage as GNOME Shell draws it, Wayland windows and the shell's own actors included.
inline QImage shellScreenshot(const QTemporaryDir& dir, const QString& name)
{
    static const bool owned = QDBusConnection::sessionBus().registerService(QStringLiteral("org.gnome.Screenshot"));
    if (!owned) {
        return {};
    }
    const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".png"));
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("/org/gnome/Shell/Screenshot"),
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"));
    message << false << false << path;
    // The shell learns who owns the name a moment after we took it.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
            reply.arguments().constFirst().toBool()) {
            return QImage(path).convertToFormat(QImage::Format_RGB32);
        }
        QThread::msleep(100);
    }
    return {};
}
