#pragma once

// gcEntity: the game object that maps place and scripts spawn (a character, a prop, a
// projectile, a hose nozzle), built from its gcEntityTemplate by Reset. It owns its model,
// sub-geometries and their controllers, particle geometries, primary and partial
// controllers, the controllers' common state, its script variables and time-since counters
// and up to twelve playing sounds; parent, children, originator and the ring of all entities
// own nothing. At most kMaxActiveEntities are in the active list the frame update walks.
// Main thread only.
//
// The operations live in files by concern: gcEntity.cpp (construction, reset, spawning,
// entry into the world, the primary controller, players and ownership, copy, destruction),
// gcEntityActivation.cpp (activation, the active list, destruction and removal, the
// full-screen cinematic hooks), gcEntityUpdate.cpp (the frame update, fades, snapping and
// lerping, velocity, the controllers' animation helpers), gcEntityMessages.cpp (sending and
// posting messages, the message queue, trigger activation, the initial controller and state
// selections), gcEntityAttach.cpp (parent and children, sub-geometries, node frames,
// originator), gcEntityQueries.cpp (aiming, radius, categories, script data, trigger queries,
// sounds, the hose stream, rumble), gcEntityProperties.cpp (properties, the stored block,
// reference visiting, pool resets, dynamic clean-up), gcEntityRelationships.cpp (relationship
// values) and gcEntityReplication.cpp (network and save-game replication).

#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcResolvedHandle.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateMessages.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/sound/eLumoSoundHandle.h"

#include "nwLink/transport/nwConnectionHandle.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/container/cBitmask.h"
#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cTimeValue.h"
#include "cFoundation/text/cName.h"

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>
#include <type_traits>

class cEnum;
class cInStream;
class cMemPool;
class cOutStream;
class eFireParticleSysWaterHose;
class eGeom;
class eAnimation;
class eLumoSound;
class eSoundData;
class eWorld;
class gcEntityAnimationConfig;
class gcEntityAttackState;
class gcEntityController;
class gcEntityControllerCommonState;
class gcEntityGeomConfig;
class gcEntityRumbleConfig;
class gcEntityTemplate;
class gcEvent;
class gcEventParams;
class gcEventStackData;
class gcFireCont;
class gcPartialEntityController;
class gcPlayer;
class gcReplicationVisitor;
class gcStateInfo;
class gcStateMachine;
class gcSubGeomController;
class gcTrigger;
class eModelAnimationState;
class nwMsg;

