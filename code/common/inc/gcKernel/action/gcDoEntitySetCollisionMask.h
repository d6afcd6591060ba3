#pragma once

// gcDoEntitySetCollisionMask: the script statement that gives the physics controller of an
// entity's model a collision mask, stated or copied from another entity's. Makes no test of
// which machine controls the entities. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/container/cBitmask.h"

#include <cstdint>

class ePhysicsController;

class gcDoEntitySetCollisionMask : public cReflected<gcDoEntitySetCollisionMask, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetCollisionMask",
        .friendlyName = "Entity Set Collision Mask", .id = 332};
    static constexpr unsigned int kVersion = 7; // written, and the only one read

    // "Assignment Type"; another number copies too.
    enum gcCollisionMaskType : uint32_t {
        kSetMask = 0,
        kCopyFromEntity = 1,
    };

    explicit gcDoEntitySetCollisionMask(cBase* owner) : cReflected(owner) {}

    // 0 when the target (or, copying, the source) entity does not resolve, has no primary
    // controller or its model no current physics controller; else the mask is set: 1.
    float Evaluate() const override;
    // "<target>.SetCollisionMask( <mask's bits> )", or the source entity's text in the
    // parentheses when copying.
    void GetText(gcText& out) const override;

    const cBitmask& GetMask() const { return m_Mask; }
    void SetMask(const cBitmask& mask) { m_Mask = mask; }
    gcCollisionMaskType GetAssignmentType() const { return m_AssignmentType; }
    void SetAssignmentType(gcCollisionMaskType type) { m_AssignmentType = type; }
    gcDesiredEntity& GetTargetEntity() { return m_TargetEntity; }
    gcDesiredEntity& GetSourceEntity() { return m_SourceEntity; }

    static const cFields& Fields();

private:
    bool ShowsMask() const { return m_AssignmentType == kSetMask; }
    bool ShowsSourceEntity() const { return m_AssignmentType == kCopyFromEntity; }
    // The current physics controller of the entity's model, when the entity resolves and has
    // a primary controller; else null.
    static ePhysicsController* PhysicsOf(const gcDesiredEntity& reference);

    cBitmask m_Mask;
    gcCollisionMaskType m_AssignmentType = kSetMask;
    gcDesiredEntity m_TargetEntity {this};
    gcDesiredEntity m_SourceEntity {this};
};

// The table "Type".
const cEnum* cGetEnum(gcDoEntitySetCollisionMask::gcCollisionMaskType);

extern template class cReflected<gcDoEntitySetCollisionMask, gcAction>;
