/*
 * Postpones a callback until a window has shown its first frame. If the window is already exposed
 * or has no native handle, the callback is queued at once; otherwise a watcher waits for the
 * expose event or a timeout, whichever comes first, and then deletes itself.
 */
#include "ZorvFirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kFirstFrameFallbackMilliseconds = 2000;

// Waits for the window's first expose. Qt paints a widget window synchronously while handling
// its expose, so a call queued from there runs after the frame.
class FirstFrameWatch : public QObject
{
public:
    // The window is the parent, so if it is destroyed first the watcher and its timer go too and
    // the callback never runs.
    FirstFrameWatch(QWindow* window, QObject* context, std::function<void()> then)
        : QObject(window), m_context(context), m_then(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kFirstFrameFallbackMilliseconds, this, [this] { fire(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Expose events also arrive when a window stops being visible, so the state is checked as
        // well.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            fire();
        }
        return false;
    }

private:
    void fire()
    {
        // deleteLater takes effect only later, so another expose can still arrive and must not run
        // the moved-from callback.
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

void zorvAfterFirstFrame(QWidget* window, QObject* context, std::function<void()> then)
{
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || handle->isExposed()) {
        QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        return;
    }
    new FirstFrameWatch(handle, context, std::move(then));
}
