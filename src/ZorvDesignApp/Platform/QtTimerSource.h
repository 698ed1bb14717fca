#pragma once

// Timers on the Qt event loop (QTimer uses a monotonic clock).

#include "DesignTimerSource.h"

class QtTimerSource : public DesignTimerSource
{
public:
    std::unique_ptr<DesignTimerHandle> startSingleShot(int milliseconds, std::function<void()> callback) override;
};
