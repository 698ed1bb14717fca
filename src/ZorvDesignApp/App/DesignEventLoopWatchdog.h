#pragma once

// Measures how long the GUI thread goes without serving its event loop, for soak and load tests.
// Off unless ZORV_EVENT_LOOP_WATCHDOG names a file: a timer asks to run every 50 ms, and each
// time it runs later than that by more than ZORV_EVENT_LOOP_WATCHDOG_MS (default 200) the stall
// is appended to the file as "stall MS"; at quit "longest MS" follows.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class DesignEventLoopWatchdog : public QObject
{
public:
    // Nothing when the environment does not ask for it.
    static std::unique_ptr<DesignEventLoopWatchdog> fromEnvironment(QObject* parent = nullptr);

    DesignEventLoopWatchdog(const QString& reportFile, int thresholdMilliseconds, QObject* parent = nullptr);
    ~DesignEventLoopWatchdog() override;

    qint64 longestStall() const { return m_longest; }

private:
    void tick();
    void append(const QByteArray& line) const;

    QString m_reportFile;
    int m_threshold;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};
