#pragma once

// Runs the event loop until a condition holds or the time is up, for tests that wait on the bus
// or on queued work without a signal to wait for. (QTest's QTRY_ macros report to QTest's own
// log, which a GoogleTest run never reads, so the tests wait through these.)

#include <QCoreApplication>
#include <QElapsedTimer>

template <typename Predicate> bool pumpUntil(Predicate done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// Runs the event loop for a while: to let messages already on their way arrive, so that
// "nothing happened" is a fair observation.
inline void pumpFor(int milliseconds)
{
    pumpUntil([] { return false; }, milliseconds);
}
