#pragma once

// The queries the terrain shape targets run on one primitive (a mesh leaf or a heightmap
// tile): a ray and a sphere cast from above, the swept contacts of that sphere and the
// embedded contacts of a large resting sphere.

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cstdint>

namespace fuzz {

inline void QueryPrimitive(const eShape& shape, int primitive)
{
    eCollisionInfo info;
    info.primitive = static_cast<uint16_t>(primitive);
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    shape.CastRay(mRay(mVec3(0.1f, 0.2f, 50), mVec3(0, 0, -1), 100.0f), info, &point, &normal, &distance);
    const mSphere sphere(mVec3(0.1f, 0.2f, 50), 1.0f);
    const mCollideInfo sweep(mVec3(0.1f, 0.2f, 50), mVec3(0.1f, 0.2f, -50));
    shape.CastSphere(sphere, sweep, info, &point, &normal, &distance);
    eContactCollector collector;
    collector.SetSweep(sweep.direction, sweep.length);
    shape.GetSweptContacts(1, &sphere, &sweep, info, &collector);
    const mSphere resting(mVec3(0.0f), 10.0f);
    shape.GetEmbedContacts(1, &resting, info, &collector);
}

} // namespace fuzz
