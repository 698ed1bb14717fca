#pragma once

// On-device image feature prints: a small, deterministic embedding of an image (colour layout,
// luminance structure, edge orientations and colour distribution), L2-normalised and compared by
// Euclidean distance (0 for the same picture, up to 2; unrelated images land around 1 to 1.8).
// Stored opaquely in a versioned little-endian form.

#include "ZorvKit/Utilities/ZorvExpected.h"

#include <QByteArray>
#include <QImage>

#include <optional>
#include <vector>

struct ZorvFeaturePrint
{
    static constexpr quint8 currentVersion = 1;

    std::vector<float> values;

    // "ZFP", version, little-endian count, little-endian float32 values.
    QByteArray archived() const;
    // Nothing for damaged data or a version this build does not know (such a print is unusable).
    static std::optional<ZorvFeaturePrint> unarchive(const QByteArray& data);
    // Nothing when the prints are not comparable.
    std::optional<float> distance(const ZorvFeaturePrint& other) const;
};

namespace ZorvVisionServices {

inline const QString featurePrintError = QStringLiteral("Could not compute image feature print.");

ZorvExpected<ZorvFeaturePrint, QString> featurePrint(const QImage& image);

} // namespace ZorvVisionServices
