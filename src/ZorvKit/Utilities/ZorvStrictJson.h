#pragma once

// Strict reading of JSON objects for documents where every key is required: a missing key or a
// value of the wrong JSON type makes the reader fail, and the caller drops the whole document.
// Unknown keys are simply never asked for.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace ZorvStrictJson {

class Reader
{
public:
    explicit Reader(const QJsonObject& object) : m_object(object) {}

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    QString string(const QString& key);
    double number(const QString& key);
    // A JSON number that is an exact integer within the signed 64-bit range.
    std::int64_t integer(const QString& key);
    bool boolean(const QString& key);
    QJsonObject object(const QString& key);
    QJsonArray array(const QString& key);
    QStringList stringArray(const QString& key);
    // Canonical 36-character UUID text, either letter case.
    QUuid uuid(const QString& key);
    // ISO 8601 date-time text with a zone designator.
    QDateTime date(const QString& key);

private:
    std::optional<QJsonValue> take(const QString& key);

    QJsonObject m_object;
    bool m_ok = true;
};

// Canonical upper-case UUID text (36 characters, hyphens, no braces).
QString uuidText(const QUuid& uuid);
std::optional<QUuid> parseUuid(const QString& text);

// ISO 8601 in UTC with whole seconds, e.g. 2026-12-13T08:38:47Z.
QString isoDateText(const QDateTime& date);
std::optional<QDateTime> parseIsoDate(const QString& text);

} // namespace ZorvStrictJson
