/*
 * Turns release-log text into records and picks their wording for a given language. loadBundled
 * finds an existing log, load fetches its bytes, and parse decodes them line by line through
 * fromJson, which leans on LenientReader to tell absent keys from malformed ones. Failures to open
 * or decode end in fewer or no records, never in an error the caller sees. The localized getters
 * work on a finished record and also consult the shared ZorvLocalizationStore.
 */
#include "ZorvReleaseLog.h"

#include "ZorvBoundedFile.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Reads optional keys; a present key of the wrong type marks the record as bad.
class LenientReader
{
public:
    explicit LenientReader(const QJsonObject& object) : m_object(object) {}
    bool ok() const { return m_ok; }

    QString text(const char* key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) {
            return {};
        }
        // m_ok only ever goes from true to false, so one bad key stays on record while later reads
        // carry on, and the caller needs to check ok() just once, after the last read.
        m_ok = m_ok && value.isString();
        return value.toString();
    }

    qint64 integer(const char* key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) {
            return 0;
        }
        // toInteger gives 0 for a number that is not whole, so 12.5 compares as 12.5 against 0 and
        // fails, while 12.0 passes as 12.
        m_ok = m_ok && value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger());
        return value.toInteger();
    }

    // Takes a value instead of a key because it serves both the top-level "details" and the lists
    // nested inside "details_i18n".
    QStringList list(const QJsonValue& value)
    {
        QStringList result;
        if (value.isUndefined() || value.isNull()) {
            return result;
        }
        if (!value.isArray()) {
            m_ok = false;
            return result;
        }
        for (const QJsonValue& item : value.toArray()) {
            m_ok = m_ok && item.isString();
            result.append(item.toString());
        }
        return result;
    }

    QJsonObject object(const char* key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) {
            return {};
        }
        m_ok = m_ok && value.isObject();
        return value.toObject();
    }

private:
    QJsonObject m_object;
    bool m_ok = true;
};

// The language's own entry, its fallback parent's, then English.
QStringList lookupOrder(ZorvLanguage language)
{
    QStringList order{language.rawValue()};
    if (const auto parent = language.fallbackParent()) {
        order.append(parent->rawValue());
    }
    // English closes the order even when it is already there; a repeated code only repeats a
    // lookup that found nothing.
    order.append(QStringLiteral("en"));
    return order;
}

} // namespace

// fromVersion and fromBuild are left out, so two records that agree in the four joined fields
// share an id.
QString ZorvReleaseLogRecord::id() const
{
    return timestamp + QLatin1Char('-') + app + QLatin1Char('-') + toVersion + QLatin1Char('-') +
           QString::number(toBuild);
}

QString ZorvReleaseLogRecord::shortDate() const
{
    // The first ten characters are the YYYY-MM-DD part of an ISO 8601 timestamp; a shorter text
    // comes back whole.
    return timestamp.left(10);
}

// The record's own translations of the language (or its parent) first; then the language pack's
// translation of the English text, before the English.
QString ZorvReleaseLogRecord::localizedSummary(ZorvLanguage language) const
{
    const QStringList order = lookupOrder(language);
    for (const QString& code : order) {
        if (code == u"en") {
            if (const auto packed = ZorvLocalizationStore::shared().packText(std::nullopt, summary, language)) {
                return *packed;
            }
        }
        // An empty translation counts as missing, so the search moves on to the next code instead
        // of showing a blank summary.
        if (const QString text = summaryI18n.value(code); !text.isEmpty()) {
            return text;
        }
    }
    return summary;
}

QStringList ZorvReleaseLogRecord::localizedDetails(ZorvLanguage language) const
{
    for (const QString& code : lookupOrder(language)) {
        // The emptiness check matters: with no details, zero packed items would equal zero details
        // and an empty list would be returned before detailsI18n's "en" entry was looked at.
        if (code == u"en" && !details.isEmpty()) {
            QStringList packed;
            for (const QString& item : details) {
                const auto text = ZorvLocalizationStore::shared().packText(std::nullopt, item, language);
                if (!text) {
                    break; // a changelog half translated reads worse than one in English
                }
                packed.append(*text);
            }
            // The sizes differ when the loop broke off early: with three items and no translation
            // for the second, packed holds one, and the English is used.
            if (packed.size() == details.size()) {
                return packed;
            }
        }
        if (const QStringList items = detailsI18n.value(code); !items.isEmpty()) {
            return items;
        }
    }
    return details;
}

