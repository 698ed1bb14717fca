#pragma once

// The order of start-up work: what the first frame needs is prepared beside it, what it does not
// need waits until it is on screen.

#include <QFont>
#include <QList>
#include <QMetaObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QObject;
class QWidget;

// Prepares the fonts the first frame needs on a thread of its own while the UI thread starts the
// application and builds the window: at once the font configuration, and once the application
// exists the font list, the fallback lists of the interface's two families and the symbol
// outlines. Qt's font database and the symbol table are locked, so whichever thread comes first
// does a piece of work and the other finds it done.
class ZorvStartupWarmup
{
public:
    ZorvStartupWarmup();
    ~ZorvStartupWarmup();
    ZorvStartupWarmup(const ZorvStartupWarmup&) = delete;
    ZorvStartupWarmup& operator=(const ZorvStartupWarmup&) = delete;

    // The QApplication exists and will run: go on with Qt's part. Quitting waits for it.
    void continueWithQt();

private:
    void run();
    void finish();

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_qtReady = false;
    QList<QFont> m_fonts;
    bool m_stop = false;
    QMetaObject::Connection m_quitConnection;
    std::thread m_thread;
};

// Runs `then` on the UI thread once `window` (shown) has been exposed and painted, or after two
// seconds if it never is; never if `context` is gone by then.
void zorvAfterFirstFrame(QWidget* window, QObject* context, std::function<void()> then);
