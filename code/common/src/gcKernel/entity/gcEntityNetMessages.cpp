#include "gcKernel/entity/gcEntityNetMessages.h"

// The message classes come with the entity's replication, which replaces this stand-in; until
// then nothing is sent (no connection exists on this platform either).
void gcEntitySendDestroyNotice(const gcEntity& /*entity*/) {}
