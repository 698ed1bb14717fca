/*
 * Declares a tool button that keeps everything a feedback request needs and passes it to a
 * replaceable function on click. The data is fixed at construction except for the language and the
 * opener, which can be changed at any time before a click.
 */
#pragma once

// The suite's feedback button (compact icon style): opens the feedback web form in the browser.

#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Utilities/ZorvAppVersion.h"
#include "ZorvKit/Utilities/ZorvFeedbackService.h"

#include <QToolButton>

#include <functional>
#include <optional>

class ZorvFeedbackButton : public QToolButton
{
    Q_OBJECT
public:
    using Opener = std::function<void(const QString& appName, const ZorvAppVersion& version, ZorvFeedbackKind kind,
                                      ZorvLanguage language, const std::optional<QString>& baseURL)>;

    ZorvFeedbackButton(const QString& appName, const ZorvAppVersion& version, ZorvFeedbackKind kind,
                       ZorvLanguage language, const std::optional<QString>& baseURL = std::nullopt,
                       QWidget* parent = nullptr);

    void setLanguage(ZorvLanguage language);
    // Tests replace the browser.
    void setOpener(Opener opener) { m_opener = std::move(opener); }

private:
    QString m_appName;
    ZorvAppVersion m_version;
    ZorvFeedbackKind m_kind;
    ZorvLanguage m_language;
    std::optional<QString> m_baseURL;
    // Must stay callable, because a click invokes it without a check and an empty std::function
    // throws.
    Opener m_opener = &ZorvFeedbackService::openInBrowser;
};
