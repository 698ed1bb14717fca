#pragma once

// What the headless compositor shows, taken with grim, and how far two pixels of it differ.

#include <QDir>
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
