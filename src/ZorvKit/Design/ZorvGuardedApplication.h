#pragma once

// The application object, guarded at the edge of every event handler. Qt's event loop is not
// exception-safe: an exception that reaches it ends the process, and with it the user's unsaved
// work. Here one that escapes a handler is caught where Qt delivers the event, reported (the
// application logs it and shows an error toast), and that event is dropped.

#include <QApplication>
#include <QString>

#include <functional>

class ZorvGuardedApplication : public QApplication
{
    Q_OBJECT
public:
    using QApplication::QApplication;

    // Told of each caught exception, with its message; without one it is a warning on stderr.
    static void setExceptionReporter(std::function<void(const QString& what)> reporter);

    bool notify(QObject* receiver, QEvent* event) override;
};
