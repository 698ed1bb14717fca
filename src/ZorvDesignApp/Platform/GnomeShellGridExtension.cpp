/*
 * Follows over D-Bus whether GNOME Shell has the grid extension, which is looked for under two
 * uuids, and enables it on request. Answers to query() and the shell's change signal both end in
 * set(), which stores a state per uuid and emits stateChanged. state() and uuid() work out the
 * combined result from that map on each call, so no second copy has to be kept in step.
 */
#include "GnomeShellGridExtension.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QProcess>

namespace {

const QString shellService = QStringLiteral("org.gnome.Shell");
const QString shellPath = QStringLiteral("/org/gnome/Shell");
const QString extensionsInterface = QStringLiteral("org.gnome.Shell.Extensions");

} // namespace

GnomeShellGridExtension::GnomeShellGridExtension(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // Subscribed before the first queries, so a change that comes while they are under way is not
    // missed.
    m_bus.connect(shellService, shellPath, extensionsInterface, QStringLiteral("ExtensionStateChanged"), this,
                  SLOT(onExtensionStateChanged(QString, QVariantMap)));
    // A shell that restarts (or starts after us) is asked again.
    auto* watcher = new QDBusServiceWatcher(shellService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (owner.isEmpty()) {
                    // With no entries left, state() is unknown again until both forms have
                    // answered.
                    m_states.clear();
                    Q_EMIT stateChanged();
                } else {
                    query(importsFormUuid);
                    query(moduleFormUuid);
                }
            });
    query(importsFormUuid);
    query(moduleFormUuid);
}

GnomeShellGridExtension::State GnomeShellGridExtension::stateOf(const QVariantMap& info)
{
    if (info.isEmpty()) {
        return State::notInstalled;
    }
    // The shell's ExtensionState: 1 enabled, 4 out of date (the form of other versions), 99
    // uninstalled; 2, 3 (error), 6 and GNOME 45's 7 and 8 leave it installed but not drawing.
    switch (info.value(QStringLiteral("state")).toInt()) {
    case 1:
        return State::enabled;
    case 4:
    case 99:
        return State::notInstalled;
    // A map that lacks the state key reads as 0 and lands here too, as disabled.
    default:
        return State::disabled;
    }
}

GnomeShellGridExtension::State GnomeShellGridExtension::state() const
{
    // Both forms must have answered, or a lone early reply could pass for the final result.
    if (m_states.size() < 2) {
        return State::unknown;
    }
    State best = State::notInstalled;
    for (State state : m_states) {
        // std::max goes by the numeric order of State, so its enumerators must stay ranked from
        // worst to best.
        best = std::max(best, state);
    }
    return best;
}

QString GnomeShellGridExtension::uuid() const
{
    const State best = state();
    if (best == State::unknown || best == State::notInstalled) {
        return {};
    }
    // On a tie the module form wins.
    return m_states.value(moduleFormUuid) == best ? moduleFormUuid : importsFormUuid;
}

void GnomeShellGridExtension::enable(std::function<void(bool)> done)
{
    const QString form = uuid();
    if (form.isEmpty()) {
        done(false);
        return;
    }
    auto* process = new QProcess(this);
    connect(process, &QProcess::finished, this, [process, done](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        done(status == QProcess::NormalExit && code == 0);
    });
    // finished is not emitted when the program could not start, so done is called here. A crash
    // raises both signals and is left to the handler above, or done would run twice.
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            done(false);
        }
    });
    process->start(QStringLiteral("gnome-extensions"), {QStringLiteral("enable"), form});
}

void GnomeShellGridExtension::onExtensionStateChanged(const QString& uuid, const QVariantMap& info)
{
    if (uuid == importsFormUuid || uuid == moduleFormUuid) {
        set(uuid, stateOf(info));
    }
}

void GnomeShellGridExtension::query(const QString& uuid)
{
    QDBusMessage call = QDBusMessage::createMethodCall(shellService, shellPath, extensionsInterface,
                                                       QStringLiteral("GetExtensionInfo"));
    call << uuid;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, uuid] {
        watcher->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *watcher;
        // No shell answering counts as not installed: the grid stays the X11 one.
        set(uuid, reply.isError() ? State::notInstalled : stateOf(reply.value()));
    });
}

void GnomeShellGridExtension::set(const QString& uuid, State state)
{
    const State before = this->state();
    m_states.insert(uuid, state);
    // The second test catches a change that leaves the combined state alone: when the imports form
    // is in the best state and the module form reaches it too, uuid() switches to the module form.
    if (this->state() != before || uuid == this->uuid()) {
        Q_EMIT stateChanged();
    }
}
