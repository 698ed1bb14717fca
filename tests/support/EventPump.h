#pragma once

// Runs the event loop until a condition holds or the time is up, for tests that wait on the bus
// or on queued work without a signal to wait for.

#include <QCoreApplication>
#include <QElapsedTimer>

template <typename Predicate>
bool pumpUntil(Predicate done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}
