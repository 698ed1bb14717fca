#pragma once

// The native probe window (WaylandProbeWindow.cpp) as a test drives it: started on the test's
// compositor, full screen or as an ordinary window, and read for what it was given.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <iterator>

class ProbeWindow
{
public:
    enum class Placement
    {
        fullScreen,
        windowed
    };

    explicit ProbeWindow(Placement placement = Placement::fullScreen)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(ZORV_PROBE_WINDOW_PATH),
                        placement == Placement::windowed ? QStringList{QStringLiteral("--windowed")} : QStringList{});
    }
    ~ProbeWindow()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Shown and painted, with the compositor given a moment to place it.
    bool waitUntilShown(int milliseconds = 10000) { return waitForLine(QStringLiteral("ready"), milliseconds); }

    // Waits for a line that starts with `start`, running the event loop meanwhile.
    bool waitForLine(const QString& start, int milliseconds = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            read();
            if (std::any_of(m_lines.begin(), m_lines.end(),
                            [&](const QString& line) { return line.startsWith(start); })) {
                return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
        return false;
    }
    int count(const QString& start)
    {
        read();
        return int(
            std::count_if(m_lines.begin(), m_lines.end(), [&](const QString& line) { return line.startsWith(start); }));
    }
    // The lines that start with `start`, in order.
    QStringList lines(const QString& start)
    {
        read();
        QStringList found;
        std::copy_if(m_lines.begin(), m_lines.end(), std::back_inserter(found),
                     [&](const QString& line) { return line.startsWith(start); });
        return found;
    }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    void read()
    {
        m_process.waitForReadyRead(0);
        while (m_process.canReadLine()) {
            m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
        }
    }

    QProcess m_process;
    QStringList m_lines;
};
