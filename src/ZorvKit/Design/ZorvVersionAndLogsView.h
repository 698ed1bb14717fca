#pragma once

// The version-and-logs sheet: version and build chips, the release history in the interface
// language, and the newest runtime log entries with a level filter, copy, reveal and clear.

#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Utilities/ZorvAppVersion.h"
#include "ZorvKit/Utilities/ZorvLogEntry.h"
#include "ZorvKit/Utilities/ZorvReleaseLog.h"
#include "ZorvProductPalette.h"

#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ZorvAppLogger;

class ZorvVersionAndLogsView : public QWidget
{
    Q_OBJECT
public:
    ZorvVersionAndLogsView(const QString& appName, const ZorvAppVersion& version, ZorvAppLogger& logger,
                           ZorvProductPalette palette, ZorvLanguage language,
                           std::vector<ZorvReleaseLogRecord> fallbackReleases, std::function<void()> onClose = {},
                           QWidget* parent = nullptr);

    ZorvLogLevel minimumLevel() const { return m_minimumLevel; }
    void setMinimumLevel(ZorvLogLevel level);
    const std::vector<ZorvLogEntry>& shownEntries() const { return m_entries; }
    const std::vector<ZorvReleaseLogRecord>& shownReleases() const { return m_releases; }
    bool isCopied() const { return m_copied; }

    // Releases from the bundled log (or the fallback) and the newest 120 entries at the level.
    void reloadAll();
    void reloadEntries();

    // Tests replace the bundled release log.
    void setBundledReleaseLoader(std::function<std::vector<ZorvReleaseLogRecord>()> loader);

private:
    QString t(const char* en, const char* tr) const;
    QString releaseWord(const QString& stored) const;
    QWidget* buildVersionCard();
    QWidget* buildReleaseCard();
    QWidget* buildLogsCard();
    void rebuildReleases();
    void rebuildEntries();
    void copyEntries();

    QString m_appName;
    ZorvAppVersion m_version;
    ZorvAppLogger& m_logger;
    ZorvProductPalette m_palette;
    ZorvLanguage m_language;
    std::vector<ZorvReleaseLogRecord> m_fallbackReleases;
    std::function<void()> m_onClose;
    std::function<std::vector<ZorvReleaseLogRecord>()> m_loadBundled;

    ZorvLogLevel m_minimumLevel = ZorvLogLevel::debug;
    std::vector<ZorvLogEntry> m_entries;
    std::vector<ZorvReleaseLogRecord> m_releases;
    bool m_copied = false;

    QVBoxLayout* m_releaseList = nullptr;
    QVBoxLayout* m_entryList = nullptr;
    QButtonGroup* m_levelGroup = nullptr;
    QPushButton* m_copyButton = nullptr;
};
