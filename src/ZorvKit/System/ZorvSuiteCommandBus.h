#pragma once

// Commands between the suite's applications without a server: the sender writes an envelope to the
// target's command file and rings the target's notification; the target takes the file, checks it
// and hands the envelope to the application on the main thread.

#include "ZorvNotificationTransport.h"
#include "ZorvSuiteCommandEnvelope.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ZorvSuiteCommandBus : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const ZorvSuiteCommandEnvelope&)>;

    static constexpr double defaultMaxAgeSeconds = 25;
    // An envelope is a few hundred bytes; anything larger is not one.
    static constexpr qint64 maxCommandFileBytes = 64 * 1024;

    static ZorvSuiteCommandBus& shared();

    // No base folder: Corvane/SuiteTelemetry under the XDG data folder; commands in its Commands folder.
    explicit ZorvSuiteCommandBus(const std::optional<QString>& baseDirectory = std::nullopt,
                                 ZorvNotificationTransport* transport = nullptr, QObject* parent = nullptr);

    QString commandsDirectory() const { return m_commandsDirectory; }
    QString commandFile(ZorvSuiteApp app) const;
    static QString notificationName(ZorvSuiteApp app);

    // Writes the envelope atomically into its target's slot (a newer one replaces a pending one).
    bool enqueue(const ZorvSuiteCommandEnvelope& envelope) const;
    // Rings the target's notification.
    void ring(ZorvSuiteApp app) const;

    // Takes (deletes) the app's command file and returns it when it is addressed to `app` and no more
    // than maxAgeSeconds away from `now`, either way. A symbolic link is removed, never followed.
    std::optional<ZorvSuiteCommandEnvelope> consumePendingCommand(ZorvSuiteApp app, const QDateTime& now,
                                                                  double maxAgeSeconds = defaultMaxAgeSeconds) const;
    std::optional<ZorvSuiteCommandEnvelope> peekPendingCommand(ZorvSuiteApp app, const QDateTime& now,
                                                               double maxAgeSeconds = defaultMaxAgeSeconds) const;

    // Delivers the app's commands to `handler` on the main thread: on every notification, and once
    // 0.35 s from now for a command written before listening began. Delete the token to stop.
    std::unique_ptr<QObject> startListening(ZorvSuiteApp app, Handler handler);

private:
    std::optional<ZorvSuiteCommandEnvelope> take(ZorvSuiteApp app, const QDateTime& now, double maxAgeSeconds,
                                                 bool remove) const;

    QString m_commandsDirectory;
    ZorvNotificationTransport* m_transport;
};
