#pragma once

// What the headless compositor shows, taken with grim, and how far two pixels of it differ.

#include <QDir>
#include <QRect>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

inline QImage grimScreenshot(const QTemporaryDir& dir, const QString& name)
{
    const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".png"));
    QProcess grim;
    grim.start(QStringLiteral("grim"), {path});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0) {
        ADD_FAILURE() << "grim: " << grim.readAllStandardError().constData();
        return {};
    }
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The largest difference of the three channels.
inline int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels that differ, outside `skip` (the compositor's own cursor, drawn into the screenshot).
inline int changedSamples(const QImage& a, const QImage& b, QRect skip = {})
{
    int changed = 0;
    for (int y = 0; y < a.height(); y += 7) {
        for (int x = 0; x < a.width(); x += 3) {
            if (skip.contains(x, y)) {
                continue;
            }
            changed += channelDistance(a.pixel(x, y), b.pixel(x, y)) > 3;
        }
    }
    return changed;
}
