#pragma once

// gcEntityControllerTemplate: the abstract base of the data objects, held in an entity
// template's "Controllers", that create an entity's primary controllers: its two state
// machines, animation and attack sets and dampening values, and the controller class it
// makes (GetControllerType). Owned by its entity template. Main thread only.
//

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcStateMachine.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cEnum;
class gcEntity;
class gcEntityAnimationConfig;
class gcEntityAnimationConfigSet;
class gcEntityAttack;
class gcEntityAttackSet;
class gcEntityController;

class gcEntityControllerTemplate : public cReflected<gcEntityControllerTemplate, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityControllerTemplate",
        .friendlyName = "Entity Controller Template", .id = 154, .isAbstract = true};
    static constexpr unsigned int kVersion = 6; // of the stored block, the only one read

    // "State Machines".
    enum gcControllerStateMachine : int32_t {
        kLowLevel = 0,
        kHighLevel = 1,
    };
    static constexpr int kNumStateMachines = 2;

    // Bits of m_nFlags.
    enum gcFlags : uint32_t {
        kQueryTriggers = 1u << 0, // the entity queries trigger volumes when it moves
    };

    explicit gcEntityControllerTemplate(cBase* owner);
    gcEntityControllerTemplate& operator=(const gcEntityControllerTemplate& source) = default;

    // The controller class this template creates.
    virtual const cType* GetControllerType() const = 0;

    // Keeps slot's controller when it was made by entityTemplate, else replaces it by a new
    // one of the template's controller type (deletes it for a null template); then resets it.
    static void CreateAndResetInstance(cMemPool* pool, gcEntity* entity,
                                       const gcEntityControllerTemplate* entityTemplate, gcEntityController*& slot);

    // machine is 0 or 1.
    const cHandleT<gcStateMachine>& GetStateMachine(int machine) const { return m_hStateMachines[machine]; }
    void SetStateMachine(int machine, const cHandleT<gcStateMachine>& handle) { m_hStateMachines[machine] = handle; }
    bool WantsQueryTriggers() const { return (m_nFlags & kQueryTriggers) != 0; }
    const cBaseArrayT<gcEntityAnimationConfigSet>& GetAnimationSets() const { return m_animationSets; }
    cBaseArrayT<gcEntityAnimationConfigSet>& GetAnimationSets() { return m_animationSets; }
    const cBaseArrayT<gcEntityAttackSet>& GetAttackSets() const { return m_attackSets; }
    cBaseArrayT<gcEntityAttackSet>& GetAttackSets() { return m_attackSets; }
    // The first set whose enumeration is enumeration; -1 when none.
    int FindAnimationSet(const cHandleT<gcEnumeration>& enumeration) const;
    int FindAttackSet(const cHandleT<gcEnumeration>& enumeration) const;
    // The config (attack) of name's entry in the set of name's enumeration; null when either
    // is missing or the entry is not valid.
    const gcEntityAnimationConfig* GetAnimation(const gcEnumEntryRef& name) const;
    const gcEntityAttack* GetAttack(const gcEnumEntryRef& name) const;
    const mVec3& GetRotDampening() const { return m_rotDampening; }
    const mVec2& GetMoveDampening() const { return m_moveDampening; }
    float GetMovementScaleDampening() const { return m_fMovementScaleDampening; }

    // The High Level machine's name when it resolves, else the Low Level handle's.
    void GetName(char* out) const override;
    void Reset(cMemPool* pool, bool full) override;
    // "General": "State Machines", "Animation Sets", "Attack Sets" and the three dampenings;
    // stored and visited in declaration order.
    static const cFields& Fields();

protected:
    uint32_t m_nFlags = 0; // gcFlags, fixed by each template class

private:
    static constexpr int kMaxSets = 64; // animation or attack sets an editor offers

    // A controller of the template's controller type, owned by entity; null when none can
    // be made.
    static gcEntityController* NewController(cMemPool* pool, gcEntity* entity,
                                             const gcEntityControllerTemplate& entityTemplate);

    cBaseArrayT<gcEntityAnimationConfigSet> m_animationSets {this};
    cHandleT<gcStateMachine> m_hStateMachines[kNumStateMachines];
    cBaseArrayT<gcEntityAttackSet> m_attackSets {this};
    mVec3 m_rotDampening {0.85f, 0.85f, 0.85f}; // heading, pitch, roll
    mVec2 m_moveDampening {0.85f, 0.85f}; // heading, pitch
    float m_fMovementScaleDampening = 0.0f;
};

// The table "State Machines".
const cEnum* cGetEnum(gcEntityControllerTemplate::gcControllerStateMachine);

extern template class cReflected<gcEntityControllerTemplate, cBase>;
