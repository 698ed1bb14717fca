#include "ZorvDecodeSandbox.h"

#include "ZorvImageCodecModule.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace ZorvDecodeSandbox {
namespace {

constexpr char kMagic[4] = {'Z', 'R', 'V', '1'};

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

std::optional<ZorvImageProbe> decode(const QByteArray& data)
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

Result run(const QStringList& arguments, const QByteArray& input)
{
    const std::optional<QString> helper = helperPath();
    if (!helper || g_disabled.load()) {
        return {Outcome::unavailable, {}};
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString module = ZorvImageCodecModule::modulePath();
    if (!module.isEmpty()) {
        environment.insert(QStringLiteral("ZORV_IMAGE_CODECS_MODULE"), module);
    }
    environment.insert(QStringLiteral("ZORV_DECODE_MEMORY_BYTES"), QString::number(g_memoryBytes.load()));
    environment.insert(QStringLiteral("ZORV_DECODE_SECONDS"), QString::number((g_milliseconds.load() + 999) / 1000));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(*helper, arguments);
    if (!process.waitForStarted(g_milliseconds.load())) {
        return {Outcome::unavailable, {}};
    }
    if (!input.isEmpty()) {
        process.write(input);
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(g_milliseconds.load())) {
        process.kill();
        process.waitForFinished(1000);
        return {Outcome::overBudget, {}};
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        // Killed by its own limits (CPU time, memory).
        return {Outcome::overBudget, {}};
    }
    if (process.exitCode() != 0) {
        return {Outcome::failed, {}};
    }
    const std::optional<ZorvImageProbe> probe = decode(process.readAllStandardOutput());
    return probe ? Result{Outcome::decoded, *probe} : Result{Outcome::failed, {}};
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
    const qint64 seconds = qEnvironmentVariableIntValue("ZORV_DECODE_SECONDS");
    if (seconds > 0) {
        const rlimit cpu{rlim_t(seconds), rlim_t(seconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
    }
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

Result probePDF(const QString& path)
{
    return run({QStringLiteral("pdf"), path}, {});
}

Result renderSVG(const QByteArray& svg, QSize size)
{
    return run({QStringLiteral("svg"), QString::number(size.width()), QString::number(size.height())}, svg);
}

int helperMain(int argc, char** argv)
{
    limitSelf();
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const ZorvImageCodecTable* codecs = ZorvImageCodecModule::codecs();
    if (!codecs || arguments.isEmpty()) {
        return 2;
    }
    ZorvImageProbe probe;
    if (arguments.first() == u"pdf" && arguments.size() == 2) {
        probe = codecs->probePDF(arguments.at(1));
    } else if (arguments.first() == u"svg" && arguments.size() == 3) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            return 1;
        }
        const QSize size(arguments.at(1).toInt(), arguments.at(2).toInt());
        if (size.isEmpty() || size.width() > 4096 || size.height() > 4096) {
            return 2;
        }
        probe.preview = codecs->renderSVG(input.readAll(), size);
        probe.width = size.width();
        probe.height = size.height();
    } else {
        return 2;
    }
    return writeAll(encode(probe)) ? 0 : 1;
}

} // namespace ZorvDecodeSandbox
