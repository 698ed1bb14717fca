#pragma once

// The version badge: a small glass button with the version tag that opens the version-and-logs
// sheet, optionally with the feedback button beside it.

#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Utilities/ZorvAppVersion.h"
#include "ZorvKit/Utilities/ZorvReleaseLog.h"
#include "ZorvProductPalette.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>
class QPushButton;
class ZorvAppLogger;
class ZorvFeedbackButton;

class ZorvVersionBadgeButton : public QWidget
{
    Q_OBJECT
public:
    ZorvVersionBadgeButton(const QString& appName, const ZorvAppVersion& version, ZorvAppLogger& logger,
                           ZorvProductPalette palette, ZorvLanguage language, bool showBuild, bool showFeedbackButton,
                           QWidget* parent = nullptr);

    void setLanguage(ZorvLanguage language);
    void setFallbackReleases(std::vector<ZorvReleaseLogRecord> releases) { m_fallbackReleases = std::move(releases); }

    QPushButton* badge() const { return m_badge; }
    ZorvFeedbackButton* feedbackButton() const { return m_feedback; }
    // The sheet while it is shown.
    QDialog* sheet() const { return m_sheet; }
    void presentSheet();

private:
    QString m_appName;
    ZorvAppVersion m_version;
    ZorvAppLogger& m_logger;
    ZorvProductPalette m_palette;
    ZorvLanguage m_language;
    bool m_showBuild;
    std::vector<ZorvReleaseLogRecord> m_fallbackReleases;
    QPushButton* m_badge = nullptr;
    ZorvFeedbackButton* m_feedback = nullptr;
    QPointer<QDialog> m_sheet;
};
