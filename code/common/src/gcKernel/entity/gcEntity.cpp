// gcEntity's construction, reset from its template, spawning, entry into the world, the
// primary controller, players and network ownership, copying and destruction.

#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/controller/gcSubGeomController.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireContTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"

#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFog.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/system/cLog.h"

#include <new>

template class cReflected<gcEntity, cObject>;

gcEntity* gcEntity::s_pActiveEntities[kMaxActiveEntities] = {};
int gcEntity::s_nActiveEntities = 0;
// Entry into the ring of entities that AddToWorld joins; the cursors below point into the same
// ring, so LeaveRing has to move them off an entity that goes.
gcEntity* gcEntity::s_pFirstEntity = nullptr;
gcEntity* gcEntity::s_pNextNetUpdate[gcReplicationGroup::kConnectionSlots] = {};
gcEntity* gcEntity::s_pNextNetAck[gcReplicationGroup::kConnectionSlots] = {};
bool gcEntity::s_bUpdating = false;

namespace {

// Primary controller changes one ApplyPrimaryControllerChange carries out at most: selection
// handlers that keep asking for another controller stop there.
constexpr int kMaxControllerChanges = 64;

// Streamed cinematics do not exist yet; until they do, none is ever playing full screen.
bool IsFullscreenStreamedCinematicPlaying() { return false; }

// Deletes the owned objects of the slots beyond size, then sizes the array (new slots null).
template <class T>
void ResizeOwned(cArray<T*>& slots, int size)
{
    // The surplus objects are deleted before the array shrinks, as their pointers are lost
    // afterwards. Going from 5 slots to 3 deletes slots 3 and 4; growing deletes nothing.
    for (int i = size; i < slots.GetSize(); ++i) {
        delete slots[i];
    }
    slots.SetSize(size, nullptr);
}

template <class T>
void DeleteOwned(cArray<T*>& slots)
{
    ResizeOwned(slots, 0);
}

eDynamicGeom* AsDynamicGeom(eGeom* geom)
{
    return geom != nullptr && geom->IsA(eDynamicGeom::Type()) ? static_cast<eDynamicGeom*>(geom) : nullptr;
}

// The common state is a plain record in the entity's pool, aligned to 16.
gcEntityControllerCommonState* NewCommonState(cMemPool* pool)
{
    static_assert(alignof(gcEntityControllerCommonState) <= 16);
    // The record is built in place in raw pool memory, so DeleteCommonState has to call the
    // destructor itself before it gives the memory back. A failed allocation yields null.
    void* const memory = pool->GetAllocator()->Malloc(sizeof(gcEntityControllerCommonState), 16, __FILE__, __LINE__);
    return memory != nullptr ? new (memory) gcEntityControllerCommonState() : nullptr;
}

void DeleteCommonState(gcEntityControllerCommonState*& state)
{
    if (state != nullptr) {
        state->~gcEntityControllerCommonState();
        cGlobalDelete(state);
        state = nullptr;
    }
}

// A hose fog made from one of entity's nodes (Particle Spawn's "Fog Nozzle") is owned by the
// entity and reads the node's frame while it lives: it stops reading it, and draws nothing
// more, when the entity goes; the fire particle manager still ends it.
void ReleaseHoseFogs(const gcEntity& entity)
{
    for (int i = 0; i < g_FireParticleSysMgr.GetCount(); ++i) {
        eFireParticleSys* const system = g_FireParticleSysMgr.GetSystem(i);
        if (system->GetOwner() == &entity && system->IsExactlyA(eFireParticleSysWaterHoseFog::Type())) {
            static_cast<eFireParticleSysWaterHoseFog*>(system)->SetHosePos(nullptr);
            system->SetOwner(nullptr);
        }
    }
}

} // namespace

// In lock-step play an entity starts out owned by the local client; OnSpawned replaces that owner
// for spawned entities.
gcEntity::gcEntity(cBase* owner) : cReflected(owner)
{
    if ((g_NetState & kNetState_LockStep) != 0) {
        m_nNetClientId = static_cast<int8_t>(gcNetGame::GetLocalClientId());
    }
}

