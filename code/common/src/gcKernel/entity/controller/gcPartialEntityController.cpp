#include "gcKernel/entity/controller/gcPartialEntityController.h"

#include "gcKernel/entity/gcEntity.h"

template class cReflected<gcPartialEntityController, cBase>;

gcEntity* gcPartialEntityController::GetEntity() const { return gcEntity::Cast(GetOwner()); }
void gcPartialEntityController::Activate(bool active)
{
    m_nFlags = static_cast<uint16_t>(active ? (m_nFlags & ~kDisabled) : (m_nFlags | kDisabled));
}
void gcPartialEntityController::Reset(cMemPool* pool, bool full) { cBase::Reset(pool, full); }
void gcPartialEntityController::Update(cTimeValue) {}
void gcPartialEntityController::Replicate(gcReplicationVisitor*) {}
