#include "FontFaceCache.h"

#include "ZorvKit/Utilities/ZorvPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// 2: faces carry their weight axis; 3: the symbol-characters trait.
constexpr int cacheVersion = 3;

} // namespace

FontFaceCache::FontFaceCache(QString filePath) : m_filePath(std::move(filePath))
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(QStringLiteral("version")).toInt() != cacheVersion) {
        return;
    }
    const QJsonObject faces = root.value(QStringLiteral("faces")).toObject();
    m_entries.reserve(faces.size());
    for (auto it = faces.constBegin(); it != faces.constEnd(); ++it) {
        const QJsonObject object = it.value().toObject();
        Entry entry;
        entry.modifiedMs = object.value(QStringLiteral("mtime")).toInteger();
        entry.info.glyphCount = object.value(QStringLiteral("glyphs")).toInteger();
        entry.info.symbolicTraits = static_cast<std::uint32_t>(object.value(QStringLiteral("traits")).toInteger());
        for (const QJsonValue& axis : object.value(QStringLiteral("axes")).toArray()) {
            entry.info.variationAxes.append(axis.toString());
        }
        if (const QJsonArray weight = object.value(QStringLiteral("wght")).toArray(); weight.size() == 2) {
            entry.info.weightAxis = std::pair{weight.at(0).toDouble(), weight.at(1).toDouble()};
        }
        m_entries.insert(it.key(), entry);
    }
}

QString FontFaceCache::defaultFilePath()
{
    return QDir(ZorvPaths::cacheHome()).filePath(QStringLiteral("Corvane/ZorvDesign/font-faces.json"));
}

QString FontFaceCache::key(const QString& fontPath, int faceIndex)
{
    // Face 2 of /f/a.ttc gets "/f/a.ttc#2". The modification time stays out of the key, so a new
    // reading of a changed file replaces the old one.
    return fontPath + QLatin1Char('#') + QString::number(faceIndex);
}

std::optional<RealFontInfo> FontFaceCache::find(const QString& fontPath, qint64 modifiedMs, int faceIndex)
{
    const auto it = m_entries.find(key(fontPath, faceIndex));
    if (it == m_entries.end() || it->modifiedMs != modifiedMs) {
        return std::nullopt;
    }
    // Marks the entry so that save() keeps it.
    it->used = true;
    return it->info;
}

void FontFaceCache::insert(const QString& fontPath, qint64 modifiedMs, int faceIndex, const RealFontInfo& info)
{
    m_entries.insert(key(fontPath, faceIndex), Entry{modifiedMs, info, true});
    m_dirty = true;
}

void FontFaceCache::save()
{
    // Entries not used by this load belong to fonts that are gone (or to another configuration).
    const auto unused = std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry& e) { return !e.used; });
    if (!m_dirty && unused == 0) {
        return;
    }
    QJsonObject faces;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!it->used) {
            continue;
        }
        QJsonObject face{
            {QStringLiteral("mtime"), it->modifiedMs},
            {QStringLiteral("glyphs"), it->info.glyphCount},
            {QStringLiteral("traits"), static_cast<qint64>(it->info.symbolicTraits)},
            {QStringLiteral("axes"), QJsonArray::fromStringList(it->info.variationAxes)},
        };
        if (it->info.weightAxis) {
            face.insert(QStringLiteral("wght"), QJsonArray{it->info.weightAxis->first, it->info.weightAxis->second});
        }
        faces.insert(it.key(), face);
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("version"), cacheVersion}, {QStringLiteral("faces"), faces}})
                   .toJson(QJsonDocument::Compact));
    file.commit();
}
