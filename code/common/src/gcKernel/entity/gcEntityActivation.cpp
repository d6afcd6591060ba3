// gcEntity's activation, the active list, destruction and removal, and the clean-up around
// full-screen cinematics in network play.

#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/gcEntityNetMessages.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/net/gcNetState.h"

#include "eRuntime/geom/eDynamicGeom.h"

#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFactory.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/system/cLog.h"

namespace {

// Trigger query modes.
constexpr unsigned int kArriving = 1;
constexpr unsigned int kLeaving = 2;

// Cleared for an active entity attached to a parent, and for one that leaves the active list.
constexpr unsigned int kPlacedAndCollidable = eGeom::kGeomPlaced | eGeom::kGeomCollidable;

// A dynamic instance lives in one block of its own: the scope on that block gives all of it
// back when the entity is gone.
void DeleteInItsBlock(gcEntity* entity)
{
    const cMemBlockAllocation block(entity, true);
    delete entity;
}

} // namespace

// ---- Activation ----

void gcEntity::Activate(bool wants)
{
    // These checks hold back activation only; a deactivation always goes through, even for an
    // entity marked for destruction.
    if (wants) {
        if (GetTemplate() == nullptr) {
            cLogWarn_("Entity [%s] does not have a template yet is being activated", GetName());
            return;
        }
        if (IsMarkedForDestroy()) {
            return;
        }
    }
    if (WantsActivation() != wants) {
        m_nFlags = wants ? (m_nFlags | kWantsActivation) : (m_nFlags & ~kWantsActivation);
        HandleActivation();
    }
}

// Brings the active state in line with the entity's wish and its parent's state, then does the
// same for the children. A child that wants to be active under an inactive parent stays inactive
// until the parent activates and this call reaches it.
void gcEntity::HandleActivation()
{
    const bool wanted = WantsActivation() && (m_pParent == nullptr || m_pParent->IsActive());
    if (IsActive() == wanted) {
        return;
    }
    if (wanted) {
        BecomeActive();
    } else {
        BecomeInactive();
    }
    gcEntity* children[kMaxChildWalk];
    const int count = CollectChildren(children);
    for (int i = 0; i < count; ++i) {
        // The handlers run so far may have given a child another parent, so each collected child
        // is checked again.
        if (children[i]->m_pParent == this) {
            children[i]->HandleActivation();
        }
    }
}

void gcEntity::BecomeActive()
{
    m_nFlags |= kActive;
    AddToActiveList();
    if (m_pParent != nullptr) {
        // An attached entity sits exactly on its parent's node, and its own placed and collidable
        // flags are switched off.
        m_model.SetLocalToParent(mOCS::Identity());
        m_pParent->m_model.AddChild(&m_model, m_nAttachNode);
        m_model.SetGeomFlagsOnOff(0, kPlacedAndCollidable);
    }
    if (gcEntityController* const controller = GetPrimaryController()) {
        controller->OnActivated();
    }
    QueryTriggersHere(kArriving);
}

// Silences and hides the entity but leaves it in the active list; RemoveFromActiveList takes it
// out later.
void gcEntity::BecomeInactive()
{
    if (m_pFireCont != nullptr) {
        m_pFireCont->OnEntityDeactivated();
    }
    for (int i = 0; i < m_particles.GetSize(); ++i) {
        if (eGeom* const geom = m_particles[i]; geom != nullptr && geom->IsA(eDynamicGeom::Type())) {
            static_cast<eDynamicGeom*>(geom)->SetOpacity(0.0f);
        }
    }
    for (int slot = 0; slot < kNumSoundSlots; ++slot) {
        StopSound(slot);
    }
    // The flags are cleared before OnDeactivated, so the controller already finds the entity
    // inactive.
    m_nFlags &= ~(kActive | kHasActiveUpdate);
    if (gcEntityController* const controller = GetPrimaryController()) {
        controller->OnDeactivated();
    }
}

// ---- The active list ----

gcEntity* gcEntity::GetActiveEntity(int index)
{
    return index >= 0 && index < s_nActiveEntities ? s_pActiveEntities[index] : nullptr;
}

// The flag keeps the list free of duplicates, as an entity can come here more than once, for
// instance from BecomeActive and then from Destroy.
void gcEntity::AddToActiveList()
{
    if ((m_nFlags & kInActiveList) != 0 || IsActiveListFull()) {
        return;
    }
    s_pActiveEntities[s_nActiveEntities++] = this;
    m_nFlags |= kInActiveList;
}

