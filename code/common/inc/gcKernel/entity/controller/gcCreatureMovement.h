#pragma once

// gcCreatureMovement: the placement the biped and flying controllers stream in their
// WriteMovement and ReadMovement: position, heading/pitch/roll and the desired movement (scale,
// and heading and pitch when the scale is not zero). A plain value; any thread may use
// distinct values.

#include "mAlgebra/mVec3.h"

class cInStream;
class cOutStream;
class gcEntityControllerCommonState;
class mOCS;

struct gcCreatureMovement {
    // The entity at frame with its common state: the desired rotation, or on a full update
    // the frame's angles.
    static gcCreatureMovement Of(const mOCS& frame, const gcEntityControllerCommonState& common, bool full);

    // Position as 3 floats (14.11) without shortcut; the angles as 3 floats (9.2), the scale
    // as a float (3.8) and, unless the scale is zero at 8 fraction bits, the move heading and
    // pitch as 2 floats (9.2), each with shortcut.
    void Write(cOutStream& stream) const;
    // The mirror of Write; heading and pitch stay 0 when the scale read is zero.
    void Read(cInStream& stream);
    // The scale, and the heading and pitch when they were streamed, into common.
    void StoreDesiredMovement(gcEntityControllerCommonState* common) const;
    // Whether the heading and pitch follow the scale on the stream.
    bool HasMoveDirection() const;

    mVec3 position {0.0f, 0.0f, 0.0f};
    mVec3 hpr {0.0f, 0.0f, 0.0f}; // degrees
    float moveScale = 0.0f;
    float moveHeading = 0.0f; // degrees
    float movePitch = 0.0f; // degrees
};
