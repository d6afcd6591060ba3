// The run-time state a region replicates (gcRegionBase.h): built so far as the stand-in the
// map's region states call; the region's records come with the map's replication.

#include "gcKernel/map/gcRegionBase.h"

void gcRegionBase::Replicate(gcReplicationVisitor*)
{
}
