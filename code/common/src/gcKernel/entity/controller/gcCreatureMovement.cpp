/*
 * Packs a creature's position, angles and desired movement into a compact stream record and
 * unpacks it again. Of gathers the values, Write and Read must mirror each other field by field,
 * and StoreDesiredMovement passes the movement part to the common state. Heading and pitch of
 * movement are sent only when the scale is not zero after rounding.
 */
#include "gcKernel/entity/controller/gcCreatureMovement.h"

#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cmath>

namespace {

constexpr int kPositionBits[2] = {14, 11}; // integer, fraction
constexpr int kMovementAngleBits[2] = {9, 2};
constexpr int kScaleBits[2] = {3, 8};

} // namespace

gcCreatureMovement gcCreatureMovement::Of(const mOCS& frame, const gcEntityControllerCommonState& common, bool full)
{
    gcCreatureMovement movement;
    movement.position = frame.origin;
    // A full record takes the angles the frame really has; otherwise it takes the ones the
    // creature is turning toward.
    movement.hpr = full ? gcControllerAngles::HeadingPitchRollOf(frame) : common.m_desiredRot;
    movement.moveScale = common.m_fDesiredMoveScale;
    movement.moveHeading = common.m_fDesiredMoveHeading;
    movement.movePitch = common.m_fDesiredMovePitch;
    return movement;
}

bool gcCreatureMovement::HasMoveDirection() const
{
    // Tests the scale in steps of 1/256, as the stream holds it: 0.001 * 256 = 0.256 rounds to 0,
    // so no direction is sent, while 0.002 * 256 = 0.512 rounds to 1.
    return std::lround(moveScale * float(1 << kScaleBits[1])) != 0;
}

void gcCreatureMovement::Write(cOutStream& stream) const
{
    stream.Write(3, &position.x, kPositionBits[0], kPositionBits[1], false);
    stream.Write(3, &hpr.x, kMovementAngleBits[0], kMovementAngleBits[1], true);
    stream.Write(moveScale, kScaleBits[0], kScaleBits[1], true);
    if (HasMoveDirection()) {
        const float direction[2] = {moveHeading, movePitch};
        stream.Write(2, direction, kMovementAngleBits[0], kMovementAngleBits[1], true);
    }
}

void gcCreatureMovement::Read(cInStream& stream)
{
    float values[3];
    stream.Read(3, values, kPositionBits[0], kPositionBits[1], false);
    position = mVec3(values[0], values[1], values[2]);
    stream.Read(3, values, kMovementAngleBits[0], kMovementAngleBits[1], true);
    hpr = mVec3(values[0], values[1], values[2]);
    stream.Read(moveScale, kScaleBits[0], kScaleBits[1], true);
    // The scale must be read before this test, because it alone tells whether two more angles
    // follow.
    if (HasMoveDirection()) {
        stream.Read(2, values, kMovementAngleBits[0], kMovementAngleBits[1], true);
        moveHeading = values[0];
        movePitch = values[1];
    }
}

void gcCreatureMovement::StoreDesiredMovement(gcEntityControllerCommonState* common) const
{
    common->m_fDesiredMoveScale = moveScale;
    // Without a direction the previous heading and pitch stay, so a creature that stops keeps its
    // last ones.
    if (HasMoveDirection()) {
        common->m_fDesiredMoveHeading = moveHeading;
        common->m_fDesiredMovePitch = movePitch;
    }
}
