/*
 * Owns the studio's parts and lets them work together through it: each child view model gets
 * callbacks into this object, and this object's change signals are passed on to them. A
 * configuration edit is made on a copy, compared with the current value, stored, announced by
 * group and handed to the saver. Toasts share one slot, one countdown and at most one action, so a
 * new toast ends the one before it. Quitting goes through prepareForTermination, since the
 * destructor stops background tasks but does not write a debounced edit that is still waiting.
 */
#include "DesignStudioViewModel.h"

#include "AssetLibraryViewModel.h"
#include "ColorLabViewModel.h"
#include "DesignBackgroundWork.h"
#include "DesignConfigSaver.h"
#include "DesignProperty.h"
#include "FontLibraryViewModel.h"
#include "MockupStudioViewModel.h"
#include "OverlaysViewModel.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvKit/System/ZorvKeyNames.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

#include <QPointer>

#include <utility>

// The order of the parts matters. The background work comes before the child view models because
// each of them is given it, while the callbacks look up members through `this` only when they are
// called. The colour lab, for instance, holds a callback into m_overlays, which is made last, so
// that callback must not run before step 7 is done.
DesignStudioViewModel::DesignStudioViewModel(DesignStudioEnvironment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{
    // 1–2: the services, each on its default folder unless the environment names one.
    m_logger = m_environment.logger ? m_environment.logger : &ZorvAppLogger::shared(QStringLiteral("ZorvDesign"));
    // Shared because each queued write in the saver keeps its own reference to the store.
    m_settingsStore = std::make_shared<DesignSettingsStore>(m_environment.dataDirectory);
    m_saver = std::make_unique<DesignConfigSaver>(m_settingsStore, *m_environment.timers);
    m_background = std::make_unique<DesignBackgroundWork>();
    m_mockups = std::make_unique<MockupStudioViewModel>(MockupStudioViewModel::Services{
        *m_background, *m_environment.timers, *m_environment.fileDialogs, *m_environment.clipboard, *m_logger,
        [this](const QString& en, const QString& tr) { return t(en, tr); },
        [this](const QString& message, bool isError) { showToast(message, isError); }});
    // A signal connected to a signal: emitting languageChanged here makes the child emit its own,
    // so its observers need not know this object.
    connect(this, &DesignStudioViewModel::languageChanged, m_mockups.get(), &MockupStudioViewModel::languageChanged);
    // The configuration is fetched through a callback at each use, not copied. It has not been
    // loaded yet at this point, so a read during this construction would not see the user's
    // settings.
    m_fonts = std::make_unique<FontLibraryViewModel>(FontLibraryViewModel::Services{
        *m_background, *m_logger, m_environment.fontCatalogLoader,
        [this](const QString& en, const QString& tr) { return t(en, tr); },
        [this](const QString& text, const QString& toast) { copyToClipboard(text, toast); },
        [this](const QString& path) { revealFile(path); }, [this]() -> const DesignAppConfig& { return m_config; },
        [this](const std::function<void(DesignAppConfig&)>& edit) { updateConfig(edit); },
        [this](const QString& message) { showToast(message); }, m_environment.fontCoverageLoader});
    for (const auto& [ours, theirs] :
         {std::pair{&DesignStudioViewModel::languageChanged, &FontLibraryViewModel::languageChanged},
          std::pair{&DesignStudioViewModel::favoriteFontsChanged, &FontLibraryViewModel::favoriteFontsChanged},
          std::pair{&DesignStudioViewModel::fontCollectionsChanged, &FontLibraryViewModel::fontCollectionsChanged}}) {
        connect(this, ours, m_fonts.get(), theirs);
    }
    // Asked of the login item rather than the configuration, so the switch starts from what the
    // desktop really has.
    m_launchAtLogin = m_environment.loginItem->isEnabled();

    // 3–5: language, configuration and the colour state derived from the newest swatch.
    m_language = ZorvLanguage::current();
    // The result is kept because damage is reported further down. That report goes through t(),
    // which needs m_language, set just above.
    const DesignSettingsStore::Recovery settings = m_settingsStore->loadRecovering();
    m_config = settings.config;
    m_colors = std::make_unique<ColorLabViewModel>(ColorLabViewModel::Services{
        *m_background, *m_logger, *m_environment.fileDialogs, *m_environment.colorSampler,
        [this](const QString& en, const QString& tr) { return t(en, tr); }, [this] { return m_language; },
        [this](const QString& text, const std::optional<QString>& toast) { copyToClipboard(text, toast); },
        [this](const QString& message, bool isError) { showToast(message, isError); },
        [this](const QString& message, std::function<void()> undo, std::function<void()> whenGone) {
            showUndoToast(message, std::move(undo), std::move(whenGone));
        },
        [this]() -> const DesignAppConfig& { return m_config; },
        [this](const DesignAppConfig& next, std::function<void()> onSaved) {
            // Stored first, since saveConfig takes its copy from m_config. Unlike updateConfig,
            // this path neither clamps the value nor calls applyConfigChanges on the overlays, so
            // `next` is kept as the caller made it.
            assignConfig(next);
            saveConfig(DesignConfigCommit::immediate, std::move(onSaved));
        },
        [this] { m_overlays->publishLiveActivityTile(); }});
    for (const auto& [ours, theirs] :
         {std::pair{&DesignStudioViewModel::languageChanged, &ColorLabViewModel::languageChanged},
          std::pair{&DesignStudioViewModel::recentSwatchesChanged, &ColorLabViewModel::recentSwatchesChanged},
          std::pair{&DesignStudioViewModel::savedPalettesChanged, &ColorLabViewModel::savedPalettesChanged}}) {
        connect(this, ours, m_colors.get(), theirs);
    }

    // 6: the asset library, whose catalog is read off the UI thread.
    m_assets = std::make_unique<AssetLibraryViewModel>(AssetLibraryViewModel::Services{
        *m_background, *m_environment.timers, *m_environment.fileDialogs, *m_logger, m_environment.dataDirectory,
        m_environment.thumbnailCache, [this](const QString& en, const QString& tr) { return t(en, tr); },
        [this] { return m_language; }, [this](const QString& message, bool isError) { showToast(message, isError); },
        [this](const QString& message, std::function<void()> undo) { showUndoToast(message, std::move(undo)); },
        [this](const QString& text, const QString& toast) { copyToClipboard(text, toast); },
        [this](const QString& path) { revealFile(path); },
        [this](const DesignAssetItem& asset) {
            m_mockups->loadImage(asset.filePath);
            setSelectedTab(DesignStudioTab::mockupStudio);
        },
        [this](const QString& hex) { m_colors->selectSwatch(hex, true, true); }});
    connect(this, &DesignStudioViewModel::languageChanged, m_assets.get(), &AssetLibraryViewModel::languageChanged);

    reportDamagedSettings(settings.setAsidePath, settings.damagedInPlace);

    // 7: the screen tools, the global shortcuts and the tile.
    m_overlays = std::make_unique<OverlaysViewModel>(OverlaysViewModel::Services{
        *m_environment.rulerOverlay,
        *m_environment.guideOverlay,
        *m_environment.clipboard,
        *m_environment.hotkeyManager,
        *m_environment.tilePublisher,
        *m_background,
        *m_logger,
        m_environment.desktopKeybindings,
        m_environment.session,
        m_environment.cliCommand,
        [this](const QString& en, const QString& tr) { return t(en, tr); },
        [this](const QString& message, bool isError, bool explains) {
            showToast(message, isError);
            if (explains) {
                // showToast has just started the usual countdown; this replaces it with the one
                // undo toasts get, so an explanation stays up as long as they do.
                clearToastAfter(undoToastSeconds);
            }
        },
        [this](const QString& message, std::function<void()> undo) { showUndoToast(message, std::move(undo)); },
        [this](const QString& text, const std::optional<QString>& toast) { copyToClipboard(text, toast); },
        [this]() -> const DesignAppConfig& { return m_config; },
        [this](const DesignAppConfig& next, DesignConfigCommit commit, std::function<void()> onSaved) {
            assignConfig(next);
            saveConfig(commit, std::move(onSaved));
        },
        [this](const std::function<void(DesignAppConfig&)>& edit) { updateConfig(edit); },
        [this] { m_colors->pickScreenColor(); },
        [this] {
            if (onOpenStudioRequested) {
                onOpenStudioRequested();
            }
        },
        [this] { return m_colors->activeColor().hexString(); },
        [this] { return m_assets->allAssets().size(); }});
    for (const auto& [ours, theirs] :
         {std::pair{&DesignStudioViewModel::languageChanged, &OverlaysViewModel::languageChanged},
          std::pair{&DesignStudioViewModel::gridConfigChanged, &OverlaysViewModel::gridConfigChanged},
          std::pair{&DesignStudioViewModel::rulerConfigChanged, &OverlaysViewModel::rulerConfigChanged}}) {
        connect(this, ours, m_overlays.get(), theirs);
    }
    // Null when the environment made no extension; desktop() makes one only for GNOME on Wayland,
    // and only when no layer-shell grid could be created.
    m_overlays->setGridExtension(m_environment.gnomeShellGridExtension);
    // Comes last because the callbacks given to the overlays read the active colour from m_colors
    // and the asset count from m_assets, so both must exist.
    m_overlays->publishLiveActivityTile();
}

// A set-aside path wins over the in-place flag, and with neither there is nothing to log or show.
// The path is put into both languages before t() picks one.
void DesignStudioViewModel::reportDamagedSettings(const std::optional<QString>& setAsidePath, bool damagedInPlace)
{
    // The user's swatches, palettes and collections were in that file: say where it went.
    QString message;
    if (setAsidePath) {
        message =
            t(QStringLiteral("The settings file could not be read; defaults are in use. The old file was kept as %1")
                  .arg(*setAsidePath),
              QStringLiteral("Ayar dosyası okunamadı; varsayılanlar kullanılıyor. Eski dosya %1 olarak saklandı")
                  .arg(*setAsidePath));
    } else if (damagedInPlace) {
        message =
            t(QStringLiteral("The settings file could not be read; defaults are in use. It will be set aside before "
                             "the next save: %1")
                  .arg(m_settingsStore->fileURL()),
              QStringLiteral("Ayar dosyası okunamadı; varsayılanlar kullanılıyor. Bir sonraki kayıttan önce kenara "
                             "alınacak: %1")
                  .arg(m_settingsStore->fileURL()));
    } else {
        return;
    }
    m_logger->warn(message, QStringLiteral("settings"));
    showToast(message, true);
}

// The stop flag is never lowered again and the wait returns at once when nothing runs, so this
// costs little after prepareForTermination. A task that outlasts the wait is let go by
// DesignBackgroundWork's destructor instead of being joined.
DesignStudioViewModel::~DesignStudioViewModel()
{
    // Renders and imports still running would outlive the application objects they use (fonts,
    // the pool) when the process ends right after: ask them to stop and give them a moment.
    m_mockups->cancelPendingRender();
    m_background->stopAndWait(backgroundStopMilliseconds);
}

// MARK: Observable setters

void DesignStudioViewModel::setSelectedTab(DesignStudioTab value)
{
    assignProperty(*this, m_selectedTab, value, &DesignStudioViewModel::selectedTabChanged);
}
void DesignStudioViewModel::setToastMessage(const std::optional<QString>& value)
{
    assignProperty(*this, m_toastMessage, value, &DesignStudioViewModel::toastMessageChanged);
}
void DesignStudioViewModel::setToastIsError(bool value)
{
    assignProperty(*this, m_toastIsError, value, &DesignStudioViewModel::toastIsErrorChanged);
}
void DesignStudioViewModel::setToastActionTitle(const std::optional<QString>& value)
{
    assignProperty(*this, m_toastActionTitle, value, &DesignStudioViewModel::toastActionTitleChanged);
}
// MARK: Text, configuration, toasts

QString DesignStudioViewModel::t(const QString& en, const QString& tr) const
{
    // Texts name shortcuts with the Mac's glyphs; they are shown as this desktop names them.
    return ZorvKeyNames::nativeText(zorvText(en, tr, std::nullopt, m_language));
}

// m_language is stored before languageChanged goes out, and t() reads m_language, so texts that
// observers rebuild on the signal are already in the new language. Choosing the same language
// again emits nothing but still publishes the tile.
void DesignStudioViewModel::setLanguage(ZorvLanguage language)
{
    assignProperty(*this, m_language, language, &DesignStudioViewModel::languageChanged);
    ZorvLanguage::setCurrent(language);
    m_overlays->publishLiveActivityTile();
}

// Compares the two configurations group by group and returns the groups that differ, which
// updateConfig passes on to the overlays. It only changes memory and tells observers; saving is a
// separate step for the caller.
DesignConfigKeys DesignStudioViewModel::assignConfig(const DesignAppConfig& config)
{
    const DesignConfigKeys changed = designConfigChanges(m_config, config);
    if (!changed) {
        return changed;
    }
    // The whole value is stored before the first signal, so an observer of one group never sees
    // another group's old values. If grid and swatches both changed, gridConfigChanged goes out
    // first, with the new swatches already in place.
    m_config = config;
    const std::pair<DesignConfigKey, void (DesignStudioViewModel::*)()> signals[] = {
        {DesignConfigKey::grid, &DesignStudioViewModel::gridConfigChanged},
        {DesignConfigKey::ruler, &DesignStudioViewModel::rulerConfigChanged},
        {DesignConfigKey::swatches, &DesignStudioViewModel::recentSwatchesChanged},
        {DesignConfigKey::palettes, &DesignStudioViewModel::savedPalettesChanged},
        {DesignConfigKey::favourites, &DesignStudioViewModel::favoriteFontsChanged},
        {DesignConfigKey::collections, &DesignStudioViewModel::fontCollectionsChanged},
        {DesignConfigKey::preferences, &DesignStudioViewModel::preferencesChanged},
    };
    for (const auto& [key, signal] : signals) {
        if (changed.testFlag(key)) {
            Q_EMIT(this->*signal)();
        }
    }
    return changed;
}

// The edit works on a copy, so m_config never holds a half-made change and observers hear of it
// once, after the edit has returned. The overlays are applied last, when the new value is stored
// and its save has been queued.
void DesignStudioViewModel::updateConfig(const std::function<void(DesignAppConfig&)>& edit, DesignConfigCommit commit)
{
    DesignAppConfig next = m_config;
    edit(next);
    // Clamped before the comparison: an edit that lands back on the current value after clamping
    // sends no signal, though the save below is still requested.
    const DesignConfigKeys changed = assignConfig(next.clamped());
    saveConfig(commit);
    m_overlays->applyConfigChanges(changed);
}

// The saver copies m_config during this call, so later edits do not alter a write already queued.
// `onSaved` runs only after a successful write. In a debounced burst each call replaces the
// callback before it, so only the last `onSaved` can run.
void DesignStudioViewModel::saveConfig(DesignConfigCommit commit, std::function<void()> onSaved)
{
    // The saver is owned by this object, so its results never outlive it.
    auto done = [this, onSaved = std::move(onSaved), commit](bool saved) {
        // A slider drag commits many times but ends in one write, so the tile is refreshed once
        // per burst instead of at each step. This happens whether or not the write succeeded,
        // since the new values are in use either way.
        if (commit == DesignConfigCommit::debounced) {
            m_overlays->publishLiveActivityTile();
        }
        if (!saved) {
            reportSaveFailure();
        } else if (onSaved) {
            onSaved();
        }
    };
    if (commit == DesignConfigCommit::debounced) {
        m_saver->saveDebounced(m_config, std::move(done));
    } else {
        m_saver->saveNow(m_config, std::move(done));
    }
}

void DesignStudioViewModel::reportSaveFailure()
{
    m_logger->warn(QStringLiteral("Could not save settings to ") + m_settingsStore->fileURL(),
                   QStringLiteral("lifecycle"));
    showToast(t(QStringLiteral("Could not save settings"), QStringLiteral("Ayarlar kaydedilemedi")), true);
}

void DesignStudioViewModel::showToast(const QString& message, bool isError)
{
    presentToast(message, isError, message);
}

// `spoken` can say more than the visible message. It is stored before the message changes, so an
// observer of toastMessageChanged that reads it gets the text that belongs to the new toast. The
// earlier toast's action is ended first, which drops its undo and runs its `whenGone` before
// anything new is shown.
void DesignStudioViewModel::presentToast(const QString& message, bool isError, const QString& spoken)
{
    endToastAction();
    setToastActionTitle(std::nullopt);
    m_toastSpokenText = spoken;
    setToastMessage(message);
    setToastIsError(isError);
    clearToastAfter(toastSeconds);
}

// showToast must come first: it ends whatever action is stored, so setting the new callbacks
// before it would drop the undo at once and run `whenGone` for a toast not yet shown. `whenGone`
// runs once the offer is over, whether it ran out, was replaced or was used.
void DesignStudioViewModel::showUndoToast(const QString& message, std::function<void()> undo,
                                          std::function<void()> whenGone)
{
    showToast(message);
    m_toastAction = std::move(undo);
    m_toastGone = std::move(whenGone);
    setToastActionTitle(t(QStringLiteral("Undo"), QStringLiteral("Geri Al")));
    clearToastAfter(undoToastSeconds); // long enough to reach the button
}

// The flag is set before clearToastAfter, which reads it. When the pointer enters, that call only
// cancels the countdown; when it leaves, a full toastSeconds starts afresh, whatever time was left
// and also for an undo toast.
void DesignStudioViewModel::setToastHovered(bool hovered)
{
    if (m_toastHovered == hovered) {
        return;
    }
    m_toastHovered = hovered;
    if (m_toastMessage) {
        clearToastAfter(toastSeconds);
    }
}

// Dropping the old handle first cancels the earlier countdown, so a previous toast's timer cannot
// clear the current one. The timer counts in milliseconds, so 4 seconds is passed as 4000. While
// the pointer is over the toast no timer runs, and setToastHovered starts one when it leaves.
void DesignStudioViewModel::clearToastAfter(int seconds)
{
    m_toastClearTask.reset();
    if (m_toastHovered) {
        return; // held until the pointer leaves
    }
    QPointer<DesignStudioViewModel> guard(this);
    m_toastClearTask = m_environment.timers->startSingleShot(seconds * 1000, [guard] {
        if (guard) {
            // The toast is cleared before endToastAction, so a message shown by the `whenGone`
            // callback is not wiped by these two lines.
            guard->setToastActionTitle(std::nullopt);
            guard->setToastMessage(std::nullopt);
            guard->endToastAction();
        }
    });
}

// Safe to call with nothing stored: both callbacks are optional, and an empty one is skipped.
void DesignStudioViewModel::endToastAction()
{
    m_toastAction = nullptr;
    // The member is emptied before the call. The callback may show a toast, which comes back here
    // through presentToast, and would otherwise run a second time.
    if (std::function<void()> gone = std::exchange(m_toastGone, {})) {
        gone();
    }
}

// The action is taken out and the toast cleared before the action runs, so a plain message the
// action shows stays on screen. The closing endToastAction runs `whenGone`, unless a toast shown
// by the action has already done so.
void DesignStudioViewModel::performToastAction()
{
    std::function<void()> action = std::move(m_toastAction);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    m_toastAction = nullptr;
    setToastActionTitle(std::nullopt);
    setToastMessage(std::nullopt);
    m_toastClearTask.reset();
    if (action) {
        action();
    }
    endToastAction();
}

void DesignStudioViewModel::copyToClipboard(const QString& text, const std::optional<QString>& label)
{
    // The clipboard gets the text exactly as given; only the spoken value below is trimmed.
    m_environment.clipboard->setText(text);
    const QString message =
        label.value_or(t(QStringLiteral("Copied to clipboard"), QStringLiteral("Panoya kopyalandı")));
    // A hex, a size or a line of CSS is worth hearing; a block of code is not.
    const QString value = text.trimmed();
    // With the default label, copying #FF8800 is spoken as "Copied to clipboard: #FF8800". A label
    // that already contains the value is spoken alone, so it is not heard twice. A value of
    // exactly 80 characters is still read out; 81 is not.
    const bool speakValue =
        !value.isEmpty() && value.size() <= 80 && !value.contains(QLatin1Char('\n')) && !message.contains(value);
    presentToast(message, false, speakValue ? message + QStringLiteral(": ") + value : message);
}

void DesignStudioViewModel::revealFile(const QString& path)
{
    // The reveal function is optional, and without one the request does nothing. Its failure
    // callback can arrive after this object is gone, hence the guard and the copy of the path.
    if (m_environment.revealFile) {
        QPointer<DesignStudioViewModel> guard(this);
        m_environment.revealFile(path, [guard, path] {
            if (guard) {
                guard->showToast(guard->t(QStringLiteral("Could not open a file manager for %1").arg(path),
                                          QStringLiteral("%1 için dosya yöneticisi açılamadı").arg(path)),
                                 true);
            }
        });
    }
}

void DesignStudioViewModel::setHideDockIcon(bool hidden)
{
    // The configuration is updated first, so a handler called below finds the new value in place.
    // The handler is called even when the value was already the same.
    updateConfig([hidden](DesignAppConfig& config) { config.hideDockIcon = hidden; });
    if (onHideDockIconChanged) {
        onHideDockIconChanged(hidden);
    }
}

void DesignStudioViewModel::setLaunchAtLogin(bool enabled)
{
    const bool succeeded = m_environment.loginItem->setEnabled(enabled);
    // The state is read back instead of assuming `enabled` took effect, so after a refused change
    // the property still tells what the desktop has.
    assignProperty(*this, m_launchAtLogin, m_environment.loginItem->isEnabled(),
                   &DesignStudioViewModel::launchAtLoginChanged);
    if (!succeeded) {
        showToast(t(QStringLiteral("Could not update Login Item registration."),
                    QStringLiteral("Oturum açılışında başlatma güncellenemedi.")),
                  true);
    }
}

// MARK: Commands

void DesignStudioViewModel::handleURLCommand(DesignURLCommand command)
{
    m_logger->info(QStringLiteral("Received URL command: ") + command.rawValue(), QStringLiteral("automation"));
    auto openStudio = [this] {
        if (onOpenStudioRequested) {
            onOpenStudioRequested();
        }
    };
    // For the ruler and the grid, nullopt asks for a toggle while true or false names the wanted
    // state. These commands and the colour pick do not request the studio window; the open
    // commands do.
    switch (command.value) {
    case DesignURLCommand::rulerToggle:
        m_overlays->toggleLaserRuler(std::nullopt);
        break;
    case DesignURLCommand::rulerShow:
        m_overlays->toggleLaserRuler(true);
        break;
    case DesignURLCommand::rulerHide:
        m_overlays->toggleLaserRuler(false);
        break;
    case DesignURLCommand::guidesToggle:
        m_overlays->toggleGuideGrid(std::nullopt);
        break;
    case DesignURLCommand::guidesShow:
        m_overlays->toggleGuideGrid(true);
        break;
    case DesignURLCommand::guidesHide:
        m_overlays->toggleGuideGrid(false);
        break;
    case DesignURLCommand::colorPick:
        m_colors->pickScreenColor();
        break;
    case DesignURLCommand::openFonts:
        // The tab is chosen before the window is requested, so the window comes up on the right
        // page. The font tab also asks for its list here.
        setSelectedTab(DesignStudioTab::fontManager);
        m_fonts->ensureFontsLoaded();
        openStudio();
        break;
    case DesignURLCommand::openAssets:
        setSelectedTab(DesignStudioTab::assetLibrary);
        openStudio();
        break;
    case DesignURLCommand::openMockups:
        setSelectedTab(DesignStudioTab::mockupStudio);
        openStudio();
        break;
    case DesignURLCommand::openStudio:
        openStudio();
        break;
    }
}

// Shows the library before the import starts, so its progress and results appear on a visible
// page.
void DesignStudioViewModel::addFilesToLibrary(const QStringList& paths)
{
    m_logger->info(QStringLiteral("Received %1 files to add to the library").arg(paths.size()),
                   QStringLiteral("automation"));
    setSelectedTab(DesignStudioTab::assetLibrary);
    if (onOpenStudioRequested) {
        onOpenStudioRequested();
    }
    m_assets->importAssetURLs(paths);
}

void DesignStudioViewModel::handleSuiteCommand(const ZorvSuiteCommandEnvelope& envelope)
{
    m_logger->info(QStringLiteral("Received suite command ") + envelope.kind.rawValue() + QStringLiteral(" from ") +
                       envelope.sourceApp.rawValue(),
                   QStringLiteral("ipc"));
    // Other kinds of suite command are logged above and otherwise ignored.
    if (envelope.kind == ZorvSuiteCommandKind::designToggleRuler) {
        m_overlays->toggleLaserRuler(std::nullopt);
    }
}

// Both conditions are checked again each round, because finishing one kind of work can leave or
// start the other. The 10 ms wait keeps each round short, but the loop as a whole has no time
// limit and blocks the caller, and it does not ask tasks to stop.
void DesignStudioViewModel::waitForBackgroundWork()
{
    while (m_background->running() > 0 || m_assets->isChangingCatalog()) {
        m_assets->waitForCatalogQueue();
        m_background->waitForIdle(10);
    }
}

// Work is stopped before the settings are flushed, and the overlays are released after that. The
// flush waits for the writer without a time limit, so the last edit is handed to the store before
// this returns; the background wait above it is bounded.
void DesignStudioViewModel::prepareForTermination()
{
    m_toastClearTask.reset();
    m_mockups->cancelPendingRender();
    // Imports stop between files, a catalog read between items; a render or a catalog save under
    // way is given a moment.
    m_assets->stopCatalogReads();
    // The stop flag stays raised, so a task queued after this point is skipped when its turn
    // comes. Nothing that still needs background work can be started from here on.
    m_background->stopAndWait(backgroundStopMilliseconds);
    m_assets->prepareForTermination();
    // A burst of edits still waiting for its quiet period is written now.
    m_saver->flush();
    m_overlays->prepareForTermination();
    m_logger->info(QStringLiteral("ZorvDesign terminated cleanly and released overlays/hotkeys"),
                   QStringLiteral("lifecycle"));
}
