#pragma once

// The runtime log of one application: every event goes to syslog and, as one JSON object per line,
// to a size-rotated file under Corvane/<app>/logs. Secrets are masked before either sees it.
// Any thread may log; lines never interleave.

#include "ZorvAppVersion.h"
#include "ZorvLogEntry.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ZorvAppLogger
{
public:
    using VersionProvider = std::function<ZorvAppVersion()>;

    // The process's logger for `appName`, created on first use (2 MiB files, 5 rotated copies).
    // A later call returns the same logger and keeps its first version provider.
    static ZorvAppLogger& shared(const QString& appName, VersionProvider versionProvider = {});

    // `directory` empty: Corvane/<appName>/logs under the XDG data folder. Touches no file.
    ZorvAppLogger(const QString& appName, const std::optional<QString>& directory = std::nullopt,
                  quint64 maxFileBytes = 2097152, int maxRotatedFiles = 5, VersionProvider versionProvider = {});

    const QString& appName() const { return m_appName; }
    const QString& logDirectoryURL() const { return m_logDirectory; }
    const QString& currentLogFileURL() const { return m_currentLogFile; }
    quint64 maxFileBytes() const { return m_maxFileBytes; }
    int maxRotatedFiles() const { return m_maxRotatedFiles; }

    // False when the entry could not be written to the log file (the system log still has it).
    bool log(ZorvLogLevel level, const QString& category, const QString& message);
    void debug(const QString& message, const QString& category) { log(ZorvLogLevel::debug, category, message); }
    void info(const QString& message, const QString& category) { log(ZorvLogLevel::info, category, message); }
    void warn(const QString& message, const QString& category) { log(ZorvLogLevel::warn, category, message); }
    void error(const QString& message, const QString& category) { log(ZorvLogLevel::error, category, message); }

    static QString redactSecrets(const QString& message);

    // Newest first, at or above the level; undecodable lines are skipped.
    std::vector<ZorvLogEntry> recentEntries(int limit, ZorvLogLevel minimumLevel) const;
    // Oldest first, one line per entry, no trailing line feed.
    QString exportPlainText(int limit, ZorvLogLevel minimumLevel) const;
    void clear();
    // Shows the file (or the folder) in the desktop's file manager without waiting for it;
    // `failed` runs later, on the main thread, when nothing could show it.
    void revealInFinder(std::function<void()> failed = {}) const;

private:
    QString rotatedFile(int index) const;
    void rotateIfNeeded();

    QString m_appName;
    QString m_logDirectory;
    QString m_currentLogFile;
    QString m_subsystem;
    quint64 m_maxFileBytes;
    int m_maxRotatedFiles;
    VersionProvider m_versionProvider;
    mutable QMutex m_lock;
};