class gcEntity : public cReflected<gcEntity, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntity", .friendlyName = "Entity", .id = 140,
        .dataDirectory = "Entities", .fileExtension = "ent"};
    static constexpr unsigned int kVersion = 15; // of the stored block, written and newest read
    static constexpr unsigned int kOldestVersion = 13; // two more words after the activation mask

    static constexpr int kMaxActiveEntities = 1000;
    static constexpr int kMaxChildWalk = 1000; // children a walk copies
    static constexpr int kNumSoundSlots = 12;
    static constexpr int kNumReplicationGroups = 8;
    static constexpr int kMsgQueueBytes = 8192; // of each of the two message queue buffers
    // The largest values the replication carries: the model's material set (6 bits) and
    // surface set (4 bits) of the state group, and the attach node of gcMsgAttachEntity (9
    // bits); the properties and the attach refuse larger ones, so a value never changes in
    // transit.
    static constexpr int kMaxReplicatedMaterialSet = 63;
    static constexpr int kMaxReplicatedSurfaceSet = 15;
    static constexpr int kMaxReplicatedAttachNode = 255;

    // The flag word m_nFlags.
    enum gcFlags : uint32_t {
        kActive = 1u << 0,
        kWantsActivation = 1u << 1,
        kMarkedForDestroy = 1u << 2,
        kInActiveList = 1u << 3,
        kNeedsInitialUpdate = 1u << 4,
        kSnapped = 1u << 5,
        kControllerChangePending = 1u << 6,
        kDynamicInstance = 1u << 7,
        kQueriesTriggers = 1u << 8,
        kHasActiveUpdate = 1u << 9,
        kFadingIn = 1u << 10,
        kFadingOut = 1u << 11,
        kSimulatedStateSent = 1u << 12,
        kNetReplicated = 1u << 13,
        kNetSimulated = 1u << 14,
        kNetSimulatedReliable = 1u << 15,
        kNetLocalOnly = 1u << 16,
        kFullyReplicated = 1u << 17,
        kSpawnedInCinematic = 1u << 18,
        kNeedsFinalUpdate = 1u << 19,
        kUpdateRunning = 1u << 20, // inside its Update, Move or UpdateFinal
    };

    // Which state machines of the primary controller receive a message, in order
    // ("State Machine").
    enum gcDesiredStateMachine : int32_t {
        kLowLevel = 0,
        kHighLevel = 1,
        kLowHighLevel = 2,
        kHighLowLevel = 3,
    };

    // The replication group records, by their use.
    enum gcReplicationGroupIndex : int {
        kStateGroup = 0,
        kPlacementGroup = 1,
        kTimeSinceGroup = 2,
        kVariablesGroup = 3,
        kRelationshipsGroup = 4,
        kControllerStateGroup = 5,
        kSubGeomGroup = 6,
    };

    // ---- Construction, reset, spawning and world (gcEntity.cpp) ----

    // The defaults of a new entity: no template, no controllers, in no list; the network
    // client id is the local one when the network state asks for it.
    explicit gcEntity(cBase* owner);
    // Deletes the particle geometries, the fire container, the controllers, the common state
    // and the partial controllers; moves the replication cursors and leaves the ring.
    ~gcEntity() override;
    gcEntity(const gcEntity&) = delete;
    // The placed entity's own settings (template, skin, controller, activation mask, message
    // handlers, relationship sets, initial states), then a reset and the source's frame; the
    // name is made anew from the template's.
    gcEntity& operator=(const gcEntity& source);
    void AssignCopy(const cBase* source) override;

    // Rebuilds the entity from its template (full also resets the base part).
    void Reset(cMemPool* pool, bool full) override;
    // Stores the handle and resets the entity in its own pool.
    void SetTemplate(const cHandleT<gcEntityTemplate>& entityTemplate);
    // Null when the handle does not resolve.
    gcEntityTemplate* GetTemplate() const;
    const cHandleT<gcEntityTemplate>& GetTemplateHandle() const { return m_hTemplate; }
    // The object as an entity when it is one; null otherwise (also for null).
    static gcEntity* Cast(cBase* object);
    static const gcEntity* Cast(const cBase* object);

    // Joins the ring of all entities, places the model and sub-geometries in world, selects
    // the initial primary controller and sends "Created"; nothing when the model is already
    // in a world.
    void AddToWorld(eWorld* world);

    // ---- Primary controller (gcEntity.cpp) ----

    // Null when the index names no controller.
    gcEntityController* GetPrimaryController() const;
    // The primary controller when it is a T (a controller class); defined with
    // gcEntityController.
    template <class T>
    T* GetPrimaryController() const;
    int GetPrimaryControllerIndex() const { return m_nPrimaryController; }
    int GetPreviousPrimaryControllerIndex() const { return m_nPrevPrimaryController; }
    // Requests index as the primary controller; the change happens at the next update, or at
    // once with force unless a state machine of the current one is dispatching or UpdateAll
    // runs.
    void SetPrimaryController(int index, bool force);
    void SetPreviousPrimaryController(bool force);
    // The controller the entity starts with ("Controller", or the template's "Default
    // Controller"); null when that names none.
    gcEntityController* GetInitialController() const;
    // The property's index: "<default>" at 0, the controllers from 1.
    int GetInitialControllerIndex() const { return m_nInitialController + 1; }
    void SetInitialControllerIndex(int index) { m_nInitialController = static_cast<int8_t>(index - 1); }
    int GetNumControllers() const { return m_controllers.GetSize(); }
    // Null outside the array or for an empty slot.
    gcEntityController* GetController(int index) const;
    gcEntityControllerCommonState* GetCommonControllerState() const { return m_pCommonState; }
    const cArray<gcPartialEntityController*>& GetPartialControllerArray() const { return m_partialControllers; }

    // ---- Players and network ownership (gcEntity.cpp) ----

    void SetPlayerIndex(int index) { m_nPlayerIndex = static_cast<int8_t>(index); }
    int GetPlayerIndex() const { return m_nPlayerIndex; }
    // The player slot of the first entity up the parent chain that has a player index.
    gcPlayer* GetPlayer() const;
    bool IsPlayerControlled(bool includeParents) const;
    bool IsLocallyControlled() const;

    // ---- Flags ----

    uint32_t GetFlags() const { return m_nFlags; }
    bool IsActive() const { return (m_nFlags & kActive) != 0; }
    bool WantsActivation() const { return (m_nFlags & kWantsActivation) != 0; }
    bool IsMarkedForDestroy() const { return (m_nFlags & kMarkedForDestroy) != 0; }
    bool IsDynamicInstance() const { return (m_nFlags & kDynamicInstance) != 0; }
    bool HasActiveUpdate() const { return (m_nFlags & kHasActiveUpdate) != 0; }
    bool NeedsInitialUpdate() const { return (m_nFlags & kNeedsInitialUpdate) != 0; }
    bool NeedsFinalUpdate() const { return (m_nFlags & kNeedsFinalUpdate) != 0; }
    bool WasSnapped() const { return (m_nFlags & kSnapped) != 0; }
    bool IsNetReplicated() const { return (m_nFlags & kNetReplicated) != 0; }
    bool IsNetSimulated() const { return (m_nFlags & kNetSimulated) != 0; }
    bool IsNetSimulatedReliable() const
    {
        return (m_nFlags & (kNetSimulated | kNetSimulatedReliable)) == (kNetSimulated | kNetSimulatedReliable);
    }
    bool IsNetLocalOnly() const { return (m_nFlags & kNetLocalOnly) != 0; }

    // ---- Activation, active list and destruction (gcEntityActivation.cpp) ----

    void Activate(bool wants);
    const cBitmask& GetActivationMask() const { return m_activationMask; }
    void SetActivationMask(const cBitmask& mask) { m_activationMask = mask; }
    // Appends the entity unless it is listed or the list is full.
    void AddToActiveList();
    static bool IsActiveListFull() { return s_nActiveEntities == kMaxActiveEntities; }
    static int GetNumActiveEntities() { return s_nActiveEntities; }
    // Null outside 0 to count - 1.
    static gcEntity* GetActiveEntity(int index);
    // Removes every inactive entity from the list; deletes dynamic ones marked for destroy.
    static void RemoveAllInactive();
    // visit(entity) for each entity that was in the active list when the walk began and is
    // still in it when its turn comes; entities listed meanwhile wait for the next walk, even
    // one made where a deleted one stood (its handle tells them apart). So visit may spawn,
    // activate, destroy, remove and delete entities. A visit that returns false ends the walk.
    template <class Visit>
    static void ForEachActiveSnapshot(Visit&& visit);
    // Marks the entity, fades it out over fadeTime and sends "Destroyed"; children go with it.
    void Destroy(cTimeValue fadeTime);
    static void DestroyAll(const cMemPool* pool);
    static void DestroyAllDynamic();
    // For a placed entity: destroyed, reset, its initial controller selected, then activated
    // as asked.
    void Revive(bool activate);
    static void OnFullscreenCinematicStarting();
    static void OnFullscreenCinematicStarted();
    static void OnFullscreenCinematicEnded();

    // ---- Frame update (gcEntityUpdate.cpp) ----

    // The four passes over the active list around the physics step; nothing for a zero step.
    static void UpdateAll(cTimeValue step);
    static bool IsUpdating() { return s_bUpdating; }
    // Whether this entity's Update, Move or UpdateFinal is running (a handler it runs asks).
    bool IsUpdateRunning() const { return (m_nFlags & kUpdateRunning) != 0; }
    void Update(cTimeValue step);
    void Move(cTimeValue step);
    void UpdateFinal(cTimeValue step);
    void FadeIn(cTimeValue length, bool children);
    void FadeOut(cTimeValue length, bool children);
    // m_tFade / m_tFadeLength while a fade runs, else 1.
    float GetOpacity() const;
    void SnapTo(const mOCS& frame, bool resetVelocity);
    void LerpTo(const mOCS& frame, cTimeValue length, bool positionOnly);
    void LerpTo(const gcEntity* target, short node, cTimeValue length, bool positionOnly);
    void SetLocalToWorld(const mOCS& frame);
    const mOCS& GetLocalToWorld() const { return m_model.GetLocalToWorld(); }
    // The common state's velocity; a shared zero vector without one.
    const mVec3& GetVelocity() const;
    void GetVelocity(mVec3* out) const;
    void SetVelocity(const mVec3& velocity);
    // The step scaled by the common state's update time scale, in whole ticks.
    cTimeValue GetScaledStep(cTimeValue step) const;
    cTimeValue GetTimeAlive() const { return m_tAlive; }
    // True when current stays; false when it was switched to next.
    bool UpdateAnimationState(cTimeValue step, const gcEntityAnimationConfig*& current,
                              const gcEntityAnimationConfig*& next, const eModelAnimationState* state,
                              gcEntityAttackState* attack, gcStateInfo* stateInfos, int count);
    void ApplyAnimationUpdateEvents(const gcEntityAnimationConfig* config, const eModelAnimationState* state,
                                    cTimeValue step);

    // ---- Messages (gcEntityMessages.cpp) ----

    // To the message handlers first (with handlersFirst), then to the primary controller's
    // machines named by which; 0 without template or when not controlled here.
    float Send(bool handlersFirst, gcDesiredStateMachine which, const gcEnumEntryRef& message,
               gcEventParams& params, const gcEventStackData& stack);
    float Send(bool handlersFirst, gcDesiredStateMachine which, gcStateMessages::gcSystemMessage message,
               gcEventParams& params, const gcEventStackData& stack);
    // Queued for the next map update; dropped silently when the queue is full.
    void Post(bool handlersFirst, gcDesiredStateMachine which, const gcEnumEntryRef& message,
              gcEventParams& params, const gcEventStackData& stack);
    void Post(bool handlersFirst, gcDesiredStateMachine which, gcStateMessages::gcSystemMessage message,
              gcEventParams& params, const gcEventStackData& stack);
    // Delivers what was posted before this call; what its deliveries post waits.
    static void ProcessQueuedMessages();
    static int GetNumQueuedMessages() { return s_nMsgQueue; }
    // Lets every active entity query trigger's volume where it stands.
    static void HandleTriggerActivation(gcTrigger& trigger, bool activated);
    // Sends the system message to the entity with the entity as initiator and no stack data.
    float SendSystemMessage(gcStateMessages::gcSystemMessage message, bool handlersFirst,
                            gcDesiredStateMachine which);

    // The property lists and selections of the initial controller and states. A list's
    // entries are "<default>" and then the template's controller names or the initial state
    // machine's states (entries of at least cName::kTextSize characters, as many as
    // gcStateMachine::kMaxStateList + 1 for states); the count is returned. A selection is
    // an index into its list, 0 for "<default>". level is 0 (low) or 1 (high).
    int BuildInitialControllerList(char** list) const;
    int BuildStateList(char** list, int level) const;
    int BuildLowLevelStateList(char** list) const { return BuildStateList(list, 0); }
    int BuildHighLevelStateList(char** list) const { return BuildStateList(list, 1); }
    int GetStateSelection(int level) const;
    void SetStateSelection(int index, int level);
    int GetLowLevelStateSelection() const { return GetStateSelection(0); }
    int GetHighLevelStateSelection() const { return GetStateSelection(1); }
    void SetLowLevelStateSelection(int index) { SetStateSelection(index, 0); }
    void SetHighLevelStateSelection(int index) { SetStateSelection(index, 1); }
    const gcStateRef& GetInitialState(int level) const { return m_initialState[level]; }
    gcStateMachine* GetInitialStateMachine(int level) const;
    // text (gcEvent::kNameSize characters): the handler's message, "<none>" for an empty slot.
    void GetMessageHandlerName(int index, char* text) const;
    // After "Controller" changed: both initial state selections emptied.
    void OnInitialControllerChanged();
    // After "Template" changed: both selections emptied; an entity without a name is named
    // after the template.
    void OnTemplateChanged();
    cBaseArrayT<gcMessageHandler>& GetMessageHandlers() { return m_messageHandlers; }

    // ---- Attachment and placement (gcEntityAttach.cpp) ----

    gcEntity* GetParent() { return m_pParent; }
    const gcEntity* GetParent() const { return m_pParent; }
    gcEntity* GetFirstChild() { return m_pFirstChild; }
    const gcEntity* GetFirstChild() const { return m_pFirstChild; }
    gcEntity* GetNextSibling() { return m_pNextSibling; }
    const gcEntity* GetNextSibling() const { return m_pNextSibling; }
    gcEntity* GetPrevSibling() { return m_pPrevSibling; }
    const gcEntity* GetPrevSibling() const { return m_pPrevSibling; }
    bool IsAttached() const { return m_pParent != nullptr; }
    int GetAttachNode() const { return m_nAttachNode; }
    // node empty: the template's "Attach Node"; a node the parent's model lacks is its root.
    void AttachToParent(gcEntity* parent, const cName& node, bool activate);
    void AttachToParent(gcEntity* parent, int node, bool activate);
    void Detach(bool children, bool keepOwner);
    // The caller keeps index within 0 to GetNumSubGeoms() - 1.
    eGeom* GetSubGeom(int index) const { return m_subGeoms[index]; }
    int GetNumSubGeoms() const { return m_subGeoms.GetSize(); }
    // Null outside the array.
    gcSubGeomController* GetSubGeomController(int index) const;
    const mOCS* GetNodeToWorld(const cName& node) const;
    bool GetNodeToWorld(const cName& node, bool searchChildren, mOCS* outFrame) const;
    gcEntity* GetOriginator() const;
    // The trigger volumes met between from and to (mode 0 moved, 1 arrived, 2 left), only's
    // alone when given.
    void QueryTriggers(const mVec3& from, const mVec3& to, unsigned int mode, const gcTrigger* only);
    void SetOriginator(gcEntity* originator);
    eDynamicModel& GetModel() { return m_model; }
    const eDynamicModel& GetModel() const { return m_model; }
    gcFireCont* GetFireCont() const { return m_pFireCont; }

    // Copies the child ring (at most kMaxChildWalk) into out; the count copied.
    int CollectChildren(gcEntity** out) const;

    // ---- Queries, script data, triggers, sounds (gcEntityQueries.cpp) ----

    void GetVecToEntity(const gcEntity* target, mVec3* out) const;
    void GetVecToEntityHelper(const cName& node, const gcEntity* target, const cName& targetNode, mVec3* out) const;
    void GetVecToPoint(const cName& node, const mVec3& point, mVec3* out) const;
    void GetLeadingVecToEntity(const cName& node, const gcEntity* target, const cName& targetNode, float speed,
                               mVec3* out) const;
    static void CalcLeadingPosition(const mVec3& from, const mVec3& fromVelocity, const mVec3& to,
                                    const mVec3& toVelocity, float speed, mVec3* out);
    // The pitch in degrees of a lobbed shot; ok false (and the sight elevation) when out of reach.
    static float CalcLobAngle(const mVec3& from, const mVec3& to, float speed, float gravityScale,
                              bool highTrajectory, bool sameTime, bool* ok);
    float GetRadius() const;

    bool HasCategory(const gcEnumEntryRef& entry) const;
    bool HasAnyCategory(int count, const gcEnumEntryRef* entries) const;
    bool HasAllCategories(int count, const gcEnumEntryRef* entries) const;
    void FindVariable(const gcEnumEntryRef& entry, bool report, int* outSet, int* outIndex) const;
    void FindConstant(const gcEnumEntryRef& entry, bool report, int* outSet, int* outIndex) const;
    void FindTimeSinceSet(const gcEnumEntryRef& entry, bool report, int* outSet, int* outIndex) const;
    float GetVariable(const gcEnumEntryRef& entry) const;
    void SetVariable(const gcEnumEntryRef& entry, float value);
    cArray<cArray<float>>& GetVariables() { return m_variables; }
    const cArray<cArray<float>>& GetVariables() const { return m_variables; }
    bool HasVariables(const cHandleT<gcEnumeration>& enumeration) const;
    float GetConstant(const gcEnumEntryRef& entry) const;
    bool HasConstants(const cHandleT<gcEnumeration>& enumeration) const;
    cTimeValue GetTimeSince(const gcEnumEntryRef& entry) const;
    void SetTimeSince(const gcEnumEntryRef& entry, cTimeValue time);
    cArray<cArray<cTimeValue>>& GetTimeSinceSets() { return m_timeSinceSets; }
    const cArray<cArray<cTimeValue>>& GetTimeSinceSets() const { return m_timeSinceSets; }
    bool HasTimeSinceSet(const cHandleT<gcEnumeration>& enumeration) const;
    // The next partial controller after `after` whose template's identifier is entry (any
    // entry of entry's enumeration when entry names none) and which is a type
    // (gcPartialEntityController when null); null for the empty pair.
    gcPartialEntityController* GetPartialController(const gcEnumEntryRef& entry, gcPartialEntityController* after,
                                                    const cType* type, bool report) const;

    // Slots 0 to kNumSoundSlots - 1; only an active entity plays. False when nothing was
    // started (a slot outside them, an inactive entity).
    bool PlaySoundA(int slot, const eSoundData& sound);
    void StopSound(int slot);
    // The caller keeps slot within 0 to kNumSoundSlots - 1.
    const eLumoSoundHandle& GetSound(int slot) const { return m_pSounds[slot]; }
    // The hose stream's link to the next projectile: the entity keeps target by handle and
    // a position of its own, the frame of target's node named node (target's model frame
    // when the name is empty or names none), refreshed in each final update; the stream
    // ends there, and at itself once target is gone. Only an entity whose first particle
    // geometry is a hose stream is linked; any other is left as it is.
    void SetNextProjectile(const cName& node, gcEntity* target);
    // The link dropped; the stream ends at itself.
    void ClearNextProjectile();
    const cHandleT<gcEntity>& GetNextProjectile() const { return m_hNextProjectile; }
    // The first particle geometry when it is a hose stream; else null.
    eFireParticleSysWaterHose* GetHoseStream() const;
    const cArray<eGeom*>& GetParticles() const { return m_particles; }

    // ---- Properties, stored block, visiting, pool resets (gcEntityProperties.cpp) ----

    // "General", "Skin Setup", "Controller Setup" (the class's group). The block: fields 2 to
    // 14 (ReadFields), then the model's own blocks; the visit: the template, the initial
    // states, the skin override, the relationships, the message handlers.
    static const cFields& Fields();
    // The reset of a whole read.
    bool OnRead(unsigned int version);
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags) override;
    static void OnMemPoolResetAll(const cMemPool* pool, unsigned int flags);
    // Destroys the dynamic instances whose template is gone or going with flags.
    static void CleanDynamic(unsigned int flags);
    int GetSkin() const { return m_nSkin; }
    int GetMaterialSet() const { return m_nMaterialSet; }
    int GetSurfaceSet() const { return m_nSurfaceSet; }

    // ---- Relationships (gcEntityRelationships.cpp) ----

    bool HasRelationshipSet(const cHandleT<gcEnumeration>& enumeration) const;
    void FindRelationshipSet(const gcEnumEntryRef& key, bool report, int* outSet, int* outEntry) const;
    cObject* GetRelationship(const gcEnumEntryRef& key) const;
    cObject* GetRelationship(int set, int entry) const;
    void SetRelationship(const gcEnumEntryRef& key, cObject* value);
    int GetRelationships(const cHandleT<gcEnumeration>& enumeration, int max, cObject** out) const;
    int GetNumRelationships() const;
    bool GetRelationshipArrayIndex(int flatIndex, int& outSet, int& outEntry) const;
    cHandle GetRelationshipData(int flatIndex) const;
    void SetRelationshipData(int flatIndex, const cHandle& value);
    void GetRelationshipName(int flatIndex, char* out) const;
    void GetRelationshipEnumNameByParts(int flatIndex, char* enumName, char* entryName) const;
    cArray<cArray<cHandle>>& GetRelationshipSets() { return m_relationshipSets; }
    const cArray<cArray<cHandle>>& GetRelationshipSets() const { return m_relationshipSets; }
    const cArray<cHandle>& GetRelationshipList() const { return m_relationships; }

    // ---- Replication (gcEntityReplication.cpp) ----

    virtual void Replicate(gcReplicationVisitor* visitor);
    static void NetReplicate(int count, nwConnectionHandle* connections, bool initial);
    void NetReplicate(nwConnectionHandle connection, bool initial) const;
    static void NetAck(int count, nwConnectionHandle* connections);
    bool NetAck(nwConnectionHandle connection) const;
    static void InitialNetUpdate(nwConnectionHandle connection);
    void Deliver(const nwMsg& message, nwConnectionHandle from) const;
    void SetNetClientId(int id, nwConnectionHandle connection);
    int GetNetClientId() const { return m_nNetClientId; }
    static void ResetNetConnection(int connection);
    void SetFullyReplicated() { m_nFlags |= kFullyReplicated; }
    static void MemoryCardReplicateDynamic(gcReplicationVisitor& visitor);
    gcReplicationGroup& GetReplicationGroup(int index) { return m_replicationGroups[index]; }

    // The head of the ring of every entity added to a world; null when none.
    static gcEntity* GetFirstEntity() { return s_pFirstEntity; }
    gcEntity* GetNextEntity() const { return m_pNextEntity; }

