/*
 * Passes commands between processes through one file per target application, with a notification
 * as the hint to look at it. A sender calls enqueue() and then ring(); the receiver's
 * startListening() reacts to the ring by consuming the file and calling the handler. Both sides
 * meet only if they use the same commands folder. The file is the sole carrier of the command, so
 * a lost ring delays a command but a second enqueue() before it is read replaces it.
 */
#include "ZorvSuiteCommandBus.h"

#include "ZorvKit/Utilities/ZorvPaths.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads at most `limit` + 1 bytes without following a symbolic link; nothing when the file is
// missing, a link, not a regular file or too large.
std::optional<QByteArray> readBounded(const QString& path, qint64 limit)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting for a writer if the name belongs to a FIFO.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    QByteArray data;
    char buffer[4096];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; nothing is lost, so try again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, n);
        // Checked after each append, so at most one buffer beyond the limit is held. With 65536,
        // sixteen full reads pass and one more byte fails.
        if (data.size() > limit) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok ? std::optional(data) : std::nullopt;
}

// A token that lives as long as the caller wants commands.
class Listener : public QObject
{
public:
    using QObject::QObject;
};

} // namespace

ZorvSuiteCommandBus& ZorvSuiteCommandBus::shared()
{
    // Made on first use and never deleted, so it stays valid for code that runs during exit.
    static ZorvSuiteCommandBus* bus = new ZorvSuiteCommandBus;
    return *bus;
}

// The transport is borrowed, not owned: one passed in must outlive the bus. No folder is created
// until enqueue().
ZorvSuiteCommandBus::ZorvSuiteCommandBus(const std::optional<QString>& baseDirectory,
                                         ZorvNotificationTransport* transport, QObject* parent)
    : QObject(parent),
      m_commandsDirectory(QDir(baseDirectory.value_or(ZorvPaths::dataPath(QStringLiteral("Corvane/SuiteTelemetry"))))
                              .filePath(QStringLiteral("Commands"))),
      m_transport(transport != nullptr ? transport : &ZorvNotificationTransport::shared())
{
}

QString ZorvSuiteCommandBus::commandFile(ZorvSuiteApp app) const
{
    return QDir(m_commandsDirectory).filePath(app.lowercaseName() + QStringLiteral("-cmd.json"));
}

QString ZorvSuiteCommandBus::notificationName(ZorvSuiteApp app)
{
    return ZorvUserDefaults::suiteIdentifierPrefix + QStringLiteral(".suite.command.") + app.lowercaseName();
}

bool ZorvSuiteCommandBus::enqueue(const ZorvSuiteCommandEnvelope& envelope) const
{
    if (!QDir().mkpath(m_commandsDirectory)) {
        return false;
    }
    QSaveFile file(commandFile(envelope.targetApp));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The result needs no check here: after a failed write, commit() returns false and leaves the
    // previous file in place.
    file.write(QJsonDocument(envelope.toJson()).toJson(QJsonDocument::Compact));
    return file.commit();
}

// Call it after enqueue() has returned true, or the target may look before the file is there.
void ZorvSuiteCommandBus::ring(ZorvSuiteApp app) const
{
    m_transport->post(notificationName(app));
}

std::optional<ZorvSuiteCommandEnvelope> ZorvSuiteCommandBus::take(ZorvSuiteApp app, const QDateTime& now,
                                                                  double maxAgeSeconds, bool remove) const
{
    const QString path = commandFile(app);
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // Never read through a link someone planted; removing it removes only the link.
        if (remove) {
            ::unlink(QFile::encodeName(path).constData());
        }
        return std::nullopt;
    }
    const auto data = readBounded(path, maxCommandFileBytes);
    // Only a missing file ends here. One that exists but is too large or unreadable goes on to be
    // removed, so it can't block the slot.
    if (!data && !info.exists()) {
        return std::nullopt;
    }
    // Removal comes before the checks, so malformed, misaddressed or stale commands are cleared
    // too.
    if (remove) {
        ::unlink(QFile::encodeName(path).constData());
    }
    if (!data) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    auto envelope = document.isObject() ? ZorvSuiteCommandEnvelope::fromJson(document.object()) : std::nullopt;
    if (!envelope || !(envelope->targetApp == app)) {
        return std::nullopt;
    }
    // The absolute value also bounds clocks that run ahead: with a limit of 25, a stamp 20 s in
    // the future passes and one 26 s ahead fails.
    const double age = std::abs(static_cast<double>(envelope->timestamp.msecsTo(now)) / 1000.0);
    if (!(age <= maxAgeSeconds)) {
        return std::nullopt;
    }
    return envelope;
}

std::optional<ZorvSuiteCommandEnvelope>
ZorvSuiteCommandBus::consumePendingCommand(ZorvSuiteApp app, const QDateTime& now, double maxAgeSeconds) const
{
    return take(app, now, maxAgeSeconds, true);
}

// Leaves the file in place, so a later call can return the same command again.
std::optional<ZorvSuiteCommandEnvelope> ZorvSuiteCommandBus::peekPendingCommand(ZorvSuiteApp app, const QDateTime& now,
                                                                                double maxAgeSeconds) const
{
    return take(app, now, maxAgeSeconds, false);
}

// The caller must keep the returned token; dropping it at once ends the listening before anything
// is delivered.
std::unique_ptr<QObject> ZorvSuiteCommandBus::startListening(ZorvSuiteApp app, Handler handler)
{
    auto listener = std::make_unique<Listener>();
    const QPointer<ZorvSuiteCommandBus> bus(this);
    const QPointer<QObject> token(listener.get());
    // Consumption, decoding and the handler all run on the main thread, one at a time.
    auto deliver = [bus, token, app, handler] {
        // A delivery may already be queued when the token or the bus is deleted, so both are
        // tested again when it runs.
        if (!bus || !token) {
            return;
        }
        if (const auto envelope = bus->consumePendingCommand(app, QDateTime::currentDateTimeUtc())) {
            handler(*envelope);
        }
    };
    QObject* mainThread = QCoreApplication::instance();
    const QString name = notificationName(app);
    m_transport->listen();
    connect(m_transport, &ZorvNotificationTransport::notificationReceived, listener.get(),
            [mainThread, name, deliver](const QString& received) {
                // The signal reports notifications for the whole suite, so other names are
                // ignored.
                if (received == name && mainThread != nullptr) {
                    QMetaObject::invokeMethod(mainThread, deliver, Qt::QueuedConnection);
                }
            });
    if (mainThread != nullptr) {
        QTimer::singleShot(350, mainThread, deliver);
    }
    return listener;
}
