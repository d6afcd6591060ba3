#pragma once

// eBodyWorldConstraintConfig: the configuration of a constraint that ties one body of a
// simulated controller to the world: a point of the body kept within a box around where it
// started, and a body axis kept within an angle of a direction. Owned by its controller
// template; loaded on the loader thread, read on the main thread.

#include "eRuntime/physics/controller/ePhysicsConstraintConfig.h"

#include "mAlgebra/mVec3.h"

class alignas(16) eBodyWorldConstraintConfig : public cReflected<eBodyWorldConstraintConfig, ePhysicsConstraintConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBodyWorldConstraintConfig",
        .friendlyName = "BodyWorldConstraintConfig", .id = 605};
    static constexpr unsigned int kVersion = 1; // the only one read

    using cReflected::cReflected;
    eBodyWorldConstraintConfig& operator=(const eBodyWorldConstraintConfig&) = default;

    // "General", "Position", "Rotation" after the base's "General"; stored axis first.
    static const cFields& Fields();

    // eBodyWorldConstraint.
    const cType* GetInstanceType() const override;

    const mVec3& GetAxis() const { return m_axis; }
    void SetAxis(const mVec3& axis) { m_axis = axis; }
    const mVec3& GetPositionOffset() const { return m_positionOffset; }
    void SetPositionOffset(const mVec3& offset) { m_positionOffset = offset; }
    const mVec3& GetAllowedDistance() const { return m_allowedDistance; }
    void SetAllowedDistance(const mVec3& distance) { m_allowedDistance = distance; }
    float GetMaxAngle() const { return m_fMaxAngle; }
    void SetMaxAngle(float degrees) { m_fMaxAngle = degrees; }
    int GetBodyIndex() const { return m_nBodyIndex; }
    void SetBodyIndex(int index) { m_nBodyIndex = index; }
    bool ConstrainsPosition() const { return m_bConstrainPosition; }
    void SetConstrainPosition(bool on) { m_bConstrainPosition = on; }
    bool ConstrainsRotation() const { return m_bConstrainRotation; }
    void SetConstrainRotation(bool on) { m_bConstrainRotation = on; }

private:
    int m_nBodyIndex = 0; // the controller's sub-object held
    bool m_bConstrainPosition = true;
    mVec3 m_allowedDistance = mVec3(0.0f); // half-size per world axis of the box the point moves in freely
    mVec3 m_positionOffset = mVec3(0.0f); // the held point, body axes from the body position
    bool m_bConstrainRotation = false;
    mVec3 m_axis = mVec3(0.0f, 0.0f, 1.0f); // the reference direction, and the body axis compared with it
    float m_fMaxAngle = 45.0f; // degrees
};

extern template class cReflected<eBodyWorldConstraintConfig, ePhysicsConstraintConfig>;
