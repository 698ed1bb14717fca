#pragma once

// Live tiles on the suite telemetry bus, telling peers each time.

#include "DesignLiveTilePublisher.h"

class SuiteLiveTilePublisher : public DesignLiveTilePublisher
{
public:
    void publish(const ZorvLiveActivityTile& tile) override;
    void clear(ZorvSuiteApp app) override;
};
