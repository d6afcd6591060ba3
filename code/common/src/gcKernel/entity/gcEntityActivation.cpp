#include "gcKernel/entity/gcEntity.h"

void gcEntity::Activate(bool) {}
void gcEntity::AddToActiveList() {}
gcEntity* gcEntity::GetActiveEntity(int index)
{
    return index >= 0 && index < s_nActiveEntities ? s_pActiveEntities[index] : nullptr;
}
void gcEntity::RemoveAllInactive() {}
void gcEntity::Destroy(cTimeValue) {}
void gcEntity::DestroyAll(const cMemPool*) {}
void gcEntity::DestroyAllDynamic() {}
void gcEntity::Revive(bool) {}
void gcEntity::OnFullscreenCinematicStarting() {}
void gcEntity::OnFullscreenCinematicStarted() {}
void gcEntity::OnFullscreenCinematicEnded() {}
void gcEntity::HandleActivation() {}
void gcEntity::RemoveFromActiveList(int) {}
