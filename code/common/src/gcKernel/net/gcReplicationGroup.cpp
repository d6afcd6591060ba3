/*
 * Holds the shared update counter and clears one connection's checksum.
 */
#include "gcKernel/net/gcReplicationGroup.h"

uint16_t gcReplicationGroup::s_nUpdateCount = 0;

void gcReplicationGroup::Clear(int connection)
{
    if (HasSlot(connection)) {
        m_nChecksum[connection] = 0;
    }
}
