#pragma once

// A ball for the tests of physics bodies: a sphere shape whose box and projections are
// worked out here, so that the tests of bodies do not hang on the shape classes' own.

#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

class tBallShape : public eSphereShape {
public:
    explicit tBallShape(float radius) : eSphereShape(nullptr) { SetRadius(radius); }

    void GetAABB(mBox* outBox, const mOCS& frame) const override
    {
        outBox->Set(frame.origin, frame.origin);
        outBox->Grow(mVec3(GetRadius()));
    }
    void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const override
    {
        const float centre = axis.Dot(frame.origin);
        *outMin = centre - GetRadius();
        *outMax = centre + GetRadius();
    }
};
