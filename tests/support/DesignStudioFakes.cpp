/*
 * Stands in for the desktop services by noting what it is asked to do in lists, counters and flags
 * that a test reads back. Several of the fakes also append to one shared event log, which keeps
 * the order of calls across services. Dialogs answer at once, while colour picks and timers wait
 * until the test ends the pick or moves the clock. The harness creates the fakes, keeps raw
 * pointers to them and moves them into an environment, which start() or releaseEnvironment() then
 * moves on, so just one of the two is called, once.
 */
#include "DesignStudioFakes.h"

#include "ZorvDesignApp/ViewModels/DesignConfigSaver.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <utility>

void FakeClipboard::setText(const QString& text)
{
    texts.append(text);
    m_log.events.append(QStringLiteral("clipboard.setText"));
}

void FakeClipboard::setPNG(const QByteArray& png)
{
    pngs.push_back(png);
    m_log.events.append(QStringLiteral("clipboard.setPNG"));
}

void FakeFileDialogs::openFiles(const QString&, const QStringList& nameFilters,
                                std::function<void(const QStringList&)> done)
{
    requests.append(QStringLiteral("openFiles"));
    lastNameFilters = nameFilters;
    // The answer is emptied before the callback runs, so it serves one panel: if the callback
    // opens another, that one counts as cancelled unless a new answer was queued. The callback has
    // finished by the time this returns.
    done(std::exchange(answer, {}));
}

void FakeFileDialogs::openFile(const QString&, const QStringList& nameFilters, std::function<void(const QString&)> done)
{
    requests.append(QStringLiteral("openFile"));
    lastNameFilters = nameFilters;
    // value(0) takes the first queued file and drops the rest; with nothing queued it yields a
    // null string, which stands for a cancelled panel.
    done(std::exchange(answer, {}).value(0));
}

void FakeFileDialogs::openFolder(const QString&, std::function<void(const QString&)> done)
{
    requests.append(QStringLiteral("openFolder"));
    done(std::exchange(answer, {}).value(0));
}

void FakeFileDialogs::saveFile(const QString&, const QString& nameFilter, const QString& proposedName,
                               std::function<void(const QString&)> done)
{
    requests.append(QStringLiteral("saveFile:") + proposedName);
    lastNameFilters = {nameFilter};
    done(std::exchange(answer, {}).value(0));
}

void FakeRulerOverlay::show(const QString&, bool)
{
    isShown = true;
    m_log.events.append(QStringLiteral("ruler.show"));
}

void FakeRulerOverlay::updatePreferences(const QString&, bool)
{
    ++preferenceUpdates;
}

void FakeRulerOverlay::hide(bool notify)
{
    isShown = false;
    m_log.events.append(notify ? QStringLiteral("ruler.hide(notify)") : QStringLiteral("ruler.hide"));
    // The callback comes last, so whatever it triggers finds the ruler already hidden and logs its
    // own events after this one.
    if (notify && onDismissed) {
        onDismissed();
    }
}

void FakeRulerOverlay::tearDown()
{
    isShown = false;
    m_log.events.append(QStringLiteral("ruler.tearDown"));
}

void FakeGuideOverlay::show(const DesignGridConfig& config)
{
    isShown = true;
    lastConfig = config;
    m_log.events.append(QStringLiteral("guides.show"));
}

void FakeGuideOverlay::update(const DesignGridConfig& config)
{
    ++updates;
    lastConfig = config;
}

void FakeGuideOverlay::hide()
{
    isShown = false;
    m_log.events.append(QStringLiteral("guides.hide"));
}

void FakeGuideOverlay::tearDown()
{
    isShown = false;
    m_log.events.append(QStringLiteral("guides.tearDown"));
}

void FakeColorSampler::pick(Handler handler)
{
    ++picksStarted;
    // A pick started while another runs replaces the first handler, which is then never called.
    m_handler = std::move(handler);
    m_log.events.append(QStringLiteral("sampler.pick"));
}

void FakeColorSampler::finish(std::optional<DesignRGBColor> color)
{
    // Taking the handler out first lets it start a new pick without that pick being wiped, and
    // makes a second finish() do nothing.
    Handler handler = std::exchange(m_handler, {});
    if (handler) {
        Outcome outcome = color ? Outcome::picked(*color) : Outcome::cancelled();
        // The area is read when the pick ends, so a setArea() made during the pick shows in the
        // outcome.
        outcome.area = m_area;
        handler(outcome);
    }
}

