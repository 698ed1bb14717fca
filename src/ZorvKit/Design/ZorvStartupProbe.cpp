#include "ZorvStartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <cstdio>

namespace {

class StartupProbe : public QObject
{
public:
    StartupProbe(const char* className, QObject* parent) : QObject(parent), m_className(className) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The first paint of the window is the moment it is on screen.
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window()->inherits(m_className) && !m_reported) {
            m_reported = true;
            std::printf("rss_kb=%lld\n", residentKilobytes());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return false;
    }

private:
    static long long residentKilobytes()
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

    const char* m_className;
    bool m_reported = false;
};

} // namespace

void zorvInstallStartupProbe(const char* windowClassName)
{
    if (qEnvironmentVariableIsEmpty("ZORV_STARTUP_PROBE") || !QCoreApplication::instance()) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(new StartupProbe(windowClassName, QCoreApplication::instance()));
}
