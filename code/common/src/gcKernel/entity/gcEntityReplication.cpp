#include "gcKernel/entity/gcEntity.h"

void gcEntity::Replicate(gcReplicationVisitor*) {}
void gcEntity::NetReplicate(int, nwConnectionHandle*, bool) {}
void gcEntity::NetReplicate(nwConnectionHandle, bool) const {}
void gcEntity::NetAck(int, nwConnectionHandle*) {}
bool gcEntity::NetAck(nwConnectionHandle) const { return false; }
void gcEntity::InitialNetUpdate(nwConnectionHandle) {}
void gcEntity::Deliver(const nwMsg&, nwConnectionHandle) const {}
void gcEntity::SetNetClientId(int id, nwConnectionHandle) { m_nNetClientId = static_cast<int8_t>(id); }
void gcEntity::ResetNetConnection(int) {}
void gcEntity::MemoryCardReplicateDynamic(gcReplicationVisitor&) {}
