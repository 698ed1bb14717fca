#pragma once

// The object that holds the application's interactive state and turns clicks, URL commands,
// hotkeys and sibling commands into calls on the engines and overlays. The studio window, the
// tray and the popover observe it; it lives on the main thread and reaches the desktop only
// through the services of its DesignStudioEnvironment. The colour lab, the font manager and the
// mockup studio have view models of their own (colors(), fonts(), mockups()), which it owns and
// lends what they use.

#include "DesignStudioEnvironment.h"
#include "DesignStudioTab.h"
#include "ZorvDesignCore/Engine/MeasurementRecords.h"
#include "ZorvDesignCore/Models/DesignConfig.h"
#include "ZorvDesignCore/Models/DesignURLCommand.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/System/ZorvSuiteCommandEnvelope.h"
#include "ZorvKit/Utilities/ZorvExpected.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AssetLibraryEngine;
class ColorLabViewModel;
class FontLibraryViewModel;
class MockupStudioViewModel;
class DesignConfigSaver;
class DesignSettingsStore;
class ZorvAppLogger;

// How a configuration change reaches the disk: written at once, or once a burst of changes (a
// slider drag) has been quiet for 300 ms.
enum class DesignConfigCommit { immediate, debounced };

class AssetCatalogWatcher;
class DesignBackgroundWork;
class QThreadPool;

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
    bool isRulerActive() const { return m_isRulerActive; }
    bool isGuideGridActive() const { return m_isGuideGridActive; }
    const std::optional<PixelMeasurement>& lastMeasurement() const { return m_lastMeasurement; }
    DesignGuideAxis newGuideAxis() const { return m_newGuideAxis; }
    const QString& newGuidePositionText() const { return m_newGuidePositionText; }
    const std::vector<DesignAssetItem>& allAssets() const { return *m_allAssets; }
    // The same list, shared: it never changes once handed out.
    using AssetList = std::shared_ptr<const std::vector<DesignAssetItem>>;
    const AssetList& allAssetsSnapshot() const { return m_allAssets; }
    const std::optional<QUuid>& selectedAssetID() const { return m_selectedAssetID; }
    const QString& assetSearchQuery() const { return m_assetSearchQuery; }
    const std::optional<QString>& selectedAssetTag() const { return m_selectedAssetTag; }
    const std::optional<DesignAssetFormat>& selectedAssetFormat() const { return m_selectedAssetFormat; }
    const std::optional<QString>& colorFilterHex() const { return m_colorFilterHex; }
    const std::vector<AssetSimilarityMatch>& similarMatches() const { return m_similarMatches; }
    const std::optional<QUuid>& similarityAnchorID() const { return m_similarityAnchorID; }
    // Possible duplicates in the library, found in the background a moment after it changes; pairs
    // the user chose to keep are left out.
    const std::vector<AssetDuplicateMatch>& duplicateMatches() const { return m_duplicateMatches; }
    bool isImportingAssets() const { return m_isImportingAssets; }
    // True until the catalog has been read once: an empty list then means "not yet", not "none".
    bool isLoadingAssetCatalog() const { return m_isLoadingAssetCatalog; }
    int assetCatalogItemsRead() const { return m_assetCatalogItemsRead; }
    bool isComputingSimilarity() const { return m_isComputingSimilarity; }
    const QString& newAssetTagText() const { return m_newAssetTagText; }

    // What the user sets.
    void setSelectedTab(DesignStudioTab value);
    void setNewGuideAxis(DesignGuideAxis value);
    void setNewGuidePositionText(const QString& value);
    void setSelectedAssetID(const std::optional<QUuid>& value);
    void setAssetSearchQuery(const QString& value);
    void setSelectedAssetTag(const std::optional<QString>& value);
    void setSelectedAssetFormat(const std::optional<DesignAssetFormat>& value);
    void setColorFilterHex(const std::optional<QString>& value);
    void setNewAssetTagText(const QString& value);
    // Derived, but open so tests can stage a library and its matches without the engines.
    void setAllAssets(const std::vector<DesignAssetItem>& value);
    void setAllAssets(AssetList value);
    void setSimilarMatches(const std::vector<AssetSimilarityMatch>& value);
    void setSimilarityAnchorID(const std::optional<QUuid>& value);

    // Plain fields.
    std::function<void(bool)> onHideDockIconChanged;
    std::function<void()> onOpenStudioRequested;

    ZorvAppLogger& logger() const { return *m_logger; }
    ZorvGlobalHotkeyManager& hotkeyManager() const { return *m_environment.hotkeyManager; }
    DesignConfigSaver& configSaver() const { return *m_saver; }

    // State, configuration and commands.
    QString t(const QString& en, const QString& tr) const;
    // Stores the language suite-wide, republishes the tile and tells every observer.
    void setLanguage(ZorvLanguage language);
    void updateConfig(const std::function<void(DesignAppConfig&)>& edit,
                      DesignConfigCommit commit = DesignConfigCommit::immediate);
    // A destructive action stays instant; its toast offers "Undo" for a few seconds.
    void showUndoToast(const QString& message, std::function<void()> undo);
    // What the toast's button does (nothing once the toast is gone).
    void performToastAction();
    void showToast(const QString& message, bool isError = false);
    void copyToClipboard(const QString& text, const std::optional<QString>& label = std::nullopt);
    void setHideDockIcon(bool hidden);
    // Shows the real state afterwards, whatever the request did.
    void setLaunchAtLogin(bool enabled);
    void handleURLCommand(DesignURLCommand command);
    void handleSuiteCommand(const ZorvSuiteCommandEnvelope& envelope);
    void publishLiveActivityTile();
    ZorvLiveActivityTile makeLiveActivityTile() const;
    // Flushes pending writes, then stops timers, hotkeys and overlays and withdraws the tile.
    void prepareForTermination();

    // Overlays and colour.
    void toggleLaserRuler(std::optional<bool> forceActive = std::nullopt);
    void toggleGuideGrid(std::optional<bool> forceActive = std::nullopt);
    void updateGridConfig(const std::function<void(DesignGridConfig&)>& edit,
                          DesignConfigCommit commit = DesignConfigCommit::immediate);
    void addCustomGuide();
    void removeCustomGuide(const QUuid& id);
    void clearCustomGuides();

    // How the global shortcuts reach the application on this desktop.
    enum class ShortcutRoute
    {
        none,
        x11Grab,
        kglobalaccel,
        portal,             // the desktop portal's GlobalShortcuts
        desktopKeybindings, // GNOME's own shortcuts run the command line
    };
    struct ShortcutCommand
    {
        QString keys;    // "Ctrl+Alt+R"
        QString id;      // "zorvdesign-ruler"
        QString title;   // in English, as the desktop lists it
        QString command; // "zorvdesign-cli open zorvdesign://ruler/toggle"
        QString compositorLine; // the line for the compositor's configuration, where it has one
    };
    ShortcutRoute shortcutRoute() const { return m_shortcutRoute; }
    const ZorvDesktopSession& desktopSession() const { return m_environment.session; }
    const std::shared_ptr<const ZorvThumbnailCache>& thumbnailCache() const { return m_environment.thumbnailCache; }
    // False for an X11 grid on a Wayland session: clicks on it stop short of Wayland windows.
    bool gridPassesClicksToEveryWindow() const { return m_environment.guideOverlay->passesClicksToEveryWindow(); }
    bool rulerIsLayerShellSurface() const { return m_environment.rulerOverlay->isLayerShellSurface(); }
    QString colorSamplerRoute() const
    {
        return m_environment.colorSampler ? m_environment.colorSampler->route() : QStringLiteral("none");
    }
    // GNOME on Wayland, with some of our keybindings not yet in its list.
    bool canAddDesktopKeybindings() const { return m_canAddDesktopKeybindings; }
    QList<ShortcutCommand> shortcutCommands() const;
    // Writes the missing keybindings into the desktop's list, off the UI thread; a toast tells.
    void addDesktopKeybindings();

    // Colour: the colour lab's own view model.
    ColorLabViewModel& colors() const { return *m_colors; }

    // Fonts: the font manager's own view model.
    FontLibraryViewModel& fonts() const { return *m_fonts; }

    // Assets. Catalog changes run off the UI thread, in the order asked for.
    std::optional<DesignAssetItem> selectedAsset() const;
    std::vector<DesignAssetItem> filteredAssets() const;
    // The same as positions in allAssets(), without copying the items.
    std::vector<std::size_t> filteredAssetIndices() const;
    // Every tag of the library, sorted; follows the list a moment later (gathered off this thread).
    QStringList availableAssetTags() const;
    void promptImportAssetFiles();
    void promptImportAssetFolder();
    // Files and folders of one drop or one panel, imported together with one toast.
    void importAssetURLs(const QStringList& paths);
    void findVisuallySimilarAssets(const DesignAssetItem& asset);
    void clearSimilaritySearch();
    void addTagToSelectedAsset();
    void removeTag(const QString& tag, const QUuid& assetID);
    void deleteAsset(const DesignAssetItem& asset);
    // Both stay: the pair is not offered again while the app runs.
    void keepDuplicatePair(const AssetDuplicateMatch& match);
    void copySVGMarkup(const DesignAssetItem& asset);
    void revealAssetInFinder(const DesignAssetItem& asset);
    // Selects a file in the file manager (a font file, an asset).
    void revealFile(const QString& path);

    // Mockups: the studio's own view model, and an asset sent there.
    MockupStudioViewModel& mockups() const { return *m_mockups; }
    void useAssetInMockupStudio(const DesignAssetItem& asset);

    // Waits at most this long at quit for imports and renders, which are asked to stop.
    static constexpr int backgroundStopMilliseconds = 2000;
    // How long the asset library stays quiet before the catalog takes in its journal.
    static constexpr int journalFoldIdleMilliseconds = 30000;
    // How long the library stays unchanged before it is searched for duplicates (a burst of
    // imports and removals searches once).
    static constexpr int duplicateScanDelayMilliseconds = 1500;
    // Larger SVG files are not copied as markup.
    static constexpr qint64 maxSVGMarkupBytes = 8 * 1024 * 1024;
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
    void shortcutRouteChanged();
    void toastMessageChanged();
    void toastActionTitleChanged();
    void toastIsErrorChanged();
    void isRulerActiveChanged();
    void isGuideGridActiveChanged();
    void lastMeasurementChanged();
    void newGuideAxisChanged();
    void newGuidePositionTextChanged();
    void allAssetsChanged();
    void availableAssetTagsChanged();
    void selectedAssetIDChanged();
    void assetSearchQueryChanged();
    void selectedAssetTagChanged();
    void selectedAssetFormatChanged();
    void colorFilterHexChanged();
    void similarMatchesChanged();
    void similarityAnchorIDChanged();
    void duplicateMatchesChanged();
    void isImportingAssetsChanged();
    void isLoadingAssetCatalogChanged();
    void assetCatalogItemsReadChanged();
    void newAssetTagTextChanged();

