#include "ZorvDecodeSandbox.h"

#include "ZorvImageCodecModule.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace ZorvDecodeSandbox {
namespace {

constexpr char kMagic[4] = {'Z', 'R', 'V', '1'};
// A path or an SVG document the sandbox is asked to decode (SVGs are read up to 32 MB).
constexpr qint64 maxRequestBytes = 64LL * 1024 * 1024;

std::atomic<int> g_milliseconds{Budget{}.milliseconds};
std::atomic<qint64> g_memoryBytes{Budget{}.memoryBytes};
std::atomic<bool> g_disabled{false};

// Header (magic, page or picture size, preview size) and the preview's premultiplied ARGB rows.
QByteArray encode(const ZorvImageProbe& probe)
{
    QByteArray out(kMagic, 4);
    QDataStream stream(&out, QIODevice::Append);
    const QImage preview = probe.preview ? probe.preview->convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
    stream << qint32(probe.width) << qint32(probe.height) << qint32(preview.width()) << qint32(preview.height());
    for (int y = 0; y < preview.height(); ++y) {
        out.append(reinterpret_cast<const char*>(preview.constScanLine(y)), preview.width() * 4);
    }
    return out;
}

// The whole response's length, from its 20-byte header.
std::optional<qint64> responseSize(const QByteArray& header)
{
    if (header.size() < 20 || !header.startsWith(QByteArray(kMagic, 4))) {
        return std::nullopt;
    }
    QDataStream stream(header.mid(12, 8));
    qint32 previewWidth = 0, previewHeight = 0;
    stream >> previewWidth >> previewHeight;
    if (previewWidth < 0 || previewHeight < 0 || previewWidth > 4096 || previewHeight > 4096) {
        return std::nullopt;
    }
    return 20 + qint64(previewWidth) * previewHeight * 4;
}

std::optional<ZorvImageProbe> decodeResponse(const QByteArray& data)
{
    if (data.size() < 20 || !data.startsWith(QByteArray(kMagic, 4))) {
        return std::nullopt;
    }
    QDataStream stream(data.mid(4, 16));
    qint32 width = 0, height = 0, previewWidth = 0, previewHeight = 0;
    stream >> width >> height >> previewWidth >> previewHeight;
    if (previewWidth < 0 || previewHeight < 0 || previewWidth > 4096 || previewHeight > 4096 ||
        data.size() != 20 + qint64(previewWidth) * previewHeight * 4) {
        return std::nullopt;
    }
    ZorvImageProbe probe{width, height, std::nullopt};
    if (previewWidth > 0 && previewHeight > 0) {
        QImage preview(previewWidth, previewHeight, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < previewHeight; ++y) {
            std::memcpy(preview.scanLine(y), data.constData() + 20 + qint64(y) * previewWidth * 4, std::size_t(previewWidth) * 4);
        }
        probe.preview = preview;
    }
    return probe;
}

// One helper per probing thread, kept between files: starting the helper (loading Qt, poppler and
// librsvg) costs several times a page's decode, so a process per file would make every PDF import
// several times slower. A helper that overruns its budget is killed; the next file starts another.
class Helper
{
public:
    ~Helper() { stop(); }

    Result decode(const QByteArray& request)
    {
        if (!ensureStarted()) {
            return {Outcome::notStarted, {}};
        }
        QElapsedTimer timer;
        timer.start();
        const int budget = g_milliseconds.load();
        const auto remaining = [&] { return std::max<qint64>(0, budget - timer.elapsed()); };
        m_process->write(request);
        QByteArray response;
        qint64 expected = 20;
        while (response.size() < expected) {
            if (m_process->bytesAvailable() == 0 && !m_process->waitForReadyRead(int(remaining()))) {
                // Out of time, or the helper died (a crash is taken as its memory limit).
                const bool died = m_process->state() == QProcess::NotRunning;
                const bool crashed = died && m_process->exitStatus() == QProcess::CrashExit;
                stop();
                return {died && !crashed ? Outcome::failed : Outcome::overBudget, {}};
            }
            response += m_process->read(expected - response.size());
            if (response.size() == 20 && expected == 20) {
                const std::optional<qint64> total = responseSize(response);
                if (!total) {
                    stop();
                    return {Outcome::failed, {}};
                }
                expected = *total;
            }
        }
        const std::optional<ZorvImageProbe> probe = decodeResponse(response);
        return probe ? Result{Outcome::decoded, *probe} : Result{Outcome::failed, {}};
    }

private:
    bool ensureStarted()
    {
        if (m_process && m_process->state() == QProcess::Running) {
            return true;
        }
        stop();
        const std::optional<QString> helper = helperPath();
        if (!helper || g_disabled.load()) {
            return false;
        }
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString module = ZorvImageCodecModule::modulePath();
        if (!module.isEmpty()) {
            environment.insert(QStringLiteral("ZORV_IMAGE_CODECS_MODULE"), module);
        }
        environment.insert(QStringLiteral("ZORV_DECODE_MEMORY_BYTES"), QString::number(g_memoryBytes.load()));
        m_process->setProcessEnvironment(environment);
        m_process->setStandardErrorFile(QProcess::nullDevice());
        m_process->start(*helper, {QStringLiteral("serve")});
        if (!m_process->waitForStarted(10000)) {
            m_process.reset();
            return false;
        }
        return true;
    }

