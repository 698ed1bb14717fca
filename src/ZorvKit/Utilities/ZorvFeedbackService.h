#pragma once

// The suite's feedback web form: its address for an application, version, kind and language.

#include "ZorvAppVersion.h"
#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QUrl>

#include <array>
#include <optional>

enum class ZorvFeedbackKind
{
    bug,
    feature,
    newApp,
    general
};

namespace ZorvFeedbackKindCases {
inline constexpr std::array<ZorvFeedbackKind, 4> allCases{ZorvFeedbackKind::bug, ZorvFeedbackKind::feature,
                                                          ZorvFeedbackKind::newApp, ZorvFeedbackKind::general};
// "bug", "feature", "new_app", "general"
QString rawValue(ZorvFeedbackKind kind);
std::optional<ZorvFeedbackKind> fromRawValue(const QString& raw);
} // namespace ZorvFeedbackKindCases

namespace ZorvFeedbackService {

inline const QString defaultBaseURL = QStringLiteral("https://corvane.com");
inline const QString baseURLDefaultsKey = QStringLiteral("com.corvane.feedbackBaseURL");

// The override, else CORVANE_FEEDBACK_BASE_URL, else the stored preference, else the suite's site;
// trimmed of blanks and of slashes at both ends.
QString resolvedBaseURL(const std::optional<QString>& override = std::nullopt);
// Lower case, letters and digits only.
QString normalizedAppSlug(const QString& appName);
// "<OS pretty name> (<CPU architecture>)"
QString currentOSDescription();

std::optional<QUrl> webFeedbackURL(const QString& appName, const ZorvAppVersion& version, ZorvFeedbackKind kind,
                                   ZorvLanguage language, const std::optional<QString>& baseURL = std::nullopt);

// Opens the form in the default browser (http and https only); does nothing without an address.
// False when no browser could be started for it.
bool openInBrowser(const QString& appName, const ZorvAppVersion& version, ZorvFeedbackKind kind, ZorvLanguage language,
                   const std::optional<QString>& baseURL = std::nullopt);

} // namespace ZorvFeedbackService
