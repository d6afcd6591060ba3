#pragma once

// eBodyWorldConstraint: ties one body of a simulated controller to the world. Each
// sub-step it removes, by one impulse, the velocity that carries a point of the body out
// of a box around its anchor (plus the error already made), and stops a body axis from
// turning further away than an angle from its reference direction. Made by the
// controller's reset from an eBodyWorldConstraintConfig and owned by the controller; it
// reaches its body only through the controller. Main thread only.

#include "eRuntime/physics/controller/eSimulatedConstraint.h"

#include "mAlgebra/mVec3.h"

class eBodyWorldConstraintConfig;
class eSimulatedState;
class mOCS;

class alignas(16) eBodyWorldConstraint : public cReflected<eBodyWorldConstraint, eSimulatedConstraint> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBodyWorldConstraint", .friendlyName = "BodyWorldConstraint",
        .id = 607};
    static constexpr unsigned int kVersion = 1; // of its own (empty) block, the only one read

    using cReflected::cReflected;
    eBodyWorldConstraint& operator=(const eBodyWorldConstraint&) = default;

    // False, changing nothing, while the body sleeps, before Initialize and when the
    // configured body index names no sub-object with a body. Without a positive dt the
    // position part does nothing (it removes the error in dt), and an impulse that cannot
    // move the body (an immovable body, or one that cannot turn about the arm) is not
    // applied.
    bool Apply(float dt) override;
    // The anchor is where the held point now is; the inverse mass and inertia are the
    // body's. A config of another class, or a body index outside the controller's
    // sub-objects, leaves the constraint unbound (logged).
    void Initialize(const ePhysicsConstraintConfig* config, eSimulatedController* controller) override;
    void OnPositionChanged() override;

    // World position the held point is kept around.
    const mVec3& GetAnchor() const { return m_anchor; }

private:
    int GetBodyIndex() const;
    mOCS GetBodyFrame() const;
    // The held point in the world for the body's frame.
    mVec3 GetHeldPoint(const mOCS& frame) const;
    void HoldPosition(const mOCS& frame, const mVec3& point, float dt);
    void LimitRotation(const mOCS& frame, const mVec3& point);
    // The velocity change per unit impulse along a direction (body axes) at an arm (body
    // axes from the body position), at that point along that direction.
    float GetInvEffectiveMass(const mVec3& bodyDirection, const mVec3& arm) const;
    // An impulse of size magnitude along the world direction (bodyDirection in body axes)
    // at the arm.
    void ApplyAlong(const mVec3& direction, const mVec3& bodyDirection, const mVec3& arm, float magnitude);

    const eBodyWorldConstraintConfig* m_pConfig = nullptr;
    eSimulatedController* m_pController = nullptr;
    eSimulatedState* m_pSubObject = nullptr; // the held body's
    float m_fInvMass = 0.0f; // 1/kg
    mVec3 m_invInertia = mVec3(0.0f); // body axes
    mVec3 m_anchor = mVec3(0.0f); // world
};

extern template class cReflected<eBodyWorldConstraint, eSimulatedConstraint>;
