#pragma once

// The object that holds the application's interactive state and turns clicks, URL commands,
// hotkeys and sibling commands into calls on the engines and overlays. The studio window, the
// tray and the popover observe it; it lives on the main thread and reaches the desktop only
// through the services of its DesignStudioEnvironment. It is the shell: the tab, the toast, the
// language and the configuration. The screen tools, the colour lab, the font manager, the asset
// library and the mockup studio have view models of their own (overlays(), colors(), fonts(),
// assets(), mockups()), which it owns and lends what they use.

#include "DesignConfigCommit.h"
#include "DesignStudioEnvironment.h"
#include "DesignStudioTab.h"
#include "ZorvDesignCore/Models/DesignConfig.h"
#include "ZorvDesignCore/Models/DesignURLCommand.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/System/ZorvSuiteCommandEnvelope.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AssetLibraryViewModel;
class ColorLabViewModel;
class DesignBackgroundWork;
class DesignConfigSaver;
class DesignSettingsStore;
class FontLibraryViewModel;
class MockupStudioViewModel;
class OverlaysViewModel;
class ZorvAppLogger;

class DesignStudioViewModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int toastSeconds = 3;
    static constexpr int undoToastSeconds = 6;

    explicit DesignStudioViewModel(DesignStudioEnvironment environment, QObject* parent = nullptr);
    ~DesignStudioViewModel() override;

    // Observable state, in declaration order.
    DesignStudioTab selectedTab() const { return m_selectedTab; }
    ZorvLanguage language() const { return m_language; }
    const DesignAppConfig& config() const { return m_config; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    const std::optional<QString>& toastMessage() const { return m_toastMessage; }
    bool toastIsError() const { return m_toastIsError; }
    // The button the toast offers ("Undo"), when it offers one.
    const std::optional<QString>& toastActionTitle() const { return m_toastActionTitle; }
    // The toast as a screen reader speaks it: its message, and after a copy the value copied
    // when it is short enough to hear. Set before toastMessageChanged.
    const QString& toastSpokenText() const { return m_toastSpokenText; }

    // What the user sets.
    void setSelectedTab(DesignStudioTab value);

    // Plain fields.
    std::function<void(bool)> onHideDockIconChanged;
    std::function<void()> onOpenStudioRequested;

    ZorvAppLogger& logger() const { return *m_logger; }
    DesignConfigSaver& configSaver() const { return *m_saver; }

    // State, configuration and commands.
    QString t(const QString& en, const QString& tr) const;
    // Stores the language suite-wide, republishes the tile and tells every observer.
    void setLanguage(ZorvLanguage language);
    void updateConfig(const std::function<void(DesignAppConfig&)>& edit,
                      DesignConfigCommit commit = DesignConfigCommit::immediate);
    // A destructive action stays instant; its toast offers "Undo" for a few seconds. `whenGone`
    // runs once that toast is gone: undone, timed out or replaced by another.
    void showUndoToast(const QString& message, std::function<void()> undo, std::function<void()> whenGone = {});
    // The pointer resting on the toast holds it; once it leaves, the toast stays toastSeconds more.
    void setToastHovered(bool hovered);
    // What the toast's button does (nothing once the toast is gone).
    void performToastAction();
    void showToast(const QString& message, bool isError = false);
    void copyToClipboard(const QString& text, const std::optional<QString>& label = std::nullopt);
    void setHideDockIcon(bool hidden);
    // Shows the real state afterwards, whatever the request did.
    void setLaunchAtLogin(bool enabled);
    void handleURLCommand(DesignURLCommand command);
    // Files handed over by a file manager: imported as a drop on the library would be, with the
    // studio open at the library.
    void addFilesToLibrary(const QStringList& paths);
    void handleSuiteCommand(const ZorvSuiteCommandEnvelope& envelope);
    // Flushes pending writes, then stops timers, hotkeys and overlays and withdraws the tile.
    void prepareForTermination();

    // The screen tools, the shortcuts and the live tile: their own view model.
    OverlaysViewModel& overlays() const { return *m_overlays; }
    QString colorSamplerRoute() const
    {
        return m_environment.colorSampler ? m_environment.colorSampler->route() : QStringLiteral("none");
    }
    // Colour: the colour lab's own view model.
    ColorLabViewModel& colors() const { return *m_colors; }

    // Fonts: the font manager's own view model.
    FontLibraryViewModel& fonts() const { return *m_fonts; }

    // Selects a file in the file manager (a font file, an asset).
    void revealFile(const QString& path);

    // Assets: the asset library's own view model.
    AssetLibraryViewModel& assets() const { return *m_assets; }

    // Mockups: the mockup studio's own view model.
    MockupStudioViewModel& mockups() const { return *m_mockups; }

    // Waits at most this long at quit for imports and renders, which are asked to stop.
    static constexpr int backgroundStopMilliseconds = 2000;
    DesignFileDialogs& fileDialogs() const { return *m_environment.fileDialogs; }
    // Waits until no catalog change or background task runs (their results are then queued for
    // the main thread). For tests and benchmarks.
    void waitForBackgroundWork();

Q_SIGNALS:
    void selectedTabChanged();
    void languageChanged();
    // The configuration, by part: each view follows the parts it shows.
    void gridConfigChanged();
    void rulerConfigChanged();
    void recentSwatchesChanged();
    void savedPalettesChanged();
    void favoriteFontsChanged();
    void fontCollectionsChanged();
    void preferencesChanged();
    void launchAtLoginChanged();
    void toastMessageChanged();
    void toastActionTitleChanged();
    void toastIsErrorChanged();

private:
    // Derived state: set by the view model's own work, observed through its signals.
    void setToastMessage(const std::optional<QString>& value);
    void setToastIsError(bool value);
    void setToastActionTitle(const std::optional<QString>& value);

    // Tells the observers of each part that changed; returns those parts.
    DesignConfigKeys assignConfig(const DesignAppConfig& config);
    // Writes the configuration; `onSaved` runs after a successful write, and a failed one gives
    // the error toast and a warning instead.
    void saveConfig(DesignConfigCommit commit, std::function<void()> onSaved = {});
    void reportSaveFailure();
    void clearToastAfter(int seconds);
    void presentToast(const QString& message, bool isError, const QString& spoken);
    // Forgets the toast's action and tells whoever waited for it to go.
    void endToastAction();
    void reportDamagedSettings(const std::optional<QString>& setAsidePath, bool damagedInPlace);

    DesignStudioEnvironment m_environment;
    ZorvAppLogger* m_logger = nullptr;
    std::shared_ptr<DesignSettingsStore> m_settingsStore;
    std::unique_ptr<DesignBackgroundWork> m_background;
    std::unique_ptr<MockupStudioViewModel> m_mockups; // after the lanes they are lent
    std::unique_ptr<FontLibraryViewModel> m_fonts;
    std::unique_ptr<ColorLabViewModel> m_colors;
    std::unique_ptr<AssetLibraryViewModel> m_assets;
    std::unique_ptr<OverlaysViewModel> m_overlays;
    // Declared after the environment, so it goes first: its debounce timer comes from there.
    std::unique_ptr<DesignConfigSaver> m_saver;
    std::unique_ptr<DesignTimerHandle> m_toastClearTask;
    std::optional<QString> m_toastActionTitle;
    std::function<void()> m_toastAction;
    std::function<void()> m_toastGone;
    bool m_toastHovered = false;

    DesignStudioTab m_selectedTab = DesignStudioTab::screenColorLab;
    ZorvLanguage m_language;
    DesignAppConfig m_config;
    bool m_launchAtLogin = false;
    std::optional<QString> m_toastMessage;
    QString m_toastSpokenText;
    bool m_toastIsError = false;
};
