#pragma once

// Whether GNOME Shell runs the screen grid's extension, read from the shell's extension service
// without waiting on it, kept current from its ExtensionStateChanged signal, and enabled on request
// with `gnome-extensions enable`. Two forms are shipped under two UUIDs; a shell marks the one made
// for other versions out of date, so at most one of them counts.

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <functional>

class GnomeShellGridExtension : public QObject
{
    Q_OBJECT

public:
    // GNOME 43 and 44 (`imports`), and GNOME 45 and later (ES modules).
    static inline const QString importsFormUuid = QStringLiteral("zorvdesign-grid-gnome43@corvane.com");
    static inline const QString moduleFormUuid = QStringLiteral("zorvdesign-grid@corvane.com");

    enum class State
    {
        unknown,
        notInstalled,
        disabled,
        enabled
    };

    explicit GnomeShellGridExtension(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // `unknown` until the shell has answered.
    State state() const;
    // The form this shell runs, if installed.
    QString uuid() const;
    // Runs `gnome-extensions enable` for it; `done` gets whether it exited with success.
    void enable(std::function<void(bool)> done);

    // One form's state from the a{sv} the shell reports for it (empty: unknown to the shell).
    static State stateOf(const QVariantMap& info);

Q_SIGNALS:
    void stateChanged();

private Q_SLOTS:
    void onExtensionStateChanged(const QString& uuid, const QVariantMap& info);

private:
    void query(const QString& uuid);
    void set(const QString& uuid, State state);

    QDBusConnection m_bus;
    QHash<QString, State> m_states;
};
