/*
 * Converts command kinds to their text and back, using a name table expanded from the same macro
 * as the enum, so that a case's number is its index.
 */
#include "ZorvSuiteCommandKind.h"

namespace {

const char* const commandRawValues[] = {
#define ZORV_SUITE_KIND_RAW(name) #name,
    ZORV_SUITE_COMMAND_KINDS(ZORV_SUITE_KIND_RAW)
#undef ZORV_SUITE_KIND_RAW
};

static_assert(std::size(commandRawValues) == 139);

} // namespace

const std::array<ZorvSuiteCommandKind::Case, 139> ZorvSuiteCommandKind::allCases = [] {
    std::array<Case, 139> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i] = static_cast<Case>(i);
    }
    return cases;
}();

QString ZorvSuiteCommandKind::rawValue() const
{
    return QString::fromLatin1(commandRawValues[value]);
}

std::optional<ZorvSuiteCommandKind> ZorvSuiteCommandKind::fromRawValue(const QString& raw)
{
    for (Case c : allCases) {
        // The comparison is exact and case-sensitive: "clipOpenWindow" gives case 2,
        // "ClipOpenWindow" gives nothing.
        if (raw == QLatin1String(commandRawValues[c])) {
            return ZorvSuiteCommandKind(c);
        }
    }
    return std::nullopt;
}
