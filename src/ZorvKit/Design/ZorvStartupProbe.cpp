/*
 * Appends one line per named start-up moment to the file the environment names, with the time, the
 * resident memory and the process id. An application-wide event filter supplies "mapped" at the
 * first matching paint; other moments come from direct calls to zorvStartupMark, which drops
 * repeats. The application object must exist before the probe is installed, or nothing is watched.
 */
#include "ZorvStartupProbe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QWidget>

namespace {

// Takes the number from the "VmRSS:" line, so "VmRSS:   51200 kB" gives 51200; -1 means the file
// or the line was not there.
long long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// Marks the first paint of the window without ending anything.
class MappedMark : public QObject
{
public:
    MappedMark(const char* className, QObject* parent) : QObject(parent), m_className(className) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->inherits(m_className)) {
            zorvStartupMark("mapped");
            // Deletion waits for the event loop, so more paints may still pass here;
            // zorvStartupMark ignores them.
            deleteLater();
        }
        // Never consumes the event: the paint must still reach its widget.
        return false;
    }

private:
    // Only the pointer is kept, so the string must outlive the filter.
    const char* m_className;
};

} // namespace

void zorvInstallStartupProbe(const char* windowClassName)
{
    if (!QCoreApplication::instance()) {
        return;
    }
    if (!qEnvironmentVariableIsEmpty("ZORV_STARTUP_MARKS")) {
        QCoreApplication::instance()->installEventFilter(new MappedMark(windowClassName, QCoreApplication::instance()));
    }
}

void zorvStartupMark(const char* name)
{
    // Read once, at the first call; later changes to the variable have no effect.
    static const QString file = qEnvironmentVariable("ZORV_STARTUP_MARKS");
    static QSet<QByteArray> marked;
    if (file.isEmpty() || marked.contains(name)) {
        return;
    }
    marked.insert(name);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // QElapsedTimer's reference is the monotonic clock, which a benchmark process reads as well.
        QElapsedTimer now;
        // The clock has no reference to report until it is started.
        now.start();
        out.write(QByteArray(name) + ' ' + QByteArray::number(now.msecsSinceReference()) + ' ' +
                  QByteArray::number(residentKilobytes()) + ' ' +
                  QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    }
    // A benchmark that types into the app names the field that takes the keys once the cards are in.
    if (QByteArray(name) == "filled") {
        // Reached only with a marks file set, and only for the first "filled", because of the
        // early return above.
        const QString focus = qEnvironmentVariable("ZORV_STARTUP_FOCUS");
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!focus.isEmpty() && widget->objectName() == focus && widget->isVisible()) {
                widget->activateWindow();
                widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}
