#include "gcKernel/entity/gcEntityNetMessages.h"

// The message classes come with the entity's replication, which replaces these stand-ins;
// until then nothing is sent (no connection exists on this platform either).
void gcEntitySendDestroyNotice(const gcEntity& /*entity*/) {}
void gcEntitySendSimulatedState(const gcEntity& /*entity*/) {}
void gcEntitySendAttachMessage(const gcEntity& /*entity*/, const gcEntity& /*parent*/, int /*node*/,
                               bool /*activate*/, nwConnectionHandle /*owner*/)
{
}
