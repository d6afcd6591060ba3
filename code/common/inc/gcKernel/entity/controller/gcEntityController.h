#pragma once

// gcEntityController: the abstract base of an entity's primary controllers, the objects that
// move, turn and animate one entity and run its Low Level and High Level state machines.
// Made by its gcEntityControllerTemplate, owned by the entity (its cBase owner), which
// selects one as primary and drives it every frame. Main thread only.
//
//
// The operations live in files by concern: gcEntityController.cpp (the state machines,
// reset, update, activation, selection, snapping, the physics controller),
// gcEntityControllerMovement.cpp (root motion, easing, applying a frame, move requests,
// paths and the nav mesh), gcEntityControllerAnimation.cpp (animations and attacks) and
// gcEntityControllerReplication.cpp (the network state and the movement streams).

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/script/gcStateInfo.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cInStream;
class cOutStream;
struct eNavMeshPos;
class ePath;
class gcEntityAnimationConfig;
class gcEntityAnimationConfigSet;
class gcEntityAttack;
class gcEntityAttackSet;
class gcEntityAttackState;
class gcEntityControllerCommonState;
class gcEvent;
class gcReplicationVisitor;
class mBasis;
class mOCS;
class mQuat;
class mVec3;

class gcEntityController : public cReflected<gcEntityController, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityController", .friendlyName = "Entity Controller",
        .id = 153, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    using gcControllerStateMachine = gcEntityControllerTemplate::gcControllerStateMachine;

    // Bits of m_nFlags.
    enum gcFlags : uint8_t {
        kPhysicsBased = 1u << 0, // the model carries the physics controller this class asked for
    };

    explicit gcEntityController(cBase* owner);
    // Frees the attack record.
    ~gcEntityController() override;
    // Every field but the attack record, which each controller keeps its own of.
    gcEntityController& operator=(const gcEntityController& source);

    const gcEntityControllerTemplate* GetTemplate() const { return m_pTemplate; }
    void SetTemplate(const gcEntityControllerTemplate* controllerTemplate) { m_pTemplate = controllerTemplate; }
    // The owner; null when the controller has no entity owner.
    gcEntity* GetEntity() const;
    gcStateInfo& GetStateInfo(gcControllerStateMachine machine) { return m_stateInfo[machine]; }
    const gcStateInfo& GetStateInfo(gcControllerStateMachine machine) const { return m_stateInfo[machine]; }
    bool IsPhysicsBased() const { return (m_nFlags & kPhysicsBased) != 0; }
    // The state info's send of machine.
    float Send(gcControllerStateMachine machine, const gcEnumEntryRef& message, const gcEventParams& params,
               const gcEventStackData& stack);
    // Either state machine is dispatching.
    bool IsSending() const;
    bool IsCurrentController() const;
    float GetMovementScale() const { return m_fMovementScale; }
    void SetMovementScale(float scale) { m_fMovementScale = scale; }
    // Null while the template has no attack sets.
    gcEntityAttackState* GetAttackState() const { return m_pAttackState; }
    const gcEntityAnimationConfig* GetCurrentAnimation() const { return m_pCurrentAnimation; }
    const gcEntityAnimationConfig* GetNextAnimation() const { return m_pNextAnimation; }
    cTimeValue GetNextAnimationStart() const { return m_tNextAnimationStart; }
    uint8_t GetAnimSequence() const { return m_nAnimSequence; }
    cTimeValue GetNavMeshSearchTime() const { return m_tNavMeshSearch; }

    // Both machines restart from the entity's initial states when this is its initial
    // controller, with no state otherwise; the common state takes the model's rotation; the
    // attack record follows the template's attack sets.
    void Reset(cMemPool* pool, bool full) override;
    // Animation configs and attacks of a pool about to go are forgotten (logged).
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags) override;

    // Eases the movement scale; on the controlling machine updates the High Level, then the
    // Low Level machine.
    virtual void Update(cTimeValue step);
    virtual void Move(cTimeValue step) = 0;
    virtual void PostPhysicsMove(cTimeValue /*step*/) {}
    // The state machines, attack record, animations, time scale and dampening.
    virtual void Replicate(gcReplicationVisitor* visitor);
    // Position, angles and velocity; ReadMovement snaps the entity to what it read.
    virtual void WriteMovement(cOutStream& stream, bool full) const;
    virtual void ReadMovement(cInStream& stream, bool full);
    // "Activate" to Low/High Level, handlers first.
    virtual void OnActivated();
    // "Deactivate" to High/Low Level, handlers first; the nav-mesh position is no longer current.
    virtual void OnDeactivated();
    // Replays the current animation, takes the model's rotation, "StateMachineEnter".
    virtual void OnSelected();
    // "StateMachineExit".
    virtual void OnDeselected();
    // Takes the frame's rotation and position, stores the attack helpers again and checks the
    // nav mesh; the model's physics controller moves to the frame.
    virtual void OnSnappedTo(const mOCS& frame, bool resetVelocity);

    // ---- Paths and the nav mesh (gcEntityControllerMovement.cpp) ----

    // start and end are fractions 0 to 1 of the path; nothing for a path without points.
    void FollowPath(const ePath* path, float start, float end, bool startClosest, bool snap, bool offsetHeight,
                    bool useNavMesh, bool noComplete, const gcEvent* onCompleted);
    void CancelFollowPath();
    // The nav-mesh position placed at the model's position: clamped onto its mesh, or looked
    // up afresh at most once per two seconds.
    bool ValidateNavMeshPos();
    // Null while the position is not current.
    const eNavMeshPos* GetCurrentNavMeshPosition() const;
    void ClearCurrentNavMeshPosition();

    // ---- Animations and attacks (gcEntityControllerAnimation.cpp) ----

    // Queues config for the next HandleNextAnimation; the time until it ends: -600 ticks for
    // a looping animation, 0 when none is left.
    cTimeValue PlayAnimation(const gcEntityAnimationConfig* config, cTimeValue start, bool resetAttack);
    // What PlayAnimation answers for config played from start (the partial body's too).
    static cTimeValue GetTimeLeft(const gcEntityAnimationConfig* config, cTimeValue start);
    // The attack hit test of the current attack, after the entity's final update.
    void PostUpdateFinal();
    // Queues attack's animation; 1 tick and nothing without a record, or without force while
    // an attack runs.
    cTimeValue BeginAttack(const gcEntityAttack* attack, bool force);
    // branch is 0 or 1.
    void ChainAttack(const gcEntityAttack* attack, int branch);
    void CancelAttack(int branch);
    bool IsAttackActive() const;

    // ---- The streams of animations and attacks (gcEntityControllerReplication.cpp) ----

    // An animation config as a custom animation's handle, set and entry indexes in sets, or
    // the current attack's config; ReadAnimation gives null for what it cannot find.
    static void WriteAnimation(cOutStream& stream, const gcEntityAnimationConfig* config,
                               const cBaseArrayT<gcEntityAnimationConfigSet>& sets, const gcEntityAttackState* attack);
    static const gcEntityAnimationConfig* ReadAnimation(cInStream& stream,
                                                        const cBaseArrayT<gcEntityAnimationConfigSet>& sets,
                                                        const gcEntityAttackState* attack);
    // An attack as a custom attack's handle or set and entry indexes in sets.
    static void WriteAttack(cOutStream& stream, const cBaseArrayT<gcEntityAttackSet>& sets,
                            const gcEntityAttack* attack);
    static const gcEntityAttack* ReadAttack(cInStream& stream, const cBaseArrayT<gcEntityAttackSet>& sets);
    // The attack record: current and queued attacks, on a full update the two chains and the
    // closed branches. A null record reads and drops the fields.
    static void WriteAttackState(cOutStream& stream, bool full, const cBaseArrayT<gcEntityAttackSet>& sets,
                                 const gcEntityAttackState& attack);
    static void ReadAttackState(cInStream& stream, bool full, const cBaseArrayT<gcEntityAttackSet>& sets,
                                gcEntityAttackState* attack);

