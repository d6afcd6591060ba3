#pragma once

// gcDoEntityBipedSetShape: the script statement that switches the movement collider of a
// biped entity (one whose primary controller is a gcBipedController) to another shape, the
// mesh root moved by an offset. Acts only on an entity controlled on this machine. Main
// thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "mAlgebra/mVec3.h"

class gcDoEntityBipedSetShape : public cReflected<gcDoEntityBipedSetShape, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityBipedSetShape", .friendlyName = "Entity Biped Set Shape",
        .id = 393};
    static constexpr unsigned int kVersion = 4; // written, and the newest read
    // 1 to 3 hold the shape as a number (1 with a bool after it), 2 no offset.
    static constexpr unsigned int kOldestVersion = 1;

    explicit gcDoEntityBipedSetShape(cBase* owner) : cReflected(owner) {}

    // 1 when the biped switched to the shape (Collider Shape truncated toward zero); 0 when
    // the entity does not resolve, is controlled elsewhere, is no biped, or could not switch.
    float Evaluate() const override;
    // "<entity>.BipedController.SetShape( <shape>, offset{ x, y, z } )".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredValue& GetColliderShape() { return m_ColliderShape; }
    const mVec3& GetPositionOffset() const { return m_PositionOffset; }
    void SetPositionOffset(const mVec3& offset) { m_PositionOffset = offset; }

    static const cFields& Fields();

private:
    static bool ReadPositionOffset(mVec3& offset, cReadBlock& block);
    static bool ReadColliderShape(gcDesiredValue& shape, cReadBlock& block);

    gcDesiredEntity m_Entity {this};
    gcDesiredValue m_ColliderShape {this}; // the shape index; empty: 0
    mVec3 m_PositionOffset {0.0f, 0.0f, 0.0f}; // of the mesh root
};

extern template class cReflected<gcDoEntityBipedSetShape, gcAction>;
