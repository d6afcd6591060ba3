#pragma once

// gcControllerAngles: the angle rules every controller turns by, written once. Angles are
// degrees; a heading is measured about the up axis from a frame's forward axis (its second
// basis row), positive toward -X, and a heading h with pitch p points along
// (-sin h · cos p, cos h · cos p, sin p). Pure functions: any thread.

#include "mAlgebra/mAngle.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

namespace gcControllerAngles {

// The heading of the frame's forward axis, in (-180, 180].
inline float HeadingOf(const mBasis& basis) { return basis.GetH(); }
// The pitch of the frame's forward axis: asin of its up component clamped to [-1, 1].
inline float PitchOf(const mBasis& basis) { return basis.GetP(); }
// Heading, pitch and roll in x, y, z.
inline mVec3 HeadingPitchRollOf(const mBasis& basis)
{
    mVec3 hpr;
    basis.GetHPR(&hpr);
    return hpr;
}
inline mVec3 HeadingPitchRollOf(const mOCS& frame) { return HeadingPitchRollOf(frame.basis); }

// The heading and pitch of a direction of any non-zero length.
inline float HeadingOfDirection(const mVec3& direction) { return direction.GetH(); }
inline float PitchOfDirection(const mVec3& direction)
{
    const float length = direction.Length();
    return length > 0.0f ? mAngle::Pitch(direction.z / length) : 0.0f;
}

// A difference of angles the short way round: beyond 180 either way it is brought back by
// one turn.
inline float WrapDifference(float degrees) { return mAngle::WrapOnce(degrees); }

// The unit direction of heading and pitch.
inline mVec3 DirectionOf(float heading, float pitch)
{
    mVec3 direction;
    direction.SetHP(heading, pitch);
    return direction;
}

} // namespace gcControllerAngles
