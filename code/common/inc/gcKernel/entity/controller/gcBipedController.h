#pragma once

// gcBipedController: the abstract base of walking characters' primary controllers (PC and
// NPC bipeds). It puts the engine's eBipedController under the entity's model, computes each
// frame's wanted frame from the animation's root motion and the desired headings, smooths a
// remote character toward its network position, and answers what scripts ask of a walker.
// Owned by its entity. Main thread only.
//
// The physics biped is the model's current physics controller when that is an
// eBipedController; every operation that needs it does nothing, or answers false or 0,
// without one.

#include "gcKernel/entity/controller/gcCreatureController.h"

#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eBipedController;
class gcBipedControllerTemplate;

class alignas(16) gcBipedController : public cReflected<gcBipedController, gcCreatureController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcBipedController", .friendlyName = "Biped Controller",
        .id = 187, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr int kNetCorrectionSteps = 3; // updates a remote biped glides over
    // A received position this close, or farther than kNetSnapFar, is jumped to at once.
    static constexpr float kNetSnapNear = 0.0009765625f;
    static constexpr float kNetSnapFar = 1.5f;

    using cReflected::cReflected;

    // False while the requested (else the current) animation disables gravity.
    bool IsFalling() const;
    bool IsSliding() const;
    bool IsOnGround() const;
    // The physics biped's current shape (body) index.
    int GetShape() const;
    // Switches the physics biped to shape, the mesh root moved by offset, keeping the feet
    // where they are; false without a physics biped or when it cannot switch.
    bool SetShape(int shape, const mVec3& offset);
    bool IsWallWalkEnabled() const;
    void EnableWallWalk(bool enable);
    // "TimeSinceLastOnGround".
    cTimeValue GetTimeSinceOnGround() const { return m_tSinceOnGround; }
    // "PrevVerticalVelocity": the vertical velocity before the last physics step.
    float GetPrevVerticalVelocity() const { return m_fPrevVerticalVelocity; }
    // "DesiredMoveScaleV": the scale of the vertical root motion.
    float GetDesiredMoveScaleV() const { return m_fDesiredMoveScaleV; }
    void SetDesiredMoveScaleV(float scale) { m_fDesiredMoveScaleV = scale; }
    // The orientation the last frame computation gave.
    const mVec3& GetHPR() const { return m_hpr; }

    // The base update; counts the time off the ground; keeps the desired pitch and roll at 0
    // unless the template allows pitching or the physics biped walks on walls.
    void Update(cTimeValue step) override;
    // Position, angles and desired movement, then the physics biped's wall walking, shape,
    // collision mask and gravity direction. ReadMovement jumps to a position that is near or
    // far (or on a full update), else glides there over kNetCorrectionSteps updates.
    void WriteMovement(cOutStream& stream, bool full) const override;
    void ReadMovement(cInStream& stream, bool full) override;
    // Selects the physics biped, then the base activation.
    void OnActivated() override;
    // The base deactivation; the physics biped is released.
    void OnDeactivated() override;
    void OnSelected() override;
    void OnDeselected() override;
    void OnSnappedTo(const mOCS& frame, bool resetVelocity) override;

protected:
    eBipedController* GetPhysicsBiped() const;
    const gcBipedControllerTemplate* GetBipedTemplate() const;
    bool AllowsPitchChange() const;

    // The biped frame computation: frame starts as the model's; root motion steered along the
    // desired move heading and scaled (horizontally by the movement scale, vertically by
    // "DesiredMoveScaleV"), remote smoothing, then the eased or root-motion rotation into hpr.
    void UpdateLocalToWorld(cTimeValue step, mOCS* frame, mVec3* hpr);
    // When the entity has no parent: the frame computation into frame and m_hpr, then, while
    // a path with "Offset Height" is followed, its height eased toward the path. False (frame
    // untouched) for an attached entity.
    bool ComputeFrame(cTimeValue step, mOCS* frame);
    // The physics biped is asked for frame: the velocity that reaches it over step, and m_hpr.
    void DriveBiped(cTimeValue step, const mOCS& frame) const;
    // After the physics step: remembers the vertical velocity; with a physics biped its
    // result (with m_hpr's basis when the template allows pitching) is applied. False without
    // one.
    bool ApplyPhysicsResult(cTimeValue step);

private:
    // The physics biped selected while the entity is active, as OnActivated does.
    void SelectPhysicsBiped();
    // Whether the requested animation (else the current one) disables gravity.
    bool IsGravityDisabledByAnimation() const;
    // Root motion turned toward the desired move heading and scaled, in local axes.
    mVec3 SteerRootMotion(const mVec3& motion, const mOCS& frame) const;
    // The remote character's share of the way to its network position.
    void SmoothTowardNetPosition(const mOCS& frame, mVec3* displacement);
    void WritePhysicsState(cOutStream& stream) const;
    void ReadPhysicsState(cInStream& stream);

    [[maybe_unused]] uint32_t m_nReserved = 0; // read by no operation
    mVec3 m_hpr {0.0f, 0.0f, 0.0f}; // heading, pitch, roll of the last frame computation
    cTimeValue m_tSinceOnGround;
    float m_fPrevVerticalVelocity = 0.0f;
    float m_fDesiredMoveScaleV = 1.0f;
};

extern template class cReflected<gcBipedController, gcCreatureController>;
