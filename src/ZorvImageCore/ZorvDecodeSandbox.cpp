/*
 * Sends decode requests to a helper process over its pipes and turns the replies, or their
 * absence, into an Outcome. probePDF and renderSVG build the request, run picks the calling
 * thread's Helper, and Helper::decode writes the request and collects the reply before the
 * deadline. Budget and disabled flag are process-wide atomics, because any thread may probe while
 * another changes them.
 */
#include "ZorvDecodeSandbox.h"

#include "ZorvDecodeProtocol.h"
#include "ZorvImageCodecModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <memory>

namespace ZorvDecodeSandbox {
namespace {

std::atomic<int> g_milliseconds{Budget{}.milliseconds};
std::atomic<qint64> g_memoryBytes{Budget{}.memoryBytes};
std::atomic<bool> g_disabled{false};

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
        // The clock starts after ensureStarted, so launching a helper does not use up the decode's
        // time. All waits for one reply share this single budget: after 3000 of 5000 ms, the next
        // wait gets at most 2000.
        QElapsedTimer timer;
        timer.start();
        const int budget = g_milliseconds.load();
        const auto remaining = [&] { return std::max<qint64>(0, budget - timer.elapsed()); };
        m_process->write(request);
        QByteArray response;
        qint64 expected = ZorvDecodeProtocol::responseHeaderBytes;
        while (response.size() < expected) {
            // Bytes already buffered are read without waiting, as waitForReadyRead reports only
            // new arrivals.
            if (m_process->bytesAvailable() == 0 && !m_process->waitForReadyRead(int(remaining()))) {
                // Out of time, or the helper died (a crash is taken as its memory limit).
                const bool died = m_process->state() == QProcess::NotRunning;
                const bool crashed = died && m_process->exitStatus() == QProcess::CrashExit;
                // The process state is read before this call, which destroys the QProcess.
                // Stopping also keeps a late reply from being taken as the answer to the next
                // request.
                stop();
                return {died && !crashed ? Outcome::failed : Outcome::overBudget, {}};
            }
            response += m_process->read(expected - response.size());
            // Reading stops at the header first, then the target grows to the full length. A reply
            // without a preview stays at 20 bytes and ends the loop.
            if (response.size() == ZorvDecodeProtocol::responseHeaderBytes &&
                expected == ZorvDecodeProtocol::responseHeaderBytes) {
                const std::optional<qint64> total = ZorvDecodeProtocol::responseSize(response);
                if (!total) {
                    stop();
                    return {Outcome::failed, {}};
                }
                expected = *total;
            }
        }
        const std::optional<ZorvImageProbe> probe = ZorvDecodeProtocol::decodeResponse(response);
        return probe ? Result{Outcome::decoded, *probe} : Result{Outcome::failed, {}};
    }

private:
    bool ensureStarted()
    {
        if (m_process && m_process->state() == QProcess::Running) {
            return true;
        }
        // Clears away a helper that has exited since the last request.
        stop();
        const std::optional<QString> helper = helperPath();
        if (!helper || g_disabled.load()) {
            return false;
        }
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Handing over the path makes ZorvImageCodecModule in the helper try the same module file
        // first. Asking for it loads the module in this process too.
        const QString module = ZorvImageCodecModule::modulePath();
        if (!module.isEmpty()) {
            environment.insert(QStringLiteral("ZORV_IMAGE_CODECS_MODULE"), module);
        }
        // The memory limit is passed only at launch, so a later setBudget reaches a running
        // helper's time budget but not its memory limit.
        environment.insert(QStringLiteral("ZORV_DECODE_MEMORY_BYTES"), QString::number(g_memoryBytes.load()));
        m_process->setProcessEnvironment(environment);
        m_process->setStandardErrorFile(QProcess::nullDevice());
        m_process->start(*helper, {QStringLiteral("serve")});
        // Resetting here makes the next request try a fresh launch.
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
    // Checked before a Helper is involved because the outcomes differ: unavailable lets
    // ZorvImageDecoder decode in process, while notStarted does not.
    if (g_disabled.load() || !helperPath()) {
        return {Outcome::unavailable, {}};
    }
    // Requests on different threads never share a pipe, and the destructor kills the helper when
    // its thread ends.
    thread_local Helper helper;
    return helper.decode(request);
}

} // namespace

Budget budget()
{
    return {g_milliseconds.load(), g_memoryBytes.load()};
}

void setBudget(Budget value)
{
    g_milliseconds = value.milliseconds;
    g_memoryBytes = value.memoryBytes;
}

void setDisabled(bool disabled)
{
    g_disabled = disabled;
}

std::optional<QString> helperPath()
{
    // The search runs once per process, so later changes to the variable or the directories have
    // no effect. An override is returned as given; only the two standard places are tested for an
    // executable.
    static const std::optional<QString> path = []() -> std::optional<QString> {
        const QString override = qEnvironmentVariable("ZORV_DECODER_HELPER");
        if (!override.isEmpty()) {
            return override;
        }
        // Beside the programs: ../lib in the build tree, ../<libdir>/zorvdesign when installed.
        const QDir programs(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QDir::currentPath());
        for (const char* relative : {ZORV_DECODER_INSTALLED_DIR, "../lib"}) {
            const QString candidate =
                programs.filePath(QString::fromLatin1(relative) + QStringLiteral("/zorvdesign-decoder"));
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
    // The length counts encoded bytes, not characters: /tmp/a.pdf is sent as "pdf 10", a newline
    // and the ten bytes.
    const QByteArray encoded = QFile::encodeName(path);
    return run("pdf " + QByteArray::number(encoded.size()) + '\n' + encoded);
}

Result renderSVG(const QByteArray& svg, QSize size)
{
    // The line carries width, height and byte count, so 2048 bytes drawn at 300 x 200 begin with
    // "svg 300 200 2048".
    return run("svg " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + ' ' +
               QByteArray::number(svg.size()) + '\n' + svg);
}

} // namespace ZorvDecodeSandbox
