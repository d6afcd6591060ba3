#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/gcEntityTemplate.h"

template class cReflected<gcEntity, cObject>;

gcEntity* gcEntity::s_pActiveEntities[kMaxActiveEntities] = {};
int gcEntity::s_nActiveEntities = 0;
gcEntity* gcEntity::s_pFirstEntity = nullptr;
gcEntity* gcEntity::s_pNextNetUpdate[gcReplicationGroup::kConnectionSlots] = {};
gcEntity* gcEntity::s_pNextNetAck[gcReplicationGroup::kConnectionSlots] = {};
bool gcEntity::s_bUpdating = false;

gcEntity::gcEntity(cBase* owner) : cReflected(owner) {}
gcEntity::~gcEntity() = default;
gcEntity& gcEntity::operator=(const gcEntity& source)
{
    cObject::operator=(source);
    return *this;
}
void gcEntity::AssignCopy(const cBase* source)
{
    if (const gcEntity* const entity = Cast(source)) {
        *this = *entity;
    }
}
void gcEntity::Reset(cMemPool* pool, bool full) { cObject::Reset(pool, full); }
void gcEntity::SetTemplate(const cHandleT<gcEntityTemplate>& entityTemplate) { m_hTemplate = entityTemplate; }
gcEntityTemplate* gcEntity::GetTemplate() const { return m_hTemplate.Get(); }
gcEntity* gcEntity::Cast(cBase* object)
{
    return object != nullptr && object->IsA(Type()) ? static_cast<gcEntity*>(object) : nullptr;
}
const gcEntity* gcEntity::Cast(const cBase* object)
{
    return object != nullptr && object->IsA(Type()) ? static_cast<const gcEntity*>(object) : nullptr;
}
void gcEntity::AddToWorld(eWorld*) {}
gcEntityController* gcEntity::GetPrimaryController() const { return GetController(m_nPrimaryController); }
void gcEntity::SetPrimaryController(int, bool) {}
void gcEntity::SetPreviousPrimaryController(bool) {}
gcEntityController* gcEntity::GetInitialController() const { return nullptr; }
gcEntityController* gcEntity::GetController(int index) const
{
    return index >= 0 && index < m_controllers.GetSize() ? m_controllers[index] : nullptr;
}
gcPlayer* gcEntity::GetPlayer() const { return nullptr; }
bool gcEntity::IsPlayerControlled(bool) const { return m_nPlayerIndex >= 0; }
bool gcEntity::IsLocallyControlled() const { return true; }
void gcEntity::OnSpawned(cMemPool*, const cName&, int) {}
void gcEntity::ApplyPrimaryControllerChange() {}
void gcEntity::SelectInitialController() {}
void gcEntity::RequestPrimaryController(int) {}
void gcEntity::ResetSubGeoms(cMemPool*, const gcEntityTemplate&) {}
void gcEntity::ResetControllers(cMemPool*, const gcEntityTemplate&) {}
void gcEntity::ResetScriptData(const gcEntityTemplate&) {}
void gcEntity::ResetParticles(cMemPool*, const gcEntityTemplate&) {}
void gcEntity::JoinRing() {}
void gcEntity::LeaveRing() {}
