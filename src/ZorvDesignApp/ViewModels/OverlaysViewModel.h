#pragma once

// The screen tools' state and work: the laser ruler and its last measurement, the guide grid with
// its settings and custom guides, the three global shortcuts and how they reach the application
// on this desktop, and the live tile that tells the suite what is on screen. The studio's view
// model owns it and lends it the overlays, the hotkey manager, the tile publisher, the shell
// (texts, toasts, clipboard) and the configuration, where the grid and the ruler are kept.

#include "DesignConfigCommit.h"
#include "ZorvDesignCore/Engine/MeasurementRecords.h"
#include "ZorvDesignCore/Models/DesignConfig.h"
#include "ZorvKit/System/ZorvDesktopSession.h"
#include "ZorvKit/System/ZorvLiveActivityTile.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class DesignBackgroundWork;
class DesignClipboard;
class DesignDesktopKeybindings;
class DesignGuideOverlay;
class DesignLiveTilePublisher;
class DesignRulerOverlay;
class GnomeShellGridExtension;
class RulerUnitSetting;
class ZorvAppLogger;
class ZorvGlobalHotkeyManager;

class OverlaysViewModel : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        DesignRulerOverlay& rulerOverlay;
        DesignGuideOverlay& guideOverlay;
        DesignClipboard& clipboard;
        ZorvGlobalHotkeyManager& hotkeys;
        DesignLiveTilePublisher& tiles;
        DesignBackgroundWork& background;
        ZorvAppLogger& logger;
        // The desktop's own keyboard shortcuts, where its shortcuts can run ours; shared with the
        // background tasks that call it.
        std::shared_ptr<DesignDesktopKeybindings> desktopKeybindings;
        ZorvDesktopSession session;
        // How a desktop or compositor binding starts the command line.
        QString cliCommand;
        std::function<QString(const QString& en, const QString& tr)> text;
        // A toast that `explains` stays as long as an undo toast, long enough to read.
        std::function<void(const QString& message, bool isError, bool explains)> toast;
        std::function<void(const QString& message, std::function<void()> undo)> undoToast;
        std::function<void(const QString& text, const std::optional<QString>& toast)> copy;
        std::function<const DesignAppConfig&()> config;
        // Takes the edited configuration and writes it; `onSaved` runs after a successful write.
        std::function<void(const DesignAppConfig& next, DesignConfigCommit commit, std::function<void()> onSaved)>
            commitConfig;
        std::function<void(const std::function<void(DesignAppConfig&)>& edit)> updateConfig;
        std::function<void()> pickColor;
        // Brings the studio window up, also after it was hidden (Ctrl+Alt+D).
        std::function<void()> openStudio;
        // What the tile shows when no overlay is up.
        std::function<QString()> activeColorHex;
        std::function<std::size_t()> assetCount;
    };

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
        QString keys;           // "Ctrl+Alt+R"
        QString id;             // "zorvdesign-ruler"
        QString title;          // in English, as the desktop lists it
        QString command;        // "zorvdesign-cli open zorvdesign://ruler/toggle"
        QString compositorLine; // the line for the compositor's configuration, where it has one
    };

    explicit OverlaysViewModel(Services services, QObject* parent = nullptr);
    ~OverlaysViewModel() override;

    bool isRulerActive() const { return m_isRulerActive; }
    bool isGuideGridActive() const { return m_isGuideGridActive; }
    const std::optional<PixelMeasurement>& lastMeasurement() const { return m_lastMeasurement; }
    DesignGuideAxis newGuideAxis() const { return m_newGuideAxis; }
    const QString& newGuidePositionText() const { return m_newGuidePositionText; }
    const DesignGridConfig& grid() const { return m_services.config().grid; }
    bool rulerSnapTo8pt() const { return m_services.config().rulerSnapTo8pt; }
    // The ruler's unit and rem base, as the ruler card and U in the ruler choose them.
    RulerUnitSetting& rulerUnits() const { return *m_rulerUnits; }
    // The CSS of a measurement as the ruler copies it: in rem when that is the unit, else px.
    QString rulerCSS(PixelMeasurement measurement) const;
    QString t(const QString& en, const QString& tr) const { return m_services.text(en, tr); }

    void setNewGuideAxis(DesignGuideAxis value);
    void setNewGuidePositionText(const QString& value);
    void setRulerSnapTo8pt(bool on);

    void toggleLaserRuler(std::optional<bool> forceActive = std::nullopt);
    void toggleGuideGrid(std::optional<bool> forceActive = std::nullopt);
    void updateGridConfig(const std::function<void(DesignGridConfig&)>& edit,
                          DesignConfigCommit commit = DesignConfigCommit::immediate);
    void addCustomGuide();
    void removeCustomGuide(const QUuid& id);
    void clearCustomGuides();
    void pickScreenColor() { m_services.pickColor(); }
    void openStudio() { m_services.openStudio(); }
    void copyToClipboard(const QString& text, const std::optional<QString>& toast = std::nullopt)
    {
        m_services.copy(text, toast);
    }
    // The overlays hear of their own settings only.
    void applyConfigChanges(DesignConfigKeys changed);

    // Shortcuts.
    ShortcutRoute shortcutRoute() const { return m_shortcutRoute; }
    const ZorvDesktopSession& desktopSession() const { return m_services.session; }
    ZorvGlobalHotkeyManager& hotkeyManager() const { return m_services.hotkeys; }
    // False for an X11 grid on a Wayland session: clicks on it stop short of Wayland windows.
    bool gridPassesClicksToEveryWindow() const;
    bool rulerIsLayerShellSurface() const;
    // X11 windows of its own through Xwayland, the studio being a native Wayland client.
    bool rulerIsXwaylandOverlay() const;
    // GNOME on Wayland, with some of our keybindings not yet in its list.
    bool canAddDesktopKeybindings() const { return m_canAddDesktopKeybindings; }
    QList<ShortcutCommand> shortcutCommands() const;
    // Writes the missing keybindings into the desktop's list, off the UI thread; a toast tells.
    void addDesktopKeybindings();

    // The screen grid's GNOME Shell extension, on GNOME's Wayland session (`none` elsewhere, and
    // until the shell has answered).
    enum class GridExtensionState
    {
        none,
        notInstalled,
        disabled,
        enabled
    };
    void setGridExtension(std::shared_ptr<GnomeShellGridExtension> extension);
    GridExtensionState gridExtensionState() const;
    // Runs `gnome-extensions enable` for it; a toast tells when that fails.
    void enableGridExtension();

    // The suite's live tile.
    void publishLiveActivityTile();
    ZorvLiveActivityTile makeLiveActivityTile() const;

    // Stops hotkeys and overlays and withdraws the tile.
    void prepareForTermination();