// The order matters: hose fogs let go of the entity's nodes first, the ring and the active list
// forget the pointer while the entity is still whole, and sub-geometry controllers go before the
// geometries they point at.
gcEntity::~gcEntity()
{
    ReleaseHoseFogs(*this);
    DeleteOwned(m_particles);
    delete m_pFireCont;
    LeaveRing();
    DropFromActiveList();
    DeleteOwned(m_controllers);
    DeleteCommonState(m_pCommonState);
    DeleteOwned(m_partialControllers);
    DeleteOwned(m_subGeomControllers);
    DeleteOwned(m_subGeoms);
}

// Copies the settings that choose the entity's look and behaviour, then rebuilds everything owned
// through Reset. Controllers, geometries and particles are thus made anew for this entity and not
// shared with the source.
gcEntity& gcEntity::operator=(const gcEntity& source)
{
    if (this == &source) {
        return *this;
    }
    cObject::operator=(source);
    m_hTemplate = source.m_hTemplate;
    m_hSkinOverride = source.m_hSkinOverride;
    m_nInitialController = source.m_nInitialController;
    m_nSkin = source.m_nSkin;
    m_nMaterialSet = source.m_nMaterialSet;
    m_nSurfaceSet = source.m_nSurfaceSet;
    m_activationMask = source.m_activationMask;
    m_messageHandlers = source.m_messageHandlers;
    m_relationshipSets = source.m_relationshipSets;
    m_initialState[0] = source.m_initialState[0];
    m_initialState[1] = source.m_initialState[1];
    // Membership of the active list stays with the list that holds the pointer.
    m_nFlags &= kInActiveList;
    // Reset clears this index only when there is a template, so it is cleared here for the case
    // without one.
    m_nPrimaryController = -1;
    Reset(GetOwnPool(), true);
    const mOCS& frame = source.GetLocalToWorld();
    m_model.SetLocalToWorld(frame);
    // Reset placed the particles at the frame this entity had before the copy, so they are moved
    // along with the model.
    for (int i = 0; i < m_particles.GetSize(); ++i) {
        if (m_particles[i] != nullptr) {
            m_particles[i]->SetLocalToWorld(frame);
        }
    }
    if (const gcEntityTemplate* const entityTemplate = GetTemplate()) {
        GenerateName(entityTemplate->GetName());
    }
    return *this;
}

// A source that is null or not a gcEntity leaves this entity unchanged.
void gcEntity::AssignCopy(const cBase* source)
{
    if (const gcEntity* const entity = Cast(source)) {
        *this = *entity;
    }
}

// Brings the entity back to the state its template describes, reusing owned objects where it can.
// The parameter full decides only whether the cObject part is reset too.
void gcEntity::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cObject::Reset(pool, full);
    }
    gcEntityTemplate* const entityTemplate = GetTemplate();
    // Without a template nothing says what the entity should own, so the model, sub-geometries,
    // controllers, variables and fire container are emptied or reset with null, and the remaining
    // steps are skipped.
    if (entityTemplate == nullptr) {
        m_model.SetTemplate(cHandleT<eGeomTemplate>(), true);
        DeleteOwned(m_subGeomControllers);
        DeleteOwned(m_subGeoms);
        DeleteOwned(m_controllers);
        DeleteOwned(m_partialControllers);
        m_variables.Clear();
        ResetFireCont(nullptr);
        RebuildRelationshipList();
        return;
    }
    // This step must run first: it clears nearly all flags, and later steps set some of them
    // again, such as kQueriesTriggers in ResetControllers and the network flags below.
    ResetModel(*entityTemplate);
    ResetSubGeoms(pool, *entityTemplate);
    ResetScriptData(*entityTemplate);
    if (!entityTemplate->DidLoadFail()) {
        ResetRelationships(*entityTemplate);
    }
    ResetControllers(pool, *entityTemplate);
    m_nFlags |= kNeedsInitialUpdate;
    m_nFlags |= NetworkFlagsOf(entityTemplate->GetNetworkReplication());
    ResetFireCont(entityTemplate);
    ResetParticles(pool, *entityTemplate);
    ClearNextProjectile(); // a reset entity, a recycled projectile say, starts unlinked
    RebuildRelationshipList();
}

