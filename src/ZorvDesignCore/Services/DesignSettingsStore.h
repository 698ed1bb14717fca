#pragma once

// Keeps the whole configuration in one JSON file. Every load reads the file and every save
// rewrites it; a file that no longer decodes is set aside before a save would replace it.

#include "ZorvDesignCore/Models/DesignConfig.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class DesignSettingsStore
{
public:
    using Clock = std::function<QDateTime()>;

    // No directory: Corvane/ZorvDesign/settings.json under the XDG data folder. With a directory:
    // settings.json directly inside it. Touches nothing on disk.
    explicit DesignSettingsStore(const std::optional<QString>& directory = std::nullopt,
                                 Clock clock = &QDateTime::currentDateTimeUtc);

    const QString& fileURL() const { return m_fileURL; }

    // The stored configuration (clamped), or a fresh default one when there is no readable,
    // decodable file. Never fails.
    DesignAppConfig load() const;

    struct Recovery
    {
        DesignAppConfig config;
        // Where a file that no longer decoded was moved, so the user can be told; nothing when
        // the file was fine or absent.
        std::optional<QString> setAsidePath;
        // It did not decode and could not be moved either (it is tried again at the next save).
        bool damagedInPlace = false;
    };
    // As load, but a file that no longer decodes is set aside at once, as the next save would,
    // and the caller learns where it went.
    Recovery loadRecovering() const;

    // Writes the clamped configuration atomically; false when nothing was written.
    bool save(const DesignAppConfig& config) const;

    // Pretty JSON with sorted keys, as written to disk; nothing for a value JSON cannot hold.
    static std::optional<QByteArray> encode(const DesignAppConfig& config);
    static std::optional<DesignAppConfig> decode(const QByteArray& data);

    // Folder of the app's own files: Corvane/ZorvDesign under the XDG data folder.
    static QString defaultDirectory();

private:
    struct Stored
    {
        bool exists = false;
        std::optional<DesignAppConfig> config; // nothing when the file does not decode
    };
    Stored readStored() const;
    bool setAsideUndecodableFile() const;

    QString m_fileURL;
    Clock m_clock;
};
