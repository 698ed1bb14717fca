#include "DesignGuideAxis.h"

QString DesignGuideAxisCases::rawValue(DesignGuideAxis axis)
{
    return axis == DesignGuideAxis::horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
}

std::optional<DesignGuideAxis> DesignGuideAxisCases::fromRawValue(const QString& raw)
{
    for (DesignGuideAxis axis : allCases) {
        if (rawValue(axis) == raw) {
            return axis;
        }
    }
    return std::nullopt;
}