// Reset step 12: the container made or refreshed in the fire manager's pool; surface
// containers, which their manager makes at map start, come with the surface fire and are
// never an entity's.
void gcEntity::ResetFireCont(const gcEntityTemplate* entityTemplate)
{
    // A handle that is empty or leads to an object of another type counts as no fire template, and
    // null is passed on.
    const cBase* const found = entityTemplate != nullptr ? entityTemplate->GetFireContTemplate().Get() : nullptr;
    const gcFireContTemplate* const fireTemplate =
        found != nullptr && found->IsA(gcFireContTemplate::Type()) ? static_cast<const gcFireContTemplate*>(found)
                                                                    : nullptr;
    gcFireContTemplate::CreateAndResetInstance(&g_FireMgr.GetFire2(), this, fireTemplate, &m_pFireCont);
}

// Changing the template is a full reset. The entity has no primary controller afterwards until one
// is requested and applied, as SelectInitialController does.
void gcEntity::SetTemplate(const cHandleT<gcEntityTemplate>& entityTemplate)
{
    m_hTemplate = entityTemplate;
    Reset(GetOwnPool(), true);
}

gcEntityTemplate* gcEntity::GetTemplate() const { return m_hTemplate.Get(); }

gcEntity* gcEntity::Cast(cBase* object)
{
    return const_cast<gcEntity*>(Cast(static_cast<const cBase*>(object)));
}

// An object of exactly this class, as nearly every entity is, is answered without walking
// its type's chain of bases: scripts cast the entities they find on every send.
const gcEntity* gcEntity::Cast(const cBase* object)
{
    return object != nullptr && (object->GetType() == Type() || object->IsA(Type()))
               ? static_cast<const gcEntity*>(object)
               : nullptr;
}

// Turns a newly made entity into a dynamic instance. Reset comes first because it wipes the flags
// that are set here. A negative netClientId stands for the local client, so -1 on client 2 stores
// 2.
void gcEntity::OnSpawned(cMemPool* pool, const cName& name, int netClientId)
{
    Reset(pool, true);
    GenerateName(name.Get());
    m_nFlags |= kDynamicInstance;
    m_nNetClientId = static_cast<int8_t>(netClientId >= 0 ? netClientId : gcNetGame::GetLocalClientId());
    if (IsFullscreenStreamedCinematicPlaying()) {
        m_nFlags |= kSpawnedInCinematic;
    }
    SetFlag(kFlag_Loaded, true);
    if (const gcEntityTemplate* const entityTemplate = GetTemplate()) {
        SetBlockSize(entityTemplate->GetInstanceSize());
    }
}

// Joins the ring and puts the model and its sub-geometries in the world. The initial controller is
// chosen before kCreated is sent, so a valid choice is already selected by then.
void gcEntity::AddToWorld(eWorld* world)
{
    // The model's world shows whether the entity has already entered; a second call must not join
    // the ring again.
    if (m_model.GetWorld() != nullptr) {
        return;
    }
    JoinRing();
    m_model.AddToWorld(world);
    for (int i = 0; i < m_subGeoms.GetSize(); ++i) {
        if (m_subGeoms[i] != nullptr) {
            m_subGeoms[i]->AddToWorld(world);
        }
    }
    SelectInitialController();
    SendSystemMessage(gcStateMessages::kCreated, true, kLowHighLevel);
}

// ---- Primary controller ----

gcEntityController* gcEntity::GetPrimaryController() const { return GetController(m_nPrimaryController); }

// Gives null for an index out of range, so callers may pass -1, which stands for no controller,
// without a check of their own.
gcEntityController* gcEntity::GetController(int index) const
{
    return index >= 0 && index < m_controllers.GetSize() ? m_controllers[index] : nullptr;
}

