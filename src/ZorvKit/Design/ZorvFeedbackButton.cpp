/*
 * An icon-only button that hands its stored app name, version, kind, language and base URL to an
 * opener function when clicked. Changing the language updates both the tooltip and what the next
 * click passes on.
 */
#include "ZorvFeedbackButton.h"

#include "ZorvGlassStyle.h"
#include "ZorvGlassTokens.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvSymbols.h"

ZorvFeedbackButton::ZorvFeedbackButton(const QString& appName, const ZorvAppVersion& version, ZorvFeedbackKind kind,
                                       ZorvLanguage language, const std::optional<QString>& baseURL, QWidget* parent)
    : QToolButton(parent), m_appName(appName), m_version(version), m_kind(kind), m_language(language),
      m_baseURL(baseURL)
{
    setObjectName(QStringLiteral("feedbackButton"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIcon(ZorvSymbols::icon(QStringLiteral("bubble.left.and.exclamationmark.bubble.right"),
                              ZorvGlassTokens::textPrimary(), 14));
    setIconSize(QSize(14, 14));
    zorvSetButtonLook(this, ZorvButtonLook::glass);
    // Called for the tooltip, which is set nowhere else; the language itself is already stored.
    setLanguage(language);
    // The lambda reads the members at click time, so a later setLanguage or setOpener takes effect
    // without reconnecting.
    connect(this, &QToolButton::clicked, this,
            [this] { m_opener(m_appName, m_version, m_kind, m_language, m_baseURL); });
}

void ZorvFeedbackButton::setLanguage(ZorvLanguage language)
{
    m_language = language;
    setToolTip(zorvText(QStringLiteral("Listening to you — Report a bug or share an idea"),
                        QStringLiteral("Sizi dinliyoruz — Hata bildir veya fikir paylaş"), std::nullopt, language));
}
