#include "ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvPaths.h"

#include "ZorvUserDefaults.h"


#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <syslog.h>

namespace {

struct Redaction
{
    QRegularExpression pattern;
    QString replacement;
};

const std::vector<Redaction>& redactions()
{
    // Compiled once; the order matters (a bearer token is masked before the generic rules see it).
    static const std::vector<Redaction> rules{
        {QRegularExpression(QStringLiteral("(?i)(bearer\\s+)[A-Za-z0-9._\\-]{8,}")), QStringLiteral("\\1[REDACTED]")},
        {QRegularExpression(QStringLiteral("\\bsk-[A-Za-z0-9_\\-]{10,}\\b")), QStringLiteral("[REDACTED_KEY]")},
        {QRegularExpression(QStringLiteral("\\bAIza[A-Za-z0-9\\-_]{16,}\\b")), QStringLiteral("[REDACTED_KEY]")},
        {QRegularExpression(
             QStringLiteral("(?i)((?:api[_-]?key|token|secret|password)\\s*[=:]\\s*)[^\\s,;\"']+")),
         QStringLiteral("\\1[REDACTED]")},
    };
    return rules;
}

int syslogPriority(ZorvLogLevel level)
{
    switch (level) {
    case ZorvLogLevel::debug:
        return LOG_DEBUG;
    case ZorvLogLevel::info:
        return LOG_INFO;
    case ZorvLogLevel::warn:
    case ZorvLogLevel::error:
        break;
    }
    return LOG_ERR;
}

QString defaultLogDirectory(const QString& appName)
{
    return ZorvPaths::dataPath(QStringLiteral("Corvane/") + appName + QStringLiteral("/logs"));
}

void reportWriteFailure(const QString& appName, const QString& reason)
{
    std::fprintf(stderr, "[ZorvAppLogger:%s] write failed: %s\n", qPrintable(appName), qPrintable(reason));
}

} // namespace

ZorvAppLogger& ZorvAppLogger::shared(const QString& appName, VersionProvider versionProvider)
{
    static QMutex registryLock;
    static QHash<QString, ZorvAppLogger*> registry; // loggers live for the process
    const QMutexLocker lock(&registryLock);
    if (ZorvAppLogger* existing = registry.value(appName)) {
        return *existing;
    }
    auto* logger = new ZorvAppLogger(appName, std::nullopt, 2097152, 5, std::move(versionProvider));
    registry.insert(appName, logger);
    return *logger;
}

ZorvAppLogger::ZorvAppLogger(const QString& appName, const std::optional<QString>& directory, quint64 maxFileBytes,
                             int maxRotatedFiles, VersionProvider versionProvider)
    : m_appName(appName),
      m_logDirectory(directory.value_or(defaultLogDirectory(appName))),
      m_maxFileBytes(std::max<quint64>(maxFileBytes, 4096)),
      m_maxRotatedFiles(std::max(maxRotatedFiles, 1)),
      m_versionProvider(versionProvider ? std::move(versionProvider) : [] { return ZorvAppVersion::current(); })
{
    const QString fileStem = appName.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    m_currentLogFile = QDir(m_logDirectory).filePath(fileStem + QStringLiteral(".log"));
    m_subsystem = ZorvUserDefaults::suiteIdentifierPrefix + QLatin1Char('.') + fileStem;
}

QString ZorvAppLogger::redactSecrets(const QString& message)
{
    QString result = message;
    for (const Redaction& rule : redactions()) {
        if (rule.pattern.isValid()) {
            result.replace(rule.pattern, rule.replacement);
        }
    }
    return result;
}

QString ZorvAppLogger::rotatedFile(int index) const
{
    return m_currentLogFile + QLatin1Char('.') + QString::number(index);
}

void ZorvAppLogger::rotateIfNeeded()
{
    const QFileInfo current(m_currentLogFile);
    if (!current.exists() || static_cast<quint64>(current.size()) < m_maxFileBytes) {
        return;
    }
    QFile::remove(rotatedFile(m_maxRotatedFiles));
    for (int i = m_maxRotatedFiles - 1; i >= 1; --i) {
        if (QFileInfo::exists(rotatedFile(i))) {
            QFile::rename(rotatedFile(i), rotatedFile(i + 1));
        }
    }
    QFile::rename(m_currentLogFile, rotatedFile(1));
}

bool ZorvAppLogger::log(ZorvLogLevel level, const QString& category, const QString& message)
{
    const ZorvAppVersion version = m_versionProvider();
    const QString masked = redactSecrets(message);
    const ZorvLogEntry entry{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                             QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
                             level,
                             category,
                             masked,
                             version.shortVersion,
                             version.buildNumber};

    {
        // syslog keeps the ident pointer: it must outlive every call.
        static const QByteArray ident = m_subsystem.toUtf8();
        static const bool opened = (openlog(ident.constData(), LOG_PID, LOG_USER), true);
        Q_UNUSED(opened);
        syslog(syslogPriority(level), "[%s] %s", category.toUtf8().constData(), masked.toUtf8().constData());
    }

    const QByteArray line = QJsonDocument(entry.toJson()).toJson(QJsonDocument::Compact) + '\n';
    const QMutexLocker lock(&m_lock);
    if (!QDir().mkpath(m_logDirectory)) {
        reportWriteFailure(m_appName, QStringLiteral("could not create %1").arg(m_logDirectory));
        return false;
    }
    rotateIfNeeded();
    if (QFileInfo::exists(m_currentLogFile)) {
        QFile file(m_currentLogFile);
        // Flushed before it counts as written: a full disk shows at the flush, not the write.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() || !file.flush()) {
            reportWriteFailure(m_appName, file.errorString());
            return false;
        }
        return true;
    }
    QSaveFile file(m_currentLogFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !file.commit()) {
        reportWriteFailure(m_appName, file.errorString());
        return false;
    }
    return true;
}

std::vector<ZorvLogEntry> ZorvAppLogger::recentEntries(int limit, ZorvLogLevel minimumLevel) const
{
    std::vector<ZorvLogEntry> entries;
    const QMutexLocker lock(&m_lock);
    QFile file(m_currentLogFile);
    if (limit <= 0 || !file.open(QIODevice::ReadOnly)) {
        return entries;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend() && static_cast<int>(entries.size()) < limit; ++it) {
        if (it->isEmpty()) {
            continue;
        }
        const QJsonDocument document = QJsonDocument::fromJson(*it);
        const auto entry = document.isObject() ? ZorvLogEntry::fromJson(document.object()) : std::nullopt;
        if (entry && entry->level >= minimumLevel) {
            entries.push_back(*entry);
        }
    }
    return entries;
}

QString ZorvAppLogger::exportPlainText(int limit, ZorvLogLevel minimumLevel) const
{
    const std::vector<ZorvLogEntry> entries = recentEntries(limit, minimumLevel);
    QStringList lines;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        lines.append(it->plainTextLine());
    }
    return lines.join(QLatin1Char('\n'));
}

void ZorvAppLogger::clear()
{
    const QMutexLocker lock(&m_lock);
    QFile::remove(m_currentLogFile);
    for (int i = 1; i <= m_maxRotatedFiles; ++i) {
        QFile::remove(rotatedFile(i));
    }
}