private:
    // Derived state: set by the view model's own work, observed through its signals.
    void setToastMessage(const std::optional<QString>& value);
    void setToastIsError(bool value);
    void setToastActionTitle(const std::optional<QString>& value);
    void setIsRulerActive(bool value);
    void setIsGuideGridActive(bool value);
    void setLastMeasurement(const std::optional<PixelMeasurement>& value);
    void setIsImportingAssets(bool value);
    void setIsLoadingAssetCatalog(bool value);
    void setAssetCatalogItemsRead(int value);
    void setIsComputingSimilarity(bool value);

    // Tells the observers of each part that changed; returns those parts.
    DesignConfigKeys assignConfig(const DesignAppConfig& config);
    // Writes the configuration; `onSaved` runs after a successful write, and a failed one gives
    // the error toast and a warning instead.
    void saveConfig(DesignConfigCommit commit, std::function<void()> onSaved = {});
    void commitGrid(DesignGridConfig grid, DesignConfigCommit commit, std::function<void()> onSaved = {});
    void reportSaveFailure();
    void configureOverlayCallbacks();
    // Another process's change to the catalog shows here: the file is watched and reloaded off
    // the UI thread.
    void clearToastAfter(int seconds);
    void reportDamagedSettings(const std::optional<QString>& setAsidePath, bool damagedInPlace);
    void followAssetCatalog();
    void followCatalogLoadProgress();
    void reloadAssetCatalog();
    void applyReloadedAssets(const AssetList& items);
    void buildAssetSearchIndex();
    void scheduleJournalFold();
    void scheduleDuplicateScan();
    void setDuplicateMatches(std::vector<AssetDuplicateMatch> value);
    void setAssetTags(const QStringList& tags);
    // Once the library is first in: prints an older version made are made again, off the UI thread.
    void reprintStaleFeaturePrints();
    // Runs a catalog change on the catalog queue, then shows the catalog as it then stands.
    void changeCatalog(std::function<ZorvExpected<AssetLibraryEdit, AssetLibraryError>(AssetLibraryEngine&)> change,
                       std::function<void()> applied = {});
    void registerGlobalHotkeys();
    void logShortcutRoute();
    void shortcutRouteFailed(const QString& reason);
    void checkDesktopKeybindings();
    void applyDesktopKeybindings(const QSet<QString>& installed);

    DesignStudioEnvironment m_environment;
    ZorvAppLogger* m_logger = nullptr;
    std::shared_ptr<DesignSettingsStore> m_settingsStore;
    std::shared_ptr<AssetLibraryEngine> m_assetEngine;
    std::unique_ptr<AssetCatalogWatcher> m_catalogWatcher;
    std::unique_ptr<DesignBackgroundWork> m_background;
    std::unique_ptr<MockupStudioViewModel> m_mockups; // after the lanes they are lent
    std::unique_ptr<FontLibraryViewModel> m_fonts;
    std::unique_ptr<ColorLabViewModel> m_colors;
    // Lower-cased search texts of m_assetSearchIndexFor, built off the UI thread for each new list;
    // until they arrive a search reads the items themselves.
    std::shared_ptr<const std::vector<QByteArray>> m_assetSearchIndex;
    QStringList m_assetTags;
    AssetList m_assetSearchIndexFor;
    // One catalog change at a time, in order; its destructor waits for the one running.
    std::unique_ptr<QThreadPool> m_catalogQueue;
    int m_importsInFlight = 0;
    bool m_staleFeaturePrintsChecked = false;
    int m_similarityInFlight = 0;
    quint64 m_similarityGeneration = 0;
    // Declared after the environment, so it goes first: its debounce timer comes from there.
    std::unique_ptr<DesignConfigSaver> m_saver;
    std::unique_ptr<DesignTimerHandle> m_toastClearTask;
    std::optional<QString> m_toastActionTitle;
    std::function<void()> m_toastAction;
    ShortcutRoute m_shortcutRoute = ShortcutRoute::none;
    bool m_canAddDesktopKeybindings = false;
    bool m_isAddingDesktopKeybindings = false;
    bool m_toldGridIsNotClickThrough = false;
    bool m_terminated = false;

    DesignStudioTab m_selectedTab = DesignStudioTab::screenColorLab;
    ZorvLanguage m_language;
    DesignAppConfig m_config;
    bool m_launchAtLogin = false;
    std::optional<QString> m_toastMessage;
    bool m_toastIsError = false;
    bool m_isRulerActive = false;
    bool m_isGuideGridActive = false;
    std::optional<PixelMeasurement> m_lastMeasurement;
    DesignGuideAxis m_newGuideAxis = DesignGuideAxis::horizontal;
    QString m_newGuidePositionText = QStringLiteral("240");
    AssetList m_allAssets = std::make_shared<const std::vector<DesignAssetItem>>();
    std::optional<QUuid> m_selectedAssetID;
    QString m_assetSearchQuery;
    std::optional<QString> m_selectedAssetTag;
    std::optional<DesignAssetFormat> m_selectedAssetFormat;
    std::optional<QString> m_colorFilterHex;
    std::vector<AssetSimilarityMatch> m_similarMatches;
    std::optional<QUuid> m_similarityAnchorID;
    bool m_isImportingAssets = false;
    bool m_isLoadingAssetCatalog = true;
    int m_assetCatalogItemsRead = 0;
    std::unique_ptr<DesignTimerHandle> m_catalogProgressTick;
    std::unique_ptr<DesignTimerHandle> m_journalFold;
    std::vector<AssetDuplicateMatch> m_duplicateMatches;
    std::unique_ptr<DesignTimerHandle> m_duplicateScan;
    quint64 m_duplicateGeneration = 0;
    std::vector<std::pair<QUuid, QUuid>> m_keptDuplicatePairs;
    bool m_isComputingSimilarity = false;
    QString m_newAssetTagText;
};