std::optional<ZorvReleaseLogRecord> ZorvReleaseLogRecord::fromJson(const QJsonObject& object)
{
    LenientReader reader(object);
    ZorvReleaseLogRecord record;
    record.timestamp = reader.text("timestamp");
    record.app = reader.text("app");
    record.fromVersion = reader.text("fromVersion");
    record.toVersion = reader.text("toVersion");
    record.fromBuild = reader.integer("fromBuild");
    record.toBuild = reader.integer("toBuild");
    record.bumpKind = reader.text("bumpKind");
    record.section = reader.text("section");
    record.summary = reader.text("summary");
    record.details = reader.list(object.value(QStringLiteral("details")));
    const QJsonObject summaries = reader.object("summary_i18n");
    for (auto it = summaries.constBegin(); it != summaries.constEnd(); ++it) {
        // Stricter than the top-level keys: a null translation here rejects the record, whereas a
        // null list in "details_i18n" is read as empty.
        if (!it.value().isString()) {
            return std::nullopt;
        }
        record.summaryI18n.insert(it.key(), it.value().toString());
    }
    const QJsonObject detailLists = reader.object("details_i18n");
    for (auto it = detailLists.constBegin(); it != detailLists.constEnd(); ++it) {
        // The same reader is used on purpose, so a malformed nested list also clears the flag
        // tested at the end.
        record.detailsI18n.insert(it.key(), reader.list(it.value()));
    }
    record.gitCommit = reader.text("gitCommit");
    return reader.ok() ? std::optional(record) : std::nullopt;
}

// Writes every key, empty ones too, under the names and types that fromJson reads.
QJsonObject ZorvReleaseLogRecord::toJson() const
{
    QJsonObject summaries;
    for (auto it = summaryI18n.constBegin(); it != summaryI18n.constEnd(); ++it) {
        summaries.insert(it.key(), it.value());
    }
    QJsonObject detailLists;
    for (auto it = detailsI18n.constBegin(); it != detailsI18n.constEnd(); ++it) {
        detailLists.insert(it.key(), QJsonArray::fromStringList(it.value()));
    }
    return {
        {QStringLiteral("timestamp"), timestamp},     {QStringLiteral("app"), app},
        {QStringLiteral("fromVersion"), fromVersion}, {QStringLiteral("toVersion"), toVersion},
        {QStringLiteral("fromBuild"), fromBuild},     {QStringLiteral("toBuild"), toBuild},
        {QStringLiteral("bumpKind"), bumpKind},       {QStringLiteral("section"), section},
        {QStringLiteral("summary"), summary},         {QStringLiteral("details"), QJsonArray::fromStringList(details)},
        {QStringLiteral("summary_i18n"), summaries},  {QStringLiteral("details_i18n"), detailLists},
        {QStringLiteral("gitCommit"), gitCommit}};
}

namespace ZorvReleaseLogReader {

std::vector<ZorvReleaseLogRecord> parse(const QByteArray& data, const std::optional<QString>& app, int* parsed)
{
    std::vector<ZorvReleaseLogRecord> records;
    int valid = 0;
    for (const QByteArray& line : data.split('\n')) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const QJsonDocument document = QJsonDocument::fromJson(line);
        // Malformed text and JSON that is not an object both give no record, so a damaged line
        // costs only itself.
        auto record = document.isObject() ? ZorvReleaseLogRecord::fromJson(document.object()) : std::nullopt;
        valid += record ? 1 : 0;
        if (record && (!app || record->app.compare(*app, Qt::CaseInsensitive) == 0)) {
            records.push_back(std::move(*record));
        }
    }
    if (parsed) {
        *parsed = valid;
    }
    // Newest first comes purely from reversing the line order; timestamps are not compared, so a
    // line appended out of turn stays out of turn.
    std::reverse(records.begin(), records.end());
    return records;
}

std::vector<ZorvReleaseLogRecord> load(const QString& path, const std::optional<QString>& app)
{
    // Paths beginning with a colon are Qt resources, read whole without the maxFileBytes limit
    // that applies to files on disk.
    if (path.startsWith(QLatin1Char(':'))) { // compiled in
        QFile resource(path);
        return resource.open(QIODevice::ReadOnly) ? parse(resource.readAll(), app)
                                                  : std::vector<ZorvReleaseLogRecord>{};
    }
    const auto data = ZorvBoundedFile::read(path, maxFileBytes);
    return data ? parse(*data, app) : std::vector<ZorvReleaseLogRecord>{};
}

std::vector<ZorvReleaseLogRecord> loadBundled(const std::optional<QString>& app)
{
    QStringList candidates{QStringLiteral(":/release-log.jsonl")};
    // applicationDirPath needs a live application object; without one, only the compiled-in log is
    // considered.
    if (QCoreApplication::instance() != nullptr) {
        candidates.append(QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral("../share/zorvdesign/release-log.jsonl")));
    }
    for (const QString& path : candidates) {
        // The first candidate that exists decides the result, even if it yields no records for the
        // app; the second is not tried then.
        if (QFile::exists(path)) {
            return load(path, app);
        }
    }
    return {};
}

} // namespace ZorvReleaseLogReader
