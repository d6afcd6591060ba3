#pragma once

// gcDoPhysicsOp: "Physics Op", the script action that changes one setting of the physics
// world while a map runs: the sub-steps per frame, the solver or unembed iterations, or the
// gravity (of the running map and of the physics world). Keeps no state between
// evaluations; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class ePhysics;

class gcDoPhysicsOp : public cReflected<gcDoPhysicsOp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoPhysicsOp", .friendlyName = "Physics Op", .id = 612};
    static constexpr unsigned int kVersion = 1;

    enum gcOp : int32_t {
        kSetTicksPerFrame = 0,
        kSetSolverIterations = 1,
        kSetUnembedIterations = 2,
        kSetGravity = 3,
    };

    explicit gcDoPhysicsOp(cBase* owner) : cReflected(owner) {}

    // Applies Op with Value's value (0.0 when empty; the counts take its integer part);
    // nothing for an Op without an entry, and nothing to a physics world while there is
    // none. Always 1.0.
    float Evaluate() const override;
    // "Physics.<op>( <value> )"; "???" for an Op without an entry, "0" for an empty Value.
    void GetText(gcText& out) const override;

    void SetOp(gcOp op) { m_Op = op; }
    gcOp GetOp() const { return m_Op; }
    gcDesiredValue& GetValue() { return m_Value; }
    const gcDesiredValue& GetValue() const { return m_Value; }

    static const cFields& Fields();

private:
    // The running map's gravity becomes (0, 0, value); the physics world's magnitude |value|.
    static void SetGravity(float value);
    // The physics world's count that set stores becomes the integer part of value.
    static void SetCount(void (ePhysics::*set)(int), float value);

    gcOp m_Op = kSetTicksPerFrame;
    gcDesiredValue m_Value {this};
};

const cEnum* cGetEnum(gcDoPhysicsOp::gcOp);

extern template class cReflected<gcDoPhysicsOp, gcAction>;
