#pragma once

// Where the application's live activity tile goes, for sibling applications to show.

#include "ZorvKit/System/ZorvLiveActivityTile.h"

class DesignLiveTilePublisher
{
public:
    virtual ~DesignLiveTilePublisher() = default;
    virtual void publish(const ZorvLiveActivityTile& tile) = 0;
    virtual void clear(ZorvSuiteApp app) = 0;
};
