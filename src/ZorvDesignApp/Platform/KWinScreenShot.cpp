#include "KWinScreenShot.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QVariantMap>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString service = QStringLiteral("org.kde.KWin.ScreenShot2");
const QString path = QStringLiteral("/org/kde/KWin/ScreenShot2");

// Reads the pipe until KWin closes its end, or the time is up (then nothing).
QByteArray readAll(int fd, const QDeadlineTimer& deadline)
{
    QByteArray data;
    char buffer[65536];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int waited = ::poll(&ready, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (waited <= 0) {
            return {};
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            return {};
        }
        if (got == 0) {
            return data;
        }
        data.append(buffer, got);
    }
}

} // namespace

bool KWinScreenShot::offered(const QDBusConnection& bus)
{
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service);
}

QImage KWinScreenShot::captureWorkspace(const QDBusConnection& bus, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return {};
    }
    QVariantMap results;
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("CaptureWorkspace"));
        call << QVariantMap{{QStringLiteral("native-resolution"), true}, {QStringLiteral("include-cursor"), false}}
             << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        ::close(fds[1]);
        // KWin answers once the frame is taken and writes it from a thread of its own; the call,
        // and the copy of the write end it keeps, must be gone before the pipe can end.
        QDBusPendingReply<QVariantMap> reply = bus.asyncCall(call, int(std::max<qint64>(1, deadline.remainingTime())));
        reply.waitForFinished();
        if (reply.isError()) {
            ::close(fds[0]);
            return {};
        }
        results = reply.value();
    }
    const QByteArray data = readAll(fds[0], deadline);
    ::close(fds[0]);
    const int width = results.value(QStringLiteral("width")).toInt();
    const int height = results.value(QStringLiteral("height")).toInt();
    const int stride = results.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats) {
        return {};
    }
    const qsizetype rowBytes = (qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8;
    if (stride < rowBytes || qsizetype(stride) * height > data.size()) {
        return {};
    }
    // Deep: the bytes go with this function, and a conversion to the format they already have
    // would only share them.
    return QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
        .copy()
        .convertToFormat(QImage::Format_RGB32);
}
