#pragma once

// A small on-disk cache of FreeType readings, keyed by file path, modification time and face
// index, so that a warm catalog load costs about what listing the fonts costs.

#include "FontPlatform.h"

#include <QHash>

class FontFaceCache
{
public:
    // Reads the cache file (a missing or broken one is simply empty).
    explicit FontFaceCache(QString filePath);

    std::optional<RealFontInfo> find(const QString& fontPath, qint64 modifiedMs, int faceIndex);
    void insert(const QString& fontPath, qint64 modifiedMs, int faceIndex, const RealFontInfo& info);

    // Writes the entries used since loading, when anything changed. The cache is only an
    // accelerator: a failed write loses nothing.
    void save();

    // XDG cache folder: Corvane/ZorvDesign/font-faces.json.
    static QString defaultFilePath();

private:
    struct Entry
    {
        qint64 modifiedMs = 0;
        RealFontInfo info;
        bool used = false;
    };

    static QString key(const QString& fontPath, int faceIndex);

    QString m_filePath;
    QHash<QString, Entry> m_entries;
    bool m_dirty = false;
};
