#include "ZorvAppVersion.h"

#include "ZorvKit/Utilities/ZorvBuildInfo.h"

ZorvAppVersion ZorvAppVersion::fromValues(const QString& version, const QString& build, const QString& fallbackVersion,
                                          const QString& fallbackBuild)
{
    const QString v = version.trimmed();
    const QString b = build.trimmed();
    return {v.isEmpty() ? fallbackVersion : v, b.isEmpty() ? fallbackBuild : b};
}

ZorvAppVersion ZorvAppVersion::current(const QString& fallbackVersion, const QString& fallbackBuild)
{
    return fromValues(QStringLiteral(ZORV_VERSION), QStringLiteral(ZORV_BUILD_NUMBER), fallbackVersion, fallbackBuild);
}
