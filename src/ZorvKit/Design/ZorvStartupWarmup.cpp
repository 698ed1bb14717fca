#include "ZorvStartupWarmup.h"

#include "ZorvGlassStyle.h"
#include "ZorvSymbols.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

#include <fontconfig/fontconfig.h>

namespace {

constexpr int kFirstFrameFallbackMilliseconds = 2000;

// Waits for the window's first expose. Qt paints a widget window synchronously while handling
// its expose, so a call queued from there runs after the frame.
class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(QWindow* window, QObject* context, std::function<void()> then)
        : QObject(window), m_context(context), m_then(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kFirstFrameFallbackMilliseconds, this, [this] { fire(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            fire();
        }
        return false;
    }

private:
    void fire()
    {
        if (m_fired) {
            return;
        }
        m_fired = true;
        if (m_context) {
            QMetaObject::invokeMethod(m_context, std::move(m_then), Qt::QueuedConnection);
        }
        deleteLater();
    }

    QPointer<QObject> m_context;
    std::function<void()> m_then;
    bool m_fired = false;
};

} // namespace

ZorvStartupWarmup::ZorvStartupWarmup() : m_thread([this] { run(); }) {}

ZorvStartupWarmup::~ZorvStartupWarmup()
{
    QObject::disconnect(m_quitConnection);
    finish();
}

void ZorvStartupWarmup::continueWithQt()
{
    // The system fonts come from the platform theme, which is read on the UI thread only.
    QList<QFont> fonts{zorvUIFont(13), zorvMonoFont(12)};
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        m_fonts = std::move(fonts);
        m_qtReady = true;
    }
    m_wake.notify_one();
    // Qt's part must end while the application still exists.
    m_quitConnection = QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [this] { finish(); });
}

void ZorvStartupWarmup::finish()
{
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void ZorvStartupWarmup::run()
{
    FcInit();
    {
        std::unique_lock<std::mutex> locker(m_lock);
        m_wake.wait(locker, [this] { return m_qtReady || m_stop; });
        if (!m_qtReady) {
            return;
        }
    }
    QFontDatabase::families();
    // Laying text out once per family fills the database's shared fallback lists; the font
    // engines themselves are per thread and are not what this is for.
    for (const QFont& font : std::as_const(m_fonts)) {
        QFontMetricsF(font).horizontalAdvance(QStringLiteral("Ag"));
    }
    ZorvSymbols::prepareOutlines();
}

void zorvAfterFirstFrame(QWidget* window, QObject* context, std::function<void()> then)
{
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || handle->isExposed()) {
        QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        return;
    }
    new FirstFrameWatch(handle, context, std::move(then));
}
