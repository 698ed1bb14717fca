#pragma once

// What the headless compositor shows. wlroots compositors are read with grim; KWin
// (ZORV_TEST_COMPOSITOR=kwin) through its screenshot service, in device pixels, without the
// cursor, as the eyedropper reads it. ScreenComparison.h tells how far two pictures differ.

#include "ScreenComparison.h"
#include "ZorvDesignApp/Platform/KWinScreenShot.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>


inline bool testCompositorIsKWin() { return qEnvironmentVariable("ZORV_TEST_COMPOSITOR") == QLatin1String("kwin"); }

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

// The compositor's name in snapshot files.
inline QString testCompositorName() { return testCompositorIsKWin() ? QStringLiteral("kwin") : QStringLiteral("sway"); }
