#include "SuiteLiveTilePublisher.h"

#include "ZorvKit/System/ZorvSuiteTelemetryBus.h"

void SuiteLiveTilePublisher::publish(const ZorvLiveActivityTile& tile)
{
    ZorvSuiteTelemetryBus::shared().publishLiveTile(tile, true);
}

void SuiteLiveTilePublisher::clear(ZorvSuiteApp app) { ZorvSuiteTelemetryBus::shared().clearLiveTile(app); }
