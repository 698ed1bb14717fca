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
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace {

// Appends one line or nothing: a line cut short by a full disk would run into the next entry and
// break the one-object-per-line form every reader relies on, so the file is cut back to its last
// whole line. The log names imported files, so it is the owner's alone.
std::optional<QString> appendWholeLine(const QString& path, const QByteArray& line)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
        ::fchmod(fd, 0600);
    }
    qint64 written = 0;
    int error = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + written, std::size_t(line.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += n;
    }
    if (error != 0 && written > 0 && ::fstat(fd, &info) == 0) {
        // Back to just after the last newline: our cut bytes go, and with them any cut line an
        // earlier failure left behind.
        const off_t end = info.st_size;
        const off_t from = std::max<off_t>(0, end - off_t(written) - 65536);
        QByteArray tail(qsizetype(end - from), '\0');
        const ssize_t read = ::pread(fd, tail.data(), std::size_t(tail.size()), from);
        const qsizetype newline = read > 0 ? QByteArrayView(tail.constData(), read).lastIndexOf('\n') : -1;
        const off_t keep = newline >= 0 ? from + off_t(newline) + 1 : from == 0 ? 0 : end - off_t(written);
        if (::ftruncate(fd, keep) != 0) {
            error = errno;
        }
    }
    ::close(fd);
    if (error != 0) {
        return QString::fromLocal8Bit(std::strerror(error));
    }
    return std::nullopt;
}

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
        {QRegularExpression(QStringLiteral("(?i)((?:api[_-]?key|token|secret|password)\\s*[=:]\\s*)[^\\s,;\"']+")),
         QStringLiteral("\\1[REDACTED]")},
    };
    return rules;
}

// Every rule needs one of these words, so a line without any is left as it is, and most lines
// (all of the start's) never compile the expressions. Outside ASCII, case folding may make other
// letters match, so such lines always go through the rules.
bool mayHoldSecret(const QString& message)
{
    for (const QChar c : message) {
        if (c.unicode() > 0x7F) {
            return true;
        }
    }
    // These words and the two below must cover every rule in redactions(): a rule whose fixed word
    // is missing here would not run on plain ASCII lines.
    static const char* const caseless[] = {"bearer", "api", "token", "secret", "password"};
    for (const char* word : caseless) {
        if (message.contains(QLatin1String(word), Qt::CaseInsensitive)) {
            return true;
        }
    }
    // Compared with case, because the two key rules are case-sensitive as well.
    return message.contains(QLatin1String("sk-")) || message.contains(QLatin1String("AIza"));
}

int syslogPriority(ZorvLogLevel level)
{
    switch (level) {
    case ZorvLogLevel::debug:
        return LOG_DEBUG;
    case ZorvLogLevel::info:
        return LOG_INFO;
    // Warnings share the error priority in syslog; the entry in the log file keeps the exact
    // level.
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

// Goes to stderr rather than through log(): the caller holds m_lock, which is not recursive, so
// logging to the same logger would deadlock.
void reportWriteFailure(const QString& appName, const QString& reason)
{
    std::fprintf(stderr, "[ZorvAppLogger:%s] write failed: %s\n", qPrintable(appName), qPrintable(reason));
}

} // namespace

// The lock covers both lookup and insertion, so two threads asking for the same name at once get
// the same logger. Loggers are never deleted, which keeps the returned references valid.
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
    : m_appName(appName), m_logDirectory(directory.value_or(defaultLogDirectory(appName))),
      m_maxFileBytes(std::max<quint64>(maxFileBytes, 4096)), m_maxRotatedFiles(std::max(maxRotatedFiles, 1)),
      m_versionProvider(versionProvider ? std::move(versionProvider) : [] { return ZorvAppVersion::current(); })
{
    const QString fileStem = appName.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    m_currentLogFile = QDir(m_logDirectory).filePath(fileStem + QStringLiteral(".log"));
    m_subsystem = ZorvUserDefaults::suiteIdentifierPrefix + QLatin1Char('.') + fileStem;
}

QString ZorvAppLogger::redactSecrets(const QString& message)
{
    if (!mayHoldSecret(message)) {
        return message;
    }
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

// Needs m_lock held. The size is tested before the new line is added, so a file one byte under the
// limit still takes a whole line and ends up above it.
void ZorvAppLogger::rotateIfNeeded()
{
    const QFileInfo current(m_currentLogFile);
    if (!current.exists() || static_cast<quint64>(current.size()) < m_maxFileBytes) {
        return;
    }
    QFile::remove(rotatedFile(m_maxRotatedFiles));
    // Runs from the oldest down because QFile::rename does not overwrite. With 5 copies, .5 is
    // deleted, .4 becomes .5, and so on to .1 becoming .2, which frees .1 for the current file.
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
        // openlog() returns nothing, so the comma expression supplies a value for the static,
        // whose initializer runs just once per process.
        static const bool opened = (openlog(ident.constData(), LOG_PID, LOG_USER), true);
        Q_UNUSED(opened);
        // The message is passed as an argument, not as the format, so a percent sign in it is
        // printed as it is.
        syslog(syslogPriority(level), "[%s] %s", category.toUtf8().constData(), masked.toUtf8().constData());
    }

    // Compact JSON escapes line feeds inside strings, so the one added here is the only one and
    // ends the entry.
    const QByteArray line = QJsonDocument(entry.toJson()).toJson(QJsonDocument::Compact) + '\n';
    const QMutexLocker lock(&m_lock);
    if (!ZorvPaths::makePrivatePath(m_logDirectory)) {
        reportWriteFailure(m_appName, QStringLiteral("could not create %1").arg(m_logDirectory));
        return false;
    }
    rotateIfNeeded();
    if (const std::optional<QString> failure = appendWholeLine(m_currentLogFile, line)) {
        reportWriteFailure(m_appName, *failure);
        return false;
    }
    return true;
}

// Reads the current file only, so just after a rotation it may return fewer entries than asked
// for. The limit counts accepted entries, not lines examined; zero or less gives an empty list.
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

// Turns the newest-first list round. It takes no lock of its own, since recentEntries() locks the
// same non-recursive mutex.
QString ZorvAppLogger::exportPlainText(int limit, ZorvLogLevel minimumLevel) const
{
    const std::vector<ZorvLogEntry> entries = recentEntries(limit, minimumLevel);
    QStringList lines;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        lines.append(it->plainTextLine());
    }
    return lines.join(QLatin1Char('\n'));
}

// Deletes the current file and copies 1 to m_maxRotatedFiles; the next log() creates the file
// anew.
void ZorvAppLogger::clear()
{
    const QMutexLocker lock(&m_lock);
    QFile::remove(m_currentLogFile);
    for (int i = 1; i <= m_maxRotatedFiles; ++i) {
        QFile::remove(rotatedFile(i));
    }
}