protected:
    // The entity's common state; null without an entity or one.
    gcEntityControllerCommonState* GetCommonState() const;

    // Asks the model for a physics controller of type (none for null); physics-based when
    // one was made.
    void SetPhysicsController(const cType* type);
    // Not physics-based; the model's physics controller is removed.
    void ReleasePhysicsController();

    // ---- Movement (gcEntityControllerMovement.cpp) ----

    // frame becomes the entity's frame (after the move request's step); the velocity, the
    // trigger queries and the nav-mesh binding follow.
    void ApplyMovement(cTimeValue step, mOCS* frame);
    // The next frame from root motion and the desired headings; hpr (may be null) takes its
    // heading, pitch and roll.
    void UpdateLocalToWorld(cTimeValue step, mOCS* frame, mVec3* hpr);
    // The rotation eased toward the desired one; advances a followed path.
    void HandleHPRChange(mVec3* hpr, cTimeValue step);
    void HandleFollowPath(cTimeValue step);
    // Eases position's height toward the followed path.
    void HandleHeightOnPath(mVec3* position) const;

    // ---- Animations (gcEntityControllerAnimation.cpp) ----

    // Starts the queued animation on the model through the entity's animation-state update.
    void HandleNextAnimation(cTimeValue step);

    uint8_t m_nFlags = 0; // gcFlags

