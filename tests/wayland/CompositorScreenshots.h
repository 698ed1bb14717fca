#pragma once

// What the headless compositor shows. wlroots compositors are read with grim; KWin
// (ZORV_TEST_COMPOSITOR=kwin) through its screenshot service, in device pixels, without the
// cursor, as the eyedropper reads it. ScreenComparison.h tells how far two pictures differ.

#include "ScreenComparison.h"
#include "ZorvDesignApp/Platform/KWinScreenShot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

inline bool testCompositorIsKWin()
{
    return qEnvironmentVariable("ZORV_TEST_COMPOSITOR") == QLatin1String("kwin");
}

inline QImage compositorScreenshot(const QTemporaryDir& dir, const QString& name)
{
    if (testCompositorIsKWin()) {
        const QImage image = KWinScreenShot::captureWorkspace(QDBusConnection::sessionBus(), 10000);
        if (image.isNull()) {
            ADD_FAILURE() << "KWin took no screenshot";
        }
        return image;
    }
    const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".png"));
    QProcess grim;
    grim.start(QStringLiteral("grim"), {path});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0) {
        ADD_FAILURE() << "grim: " << grim.readAllStandardError().constData();
        return {};
    }
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The samples that still differ from `reference` once the screen has had up to `milliseconds` to
// settle: a compositor under load can take more than a frame to repaint after a surface goes.
inline int changedSamplesOnceSettled(const QTemporaryDir& dir, const QString& name, const QImage& reference, QRect skip,
                                     int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    int changed = changedSamples(compositorScreenshot(dir, name), reference, skip);
    while (changed != 0 && timer.elapsed() < milliseconds) {
        const QDeadlineTimer pause(100);
        while (!pause.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        changed = changedSamples(compositorScreenshot(dir, name), reference, skip);
    }
    return changed;
}

// The output's scale the run asks for (ZORV_SWAY_SCALE: 1, 2, or on KWin a fraction as 1.5), and
// as snapshot files name it ("1.5x").
inline double testOutputScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("ZORV_SWAY_SCALE").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}
inline QString testScaleName()
{
    return QString::number(testOutputScale()) + QLatin1Char('x');
}
// The device pixel a logical position falls in: the one a pick reads there.
inline QPoint testDevicePixel(QPointF logical)
{
    const double scale = testOutputScale();
    return {int(std::floor(logical.x() * scale + 1e-6)), int(std::floor(logical.y() * scale + 1e-6))};
}
inline QSize testDeviceSize(QSize logical)
{
    const double scale = testOutputScale();
    return {int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale))};
}

// The screen once two pictures in a row agree: what an earlier test showed may still be leaving
// (a compositor under load takes its time over a surface's last frames).
inline QImage settledCompositorScreenshot(const QTemporaryDir& dir, const QString& name, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    QImage previous = compositorScreenshot(dir, name);
    for (;;) {
        const QDeadlineTimer pause(100);
        while (!pause.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QImage now = compositorScreenshot(dir, name);
        if (now == previous || timer.elapsed() > milliseconds) {
            return now;
        }
        previous = std::move(now);
    }
}

// The compositor's name in snapshot files.
inline QString testCompositorName()
{
    return testCompositorIsKWin() ? QStringLiteral("kwin") : QStringLiteral("sway");
}
