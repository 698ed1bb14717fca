/*
 * Converts a command envelope to a JSON object and back. Writing puts in the five required keys
 * and adds an optional one only when it holds a value. Reading takes the required keys through one
 * strict reader and then checks the optional ones by hand; a failure at either stage gives
 * nullopt, not a half-filled envelope.
 */
#include "ZorvSuiteCommandEnvelope.h"

#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <limits>

QJsonObject ZorvSuiteCommandEnvelope::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), ZorvStrictJson::uuidText(id)},
        {QStringLiteral("timestamp"), ZorvStrictJson::isoDateText(timestamp)},
        {QStringLiteral("sourceApp"), sourceApp.rawValue()},
        {QStringLiteral("targetApp"), targetApp.rawValue()},
        {QStringLiteral("kind"), kind.rawValue()},
    };
    if (targetPID) {
        object.insert(QStringLiteral("targetPID"), *targetPID);
    }
    if (targetName) {
        object.insert(QStringLiteral("targetName"), *targetName);
    }
    if (payload) {
        object.insert(QStringLiteral("payload"), *payload);
    }
    return object;
}

std::optional<ZorvSuiteCommandEnvelope> ZorvSuiteCommandEnvelope::fromJson(const QJsonObject& object)
{
    ZorvStrictJson::Reader reader(object);
    ZorvSuiteCommandEnvelope envelope;
    envelope.id = reader.uuid(QStringLiteral("id"));
    envelope.timestamp = reader.date(QStringLiteral("timestamp"));
    const auto source = ZorvSuiteApp::fromRawValue(reader.string(QStringLiteral("sourceApp")));
    const auto target = ZorvSuiteApp::fromRawValue(reader.string(QStringLiteral("targetApp")));
    const auto kind = ZorvSuiteCommandKind::fromRawValue(reader.string(QStringLiteral("kind")));
    // The reader is asked once, after all five reads, together with the three lookups, so the
    // dereferences below are reached only when each optional holds a value.
    if (!reader.ok() || !source || !target || !kind) {
        return std::nullopt;
    }
    envelope.sourceApp = *source;
    envelope.targetApp = *target;
    envelope.kind = *kind;

    // Optional keys: absent or null is fine, any other wrong type fails the envelope.
    const QJsonValue pid = object.value(QStringLiteral("targetPID"));
    if (!pid.isUndefined() && !pid.isNull()) {
        const double number = pid.toDouble(std::numeric_limits<double>::quiet_NaN());
        // The round trip through int32 catches fractions: 12.5 becomes 12, differs and fails,
        // while 12.0 passes. isDouble is tested first, so the NaN default of a non-number is never
        // cast.
        if (!pid.isDouble() || number != static_cast<double>(static_cast<std::int32_t>(number))) {
            return std::nullopt;
        }
        envelope.targetPID = static_cast<std::int32_t>(number);
    }
    // Each pair carries a pointer into envelope, so the assignment through field fills the
    // envelope itself. An empty string still counts as a value.
    for (const auto& [key, field] : {std::pair{QStringLiteral("targetName"), &envelope.targetName},
                                     std::pair{QStringLiteral("payload"), &envelope.payload}}) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull()) {
            continue;
        }
        if (!value.isString()) {
            return std::nullopt;
        }
        *field = value.toString();
    }
    return envelope;
}