// Records the wish only; ApplyPrimaryControllerChange carries it out. Asking for the current
// controller cancels a pending change: with 2 current and 5 pending, a request for 2 leaves 2 in
// place and nothing pending. The index is stored in an int8_t, so it must not exceed 127.
void gcEntity::RequestPrimaryController(int index)
{
    if (index == m_nPrimaryController) {
        m_nFlags &= ~kControllerChangePending;
        m_nPendingPrimaryController = -1;
        return;
    }
    m_nFlags |= kControllerChangePending;
    m_nPendingPrimaryController = static_cast<int8_t>(index);
    m_nPrevPrimaryController = m_nPrimaryController;
}

// Requests the controller and, when forced, tries to switch at once. Otherwise the request stays
// pending.
void gcEntity::SetPrimaryController(int index, bool force)
{
    RequestPrimaryController(index);
    if (!force) {
        return;
    }
    const gcEntityController* const current = GetPrimaryController();
    // A switch would call OnDeselected on a controller that is in the middle of sending, or change
    // controllers during the update, so even a forced request waits in these cases.
    if ((current != nullptr && current->IsSending()) || s_bUpdating) {
        return;
    }
    cLogInfo_("Forcing primary controller change: [%s]", GetName());
    ApplyPrimaryControllerChange();
}

// Returns to the controller that was current at the last request. With 3 current and 1 remembered,
// 1 is requested.
void gcEntity::SetPreviousPrimaryController(bool force)
{
    if (m_nPrevPrimaryController != -1) {
        // The index is copied first because the request overwrites m_nPrevPrimaryController with
        // the current one. It is then cleared, so a second call in a row does nothing.
        const int previous = m_nPrevPrimaryController;
        SetPrimaryController(previous, force);
        m_nPrevPrimaryController = -1;
    }
}

// Carries out the pending change and any further changes the controllers' own handlers ask for,
// one per pass, until nothing is pending.
void gcEntity::ApplyPrimaryControllerChange()
{
    for (int changes = 0; (m_nFlags & kControllerChangePending) != 0; ++changes) {
        // An index without a controller leaves the current one selected, and the request stays
        // pending.
        if (GetController(m_nPendingPrimaryController) == nullptr) {
            return;
        }
        if (changes == kMaxControllerChanges) {
            cLogWarn_("gcEntity: [%s] kept changing its primary controller; the change to [%i] waits.", GetName(),
                      int(m_nPendingPrimaryController));
            return;
        }
        if (gcEntityController* const current = GetPrimaryController()) {
            current->OnDeselected();
        }
        // OnDeselected may have asked for another controller, or for none.
        if ((m_nFlags & kControllerChangePending) != 0 && GetController(m_nPendingPrimaryController) != nullptr) {
            // The request is cleared and the new index stored before OnSelected runs, so a request
            // made inside that handler counts as a new one and gets another pass of the loop.
            m_nFlags &= ~kControllerChangePending;
            m_nPrimaryController = m_nPendingPrimaryController;
            m_nPendingPrimaryController = -1;
            GetPrimaryController()->OnSelected();
        }
    }
}

// Used on entering the world and by Revive, both of which need a controller selected without
// waiting for an update.
void gcEntity::SelectInitialController()
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    if (entityTemplate == nullptr || m_controllers.GetSize() == 0) {
        return;
    }
    RequestPrimaryController(InitialControllerIndexOf(*entityTemplate));
    ApplyPrimaryControllerChange();
}

// The entity's own choice wins over the template's default when it is not negative: -1 with a
// default of 2 gives 2, while 0 gives 0.
int gcEntity::InitialControllerIndexOf(const gcEntityTemplate& entityTemplate) const
{
    return m_nInitialController >= 0 ? m_nInitialController : entityTemplate.GetDefaultController();
}

// Gives the controller the entity would start with, which need not be the current one; null
// without a template or with an index out of range.
gcEntityController* gcEntity::GetInitialController() const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    return entityTemplate != nullptr ? GetController(InitialControllerIndexOf(*entityTemplate)) : nullptr;
}

// ---- Players and network ownership ----

