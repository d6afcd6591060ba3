#pragma once

// gcNPCFlyingController: the script-driven flyer. It has no physics controller: Move
// computes the next frame from root motion, the desired headings and a followed path and
// applies it. A remote flyer jumps to each position it receives. Owned by its entity. Main
// thread only.

#include "gcKernel/entity/controller/gcFlyingController.h"

#include "mAlgebra/mVec3.h"

#include <cstdint>

class alignas(16) gcNPCFlyingController : public cReflected<gcNPCFlyingController, gcFlyingController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcNPCFlyingController",
        .friendlyName = "NPC Flying Controller", .id = 431};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    using cReflected::cReflected;

    // "FlyingShape": set by no operation.
    int GetFlyingShape() const { return m_nFlyingShape; }
    // The orientation the last frame computation gave.
    const mVec3& GetHPR() const { return m_hpr; }

    // The next animation; then, for an entity without a parent, the frame computation (with
    // the height eased toward a path followed with "Offset Height") becomes the entity's
    // frame, and the nav-mesh position stays current while the entity is bound to the mesh.
    void Move(cTimeValue step) override;
    // Position, angles and desired movement; ReadMovement snaps to what it read.
    void WriteMovement(cOutStream& stream, bool full) const override;
    void ReadMovement(cInStream& stream, bool full) override;

private:
    [[maybe_unused]] uint16_t m_nReservedA = 0; // read by no operation
    int16_t m_nFlyingShape = 0;
    [[maybe_unused]] uint32_t m_nReservedB = 0; // read by no operation
    [[maybe_unused]] uint32_t m_nReservedC = 0; // read by no operation
    mVec3 m_hpr {0.0f, 0.0f, 0.0f}; // heading, pitch, roll of the last frame computation
};

extern template class cReflected<gcNPCFlyingController, gcFlyingController>;
