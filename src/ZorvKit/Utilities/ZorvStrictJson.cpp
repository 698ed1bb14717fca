/*
 * Pulls typed values out of a JSON object and converts UUID and date text in both directions. The
 * getters look keys up through take, and the first failure clears a flag that no getter sets
 * again. A caller can therefore read a row of fields and check ok() once at the end; the empty or
 * zero values returned after a failure carry no meaning of their own.
 */
#include "ZorvStrictJson.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace ZorvStrictJson {

std::optional<QJsonValue> Reader::take(const QString& key)
{
    // After one failure even a key that is present yields nothing, so later getters return their
    // empty value.
    if (!m_ok) {
        return std::nullopt;
    }
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd()) {
        m_ok = false;
        return std::nullopt;
    }
    return it.value();
}

QString Reader::string(const QString& key)
{
    const auto value = take(key);
    if (!value || !value->isString()) {
        m_ok = false;
        return {};
    }
    return value->toString();
}

double Reader::number(const QString& key)
{
    const auto value = take(key);
    if (!value || !value->isDouble()) {
        m_ok = false;
        return 0;
    }
    return value->toDouble();
}

std::int64_t Reader::integer(const QString& key)
{
    const double value = number(key);
    // 2^63 itself is not representable as int64; the bound is exclusive.
    constexpr double limit = 9223372036854775808.0;
    // The range is tested before the cast, since casting an out-of-range double is undefined. 1.5
    // fails because it truncates to 1; -2^63 passes.
    if (!m_ok || std::trunc(value) != value || value < -limit || value >= limit) {
        m_ok = false;
        return 0;
    }
    return static_cast<std::int64_t>(value);
}

bool Reader::boolean(const QString& key)
{
    const auto value = take(key);
    if (!value || !value->isBool()) {
        m_ok = false;
        return false;
    }
    return value->toBool();
}

QJsonObject Reader::object(const QString& key)
{
    const auto value = take(key);
    if (!value || !value->isObject()) {
        m_ok = false;
        return {};
    }
    return value->toObject();
}

QJsonArray Reader::array(const QString& key)
{
    const auto value = take(key);
    if (!value || !value->isArray()) {
        m_ok = false;
        return {};
    }
    return value->toArray();
}

QStringList Reader::stringArray(const QString& key)
{
    const QJsonArray values = array(key);
    QStringList result;
    result.reserve(values.size());
    for (const QJsonValue& value : values) {
        // One element of another type fails the whole list and drops the strings gathered so far.
        // An empty array is valid and gives an empty list.
        if (!value.isString()) {
            m_ok = false;
            return {};
        }
        result.append(value.toString());
    }
    return result;
}

QUuid Reader::uuid(const QString& key)
{
    const QString text = string(key);
    if (!m_ok) {
        return {};
    }
    const auto parsed = parseUuid(text);
    if (!parsed) {
        m_ok = false;
        return {};
    }
    return *parsed;
}

QDateTime Reader::date(const QString& key)
{
    const QString text = string(key);
    if (!m_ok) {
        return {};
    }
    const auto parsed = parseIsoDate(text);
    if (!parsed) {
        m_ok = false;
        return {};
    }
    return *parsed;
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // QUuid::fromString also takes text in braces, so the pattern settles the accepted form first.
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    return QUuid::fromString(text);
}

QString isoDateText(const QDateTime& date)
{
    // Converting first makes the zone suffix Z. Fractions are dropped: 08:38:47.900Z is written as
    // 08:38:47Z.
    return date.toUTC().toString(Qt::ISODate);
}

std::optional<QDateTime> parseIsoDate(const QString& text)
{
    // Internet date-time: a date, a time and a zone ("Z" or an offset) are all required.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:?\\d{2})$"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern checks only the shape; month 13 matches it and is turned away here.
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed.toUTC();
}

} // namespace ZorvStrictJson
