#pragma once

// On-device image feature prints (see ZorvFeaturePrint): deterministic, cheap (about a millisecond
// for a 512-pixel preview) and tolerant of what designers do to copies of an image: re-encoding,
// tone changes, blur, tight crops, slight rotations and a plain frame with a caption.

#include "ZorvKit/Utilities/ZorvExpected.h"
#include "ZorvKit/Vision/ZorvFeaturePrint.h"

#include <QImage>

namespace ZorvVisionServices {

inline const QString featurePrintError = QStringLiteral("Could not compute image feature print.");

ZorvExpected<ZorvFeaturePrint, QString> featurePrint(const QImage& image);

} // namespace ZorvVisionServices
