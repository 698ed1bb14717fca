/*
 * Passes each job to a background closure and brings its result back through finished(), which
 * starts the parked job before it announces the result. The generation numbers and the busy flag
 * stay on the main thread. The open face is shared with the closure, so it survives if the queue
 * is destroyed first.
 */
#include "FontSpecimenRenderQueue.h"

#include "ZorvDesignApp/ViewModels/DesignBackgroundWork.h"
#include "ZorvDesignApp/ViewModels/DesignMainThread.h"

#include <QPointer>

#include <mutex>

// Used by one job at a time; the lock only keeps a job that outlives its queue honest.
struct FontSpecimenRenderQueue::OpenFace
{
    std::mutex mutex;
    QString key;
    std::unique_ptr<FontShapingFace> face;
};

FontSpecimenRenderQueue::FontSpecimenRenderQueue(DesignBackgroundWork& background, QObject* parent)
    : QObject(parent), m_background(background), m_face(std::make_shared<OpenFace>())
{
}

FontSpecimenRenderQueue::~FontSpecimenRenderQueue() = default;

QString FontSpecimenRenderQueue::faceKey(const FontSpecimenJob& job)
{
    // The separators keep neighbouring fields apart: "ab" with "c" and "a" with "bc" give
    // different keys.
    return job.filePath + QChar(0x1F) + job.postScriptName + QChar(0x1F) + job.styleName;
}

quint64 FontSpecimenRenderQueue::request(FontSpecimenJob job)
{
    const quint64 generation = ++m_generation;
    if (m_busy) {
        // A replaced job never runs, so its generation number never comes back in a result.
        m_waiting = std::pair{std::move(job), generation};
    } else {
        start(std::move(job), generation);
    }
    return generation;
}

void FontSpecimenRenderQueue::start(FontSpecimenJob job, quint64 generation)
{
    m_busy = true;
    const QPointer<FontSpecimenRenderQueue> guard(this);
    m_background.run([guard, face = m_face, job = std::move(job), generation](const std::atomic<bool>& stopping) {
        FontSpecimenResult result;
        result.generation = generation;
        result.faceKey = faceKey(job);
        {
            const std::lock_guard lock(face->mutex);
            if (face->key != result.faceKey) {
                // The key is stored before the open, so a face that failed is not tried again
                // until another key comes between.
                face->key = result.faceKey;
                face->face = FontShapingFace::open(job.filePath, job.postScriptName, job.styleName);
            }
            if (face->face) {
                result.designSpace = face->face->designSpace();
                result.images.reserve(job.lines.size());
                for (const FontSpecimenLine& line : job.lines) {
                    if (stopping) {
                        // Leaves fewer images than lines, which a receiver must check before
                        // pairing them.
                        break;
                    }
                    result.images.push_back(face->face->render(line, job.settings));
                }
            }
        }
        applyOnMainThread(guard, [result](FontSpecimenRenderQueue& queue) { queue.finished(result); });
    });
}

void FontSpecimenRenderQueue::finished(const FontSpecimenResult& result)
{
    m_busy = false;
    if (m_waiting) {
        auto [job, generation] = std::move(*m_waiting);
        m_waiting.reset();
        // Starting first means a request made from a rendered() slot finds the queue busy and
        // waits its turn.
        start(std::move(job), generation);
    }
    Q_EMIT rendered(result);
}