void FakeColorSampler::fail(Failure failure)
{
    Handler handler = std::exchange(m_handler, {});
    if (handler) {
        handler(Outcome::failedWith(failure));
    }
}

bool FakeLoginItem::setEnabled(bool value)
{
    if (failRequests) {
        return false;
    }
    enabled = value;
    return true;
}

void FakeTilePublisher::publish(const ZorvLiveActivityTile& tile)
{
    tiles.push_back(tile);
    m_log.events.append(QStringLiteral("tile.publish"));
}

void FakeTilePublisher::clear(ZorvSuiteApp)
{
    ++clears;
    m_log.events.append(QStringLiteral("tile.clear"));
}

namespace {

// Holds its timer weakly because the source drops timers that have fired, after which cancel() has
// nothing to do. Destroying the handle cancels the timer, so the owner must keep the handle for as
// long as the callback is wanted.
class FakeTimerHandle : public DesignTimerHandle
{
public:
    explicit FakeTimerHandle(std::weak_ptr<FakeTimerSource::Timer> timer) : m_timer(std::move(timer)) {}
    ~FakeTimerHandle() override { cancel(); }
    void cancel() override
    {
        if (auto timer = m_timer.lock()) {
            // The timer is just marked here; advance() removes it later, and pendingCount() skips
            // it until then.
            timer->cancelled = true;
        }
    }

private:
    std::weak_ptr<FakeTimerSource::Timer> m_timer;
};

} // namespace

std::unique_ptr<DesignTimerHandle> FakeTimerSource::startSingleShot(int milliseconds, std::function<void()> callback)
{
    auto timer = std::make_shared<Timer>(Timer{m_now + milliseconds, std::move(callback), false});
    m_timers.push_back(timer);
    return std::make_unique<FakeTimerHandle>(timer);
}

// Fires what falls due on the way to the target, including timers started by the callbacks. From 0
// with timers due at 10 and 30, advance(20) fires the first at 10; if that starts one of 5 ms, it
// is due at 15 and fires too, the one at 30 stays, and the clock ends at 20.
void FakeTimerSource::advance(int milliseconds)
{
    const qint64 target = m_now + milliseconds;
    for (;;) {
        // Swept on every round, since the callback just run may have cancelled other timers.
        std::erase_if(m_timers, [](const auto& timer) { return timer->cancelled; });
        // Of several timers due at the same moment, min_element picks the earliest in the list, so
        // they fire in the order they were started.
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const auto& a, const auto& b) { return a->due < b->due; });
        if (next == m_timers.end() || (*next)->due > target) {
            break;
        }
        // This copy keeps the timer and its callback alive once it leaves the list, which the
        // callback may change by starting timers.
        std::shared_ptr<Timer> timer = *next;
        m_timers.erase(next);
        // The clock stands at the due time during the callback, so now() and new timers count from
        // there and not from the target.
        m_now = timer->due;
        timer->cancelled = true;
        timer->callback();
    }
    m_now = target;
}

int FakeTimerSource::pendingCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const auto& timer) { return !timer->cancelled; }));
}

bool FakeHotkeyBackend::grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString&)
{
    if (refused.contains(descriptor.keyCode)) {
        return false;
    }
    grabbedKeyCodes.insert(descriptor.keyCode);
    keyCodeByID.insert(id, descriptor.keyCode);
    return true;
}

void FakeHotkeyBackend::ungrab(std::uint32_t id)
{
    grabbedKeyCodes.remove(keyCodeByID.take(id));
}

QSet<QString> FakeDesktopKeybindings::installed(const QList<Binding>& bindings)
{
    QSet<QString> result;
    for (const Binding& binding : bindings) {
        if (present.contains(binding.id)) {
            result.insert(binding.id);
        }
    }
    return result;
}

// The checks rank the outcomes: already present beats a taken key, which beats a general failure.
// Only bindings reported as added reach `written`. An id listed twice in one call is added first
// and then reported as already there.
QHash<QString, DesignDesktopKeybindings::Outcome> FakeDesktopKeybindings::add(const QList<Binding>& bindings)
{
    QHash<QString, Outcome> outcomes;
    for (const Binding& binding : bindings) {
        if (present.contains(binding.id)) {
            outcomes.insert(binding.id, Outcome::alreadyThere);
        } else if (takenIds.contains(binding.id)) {
            outcomes.insert(binding.id, Outcome::keyTaken);
        } else if (fails) {
            outcomes.insert(binding.id, Outcome::failed);
        } else {
            present.insert(binding.id);
            written.append(binding);
            outcomes.insert(binding.id, Outcome::added);
        }
    }
    return outcomes;
}

