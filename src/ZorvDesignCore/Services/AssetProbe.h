#pragma once

// What importing learns from a file before it is stored: its size in pixels (or points), a small
// preview for colours and the feature print, and, for SVG, the colours written in its text.

#include "DesignAssetItem.h"

#include <QImage>

#include <optional>

struct ExtractedVisualMetadata
{
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::optional<QImage> preview;
    QStringList textHexColors;
};

namespace AssetProbe {

// SVGs larger than this are not read (a hostile file must not exhaust memory).
inline constexpr qint64 maxSVGBytes = 32 * 1024 * 1024;

ExtractedVisualMetadata probe(const QString& path, DesignAssetFormat format);
// SHA-256 of the file's bytes, lower-case hex: exact copies share it whatever their names. Nothing
// when the file cannot be read.
std::optional<QString> contentHash(const QString& path);
ExtractedVisualMetadata extractSVGMetadata(const QByteArray& svg);
// The drawing rendered as large as fits in `fit` (pixels), keeping its proportions: a vector shown
// large is drawn at that size, never scaled up from a small bitmap.
std::optional<QImage> renderSVGFitting(const QByteArray& svg, QSize fit);

} // namespace AssetProbe
