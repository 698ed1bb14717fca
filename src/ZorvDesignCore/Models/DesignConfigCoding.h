#pragma once

// JSON form of the configuration records. Decoding is strict: every key at every level is
// required, a wrong type or an unknown axis fails the whole document, unknown keys are ignored,
// nothing is clamped. Encoding fails only for numbers JSON cannot hold (NaN, infinity).

#include "DesignConfig.h"

#include <QJsonObject>

#include <optional>

namespace DesignConfigCoding {

std::optional<QJsonObject> encode(const DesignGuideLine& guide);
QJsonObject encode(const DesignPalette& palette);
QJsonObject encode(const FontCollection& collection);
std::optional<QJsonObject> encode(const DesignGridConfig& grid);
std::optional<QJsonObject> encode(const DesignAppConfig& config);

std::optional<DesignGuideLine> decodeGuideLine(const QJsonObject& object);
std::optional<DesignPalette> decodePalette(const QJsonObject& object);
std::optional<FontCollection> decodeFontCollection(const QJsonObject& object);
std::optional<DesignGridConfig> decodeGridConfig(const QJsonObject& object);
std::optional<DesignAppConfig> decodeAppConfig(const QJsonObject& object);

} // namespace DesignConfigCoding
