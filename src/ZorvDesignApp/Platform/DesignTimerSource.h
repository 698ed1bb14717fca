#pragma once

// Main-thread timers for the view model (the toast lifetime, debounced saves), injectable so tests
// can move time themselves.

#include <functional>
#include <memory>

class DesignTimerHandle
{
public:
    virtual ~DesignTimerHandle() = default;
    // The callback will not run after this returns.
    virtual void cancel() = 0;
};

class DesignTimerSource
{
public:
    virtual ~DesignTimerSource() = default;
    // Runs `callback` once on the main thread after `milliseconds` on a monotonic clock, unless
    // cancelled. Dropping the handle cancels too.
    virtual std::unique_ptr<DesignTimerHandle> startSingleShot(int milliseconds, std::function<void()> callback) = 0;
};
