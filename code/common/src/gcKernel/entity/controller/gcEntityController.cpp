#include "gcKernel/entity/controller/gcEntityController.h"

template class cReflected<gcEntityController, cNamed>;

gcEntityController::gcEntityController(cBase* owner) : cReflected(owner) {}
gcEntity* gcEntityController::GetEntity() const { return gcEntity::Cast(GetOwner()); }
float gcEntityController::Send(gcControllerStateMachine, const gcEnumEntryRef&, const gcEventParams&,
                               const gcEventStackData&)
{
    return 0.0f;
}
bool gcEntityController::IsSending() const { return false; }
bool gcEntityController::IsCurrentController() const { return false; }
void gcEntityController::Reset(cMemPool* pool, bool full) { cNamed::Reset(pool, full); }
void gcEntityController::Write(cFile& file) const { cNamed::Write(file); }
bool gcEntityController::Read(cFile& file, cMemPool* pool) { return cNamed::Read(file, pool); }
void gcEntityController::Update(cTimeValue) {}
void gcEntityController::Replicate(gcReplicationVisitor*) {}
void gcEntityController::WriteMovement(cOutStream&, bool) const {}
void gcEntityController::ReadMovement(cInStream&, bool) {}
void gcEntityController::OnActivated() {}
void gcEntityController::OnDeactivated() {}
void gcEntityController::OnSelected() {}
void gcEntityController::OnDeselected() {}
void gcEntityController::OnSnappedTo(const mOCS&, bool) {}
