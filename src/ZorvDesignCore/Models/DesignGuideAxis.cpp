/*
 * Maps the guide axis to its JSON word and back, with rawValue() supplying the words for both
 * directions.
 */
#include "DesignGuideAxis.h"

#include "ZorvKit/Utilities/ZorvEnumCases.h"

QString DesignGuideAxisCases::rawValue(DesignGuideAxis axis)
{
    return axis == DesignGuideAxis::horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
}

std::optional<DesignGuideAxis> DesignGuideAxisCases::fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}
