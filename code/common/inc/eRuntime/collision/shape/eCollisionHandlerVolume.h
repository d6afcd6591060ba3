#pragma once

// eCollisionHandlerVolume: the volume a sphere, capsule or multi-sphere shape gives a swept
// or embedded collision handler: one sphere, or a row of up to four spheres along a segment
// that always runs along the world z axis. A plain value the caller keeps on its own stack,
// so handlers for several shapes can be in use at once.

#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mSphere.h"

class eCollisionHandlerVolume {
public:
    static constexpr int kMaxSpheres = 4;

    mCapsule segment; // the segment the spheres were made from (a sphere: both ends at its centre)
    int sphereCount = 0; // 1 to kMaxSpheres once set
    mSphere spheres[kMaxSpheres];

    // One sphere of radius at centre.
    void SetSphere(const mVec3& centre, float radius);
    // The capsule of radius and half height standing at position along world z, and its row
    // of spheres.
    void SetCapsule(const mVec3& position, float radius, float halfHeight);

    // The row of spheres along a to b: n = trunc((2r + L) / (2r × 0.6)) spheres, at least 2
    // and at most maxCount, spread evenly from a to b, each of radius r.
    static void MakeSphereRow(const mVec3& a, const mVec3& b, float radius, int maxCount, int* outCount,
                              mSphere* outSpheres);
};