    void stop()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(1000);
            m_process.reset();
        }
    }

    std::unique_ptr<QProcess> m_process;
};

Result run(const QByteArray& request)
{
    if (g_disabled.load() || !helperPath()) {
        return {Outcome::unavailable, {}};
    }
    thread_local Helper helper;
    return helper.decode(request);
}

bool writeAll(const QByteArray& data)
{
    qint64 written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, data.constData() + written, std::size_t(data.size() - written));
        if (n <= 0) {
            return false;
        }
        written += n;
    }
    return true;
}

void limitSelf()
{
#if !defined(__SANITIZE_ADDRESS__)
    // (The address sanitizer reserves terabytes of shadow memory and cannot run under a data limit.)
    const qint64 bytes = qEnvironmentVariable("ZORV_DECODE_MEMORY_BYTES").toLongLong();
    if (bytes > 0) {
        const rlimit data{rlim_t(bytes), rlim_t(bytes)};
        setrlimit(RLIMIT_DATA, &data);
    }
#endif
}

} // namespace

Budget budget() { return {g_milliseconds.load(), g_memoryBytes.load()}; }

void setBudget(Budget value)
{
    g_milliseconds = value.milliseconds;
    g_memoryBytes = value.memoryBytes;
}

void setDisabled(bool disabled) { g_disabled = disabled; }

std::optional<QString> helperPath()
{
    static const std::optional<QString> path = []() -> std::optional<QString> {
        const QString override = qEnvironmentVariable("ZORV_DECODER_HELPER");
        if (!override.isEmpty()) {
            return override;
        }
        // Beside the programs: ../lib in the build tree, ../<libdir>/zorvdesign when installed.
        const QDir programs(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
        for (const char* relative : {ZORV_DECODER_INSTALLED_DIR, "../lib"}) {
            const QString candidate = programs.filePath(QString::fromLatin1(relative) + QStringLiteral("/zorvdesign-decoder"));
            if (QFileInfo(candidate).isExecutable()) {
                return QDir::cleanPath(candidate);
            }
        }
        return std::nullopt;
    }();
    return path;
}

// A request is a line naming the work and the length of what follows, then those bytes.
Result probePDF(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    return run("pdf " + QByteArray::number(encoded.size()) + '\n' + encoded);
}

Result renderSVG(const QByteArray& svg, QSize size)
{
    return run("svg " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + ' ' +
               QByteArray::number(svg.size()) + '\n' + svg);
}

int helperMain(int argc, char** argv)
{
    limitSelf();
    QCoreApplication app(argc, argv);
    const ZorvImageCodecTable* codecs = ZorvImageCodecModule::codecs();
    if (!codecs || QCoreApplication::arguments().value(1) != u"serve") {
        return 2;
    }
    // One request after another until the application closes the pipe.
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return 1;
    }
    for (;;) {
        const QList<QByteArray> words = input.readLine(256).trimmed().split(' ');
        if (words.size() < 2) {
            return 0;
        }
        const qint64 length = words.last().toLongLong();
        if (length < 0 || length > maxRequestBytes) {
            return 2;
        }
        QByteArray payload;
        while (payload.size() < length) {
            const QByteArray part = input.read(length - payload.size()); // blocks until some arrive
            if (part.isEmpty()) {
                return 1;
            }
            payload += part;
        }
        ZorvImageProbe probe;
        if (words.first() == "pdf" && words.size() == 2) {
            probe = codecs->probePDF(QFile::decodeName(payload));
        } else if (words.first() == "svg" && words.size() == 4) {
            const QSize size(words.at(1).toInt(), words.at(2).toInt());
            if (!size.isEmpty() && size.width() <= 4096 && size.height() <= 4096) {
                probe.preview = codecs->renderSVG(payload, size);
                probe.width = size.width();
                probe.height = size.height();
            }
        } else {
            return 2;
        }
        if (!writeAll(encode(probe))) {
            return 1;
        }
    }
}

} // namespace ZorvDecodeSandbox