gcPlayer* gcEntity::GetPlayer() const
{
    // The nearest entity with a player index decides, starting with this one. A weapon held by a
    // player's creature thus finds that player through its parent. An index beyond kMaxPlayers
    // ends the search with null instead of climbing on.
    for (const gcEntity* entity = this; entity != nullptr; entity = entity->m_pParent) {
        if (entity->m_nPlayerIndex >= 0) {
            return entity->m_nPlayerIndex < gcPlayer::kMaxPlayers ? gcPlayer::Get(entity->m_nPlayerIndex) : nullptr;
        }
    }
    return nullptr;
}

bool gcEntity::IsPlayerControlled(bool includeParents) const
{
    // Without includeParents the step yields null, so only the entity itself is tested.
    for (const gcEntity* entity = this; entity != nullptr; entity = includeParents ? entity->m_pParent : nullptr) {
        if (entity->m_nPlayerIndex >= 0) {
            return true;
        }
    }
    return false;
}

// Tells whether this machine decides for the entity. Outside network play that is so for every
// entity, and in it for simulated and local-only ones, whoever their owner is; the rest go by the
// owner's client id.
bool gcEntity::IsLocallyControlled() const
{
    if (!gcNetIsNetworked() || (m_nFlags & (kNetSimulated | kNetLocalOnly)) != 0) {
        return true;
    }
    if (IsFullscreenStreamedCinematicPlaying() && m_nNetClientId == 0) {
        return true;
    }
    return m_nNetClientId == gcNetGame::GetLocalClientId();
}

// ---- Reset steps ----

void gcEntity::ResetModel(const gcEntityTemplate& entityTemplate)
{
    m_model.SetTemplate(cHandleT<eGeomTemplate>(entityTemplate.GetModelTemplate()), true);
    m_nPrimaryController = -1;
    // Indices from before the reset may not fit the new template's controllers, so the current,
    // pending and previous ones are all dropped.
    m_nPendingPrimaryController = -1;
    m_nPrevPrimaryController = -1;
    // The active list still holds the pointer, so its flag has to survive. If it were lost,
    // AddToActiveList would list the entity twice, and the destructor would leave a dangling
    // pointer in the list.
    m_nFlags &= kInActiveList;
    m_tAlive = cTimeValue();
    m_tFade = cTimeValue();
    m_tFadeLength = cTimeValue();
    if (entityTemplate.GetModelTemplate().Get() != nullptr) {
        // A skin given by handle takes precedence over the skin number; material and surface sets
        // apply either way.
        const cHandleT<eSkin> skinOverride(m_hSkinOverride);
        if (skinOverride.Get() != nullptr) {
            m_model.SetSkin(skinOverride, m_nMaterialSet, m_nSurfaceSet, cTimeValue());
        } else {
            m_model.SetSkin(m_nSkin, m_nMaterialSet, m_nSurfaceSet, cTimeValue());
        }
    }
    if (entityTemplate.GetFlag(gcEntityTemplate::kUseLightGrid)) {
        m_model.SetDynamicGeomFlagsOnOff(eDynamicModel::kDynModelGridColor | eDynamicModel::kDynModelSnapColor, 0);
    } else {
        m_model.SetDynamicGeomFlagsOnOff(0, eDynamicModel::kDynModelGridColor);
    }
    const bool noFarClip = entityTemplate.GetFlag(gcEntityTemplate::kNoFarClip);
    m_model.SetGeomFlagsOnOff(noFarClip ? eGeom::kGeomBinned : 0, noFarClip ? 0 : eGeom::kGeomBinned);
}

