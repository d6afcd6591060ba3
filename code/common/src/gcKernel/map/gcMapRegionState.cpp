// The map's buffer of captured region states (gcMap.h): built so far as the stand-ins the
// regions' world membership calls; capture and apply come with the map's replication.

#include "gcKernel/map/gcMap.h"

bool gcMap::CaptureRegionState(gcRegionBase*)
{
    return true;
}

bool gcMap::ApplyRegionState(gcRegionBase*)
{
    return false;
}
