/*
 * Frames a list of screenshots with one shared configuration and writes a PNG for each. The paths
 * are first turned into a fixed job list, so output names are settled before any rendering starts.
 * Pool threads then decode, render and write one job apiece and push the result onto a queue
 * guarded by a mutex, while the calling thread takes results off, prints progress and counts
 * failures. The job list and configuration are only read once the workers run; the queue is what
 * both sides change.
 */
#include "MockupBatch.h"

#include "ZorvDesignCore/Engine/MockupCompositorEngine.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvImageCore/ZorvImageDecoder.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <deque>

namespace Cli {
namespace {

// The pictures the asset library imports, but for PDF documents, which are no screenshots.
bool isPicture(const QFileInfo& file)
{
    // Lower-cased before the lookup, so SHOT.PNG is compared as "png". Only the part after the
    // last dot counts.
    const QString ending = file.suffix().toLower();
    return file.isFile() && ending != u"pdf" && DesignAssetFormatCases::supportedExtensions().contains(ending);
}

// One picture to frame, with the full path its PNG goes to. Workers read jobs by reference, so the
// list must not change once the pool has started.
struct Job
{
    QString source;
    QString output;
};

// What a worker hands back; the main thread prints, so lines never interleave.
struct Outcome
{
    // Position in the job list, needed because results arrive in the order they finish, not the
    // order they were started.
    qsizetype index = 0;
    ZorvExpected<void, QString> rendered;
};

// Sources in order, folders expanded by name; outputs named after them, with the source's
// ending kept where two would otherwise meet ("a.png" and "a.jpg" give a.png.png and a.jpg.png).
std::vector<Job> plan(const QStringList& sources, const QString& outDir, QStringList& problems)
{
    QStringList files;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        if (info.isDir()) {
            // Subfolders are not entered, and hidden files stay out because QDir::Hidden is not
            // among the filters.
            const QFileInfoList entries = QDir(source).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& entry : entries) {
                if (isPicture(entry)) {
                    files.append(entry.filePath());
                }
            }
        } else if (info.exists()) {
            // A file named directly skips the isPicture test; if it cannot be decoded, renderOne
            // reports it instead of it being dropped silently.
            files.append(source);
        } else {
            problems.append(QStringLiteral("%1: no such file or folder").arg(printable(source)));
        }
    }
    // Counts how many files share a base name before any output is named, so the first of a
    // clashing pair keeps its ending too, not just the later one.
    QHash<QString, int> sharing;
    for (const QString& file : files) {
        ++sharing[QFileInfo(file).completeBaseName()];
    }
    std::vector<Job> jobs;
    QSet<QString> taken;
    for (const QString& file : files) {
        const QFileInfo info(file);
        // A lone shot.v2.jpg becomes shot.v2.png, since completeBaseName drops just the last
        // ending.
        const QString base = sharing.value(info.completeBaseName()) > 1 ? info.fileName() : info.completeBaseName();
        QString name = base + QStringLiteral(".png");
        // The same file given twice, or one folder's a.png beside another's.
        for (int n = 2; taken.contains(name); ++n) {
            // With a.png given twice, both have the base "a.png": the first becomes a.png.png, the
            // second a.png-2.png.
            name = QStringLiteral("%1-%2.png").arg(base).arg(n);
        }
        taken.insert(name);
        jobs.push_back({file, QDir(outDir).filePath(name)});
    }
    return jobs;
}

