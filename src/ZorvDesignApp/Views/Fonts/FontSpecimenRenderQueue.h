#pragma once

// Shapes and draws the font tab's specimens on the studio's own background lane, one job at a
// time: while one runs, a newer request replaces any still waiting, so dragging a slider draws
// the latest position next and never queues up stale ones. The face stays open between jobs
// for as long as the same face is asked for. Results come back on the main thread.

#include "ZorvDesignCore/Engine/FontShapingFace.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class DesignBackgroundWork;

struct FontSpecimenJob
{
    QString filePath;
    QString postScriptName;
    QString styleName;
    FontVariationSettings settings;
    std::vector<FontSpecimenLine> lines;
};

struct FontSpecimenResult
{
    quint64 generation = 0;
    QString faceKey;
    std::optional<FontDesignSpace> designSpace; // none when the file cannot be read as a font
    std::vector<QImage> images;                 // one per line, in order; empty without a face
};

class FontSpecimenRenderQueue : public QObject
{
    Q_OBJECT
public:
    explicit FontSpecimenRenderQueue(DesignBackgroundWork& background, QObject* parent = nullptr);
    ~FontSpecimenRenderQueue() override;

    static QString faceKey(const FontSpecimenJob& job);
    // The generation its result will carry.
    quint64 request(FontSpecimenJob job);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void rendered(const FontSpecimenResult& result);

private:
    struct OpenFace;
    void start(FontSpecimenJob job, quint64 generation);
    void finished(const FontSpecimenResult& result);

    DesignBackgroundWork& m_background;
    std::shared_ptr<OpenFace> m_face;
    quint64 m_generation = 0;
    bool m_busy = false;
    std::optional<std::pair<FontSpecimenJob, quint64>> m_waiting;
};
