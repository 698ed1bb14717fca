/*
 * Builds the feedback form's address and hands it to the browser. The base address is resolved and
 * cleaned anew on each call, a path for the language is appended, and the result must have a
 * scheme and host before the query is added.
 */
#include "ZorvFeedbackService.h"

#include "ZorvKit/System/ZorvFileReveal.h"
#include "ZorvKit/Utilities/ZorvEnumCases.h"
#include "ZorvUserDefaults.h"

#include <QSysInfo>
#include <QUrlQuery>

namespace ZorvFeedbackKindCases {

QString rawValue(ZorvFeedbackKind kind)
{
    switch (kind) {
    case ZorvFeedbackKind::bug:
        return QStringLiteral("bug");
    case ZorvFeedbackKind::feature:
        return QStringLiteral("feature");
    case ZorvFeedbackKind::newApp:
        return QStringLiteral("new_app");
    case ZorvFeedbackKind::general:
        break;
    }
    return QStringLiteral("general");
}

// Searches with rawValue itself, so both directions share one set of texts; an unknown text gives
// nothing, not general.
std::optional<ZorvFeedbackKind> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}

} // namespace ZorvFeedbackKindCases

namespace ZorvFeedbackService {
namespace {

QString cleaned(const QString& text)
{
    QString result = text.trimmed();
    while (result.startsWith(QLatin1Char('/'))) {
        result.remove(0, 1);
    }
    while (result.endsWith(QLatin1Char('/'))) {
        result.chop(1);
    }
    return result;
}

} // namespace

QString resolvedBaseURL(const std::optional<QString>& override)
{
    // A blank setting counts as not given and falls through to the next source. The first
    // non-blank one wins, even if no usable address comes of it.
    if (override && !override->trimmed().isEmpty()) {
        return cleaned(*override);
    }
    const QString environment = qEnvironmentVariable("CORVANE_FEEDBACK_BASE_URL");
    if (!environment.trimmed().isEmpty()) {
        return cleaned(environment);
    }
    const QString stored = ZorvUserDefaults::open()->value(baseURLDefaultsKey).toString();
    if (!stored.trimmed().isEmpty()) {
        return cleaned(stored);
    }
    return defaultBaseURL;
}

QString normalizedAppSlug(const QString& appName)
{
    QString slug;
    // Letters are Unicode letters, not just ASCII: "Café 2" becomes "café2".
    for (QChar c : appName.toLower()) {
        if (c.isLetterOrNumber()) {
            slug.append(c);
        }
    }
    return slug;
}

QString currentOSDescription()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() + QLatin1Char(')');
}

std::optional<QUrl> webFeedbackURL(const QString& appName, const ZorvAppVersion& version, ZorvFeedbackKind kind,
                                   ZorvLanguage language, const std::optional<QString>& baseURL)
{
    const QString path = language == ZorvLanguage::tr
                             ? QStringLiteral("/tr/geri-bildirim")
                             : QLatin1Char('/') + language.rawValue() + QStringLiteral("/feedback");
    QUrl url(resolvedBaseURL(baseURL) + path, QUrl::StrictMode);
    // Strict parsing alone is not enough: a base of "example.com" parses as a valid relative
    // address without scheme or host.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        return std::nullopt;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("type"), ZorvFeedbackKindCases::rawValue(kind));
    query.addQueryItem(QStringLiteral("source"), QStringLiteral("desktop_app"));
    query.addQueryItem(QStringLiteral("os"), currentOSDescription());
    if (const QString slug = normalizedAppSlug(appName); !slug.isEmpty()) {
        query.addQueryItem(QStringLiteral("app"), slug);
    }
    if (!version.shortVersion.isEmpty()) {
        query.addQueryItem(QStringLiteral("version"), version.shortVersion);
    }
    // Replaces any query the base address brought along.
    url.setQuery(query);
    return url;
}

bool openInBrowser(const QString& appName, const ZorvAppVersion& version, ZorvFeedbackKind kind, ZorvLanguage language,
                   const std::optional<QString>& baseURL)
{
    const auto url = webFeedbackURL(appName, version, kind, language, baseURL);
    // A missing address counts as success, so false is left for a browser that did not start.
    return !url || ZorvFileReveal::openInBrowser(*url);
}

} // namespace ZorvFeedbackService
