#pragma once

// JSON form of the engine's records for --json output: fields under their own names, nested
// records as nested objects, and each record's derived strings inside its own object.

#include "ZorvDesignCore/Engine/APCAContrast.h"
#include "ZorvDesignCore/Engine/ColorRecords.h"
#include "ZorvDesignCore/Engine/MeasurementRecords.h"

#include <QJsonObject>

namespace EngineJson {

QJsonObject toJson(const DesignRGBColor& color);
QJsonObject toJson(const HSLColor& color);
QJsonObject toJson(const HSBColor& color);
QJsonObject toJson(const OKLCHColor& color);
QJsonObject toJson(const WCAGContrastReport& report);
QJsonObject toJson(const APCAContrastReport& report);
QJsonObject toJson(const TailwindTokenMatch& match);
QJsonObject toJson(const ColorInspectionResult& result);
QJsonObject toJson(const AspectRatioSummary& summary);
QJsonObject toJson(const PixelMeasurement& measurement);

} // namespace EngineJson
