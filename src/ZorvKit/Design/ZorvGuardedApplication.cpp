/*
 * Overrides the one function through which Qt delivers events, so a throwing handler costs its own
 * event and not the process. notify() catches, and report() names the receiver's class and event
 * type, calls the reporter if one is set, and logs a warning either way. The reporter is shared by
 * the whole process.
 */
#include "ZorvGuardedApplication.h"

#include <exception>

namespace {

std::function<void(const QString&)>& reporter()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

void report(const QString& what, QObject* receiver, QEvent* event)
{
    const QString where =
        QStringLiteral("%1 handling event %2")
            .arg(receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("(no receiver)"))
            .arg(event ? int(event->type()) : -1);
    if (const auto& report = reporter()) {
        // The report itself must not throw back into the event loop.
        try {
            report(what);
        } catch (...) {
        }
    }
    qWarning("Caught an exception in %s: %s", qPrintable(where), qPrintable(what));
}

} // namespace

void ZorvGuardedApplication::setExceptionReporter(std::function<void(const QString&)> reporter)
{
    ::reporter() = std::move(reporter);
}

bool ZorvGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& exception) {
        report(QString::fromLocal8Bit(exception.what()), receiver, event);
    } catch (...) {
        report(QStringLiteral("an unknown exception"), receiver, event);
    }
    // False tells Qt that the event was not handled.
    return false;
}