// Slot i of the configs, the geometries and the controllers belong together, so both owned arrays
// take the size of the config list.
void gcEntity::ResetSubGeoms(cMemPool* pool, const gcEntityTemplate& entityTemplate)
{
    const cBaseArrayT<gcEntityGeomConfig>& configs = entityTemplate.GetSubGeoms();
    // Controllers are trimmed before geometries, as each points at the geometry of its slot.
    ResizeOwned(m_subGeomControllers, configs.GetSize());
    ResizeOwned(m_subGeoms, configs.GetSize());
    for (int i = 0; i < configs.GetSize(); ++i) {
        const gcEntityGeomConfig* const config = configs[i];
        if (config == nullptr) {
            continue;
        }
        const cHandleT<eGeomTemplate> geomTemplate(config->GetGeomTemplate());
        eGeomTemplate::CreateAndResetInstance(pool, this, geomTemplate.Get(), &m_subGeoms[i]);
        ResetSubGeomController(pool, *config, i);
    }
}

// The controller of slot index follows its geometry: none without one (it would point at a
// geometry that is gone), kept when made for config, else made anew when config asks for it.
void gcEntity::ResetSubGeomController(cMemPool* pool, const gcEntityGeomConfig& config, int index)
{
    gcSubGeomController*& controller = m_subGeomControllers[index];
    eDynamicGeom* const geom = AsDynamicGeom(m_subGeoms[index]);
    // The config is compared by address: a controller made for another config object is replaced
    // even if the two hold equal values.
    if (controller != nullptr && (geom == nullptr || controller->GetConfig() != &config)) {
        delete controller;
        controller = nullptr;
    }
    if (geom == nullptr) {
        return;
    }
    const cType* const controllerType = config.GetControllerType();
    if (controller == nullptr && config.IsControllable() && controllerType != nullptr) {
        cBase* const made = controllerType->New(pool, this);
        // The config may name any type. An object that is not a gcSubGeomController is deleted at
        // once and the slot stays null.
        if (made != nullptr && made->IsA(gcSubGeomController::Type())) {
            controller = static_cast<gcSubGeomController*>(made);
        } else {
            delete made;
        }
    }
    if (controller != nullptr) {
        // A kept controller is set up again as well, since the geometry in its slot may have been
        // replaced.
        controller->SetUp(&config, geom);
        controller->Reset(pool, true);
    }
}

// Gives the entity its own copy of the template's variables, so scripts can change them per
// entity, and restarts its timers.
void gcEntity::ResetScriptData(const gcEntityTemplate& entityTemplate)
{
    const cBaseArrayT<gcFloatSet>& sets = entityTemplate.GetVariables();
    m_variables.Clear();
    m_variables.SetSize(sets.GetSize(), cArray<float>());
    for (int i = 0; i < sets.GetSize() && i < m_variables.GetSize(); ++i) {
        const gcFloatSet* const set = sets[i];
        // A null set gives an empty array, and the copy loop below then never reads through the
        // null pointer.
        const int count = set != nullptr ? set->GetSize() : 0;
        cArray<float>& values = m_variables[i];
        values.SetSize(count, 0.0f);
        for (int v = 0; v < values.GetSize(); ++v) {
            values[v] = set->GetValue(v);
        }
    }
    const cArray<cHandleT<gcEnumeration>>& timeSinceSets = entityTemplate.GetTimeSinceSets();
    m_timeSinceSets.Clear();
    m_timeSinceSets.SetSize(timeSinceSets.GetSize(), cArray<cTimeValue>());
    for (int i = 0; i < timeSinceSets.GetSize() && i < m_timeSinceSets.GetSize(); ++i) {
        const gcEnumeration* const enumeration = timeSinceSets[i].Get();
        // One zero time per entry of the enumeration: an enumeration of 4 entries gives 4 timers,
        // a missing one gives none.
        m_timeSinceSets[i].SetSize(enumeration != nullptr ? enumeration->GetSize() : 0, cTimeValue());
    }
}

