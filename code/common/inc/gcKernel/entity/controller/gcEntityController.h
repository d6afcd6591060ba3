#pragma once

// gcEntityController: the abstract base of an entity's primary controllers, the objects that
// move, turn and animate one entity and run its Low Level and High Level state machines.
// Made by its gcEntityControllerTemplate, owned by the entity (its cBase owner), which
// selects one as primary and drives it every frame. Main thread only.
//
// Built here as far as the entity calls it: the state machines, reset, the per-frame update
// of the machines and the movement scale, and the activation, selection and snap messages.
// Movement, paths, animations, attacks and the network state come with the controllers.

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/script/gcStateInfo.h"

#include "cFoundation/object/cNamed.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cInStream;
class cOutStream;
class gcEntityAttackState;
class gcEntityControllerCommonState;
class gcReplicationVisitor;
class mOCS;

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
    gcEntityController& operator=(const gcEntityController& source) = default;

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
    gcEntityAttackState* GetAttackState() const { return m_pAttackState; }

    // Both machines restart from the entity's initial states when this is its initial
    // controller, from their own otherwise; the common state takes the model's rotation.
    void Reset(cMemPool* pool, bool full) override;
    void Write(cFile& file) const override;
    bool Read(cFile& file, cMemPool* pool) override;

    // Eases the movement scale; on the controlling machine updates the High Level, then the
    // Low Level machine.
    virtual void Update(cTimeValue step);
    virtual void Move(cTimeValue step) = 0;
    virtual void PostPhysicsMove(cTimeValue /*step*/) {}
    virtual void Replicate(gcReplicationVisitor* visitor);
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
    // Takes the frame's rotation and position; the nav-mesh position is no longer current.
    virtual void OnSnappedTo(const mOCS& frame, bool resetVelocity);

protected:
    // The entity's common state; null without an entity or one.
    gcEntityControllerCommonState* GetCommonState() const;

    uint8_t m_nFlags = 0; // gcFlags

private:
    // The movement scale eased toward the common state's desired move scale.
    void EaseMovementScale();
    void UpdateStateMachine(gcControllerStateMachine machine, cTimeValue step);

    const gcEntityControllerTemplate* m_pTemplate = nullptr; // not owned
    gcStateInfo m_stateInfo[gcEntityControllerTemplate::kNumStateMachines];
    gcEntityAttackState* m_pAttackState = nullptr; // owned; none until attacks exist
    gcReplicationGroup m_replication;
    float m_fMovementScale = 0.0f;
    cTimeValue m_tNavMeshSearch;
};

template <class T>
T* gcEntity::GetPrimaryController() const
{
    gcEntityController* const controller = GetPrimaryController();
    return controller != nullptr && controller->IsA(T::Type()) ? static_cast<T*>(controller) : nullptr;
}

extern template class cReflected<gcEntityController, cNamed>;