// Runs on a pool thread, so it returns its error text instead of printing it. The steps stop at
// the first failure, and the output is written only after the whole PNG exists in memory.
ZorvExpected<void, QString> renderOne(const Job& job, const MockupRenderConfig& config, std::optional<int> preview)
{
    if (const auto regular = ZorvBoundedFile::checkRegularFile(job.source); !regular) {
        return regular.error().message;
    }
    const auto image = ZorvImageDecoder::decodeImage(job.source);
    // Must stop here: the renderer also accepts an empty image, as mockupRender passes without
    // --source, and would then frame the sample screen in place of the picture.
    if (!image) {
        return QStringLiteral("cannot read %1 as an image").arg(printable(job.source));
    }
    const auto png = MockupCompositorEngine::renderPNGData(image, config, preview);
    if (!png) {
        return QStringLiteral("%1: %2").arg(printable(job.source), errorDescription(png.error()));
    }
    if (const auto written = ZorvBoundedFile::write(job.output, *png); !written) {
        return written.error().message;
    }
    return {};
}

} // namespace

int renderMockupBatch(const Invocation& invocation, const MockupRenderConfig& config, std::optional<int> preview,
                      const QStringList& sources, const QString& outDir)
{
    QStringList problems;
    const std::vector<Job> jobs = plan(sources, outDir, problems);
    for (const QString& problem : problems) {
        invocation.err << "zorvdesign-cli: " << problem << '\n';
    }
    // Comes before the folder is made, so a run with nothing to frame leaves no empty folder
    // behind.
    if (jobs.empty()) {
        return invocation.fail(
            QStringLiteral("no pictures to frame in %1").arg(printable(sources.join(QStringLiteral(", ")))));
    }
    // mkpath also makes missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(outDir)) {
        return invocation.fail(QStringLiteral("cannot make the folder %1").arg(printable(outDir)));
    }

    // One render per core: each holds a decoded screenshot and a full canvas, so more would only
    // add memory.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    QMutex mutex;
    QWaitCondition finished;
    std::deque<Outcome> done;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // The index is captured by value because the loop goes on changing it; everything else is
        // a reference to a local of this function, which therefore has to outlive the workers.
        pool.start([&, i] {
            // Rendered before the lock is taken, so workers wait for each other only while
            // queueing a result.
            Outcome outcome{qsizetype(i), renderOne(jobs[i], config, preview)};
            const QMutexLocker lock(&mutex);
            done.push_back(std::move(outcome));
            finished.wakeOne();
        });
    }
    const qsizetype total = qsizetype(jobs.size());
    qsizetype failed = 0;
    // Takes exactly one outcome per job, which is why a failed job must queue an outcome too. The
    // number printed counts finished jobs: if the fifth job ends first, it is shown as 1.
    for (qsizetype reported = 0; reported < total; ++reported) {
        Outcome outcome;
        {
            QMutexLocker lock(&mutex);
            // A loop and not a single test, since a wait may wake without cause, and results
            // queued before the wait began must be taken without waiting.
            while (done.empty()) {
                finished.wait(&mutex);
            }
            outcome = std::move(done.front());
            done.pop_front();
        }
        const Job& job = jobs[std::size_t(outcome.index)];
        if (!outcome.rendered) {
            ++failed;
            invocation.err << "[" << reported + 1 << "/" << total << "] failed: " << outcome.rendered.error() << '\n';
        } else {
            invocation.err << "[" << reported + 1 << "/" << total << "] " << printable(QFileInfo(job.source).fileName())
                           << " -> " << printable(job.output) << '\n';
        }
        // Flushed per line so progress shows while later pictures are still rendering.
        invocation.err.flush();
    }
    // The last outcome can be taken while its worker is still leaving the lambda. The mutex,
    // condition and queue are destroyed before the pool, so the workers must be finished before
    // this function returns.
    pool.waitForDone();
    // A path that was not found never became a job, so it is missing from the total but still
    // makes the run fail.
    const bool allWell = failed == 0 && problems.isEmpty();
    // A run with failures says how it went on stderr only, as every failing command does.
    QTextStream& summary = allWell ? invocation.out : invocation.err;
    summary << "Rendered " << total - failed << " of " << total << (total == 1 ? " mockup" : " mockups") << " into "
            << printable(outDir) << '\n';
    return allWell ? success : failure;
}

} // namespace Cli
