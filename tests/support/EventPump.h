#pragma once

// Runs the event loop until a condition holds or the time is up, for tests that wait on the bus,
// another process or queued work without a signal to wait for. (QTest's QTRY_ macros report to
// QTest's own log, which a GoogleTest run never reads, so the tests wait through these.)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

// The condition is asked again every checkEveryMs (more for one that asks another process); in
// between the loop sleeps until an event or the next check.
template <typename Predicate> bool pumpUntil(Predicate done, int timeoutMs = 5000, int checkEveryMs = 5)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick; // wakes the loop when nothing else does, so a waiting test takes no processor
    tick.start(checkEveryMs);
    while (!done() && timer.elapsed() < timeoutMs) {
        const qint64 next = timer.elapsed() + checkEveryMs;
        while (timer.elapsed() < next && timer.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    return done();
}

// Runs the event loop for a while: to let messages already on their way arrive, so that
// "nothing happened" is a fair observation.
inline void pumpFor(int milliseconds)
{
    pumpUntil([] { return false; }, milliseconds);
}