// The initialisers use `folder`, so it must stay declared before dataDirectory and logger.
DesignStudioHarness::DesignStudioHarness(const std::optional<QString>& directory)
    : dataDirectory(directory.value_or(QDir(folder.path()).filePath(QStringLiteral("data")))),
      logger(QStringLiteral("ZorvDesign"), QDir(folder.path()).filePath(QStringLiteral("logs")))
{
    auto clipboardFake = std::make_unique<FakeClipboard>(log);
    auto rulerFake = std::make_unique<FakeRulerOverlay>(log);
    auto guidesFake = std::make_unique<FakeGuideOverlay>(log);
    auto samplerFake = std::make_unique<FakeColorSampler>(log);
    auto loginFake = std::make_unique<FakeLoginItem>();
    auto tilesFake = std::make_unique<FakeTilePublisher>(log);
    auto timersFake = std::make_unique<FakeTimerSource>();
    auto hotkeysFake = std::make_unique<FakeHotkeyBackend>();
    auto dialogsFake = std::make_unique<FakeFileDialogs>();
    // Raw pointers are taken before the moves, which leave the local owners null. They stay valid
    // as long as whoever receives the environment keeps the fakes.
    dialogs = dialogsFake.get();
    m_environment.fileDialogs = std::move(dialogsFake);
    // The callback captures the harness, so the harness must outlive the environment even after
    // releaseEnvironment(). A path is recorded even when the reveal is set to fail.
    m_environment.revealFile = [this](const QString& path, const std::function<void()>& failed) {
        revealed.append(path);
        if (revealFails && failed) {
            failed();
        }
    };
    clipboard = clipboardFake.get();
    ruler = rulerFake.get();
    guides = guidesFake.get();
    sampler = samplerFake.get();
    loginItem = loginFake.get();
    tiles = tilesFake.get();
    timers = timersFake.get();
    hotkeys = hotkeysFake.get();
    m_environment.clipboard = std::move(clipboardFake);
    m_environment.rulerOverlay = std::move(rulerFake);
    m_environment.guideOverlay = std::move(guidesFake);
    m_environment.colorSampler = std::move(samplerFake);
    m_environment.loginItem = std::move(loginFake);
    m_environment.tilePublisher = std::move(tilesFake);
    m_environment.timers = std::move(timersFake);
    m_environment.hotkeyManager = std::make_unique<ZorvGlobalHotkeyManager>(std::move(hotkeysFake));
    m_environment.dataDirectory = dataDirectory;
    m_environment.logger = &logger;
}

DesignStudioHarness::~DesignStudioHarness()
{
    // The model received fakes that refer to `log` and a pointer to `logger`, so it is destroyed
    // while the harness's members still exist.
    viewModel.reset();
}

DesignStudioViewModel& DesignStudioHarness::start()
{
    // The loaders are copied in at this point, so a test sets them before start(); later changes
    // do not reach the model.
    m_environment.fontCatalogLoader = fontCatalogLoader;
    m_environment.fontCoverageLoader = fontCoverageLoader;
    viewModel = std::make_unique<DesignStudioViewModel>(std::move(m_environment));
    return *viewModel;
}

DesignStudioEnvironment DesignStudioHarness::releaseEnvironment()
{
    m_environment.fontCatalogLoader = fontCatalogLoader;
    m_environment.fontCoverageLoader = fontCoverageLoader;
    return std::move(m_environment);
}

void DesignStudioHarness::drain()
{
    // Results of one task can start another (a queued render): loop until all is quiet.
    for (int i = 0; i < 20; ++i) {
        // Waiting comes first so that processEvents() can deliver the finished results, which may
        // start the next task. The number of rounds is fixed, whether or not work remains.
        if (viewModel) {
            viewModel->waitForBackgroundWork();
        }
        QCoreApplication::processEvents();
    }
}

void DesignStudioHarness::settle()
{
    if (viewModel) {
        viewModel->configSaver().waitForWrites();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

std::vector<ZorvLogEntry> DesignStudioHarness::logEntries(const QString& category) const
{
    // The limit applies before the filter, so entries of other categories use up part of the 1000.
    std::vector<ZorvLogEntry> entries = logger.recentEntries(1000, ZorvLogLevel::debug);
    std::erase_if(entries, [&category](const ZorvLogEntry& entry) { return entry.category != category; });
    std::reverse(entries.begin(), entries.end()); // oldest first
    return entries;
}
