#pragma once

// What the headless compositor shows, and how far two pixels of it differ. wlroots compositors
// are read with grim; KWin (ZORV_TEST_COMPOSITOR=kwin) through its screenshot service, in device
// pixels, without the cursor.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

inline bool testCompositorIsKWin() { return qEnvironmentVariable("ZORV_TEST_COMPOSITOR") == QLatin1String("kwin"); }

inline QImage kwinScreenshot()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the screenshot";
        return {};
    }
    QVariantMap results;
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                           QStringLiteral("org.kde.KWin.ScreenShot2"),
                                                           QStringLiteral("CaptureWorkspace"));
        call << QVariantMap{{QStringLiteral("native-resolution"), true}}
             << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        ::close(fds[1]);
        // KWin answers once the frame is taken and writes it from a thread of its own. The call
        // (and the copy of the write end it keeps) must be gone before the pipe can end.
        QDBusPendingReply<QVariantMap> reply = QDBusConnection::sessionBus().asyncCall(call);
        reply.waitForFinished();
        if (reply.isError()) {
            ::close(fds[0]);
            ADD_FAILURE() << "KWin's screenshot: " << qPrintable(reply.error().message());
            return {};
        }
        results = reply.value();
    }
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        data.append(buffer, got);
    }
    ::close(fds[0]);
    const int width = results.value(QStringLiteral("width")).toInt();
    const int height = results.value(QStringLiteral("height")).toInt();
    const int stride = results.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || qsizetype(stride) * height > data.size()) {
        ADD_FAILURE() << "KWin's screenshot is " << width << " x " << height << " in " << data.size() << " bytes";
        return {};
    }
    // Deep: the bytes go with this function, and a conversion to the format they already have
    // would only share them.
    return QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
        .copy()
        .convertToFormat(QImage::Format_RGB32);
}

inline QImage compositorScreenshot(const QTemporaryDir& dir, const QString& name)
{
    if (testCompositorIsKWin()) {
        return kwinScreenshot();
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
