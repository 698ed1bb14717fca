/*
 * Turns the application configuration into JSON bytes and back, and keeps those bytes in one file
 * whose path is fixed at construction. Both loads and the save go through readStored, which tells
 * an absent file from one that exists but does not decode. load only reads, while loadRecovering
 * and save work under the file lock and may move an undecodable file away first. Values are
 * clamped both when loaded and when saved, so a hand-edited file cannot hand out-of-range settings
 * to the callers of the loads.
 */
#include "DesignSettingsStore.h"

#include "ZorvDesignCore/Models/DesignConfigCoding.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvFileLock.h"
#include "ZorvKit/Utilities/ZorvFileSetAside.h"
#include "ZorvKit/Utilities/ZorvPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

const QString settingsFileName = QStringLiteral("settings.json");

} // namespace

DesignSettingsStore::DesignSettingsStore(const std::optional<QString>& directory, Clock clock)
    : m_fileURL(QDir(directory.value_or(defaultDirectory())).filePath(settingsFileName)), m_clock(std::move(clock))
{
}

QString DesignSettingsStore::defaultDirectory()
{
    return ZorvPaths::dataPath(QStringLiteral("Corvane/ZorvDesign"));
}

std::optional<QByteArray> DesignSettingsStore::encode(const DesignAppConfig& config)
{
    const auto object = DesignConfigCoding::encode(config);
    if (!object) {
        return std::nullopt;
    }
    // QJsonObject keeps its keys sorted, so equal configurations give identical bytes.
    return QJsonDocument(*object).toJson(QJsonDocument::Indented);
}

std::optional<DesignAppConfig> DesignSettingsStore::decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return DesignConfigCoding::decodeAppConfig(document.object());
}

DesignSettingsStore::Stored DesignSettingsStore::readStored() const
{
    QFile file(m_fileURL);
    if (!file.exists()) {
        return {};
    }
    // A file that cannot be opened counts as undecodable, as it always has: it is set aside too.
    return {true, file.open(QIODevice::ReadOnly) ? decode(file.readAll()) : std::nullopt};
}

DesignAppConfig DesignSettingsStore::load() const
{
    const Stored stored = readStored();
    return stored.config ? stored.config->clamped() : DesignAppConfig::defaults();
}

DesignSettingsStore::Recovery DesignSettingsStore::loadRecovering() const
{
    // Covers the read and the move together, so the file that is set aside is the one that was
    // found undecodable.
    const ZorvFileLock lock(m_fileURL);
    const Stored stored = readStored();
    // An absent file and a decodable one both end here; only a file that exists without a config
    // goes on to be moved.
    if (!stored.exists || stored.config) {
        return {stored.config ? stored.config->clamped() : DesignAppConfig::defaults(), std::nullopt, false};
    }
    const std::optional<QString> aside = ZorvFileSetAside::setAside(m_fileURL, m_clock());
    return {DesignAppConfig::defaults(), aside, !aside.has_value()};
}

bool DesignSettingsStore::setAsideUndecodableFile() const
{
    // Reads the file afresh, since another process may have rewritten it after the last load.
    // Takes no lock of its own: save already holds it. True means the path may be overwritten.
    const Stored stored = readStored();
    return !stored.exists || stored.config || ZorvFileSetAside::setAside(m_fileURL, m_clock()).has_value();
}

bool DesignSettingsStore::save(const DesignAppConfig& config) const
{
    const QFileInfo info(m_fileURL);
    if (!ZorvPaths::makePrivatePath(info.absolutePath())) {
        return false;
    }
    // Encoded before the lock and before anything is moved, so a value JSON cannot hold fails with
    // the old file still in place.
    const auto data = encode(config.clamped());
    if (!data) {
        return false;
    }
    // The app and command-line calls write the same file: one at a time.
    const ZorvFileLock lock(m_fileURL);
    // The user's palettes and collections in a file we cannot read must survive this save.
    if (!setAsideUndecodableFile()) {
        return false;
    }
    return ZorvAtomicFile::write(m_fileURL, *data, ZorvAtomicFile::Access::ownerOnly);
}
