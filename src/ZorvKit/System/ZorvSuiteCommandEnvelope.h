#pragma once

// One command from a sibling application, as stored in its target's command file.

#include "ZorvSuiteApp.h"
#include "ZorvSuiteCommandKind.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <cstdint>
#include <optional>

struct ZorvSuiteCommandEnvelope
{
    QUuid id;
    QDateTime timestamp; // UTC, whole seconds on the wire
    ZorvSuiteApp sourceApp;
    ZorvSuiteApp targetApp;
    ZorvSuiteCommandKind kind;
    std::optional<std::int32_t> targetPID;
    std::optional<QString> targetName;
    std::optional<QString> payload;

    QJsonObject toJson() const;
    // The first five keys are required; an unknown kind or application fails the envelope.
    static std::optional<ZorvSuiteCommandEnvelope> fromJson(const QJsonObject& object);

    bool operator==(const ZorvSuiteCommandEnvelope&) const = default;
};
