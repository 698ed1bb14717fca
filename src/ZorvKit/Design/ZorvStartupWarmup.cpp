#include "ZorvStartupWarmup.h"

#include "ZorvGlassStyle.h"
#include "ZorvSymbols.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <fontconfig/fontconfig.h>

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