Q_SIGNALS:
    void isRulerActiveChanged();
    void isGuideGridActiveChanged();
    void lastMeasurementChanged();
    void newGuideAxisChanged();
    void newGuidePositionTextChanged();
    void shortcutRouteChanged();
    void gridExtensionStateChanged();
    // Passed on from the studio: the configuration's parts these tools show, and the language.
    void gridConfigChanged();
    void rulerConfigChanged();
    void languageChanged();

private:
    void setIsRulerActive(bool value);
    void setIsGuideGridActive(bool value);
    void setLastMeasurement(const std::optional<PixelMeasurement>& value);
    void toast(const QString& message, bool isError = false, bool explains = false) const
    {
        m_services.toast(message, isError, explains);
    }

    void commitGrid(DesignGridConfig grid, DesignConfigCommit commit, std::function<void()> onSaved = {});
    void configureOverlayCallbacks();
    void registerGlobalHotkeys();
    void logShortcutRoute();
    void shortcutRouteFailed(const QString& reason);
    void checkDesktopKeybindings();
    void applyDesktopKeybindings(const QSet<QString>& installed);

    Services m_services;
    std::shared_ptr<GnomeShellGridExtension> m_gridExtension;
    std::unique_ptr<RulerUnitSetting> m_rulerUnits;
    ShortcutRoute m_shortcutRoute = ShortcutRoute::none;
    bool m_canAddDesktopKeybindings = false;
    bool m_isAddingDesktopKeybindings = false;
    bool m_toldGridIsNotClickThrough = false;
    bool m_terminated = false;

    bool m_isRulerActive = false;
    bool m_isGuideGridActive = false;
    std::optional<PixelMeasurement> m_lastMeasurement;
    DesignGuideAxis m_newGuideAxis = DesignGuideAxis::horizontal;
    QString m_newGuidePositionText = QStringLiteral("240");
};
