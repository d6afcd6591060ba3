#include "gcKernel/entity/gcEntityNetMessages.h"

// Stand-ins until the entity messages exist: nothing is sent.
void gcEntitySendSimulatedState(const gcEntity&) {}
void gcEntitySendAttachMessage(const gcEntity&, const gcEntity&, int, bool, nwConnectionHandle) {}
