/*
 * A repeating timer and an elapsed clock share the work: each tick measures the time since the
 * previous one, and whatever exceeds the interval is time the thread spent away from its event
 * loop. Stalls are written as they happen, and the destructor adds the closing line.
 */
#include "DesignEventLoopWatchdog.h"

#include <QFile>

namespace {

constexpr int tickMilliseconds = 50;

} // namespace

std::unique_ptr<DesignEventLoopWatchdog> DesignEventLoopWatchdog::fromEnvironment(QObject* parent)
{
    const QString file = qEnvironmentVariable("ZORV_EVENT_LOOP_WATCHDOG");
    if (file.isEmpty()) {
        return nullptr;
    }
    bool ok = false;
    const int threshold = qEnvironmentVariableIntValue("ZORV_EVENT_LOOP_WATCHDOG_MS", &ok);
    // Unset, non-numeric, zero and negative values all fall back to 200.
    return std::make_unique<DesignEventLoopWatchdog>(file, ok && threshold > 0 ? threshold : 200, parent);
}

DesignEventLoopWatchdog::DesignEventLoopWatchdog(const QString& reportFile, int thresholdMilliseconds, QObject* parent)
    : QObject(parent), m_reportFile(reportFile), m_threshold(thresholdMilliseconds)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &DesignEventLoopWatchdog::tick);
    m_sinceTick.start();
    m_timer.start();
}

DesignEventLoopWatchdog::~DesignEventLoopWatchdog()
{
    append("longest " + QByteArray::number(m_longest) + '\n');
}

void DesignEventLoopWatchdog::tick()
{
    // restart() returns the elapsed time and begins the next span in one call. A tick after 330 ms
    // gives 330 - 50 = 280, which is over the default threshold.
    const qint64 late = m_sinceTick.restart() - tickMilliseconds;
    if (late > m_longest) {
        m_longest = late;
    }
    if (late > m_threshold) {
        // When it ended (the tick just restarted the timer), on the monotonic clock, to set beside
        // other timings of the run.
        append("stall " + QByteArray::number(late) + ' ' + QByteArray::number(m_sinceTick.msecsSinceReference()) +
               '\n');
    }
}

void DesignEventLoopWatchdog::append(const QByteArray& line) const
{
    // Opened and closed for each line, so earlier stalls are on disk even if the process dies.
    QFile file(m_reportFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(line);
    }
}
