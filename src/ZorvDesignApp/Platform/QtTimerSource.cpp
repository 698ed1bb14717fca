/*
 * Provides one-shot timers whose handle owns the QTimer, so dropping the handle stops it. The
 * starting thread needs a running Qt event loop.
 */
#include "QtTimerSource.h"

#include <QTimer>

namespace {

class QtTimerHandle : public DesignTimerHandle
{
public:
    QtTimerHandle(int milliseconds, std::function<void()> callback)
    {
        m_timer.setSingleShot(true);
        // Qt's default coarse timers may be off by about 5%.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [callback = std::move(callback)] { callback(); });
        m_timer.start(milliseconds);
    }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<DesignTimerHandle> QtTimerSource::startSingleShot(int milliseconds, std::function<void()> callback)
{
    return std::make_unique<QtTimerHandle>(milliseconds, std::move(callback));
}
