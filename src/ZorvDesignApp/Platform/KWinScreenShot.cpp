#include "KWinScreenShot.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariantMap>

#include <cerrno>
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

namespace {

// The picture KWin described in its reply and wrote into the pipe.
QImage pictureOf(const QVariantMap& results, const QByteArray& data)
{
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
    // Deep: the bytes go with the caller, and a conversion to the format they already have would
    // only share them.
    return QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
        .copy()
        .convertToFormat(QImage::Format_RGB32);
}

QDBusMessage captureCall(int writeEnd)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("CaptureWorkspace"));
    call << QVariantMap{{QStringLiteral("native-resolution"), true}, {QStringLiteral("include-cursor"), false}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(writeEnd));
    return call;
}

// One capture on its way: KWin's reply and the pipe it writes into, read as the bytes arrive.
class WorkspaceCapture : public QObject
{
public:
    WorkspaceCapture(const QDBusConnection& bus, int timeoutMs, QObject* context, std::function<void(QImage)> done)
        : QObject(context), m_done(std::move(done))
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            finish();
            return;
        }
        m_fd = fds[0];
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        QDBusPendingCall reply = bus.asyncCall(captureCall(fds[1]), timeoutMs);
        // KWin keeps a copy of the write end; the pipe ends when it is done writing.
        ::close(fds[1]);
        auto* watcher = new QDBusPendingCallWatcher(reply, this);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<QVariantMap> answer = *call;
            // The call keeps a copy of the write end: the pipe can end only once it is gone.
            call->deleteLater();
            if (answer.isError()) {
                finish();
                return;
            }
            m_results = answer.value();
            m_replied = true;
            if (m_ended) {
                finish();
            }
        });
        // KWin writes from a thread of its own, maybe before it replies: read from the start.
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        QObject::connect(m_notifier, &QSocketNotifier::activated, this, &WorkspaceCapture::read);
        QTimer::singleShot(timeoutMs, this, [this] {
            m_results.clear();
            finish();
        });
    }
    ~WorkspaceCapture() override
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

private:
    void read()
    {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got > 0) {
                m_data.append(buffer, got);
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && errno == EAGAIN) {
                return;
            }
            // The end, or a broken pipe: what is there is all there is.
            m_notifier->setEnabled(false);
            m_ended = true;
            if (m_replied) {
                finish();
            }
            return;
        }
    }

    void finish()
    {
        if (m_finished) {
            return;
        }
        m_finished = true;
        const QImage image = m_replied && m_ended ? pictureOf(m_results, m_data) : QImage();
        if (m_done) {
            m_done(image);
        }
        deleteLater();
    }

    std::function<void(QImage)> m_done;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_data;
    QVariantMap m_results;
    bool m_replied = false;
    bool m_ended = false;
    bool m_finished = false;
};

} // namespace

void KWinScreenShot::captureWorkspace(const QDBusConnection& bus, int timeoutMs, QObject* context,
                                      std::function<void(QImage)> done)
{
    // Told from the event loop, even when the pipe could not be made.
    QMetaObject::invokeMethod(
        context,
        [bus, timeoutMs, context, done = std::move(done)]() mutable {
            new WorkspaceCapture(bus, timeoutMs, context, std::move(done));
        },
        Qt::QueuedConnection);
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
        const QDBusMessage call = captureCall(fds[1]);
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
    return pictureOf(results, data);
}