private:
    // ---- Animations and their streams ----

    // The model plays the animation the entity's animation-state update just made current.
    void StartCurrentAnimation(gcEntity& entity);
    // The fields of Replicate's group in their order; what was read takes effect as it is read.
    void WriteReplicated(cOutStream& out, bool full) const;
    void ReadReplicated(cInStream& in, bool full);
    void WriteCurrentAnimation(cOutStream& out) const;
    void ReadCurrentAnimation(cInStream& in, bool full);
    // The primary controller takes the sender's current animation config, played from time.
    void FollowCurrentAnimation(gcEntity& entity, const gcEntityAnimationConfig* config, cTimeValue time,
                                unsigned int sequence, bool full);
    void WriteTimeScaleAndDampening(cOutStream& out) const;
    void ReadTimeScaleAndDampening(cInStream& in);

    // The movement scale eased toward the common state's desired move scale.
    void EaseMovementScale();
    void UpdateStateMachine(gcControllerStateMachine machine, cTimeValue step);
    // The attack record follows the template's attack sets (Reset step 5).
    void ResetAttackState(cMemPool* pool);
    // Frees the attack record to the allocator of the pool that holds it.
    void DeleteAttackState();
    // Move-request step of ApplyMovement.
    void StepMoveRequest(cTimeValue step, mOCS* frame);
    // Root motion delta steered along the desired move heading and pitch (UpdateLocalToWorld).
    mVec3 SteerRootMotion(const mVec3& delta, const mBasis& basis) const;
    // The animation's root rotation added to frame ("Force Meshroot Rotation").
    void ApplyRootRotation(const mQuat& rotation, mOCS* frame, mVec3* hpr);
    // After a move or a snap: an entity bound to the nav mesh that no longer finds it is
    // unbound and told "NavMeshFailed".
    void CheckNavMeshBinding();
    // After a completed or cancelled path: the nav-mesh position is looked up again, with a
    // warning when none is found (ended: "completed" or "cancelled").
    void RebindNavMeshAfterPath(const char* ended);

    const gcEntityControllerTemplate* m_pTemplate = nullptr; // not owned
    uint8_t m_nAnimSequence = 0; // non-looping animations started here, sent modulo 8
    gcStateInfo m_stateInfo[gcEntityControllerTemplate::kNumStateMachines];
    const gcEntityAnimationConfig* m_pCurrentAnimation = nullptr; // not owned
    const gcEntityAnimationConfig* m_pNextAnimation = nullptr; // not owned
    cTimeValue m_tNextAnimationStart;
    gcEntityAttackState* m_pAttackState = nullptr; // owned, from the pool given to Reset
    gcReplicationGroup m_replication;
    float m_fMovementScale = 0.0f;
    cTimeValue m_tNavMeshSearch; // since the last full nav-mesh search
};

template <class T>
T* gcEntity::GetPrimaryController() const
{
    gcEntityController* const controller = GetPrimaryController();
    return controller != nullptr && controller->IsA(T::Type()) ? static_cast<T*>(controller) : nullptr;
}

extern template class cReflected<gcEntityController, cNamed>;