// Makes or refreshes one controller per template, in the template's order, because default and
// initial controller indices refer to these slots.
void gcEntity::ResetControllers(cMemPool* pool, const gcEntityTemplate& entityTemplate)
{
    const bool wantsControllers = entityTemplate.GetControllers().GetSize() > 0;
    // The common state exists only while the template has controllers, and is made before them.
    // One that exists already is kept.
    if (wantsControllers && m_pCommonState == nullptr) {
        m_pCommonState = NewCommonState(pool);
    } else if (!wantsControllers) {
        DeleteCommonState(m_pCommonState);
    }
    const cBaseArrayT<gcEntityControllerTemplate>& controllers = entityTemplate.GetControllers();
    ResizeOwned(m_controllers, controllers.GetSize());
    for (int i = 0; i < controllers.GetSize() && i < m_controllers.GetSize(); ++i) {
        const gcEntityControllerTemplate* const controllerTemplate = controllers[i];
        gcEntityControllerTemplate::CreateAndResetInstance(pool, this, controllerTemplate, m_controllers[i]);
        if (controllerTemplate != nullptr && controllerTemplate->WantsQueryTriggers()) {
            // One controller that wants trigger queries is enough to set the flag for the entity;
            // ResetModel cleared it earlier.
            m_nFlags |= kQueriesTriggers;
        }
    }
    const cBaseArrayT<gcPartialEntityControllerTemplate>& partials = entityTemplate.GetPartialControllers();
    ResizeOwned(m_partialControllers, partials.GetSize());
    for (int i = 0; i < partials.GetSize() && i < m_partialControllers.GetSize(); ++i) {
        gcPartialEntityControllerTemplate::CreateAndResetInstance(pool, this, partials[i], m_partialControllers[i]);
    }
}

// Translates the template's replication mode into flags. The reliable mode sets kNetSimulated as
// well, so tests for simulated entities, such as the one in IsLocallyControlled, cover it too. Any
// other value sets no flag.
uint32_t gcEntity::NetworkFlagsOf(int replication)
{
    switch (replication) {
    case gcEntityTemplate::kReplicated:
        return kNetReplicated;
    case gcEntityTemplate::kSimulated:
        return kNetSimulated;
    case gcEntityTemplate::kSimulatedReliable:
        return kNetSimulated | kNetSimulatedReliable;
    case gcEntityTemplate::kLocalOnly:
        return kNetLocalOnly;
    default:
        return 0;
    }
}

// Makes the template's particle geometries, placed at the entity's frame. Dynamic ones start at
// opacity 0, so they stay invisible until something raises it.
void gcEntity::ResetParticles(cMemPool* pool, const gcEntityTemplate& entityTemplate)
{
    const cArray<cHandleT<eGeomTemplate>>& particles = entityTemplate.GetParticles();
    ResizeOwned(m_particles, particles.GetSize());
    for (int i = 0; i < particles.GetSize() && i < m_particles.GetSize(); ++i) {
        eGeomTemplate::CreateAndResetInstance(pool, this, particles[i].Get(), &m_particles[i]);
        if (eGeom* const geom = m_particles[i]) {
            geom->SetLocalToWorld(GetLocalToWorld());
            if (eDynamicGeom* const dynamicGeom = AsDynamicGeom(geom)) {
                dynamicGeom->SetOpacity(0.0f);
            }
        }
    }
}

// ---- The ring of every entity ----

void gcEntity::JoinRing() { gcEntityRing::Append(s_pFirstEntity, this); }

// An entity that never entered the world is not linked, and there is nothing to undo.
void gcEntity::LeaveRing()
{
    if (!gcEntityRing::IsLinked(*this)) {
        return;
    }
    // The cursors must move on before Remove, because stepping past this entity needs its link to
    // the next one.
    for (int i = 0; i < gcReplicationGroup::kConnectionSlots; ++i) {
        SkipInCursor(s_pNextNetUpdate[i]);
        SkipInCursor(s_pNextNetAck[i]);
    }
    gcEntityRing::Remove(s_pFirstEntity, this);
}

void gcEntity::SkipInCursor(gcEntity*& cursor) const
{
    if (cursor == this) {
        // In a ring of one the entity is its own successor, so the cursor becomes null and does
        // not return to the entity that is leaving.
        cursor = m_pNextEntity != this ? m_pNextEntity : nullptr;
    }
}

// The pool is found from the entity's own address, so what a reset makes lands in the same pool as
// the entity.
cMemPool* gcEntity::GetOwnPool() const { return cMemPool::GetPoolFromPtr(this); }
