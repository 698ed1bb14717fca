#pragma once

// What the first frame needs, prepared beside the UI thread while it builds the window.

#include <QFont>
#include <QList>
#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>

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