// Tries the hint first and searches the whole list only if the entity is not there. Gives -1 when
// it is not listed.
int gcEntity::FindInActiveList(const gcEntity* entity, int hint)
{
    if (hint >= 0 && hint < s_nActiveEntities && s_pActiveEntities[hint] == entity) {
        return hint;
    }
    for (int i = 0; i < s_nActiveEntities; ++i) {
        if (s_pActiveEntities[i] == entity) {
            return i;
        }
    }
    return -1;
}

// The caller's array needs room for every active entity, up to kMaxActiveEntities; no size is
// checked here.
int gcEntity::TakeActiveSnapshot(gcEntity** out)
{
    for (int i = 0; i < s_nActiveEntities; ++i) {
        out[i] = s_pActiveEntities[i];
    }
    return s_nActiveEntities;
}

// The last entity fills the gap, which is quick but changes the order: taking slot 1 from A, B, C,
// D leaves A, D, C. A walk by index can therefore miss an entity.
void gcEntity::TakeOutOfActiveList(int index)
{
    s_pActiveEntities[index] = s_pActiveEntities[s_nActiveEntities - 1];
    s_pActiveEntities[--s_nActiveEntities] = nullptr;
    m_nFlags &= ~kInActiveList;
}

// The destructor's way out: it takes the pointer off the list without detaching, trigger queries
// or deletion.
void gcEntity::DropFromActiveList()
{
    if ((m_nFlags & kInActiveList) != 0) {
        if (const int index = FindInActiveList(this, 0); index >= 0) {
            TakeOutOfActiveList(index);
        }
    }
}

// Takes an entity off the list and finishes its destruction if it is marked. A dynamic instance
// may be deleted here, so callers must not use it afterwards.
void gcEntity::RemoveFromActiveList(int index)
{
    if (IsMarkedForDestroy()) {
        Detach(true, false);
        // Detaching may have changed the list; the entity's place is looked up again.
        index = FindInActiveList(this, index);
    }
    if (index < 0 || s_pActiveEntities[index] != this) {
        return;
    }
    TakeOutOfActiveList(index);
    m_model.SetGeomFlagsOnOff(0, kPlacedAndCollidable);
    if (m_pParent != nullptr) {
        m_model.Detach();
    }
    // Triggers are asked while the entity still exists; the deletion below comes last.
    QueryTriggersHere(kLeaving);
    // Only dynamic instances without a parent are deleted. A placed entity stays in memory, where
    // Revive can bring it back.
    if (IsMarkedForDestroy() && IsDynamicInstance() && m_pParent == nullptr) {
        if ((g_NetState & kNetState_LockStep) == 0 && IsNetReplicated() && IsLocallyControlled() &&
            (m_nFlags & kSpawnedInCinematic) == 0) {
            // The notice is made from the entity, so it is sent before the deletion.
            gcEntitySendDestroyNotice(*this);
        }
        DeleteInItsBlock(this);
    }
}

// The trigger queries of a removal run scripts that may spawn, activate, destroy and remove
// entities: the walk takes the entities that were inactive when it began, each only while it
// is still listed and still inactive.
void gcEntity::RemoveAllInactive()
{
    ForEachActiveSnapshot([](gcEntity* entity) {
        if (!entity->IsActive()) {
            entity->RemoveFromActiveList(FindInActiveList(entity, 0));
        }
    });
}

// ---- Destruction ----

void gcEntity::Destroy(cTimeValue fadeTime)
{
    // A repeated call is ignored unless a fade length is set, so an entity that is still fading
    // can be destroyed again with a shorter fade or none.
    if (IsMarkedForDestroy() && m_tFadeLength == cTimeValue()) {
        return;
    }
    m_nFlags |= kMarkedForDestroy;
    FadeOut(fadeTime, false);
    SendSystemMessage(gcStateMessages::kDestroyed, true, kLowHighLevel);
    // Even an inactive entity is listed, because RemoveFromActiveList, which deletes it, is
    // reached through the list.
    AddToActiveList();
    gcEntity* children[kMaxChildWalk];
    const int count = CollectChildren(children);
    for (int i = 0; i < count; ++i) {
        if (children[i]->m_pParent == this) {
            children[i]->Destroy(fadeTime);
        }
    }
    // Without a fade the entity turns inactive now, and the next RemoveAllInactive takes it away.
    // With one it stays active while it fades.
    if (fadeTime == cTimeValue() && WantsActivation()) {
        m_nFlags &= ~kWantsActivation;
        HandleActivation();
    }
}

