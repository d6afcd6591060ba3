#pragma once

// Ray casts through a whole mesh or heightmap shape, as the world's cast walks them: the
// tree or tile walk prunes by the ray against each box, and every hit shortens the ray so
// that later boxes and primitives must be nearer.

#include "eRuntime/collision/query/eCollisionInfo.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "mAlgebra/mRay.h"

struct TerrainRayHit {
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    int primitive = -1; // leaf or tile; −1 when nothing was hit
};

template <class Shape, class Walk>
TerrainRayHit CastThrough(const Shape& shape, const mRay& ray, Walk&& walk)
{
    mRay shortened = ray;
    TerrainRayHit best;
    walk([&](const mBox& box) { return shortened.Intersect(box) ? 1 : 0; }, [&](int primitive, int) {
        eCollisionInfo info;
        info.primitive = static_cast<uint16_t>(primitive);
        TerrainRayHit hit;
        if (shape.CastRay(shortened, info, &hit.point, &hit.normal, &hit.distance)) {
            hit.primitive = primitive;
            shortened.length = hit.distance;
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
