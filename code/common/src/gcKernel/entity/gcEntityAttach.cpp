#include "gcKernel/entity/gcEntity.h"

void gcEntity::AttachToParent(gcEntity*, const cName&, bool) {}
void gcEntity::AttachToParent(gcEntity*, int, bool) {}
void gcEntity::Detach(bool, bool) {}
gcSubGeomController* gcEntity::GetSubGeomController(int index) const
{
    return index >= 0 && index < m_subGeomControllers.GetSize() ? m_subGeomControllers[index] : nullptr;
}
const mOCS* gcEntity::GetNodeToWorld(const cName&) const { return &m_model.GetLocalToWorld(); }
bool gcEntity::GetNodeToWorld(const cName&, bool, mOCS* outFrame) const
{
    *outFrame = m_model.GetLocalToWorld();
    return true;
}
gcEntity* gcEntity::GetOriginator() const { return m_hOriginator.Get(); }
void gcEntity::SetOriginator(gcEntity* originator) { m_hOriginator = cHandleT<gcEntity>(originator); }
int gcEntity::CollectChildren(gcEntity**) const { return 0; }
void gcEntity::HandleParentChange() {}
void gcEntity::AttachSubGeom(int) {}
void gcEntity::LinkToParent(gcEntity*) {}
void gcEntity::UnlinkFromParent() {}