private:
    // Marks the entity's update as running while it lives (gcEntityUpdate.cpp).
    class gcUpdateRunScope;
    friend class gcEntityTemplate;

    // gcEntity.cpp
    void OnSpawned(cMemPool* pool, const cName& name, int netClientId);
    void ApplyPrimaryControllerChange();
    // Requests the initial primary controller (AddToWorld step 4, Revive) and applies it.
    void SelectInitialController();
    // Sets the pending change bookkeeping for index (SetPrimaryController step 1).
    void RequestPrimaryController(int index);
    // "Controller", or the template's "Default Controller" when it is negative.
    int InitialControllerIndexOf(const gcEntityTemplate& entityTemplate) const;
    // The model, skin and model flags from the template; the controller indices, flags
    // (but kInActiveList) and times start again.
    void ResetModel(const gcEntityTemplate& entityTemplate);
    void ResetSubGeoms(cMemPool* pool, const gcEntityTemplate& entityTemplate);
    void ResetSubGeomController(cMemPool* pool, const gcEntityGeomConfig& config, int index);
    void ResetControllers(cMemPool* pool, const gcEntityTemplate& entityTemplate);
    void ResetFireCont(const gcEntityTemplate* entityTemplate);
    void ResetScriptData(const gcEntityTemplate& entityTemplate);
    void ResetParticles(cMemPool* pool, const gcEntityTemplate& entityTemplate);
    // The flag bits of a "Network Replication" mode.
    static uint32_t NetworkFlagsOf(int replication);
    void JoinRing();
    void LeaveRing();
    // A replication cursor on this entity moves on to the next one (null when it is alone).
    void SkipInCursor(gcEntity*& cursor) const;
    // The pool that holds the entity.
    cMemPool* GetOwnPool() const;

    // gcEntityActivation.cpp
    void HandleActivation();
    void RemoveFromActiveList(int index);
    void BecomeActive();
    void BecomeInactive();
    // Takes the entity's pointer out of the active list, nothing else (the destructor's).
    void DropFromActiveList();
    // The entry at index goes, the last one takes its place; bit 3 is cleared.
    void TakeOutOfActiveList(int index);
    // The index of entity in the active list, tried at hint first; -1 when it is not there.
    // Compares pointers only, so entity may be one that is gone.
    static int FindInActiveList(const gcEntity* entity, int hint);
    // Copies the active list into out (kMaxActiveEntities); the count.
    static int TakeActiveSnapshot(gcEntity** out);
    // Whether entity, taken into a snapshot at index with handle, is the one still listed.
    static bool IsStillListed(const gcEntity* entity, const cHandle& handle, int index)
    {
        return FindInActiveList(entity, index) >= 0 && (handle == cHandle() || handle.Get() == entity);
    }
    // Whether an entity spawned during a full-screen cinematic stays when it ends.
    bool KeepsCinematicSpawn() const;

    // gcEntityUpdate.cpp
    static void UpdateLogicPass(cTimeValue step);
    void UpdateFading(cTimeValue step);
    void CancelMoveRequest();
    void UpdateNetOwnership();
    void AttachStartedSubGeoms(cTimeValue wasAlive);
    void UpdateSubGeoms(const gcEntityTemplate& entityTemplate, cTimeValue scaledStep, float opacity);
    void UpdateSounds();
    void UpdateParticles(float opacity);
    // The hose stream's end moved to the next projectile's node, or back to the stream
    // itself (and the link dropped) once the projectile is gone.
    void UpdateNextProjectile();
    // The frame position of the next projectile's node; false when it is gone.
    bool FindNextProjectilePos(mVec3* out) const;
    void UpdateRumble(const gcEntityTemplate& entityTemplate) const;
    void StartFade(cTimeValue length, uint32_t direction, cTimeValue fresh);
    // Runs event with the entity as initiator and empty stack data.
    void ApplyAnimationEvent(gcEvent& event);
    static bool HasCompleted(const gcEntityAnimationConfig& config, const eAnimation& animation,
                             const eModelAnimationState& state, cTimeValue step);

    // gcEntityAttach.cpp
    void HandleParentChange();
    void AttachSubGeom(int index);
    void LinkToParent(gcEntity* parent);
    void UnlinkFromParent();
    bool IsSelfOrAncestorOf(const gcEntity* entity) const;
    bool IsAttachmentHandedOver(const gcEntity& parent) const;
    void HandOverAttachment(gcEntity* parent, int node, bool activate);
    bool IsOwnerHandedBack() const;
    // Runs visit(child) for each child of a copy of the ring (CollectChildren) that is still
    // attached to this entity when its turn comes.
    template <class Visit>
    void ForEachChild(Visit&& visit) const;

    // gcEntityQueries.cpp
    void QueryTriggersHere(unsigned int mode, const gcTrigger* only = nullptr);
    void CalcRumble(const gcEntityRumbleConfig* config, const gcPlayer* player) const;

    // gcEntityProperties.cpp
    bool HasSkinOverride() const;
    bool HasNoSkinOverride() const { return !HasSkinOverride(); }
    bool HasTemplate() const { return GetTemplate() != nullptr; }
    // The property setters of "Material Set" and "Surface Set": a value the replication
    // cannot carry is refused (logged).
    void SetMaterialSetProperty(int index);
    void SetSurfaceSetProperty(int index);
    // "Message Handlers" as the editor lists them: element i (null outside), a new element i
    // (owned from now on), the count.
    gcMessageHandler* GetMessageHandlerProperty(int index) const;
    void SetMessageHandlerProperty(int index, gcMessageHandler* handler);
    int GetNumMessageHandlers() const { return m_messageHandlers.GetSize(); }
    // Fields 2 to 14 of the stored block, taken only when all of them read; the message
    // handlers, which their array reads in place, are taken or refused whole.
    bool ReadFields(cReadBlock& block);
    void WriteFields(cWriteBlock& block) const;
    // The model, read after its template is set; its own result leaves the entity's.
    void WriteModel(cWriteBlock& block) const;
    bool ReadModel(cReadBlock& block);

    // gcEntityRelationships.cpp
    void ResetRelationships(const gcEntityTemplate& entityTemplate);
    void RebuildRelationshipList();
    // The own value at (set, entry) when it resolves; null also outside the lists.
    cObject* GetOwnRelationship(int set, int entry) const;

    // gcEntityReplication.cpp
    void ReplicateVariables(gcReplicationVisitor& visitor, const gcEntityTemplate& entityTemplate);
    void ReplicateRelationships(gcReplicationVisitor& visitor, const gcEntityTemplate& entityTemplate);
    void ReplicateTimeSince(gcReplicationVisitor& visitor);
    void WriteState(cOutStream& out, bool netOp, bool full) const;
    void ReadState(cInStream& in, bool netOp, bool full);
    // State step 6: the parent (null: none) and node just received; active is the received flag.
    void ApplyReceivedParent(gcEntity* parent, bool active);
    void ReplicateControllers(gcReplicationVisitor& visitor);
    void ReplicateSubGeoms(gcReplicationVisitor& visitor);
    void ReplicateControllerState(gcReplicationVisitor& visitor);
    void WritePlacement(cOutStream& out, bool full) const;
    void ReadPlacement(cInStream& in, bool netOp, bool full);
    // Whether the entity is controlled on the far side of connection, or on this side.
    bool BelongsToFarSide(nwConnectionHandle connection) const;
    bool BelongsToThisSide(nwConnectionHandle connection) const;
    // The restore of MemoryCardReplicateDynamic.
    static void RestoreDynamic(cInStream& in, gcReplicationVisitor& visitor);

    cHandleT<gcEntityTemplate> m_hTemplate;
    gcResolvedHandle<gcEntityTemplate> m_SendTemplate; // what m_hTemplate named when a send last resolved it
    gcStateRef m_initialState[2]; // [0] low level, [1] high level
    cHandle m_hSkinOverride; // eSkin
    uint32_t m_nFlags = 0; // gcFlags
    int8_t m_nInitialController = -1; // -1: the template's "Default Controller"
    uint8_t m_nSkin = 0;
    uint8_t m_nMaterialSet = 0;
    uint8_t m_nSurfaceSet = 0;
    int8_t m_nPrevPrimaryController = -1;
    int8_t m_nPrimaryController = -1; // -1: none
    int8_t m_nPendingPrimaryController = -1; // while kControllerChangePending
    int8_t m_nPlayerIndex = -1; // player slot 0..7, -1: none
    int8_t m_nNetClientId = 0;
    int16_t m_nAttachNode = -1; // node on the parent's model, -1: its root
    cBitmask m_activationMask;
    cTimeValue m_tAlive; // updated since the last reset
    cTimeValue m_tFade; // elapsed of the running fade
    cTimeValue m_tFadeLength; // 0: no fade
    eDynamicModel m_model {this};
    cArray<eGeom*> m_subGeoms; // owned, one per template "Sub-Geoms" entry
    eLumoSoundHandle m_pSounds[kNumSoundSlots]; // one reference each; a recycled voice misses
    gcFireCont* m_pFireCont = nullptr; // owned
    cArray<eGeom*> m_particles; // owned, one per template "Particles" entry
    cArray<gcEntityController*> m_controllers; // owned, one per template "Controllers" entry
    cArray<gcPartialEntityController*> m_partialControllers; // owned
    cArray<gcSubGeomController*> m_subGeomControllers; // owned, parallel to m_subGeoms
    gcEntityControllerCommonState* m_pCommonState = nullptr; // owned
    cArray<cArray<float>> m_variables; // one per template "Variables" set
    cArray<cArray<cTimeValue>> m_timeSinceSets; // one per template "Time Since Sets" entry
    cHandleT<gcEntity> m_hOriginator;
    cArray<cArray<cHandle>> m_relationshipSets; // own values, one list per template set
    cArray<cHandle> m_relationships; // the non-empty own values, flattened
    cBaseArrayT<gcMessageHandler> m_messageHandlers {this};
    gcEntity* m_pParent = nullptr;
    gcEntity* m_pFirstChild = nullptr;
    gcEntity* m_pPrevSibling = nullptr;
    gcEntity* m_pNextSibling = nullptr;
    gcEntity* m_pNextEntity = nullptr;
    gcEntity* m_pPrevEntity = nullptr;
    cHandleT<gcEntity> m_hNextProjectile; // the hose stream's next projectile
    cName m_nextProjectileNode; // of its model; empty: its own frame
    mVec3 m_vNextProjectilePos {0.0f, 0.0f, 0.0f}; // where the hose stream ends while linked
    gcReplicationGroup m_replicationGroups[kNumReplicationGroups];

    static gcEntity* s_pActiveEntities[kMaxActiveEntities];
    static int s_nActiveEntities;
    static gcEntity* s_pFirstEntity;
    static gcEntity* s_pNextNetUpdate[gcReplicationGroup::kConnectionSlots];
    static gcEntity* s_pNextNetAck[gcReplicationGroup::kConnectionSlots];
    static bool s_bUpdating;
    static int s_nMsgQueue;

    // The ring of every entity added to a world, headed by s_pFirstEntity.
    using gcEntityRing = cRing<gcEntity, cRingFields<&gcEntity::m_pNextEntity, &gcEntity::m_pPrevEntity>>;
    // Tests make dynamic instances without a template's spawn.
    friend class tEntityTestAccess;
};

template <class Visit>
void gcEntity::ForEachActiveSnapshot(Visit&& visit)
{
    gcEntity* snapshot[kMaxActiveEntities];
    cHandle handles[kMaxActiveEntities];
    const int count = TakeActiveSnapshot(snapshot);
    for (int i = 0; i < count; ++i) {
        handles[i] = snapshot[i]->GetHandle();
    }
    for (int i = 0; i < count; ++i) {
        if (!IsStillListed(snapshot[i], handles[i], i)) {
            continue;
        }
        if constexpr (std::is_void_v<std::invoke_result_t<Visit&, gcEntity*>>) {
            visit(snapshot[i]);
        } else if (!visit(snapshot[i])) {
            return;
        }
    }
}

template <class Visit>
void gcEntity::ForEachChild(Visit&& visit) const
{
    gcEntity* children[kMaxChildWalk];
    const int count = CollectChildren(children);
    for (int i = 0; i < count; ++i) {
        if (children[i]->m_pParent == this) {
            visit(*children[i]);
        }
    }
}

// The table "State Machine".
const cEnum* cGetEnum(gcEntity::gcDesiredStateMachine);

extern template class cReflected<gcEntity, cObject>;
