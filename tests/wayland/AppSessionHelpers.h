#pragma once

// What the whole-application tests on a desktop share: starting the application, waiting with
// the event loop running, running a desktop tool, keeping a picture to look at, and reading the
// application's live tile and log as sibling applications and users do.

#include "ZorvKit/System/ZorvSuiteTelemetryBus.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <functional>
#include <utility>

inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (condition()) {
            return true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(100);
    }
    return condition();
}

// A tool's standard output; its exit status in `exitCode` (-1 when it crashed or hung).
inline QString output(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode) {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int run(const QString& program, const QStringList& arguments)
{
    int code = -1;
    output(program, arguments, &code);
    return code;
}

// Keeps a picture where ZORV_VIEW_SNAPSHOTS points, to be looked at.
inline void keep(const QImage& image, const QString& name)
{
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty() && !image.isNull()) {
        image.save(QDir(dir).filePath(name));
    }
}

inline QString liveTileTitle()
{
    const auto tiles = ZorvSuiteTelemetryBus().readLiveTiles(QDateTime::currentDateTimeUtc(), 30);
    return tiles.empty() ? QString() : tiles.front().titleEN;
}

// Starts the application as a user of this desktop does: the display back end left to it, and
// `settings` on top of the test's environment. False when it did not start.
inline bool startApplication(QProcess& app, const QList<std::pair<QString, QString>>& settings = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const auto& [name, value] : settings) {
        environment.insert(name, value);
    }
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(ZORV_APP_PATH), {});
    return app.waitForStarted(5000);
}

// How many of the application's recent log lines start with `start`.
inline int timesLogged(const QString& start)
{
    const auto entries = ZorvAppLogger(QStringLiteral("ZorvDesign")).recentEntries(500, ZorvLogLevel::debug);
    return int(std::count_if(entries.begin(), entries.end(),
                             [&](const ZorvLogEntry& entry) { return entry.message.startsWith(start); }));
}

inline std::function<bool()> logged(const QString& start)
{
    return [start] { return timesLogged(start) > 0; };
}
