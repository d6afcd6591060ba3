#pragma once

// Our frames as Bullet transforms, and our convex shapes as Bullet shapes of exactly the same
// solid: boxes and hulls without Bullet's collision margin; a sphere is Bullet's point and a
// capsule its segment, each rounded by a margin of the radius, which is the solid itself.
// For the cross-check and the narrow-phase benchmarks.

#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mOCS.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransform.h>

#include <memory>

// The frame's rows are the columns of Bullet's basis.
inline btTransform ToBullet(const mOCS& frame)
{
    const btMatrix3x3 rotation(frame.basis[0].x, frame.basis[1].x, frame.basis[2].x, frame.basis[0].y,
                               frame.basis[1].y, frame.basis[2].y, frame.basis[0].z, frame.basis[1].z,
                               frame.basis[2].z);
    return btTransform(rotation, btVector3(frame.origin.x, frame.origin.y, frame.origin.z));
}

inline std::unique_ptr<btConvexShape> ToBulletShape(const eBoxShape& box)
{
    const mVec3& h = box.GetHalfExtents();
    auto bullet = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    bullet->setMargin(0.0f);
    return bullet;
}

inline std::unique_ptr<btConvexShape> ToBulletShape(const eConvexHullShape& hull)
{
    auto bullet = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < hull.GetVertexCount(); ++i) {
        const mVec3& v = hull.GetVertex(i);
        bullet->addPoint(btVector3(v.x, v.y, v.z), false);
    }
    bullet->recalcLocalAabb();
    bullet->setMargin(0.0f);
    return bullet;
}

inline std::unique_ptr<btConvexShape> ToBulletShape(const eSphereShape& sphere)
{
    return std::make_unique<btSphereShape>(sphere.GetRadius());
}

// Both capsules run along local z; Bullet's height is the segment's length.
inline std::unique_ptr<btConvexShape> ToBulletShape(const eCapsuleShape& capsule)
{
    return std::make_unique<btCapsuleShapeZ>(capsule.GetRadius(), 2.0f * capsule.GetHalfHeight());
}
