#pragma once

// Ray casts through a whole mesh or heightmap shape, as the world's cast walks them: the
// tree or tile walk prunes by the ray against each box, and every hit shortens the ray so
// that later boxes and primitives must be nearer.

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mRay.h"

#include <utility>

struct TerrainRayHit {
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    int primitive = -1; // leaf or tile; −1 when nothing was hit
};

// The ray against boxes by slabs, its inverse direction worked out once: whether the ray
// meets the box between its origin and its length.
class RaySlabs {
public:
    explicit RaySlabs(const mRay& ray) : m_origin(ray.origin), m_length(ray.length)
    {
        for (int axis = 0; axis < 3; ++axis) {
            const float d = ray.direction[axis];
            m_inverse[axis] = d != 0.0f ? 1.0f / d : (d < 0.0f ? -1e30f : 1e30f);
        }
    }

    void SetLength(float length) { m_length = length; }

    bool Hits(const mBox& box) const
    {
        float enter = 0.0f;
        float leave = m_length;
        for (int axis = 0; axis < 3; ++axis) {
            float near = (box.min[axis] - m_origin[axis]) * m_inverse[axis];
            float far = (box.max[axis] - m_origin[axis]) * m_inverse[axis];
            if (near > far) {
                std::swap(near, far);
            }
            enter = near > enter ? near : enter;
            leave = far < leave ? far : leave;
            if (enter > leave) {
                return false;
            }
        }
        return true;
    }

private:
    mVec3 m_origin;
    float m_inverse[3];
    float m_length;
};

template <class Shape, class Walk>
TerrainRayHit CastThrough(const Shape& shape, const mRay& ray, Walk&& walk)
{
    mRay shortened = ray;
    RaySlabs slabs(ray);
    TerrainRayHit best;
    walk([&](const mBox& box) { return slabs.Hits(box) ? 1 : 0; }, [&](int primitive, int) {
        eCollisionInfo info;
        info.primitive = static_cast<uint16_t>(primitive);
        TerrainRayHit hit;
        if (shape.CastRay(shortened, info, &hit.point, &hit.normal, &hit.distance)) {
            hit.primitive = primitive;
            shortened.length = hit.distance;
            slabs.SetLength(hit.distance);
            best = hit;
        }
        return true;
    });
    return best;
}

inline TerrainRayHit CastThroughMesh(const eMeshShape& mesh, const mRay& ray)
{
    return CastThrough(mesh, ray, [&](auto&& classify, auto&& visit) { mesh.VisitLeaves(1, classify, visit); });
}

inline TerrainRayHit CastThroughHeightmap(const eHeightmapShape& heightmap, const mRay& ray)
{
    return CastThrough(heightmap, ray,
        [&](auto&& classify, auto&& visit) { heightmap.VisitTiles(1, classify, visit); });
}
