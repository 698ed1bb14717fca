#pragma once

// The application's version and build, set at build time.

#include <QString>

struct ZorvAppVersion
{
    QString shortVersion;
    QString buildNumber;

    QString tag() const { return QStringLiteral("v") + shortVersion; }
    QString detailedDisplay() const { return tag() + QStringLiteral(" (") + buildNumber + QLatin1Char(')'); }

    // The build's own version and build number, each replaced by its fallback when empty.
    static ZorvAppVersion current(const QString& fallbackVersion = QStringLiteral("1.0.0"),
                                  const QString& fallbackBuild = QStringLiteral("100"));
    // The same rule over given values (what the build recorded).
    static ZorvAppVersion fromValues(const QString& version, const QString& build, const QString& fallbackVersion,
                                     const QString& fallbackBuild);

    bool operator==(const ZorvAppVersion&) const = default;
};
