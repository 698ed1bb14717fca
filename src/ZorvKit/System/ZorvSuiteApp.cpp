/*
 * Derives an application's names from the table in the header. The table is expanded into an array
 * of product names in the same order as the enum, so a Case is also the index of its name.
 */
#include "ZorvSuiteApp.h"

#include "ZorvKit/Utilities/ZorvUserDefaults.h"

namespace {

const char* const rawValues[] = {
#define ZORV_SUITE_APP_RAW(name, raw) raw,
    ZORV_SUITE_APPS(ZORV_SUITE_APP_RAW)
#undef ZORV_SUITE_APP_RAW
};

// Stops the build when a row is added or dropped without changing the count, which allCases relies
// on too.
static_assert(std::size(rawValues) == 49);

} // namespace

const std::array<ZorvSuiteApp::Case, 49> ZorvSuiteApp::allCases = [] {
    std::array<Case, 49> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i] = static_cast<Case>(i);
    }
    return cases;
}();

QString ZorvSuiteApp::rawValue() const
{
    return QString::fromLatin1(rawValues[value]);
}

QString ZorvSuiteApp::lowercaseName() const
{
    return rawValue().toLower();
}

QString ZorvSuiteApp::bundleIdentifier() const
{
    return ZorvUserDefaults::suiteIdentifierPrefix + QLatin1Char('.') + lowercaseName();
}

QString ZorvSuiteApp::symbolName() const
{
    return value == zorvDesign ? QStringLiteral("ruler") : QStringLiteral("app.badge");
}

std::optional<ZorvSuiteApp> ZorvSuiteApp::fromRawValue(const QString& raw)
{
    // The match is exact: "ZorvClip" is found, "zorvclip" is not.
    for (Case c : allCases) {
        if (raw == QLatin1String(rawValues[c])) {
            return ZorvSuiteApp(c);
        }
    }
    return std::nullopt;
}
