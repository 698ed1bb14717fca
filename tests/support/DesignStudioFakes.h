#pragma once

// Recording fakes of every desktop service the studio view model is given, and a harness that
// builds the model on them inside a private folder. Time moves only when a test says so.

#include "ZorvDesignApp/ViewModels/DesignStudioEnvironment.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// Calls to the fakes in the order they happened, e.g. "ruler.tearDown", "tile.clear".
struct FakeEventLog
{
    QStringList events;
};

class FakeClipboard : public DesignClipboard
{
public:
    explicit FakeClipboard(FakeEventLog& log) : m_log(log) {}
    void setText(const QString& text) override;
    void setPNG(const QByteArray& png) override;
    QStringList texts;
    std::vector<QByteArray> pngs;

private:
    FakeEventLog& m_log;
};

// Answers each panel with what the test queued (nothing: cancelled), and remembers the requests.
class FakeFileDialogs : public DesignFileDialogs
{
public:
    void setParentWindow(QWidget*) override {}
    void openFiles(const QString& title, const QStringList& nameFilters,
                   std::function<void(const QStringList&)> done) override;
    void openFile(const QString& title, const QStringList& nameFilters,
                  std::function<void(const QString&)> done) override;
    void openFolder(const QString& title, std::function<void(const QString&)> done) override;
    void saveFile(const QString& title, const QString& nameFilter, const QString& proposedName,
                  std::function<void(const QString&)> done) override;

    QStringList answer;          // the files chosen in the next panel
    QStringList requests;        // "openFiles", "saveFile:zorvdesign-….png", …
    QStringList lastNameFilters; // of the latest panel
};

class FakeRulerOverlay : public DesignRulerOverlay
{
public:
    explicit FakeRulerOverlay(FakeEventLog& log) : m_log(log) {}
    void show(const QString& accentHex, bool snapTo8pt) override;
    void updatePreferences(const QString& accentHex, bool snapTo8pt) override;
    void hide(bool notify) override;
    void tearDown() override;
    bool isLayerShellSurface() const override { return layerShell; }
    bool isXwaylandOverlay() const override { return xwayland; }
    bool isShown = false;
    int preferenceUpdates = 0;
    bool layerShell = false;
    bool xwayland = false;

private:
    FakeEventLog& m_log;
};

class FakeGuideOverlay : public DesignGuideOverlay
{
public:
    explicit FakeGuideOverlay(FakeEventLog& log) : m_log(log) {}
    void show(const DesignGridConfig& config) override;
    void update(const DesignGridConfig& config) override;
    void hide() override;
    void tearDown() override;
    bool passesClicksToEveryWindow() const override { return passesClicks; }
    bool passesClicks = true; // false: an X11 grid on a Wayland session
    bool isShown = false;
    int updates = 0;
    DesignGridConfig lastConfig;

private:
    FakeEventLog& m_log;
};

class FakeColorSampler : public ScreenColorSampler
{
public:
    explicit FakeColorSampler(FakeEventLog& log) : m_log(log) {}
    void pick(Handler handler) override;
    // Ends the running pick with a colour, or with nothing (cancelled).
    void finish(std::optional<DesignRGBColor> color);
    // Ends the running pick with no way to pick at all.
    void fail(Failure failure);
    // Hands out the running pick's handler, as a desktop picker that answers late would hold it.
    Handler takeHandler() { return std::exchange(m_handler, {}); }
    int picksStarted = 0;
    bool isRunning() const { return bool(m_handler); }
    void setArea(int pixels) override { m_area = pixels; }
    int area() const override { return m_area; }

private:
    FakeEventLog& m_log;
    Handler m_handler;
    int m_area = 1;
};

class FakeLoginItem : public DesignLoginItem
{
public:
    bool isEnabled() const override { return enabled; }
    bool setEnabled(bool value) override;
    bool enabled = false;
    bool failRequests = false;
};

class FakeTilePublisher : public DesignLiveTilePublisher
{
public:
    explicit FakeTilePublisher(FakeEventLog& log) : m_log(log) {}
    void publish(const ZorvLiveActivityTile& tile) override;
    void clear(ZorvSuiteApp app) override;
    std::vector<ZorvLiveActivityTile> tiles;
    int clears = 0;

private:
    FakeEventLog& m_log;
};

// A clock the test moves: timers fire, in due order, only inside advance().
class FakeTimerSource : public DesignTimerSource
{
public:
    std::unique_ptr<DesignTimerHandle> startSingleShot(int milliseconds, std::function<void()> callback) override;
    void advance(int milliseconds);
    int pendingCount() const;
    qint64 now() const { return m_now; }

    struct Timer
    {
        qint64 due = 0;
        std::function<void()> callback;
        bool cancelled = false;
    };

private:
    qint64 m_now = 0;
    std::vector<std::shared_ptr<Timer>> m_timers;
};

// Refuses the key codes in `refused`; remembers what is grabbed.
class FakeHotkeyBackend : public ZorvHotkeyBackend
{
public:
    bool grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString& title) override;
    void ungrab(std::uint32_t id) override;
    Route route() const override { return fakeRoute; }
    Route fakeRoute = Route::x11Grab;
    QSet<std::uint32_t> refused;
    QSet<std::uint32_t> grabbedKeyCodes;
    QHash<std::uint32_t, std::uint32_t> keyCodeByID;
};

// The desktop's own shortcut list: `present` are ours already there, `takenIds` are keys another
// entry holds.
class FakeDesktopKeybindings : public DesignDesktopKeybindings
{
public:
    QSet<QString> installed(const QList<Binding>& bindings) override;
    QHash<QString, Outcome> add(const QList<Binding>& bindings) override;
    QSet<QString> present;
    QSet<QString> takenIds;
    bool fails = false;
    QList<Binding> written;
};

// A view model on fakes, with its files in a private folder.
struct DesignStudioHarness
{
    explicit DesignStudioHarness(const std::optional<QString>& dataDirectory = std::nullopt);
    ~DesignStudioHarness();

    // Builds the model (tests may first prepare settings.json or the fakes).
    DesignStudioViewModel& start();
    // Hands the fakes over to another owner (a delegate under test) instead of building the model.
    DesignStudioEnvironment releaseEnvironment();
    // Lets queued writes finish and delivers their results.
    void settle();
    // Waits for the view model's background tasks and delivers their results.
    void drain();
    std::vector<ZorvLogEntry> logEntries(const QString& category) const;
    // The environment the model will be built on, for tests that set the desktop first.
    DesignStudioEnvironment& environment() { return m_environment; }

    QTemporaryDir folder;
    QString dataDirectory;
    FakeEventLog log;
    ZorvAppLogger logger;
    FakeClipboard* clipboard = nullptr;
    FakeRulerOverlay* ruler = nullptr;
    FakeGuideOverlay* guides = nullptr;
    FakeColorSampler* sampler = nullptr;
    FakeLoginItem* loginItem = nullptr;
    FakeTilePublisher* tiles = nullptr;
    FakeTimerSource* timers = nullptr;
    FakeHotkeyBackend* hotkeys = nullptr;
    FakeFileDialogs* dialogs = nullptr;
    QStringList revealed;
    bool revealFails = false; // the desktop has no file manager and no handler for folders
    std::function<std::vector<FontFamilyRecord>()> fontCatalogLoader;
    std::function<std::optional<QSet<QString>>(const QString&)> fontCoverageLoader;
    std::unique_ptr<DesignStudioViewModel> viewModel;

private:
    DesignStudioEnvironment m_environment;
};