// Destroys the entities that live in the pool, then those elsewhere whose template lives in it,
// since they would be left with a template that is gone.
void gcEntity::DestroyAll(const cMemPool* pool)
{
    if (const cFactory* const factory = pool != nullptr ? pool->GetFactory() : nullptr) {
        if (const cGroup* const group = factory->FindGroup(Type())) {
            for (cObject* object = group->GetFirst(); object != nullptr; object = group->GetNext(object)) {
                if (gcEntity* const entity = Cast(object)) {
                    entity->Destroy(cTimeValue());
                }
            }
        }
    }
    gcEntityRing::ForEach(s_pFirstEntity, [pool](gcEntity* entity) {
        if (const gcEntityTemplate* const entityTemplate = entity->GetTemplate();
            entityTemplate != nullptr && cMemPool::GetPoolFromPtr(entityTemplate) == pool) {
            entity->Destroy(cTimeValue());
        }
    });
    // Destroy only marks and deactivates; this call does the removing.
    RemoveAllInactive();
}

void gcEntity::DestroyAllDynamic()
{
    gcEntityRing::ForEach(s_pFirstEntity, [](gcEntity* entity) {
        if (entity->IsDynamicInstance()) {
            entity->Destroy(cTimeValue());
        }
    });
    RemoveAllInactive();
}

// Restarts a placed entity. Destroy ends its old life, Reset clears the destroy mark, and only
// then can Activate succeed, since it refuses marked entities. Dynamic instances are turned away
// because destruction may delete them.
void gcEntity::Revive(bool activate)
{
    if (IsDynamicInstance()) {
        return;
    }
    Destroy(cTimeValue());
    Reset(GetOwnPool(), true);
    SelectInitialController();
    Activate(activate);
}

// ---- Full-screen cinematics in network play ----

void gcEntity::OnFullscreenCinematicStarting()
{
    if (!gcNetIsClient()) {
        return;
    }
    gcEntityRing::ForEach(s_pFirstEntity, [](gcEntity* entity) {
        if (entity->IsDynamicInstance()) {
            // Clearing the mark lets OnFullscreenCinematicStarted tell which instances have been
            // marked again since.
            entity->m_nFlags &= ~kFullyReplicated;
        }
    });
}

void gcEntity::OnFullscreenCinematicStarted()
{
    if (!gcNetIsClient()) {
        return;
    }
    gcEntityRing::ForEach(s_pFirstEntity, [](gcEntity* entity) {
        // Destroys client 0's dynamic instances that have not regained the mark.
        if (entity->IsDynamicInstance() && entity->m_nNetClientId == 0 &&
            (entity->m_nFlags & kFullyReplicated) == 0) {
            entity->Destroy(cTimeValue());
        }
    });
}

void gcEntity::OnFullscreenCinematicEnded()
{
    if (gcNetIsNetworked()) {
        gcEntityRing::ForEach(s_pFirstEntity, [](gcEntity* entity) {
            if ((entity->m_nFlags & kSpawnedInCinematic) == 0) {
                return;
            }
            if (entity->KeepsCinematicSpawn()) {
                // A kept entity loses the flag, so the end of a later cinematic does not judge it
                // again.
                entity->m_nFlags &= ~kSpawnedInCinematic;
            } else {
                entity->Destroy(cTimeValue());
            }
        });
    }
    RemoveAllInactive();
}

// The host keeps an entity spawned during the cinematic when it has no parent or every
// ancestor is its own; a client when some ancestor is its own and older than the cinematic.
bool gcEntity::KeepsCinematicSpawn() const
{
    const bool host = !gcNetIsClient();
    if (host && m_pParent == nullptr) {
        return true;
    }
    for (const gcEntity* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->m_pParent) {
        const bool own = ancestor->IsLocallyControlled();
        if (host && !own) {
            return false;
        }
        if (!host && own && (ancestor->m_nFlags & kSpawnedInCinematic) == 0) {
            return true;
        }
    }
    // With no ancestor deciding, the host has found them all its own and keeps the entity, while a
    // client has found no older one of its own and gives it up.
    return host;
}
