/*
 * Sizes a sphere around the camera from its view frustum and casts it through the world, so that
 * callers learn how far the camera can move.
 */
#include "gcKernel/camera/gcCameraCollision.h"

#include "gcKernel/entity/gcEntity.h"

#include "eRuntime/collision/query/eSphereCast.h"
#include "eRuntime/view/eCamera.h"

#include <algorithm>
#include <cmath>

float gcCameraCollision::Radius(const eCamera& camera, float minRadius)
{
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    camera.GetFrustum().GetPerspective(&nearDistance, &farDistance, &left, &right, &top, &bottom);
    // Takes the larger side on each axis, which covers an off-center frustum too: extents of 3 and
    // 4 give 5.
    const float halfDiagonal = std::sqrt(std::max(left * left, right * right) + std::max(top * top, bottom * bottom));
    return std::max({nearDistance, halfDiagonal, minRadius});
}

bool gcCameraCollision::SphereCast(const eCamera& camera, const gcEntity* ignore, uint32_t mask, const mVec3& from,
                                   mVec3& ioTo, float radius, int slides, mVec3* outNormal)
{
    if (mask == 0 || camera.GetWorld() == nullptr) {
        return false;
    }
    eSphereCast cast(from, ioTo, radius, mask, slides);
    // The parents are ignored as well, so what the entity is attached to does not block the cast.
    for (const gcEntity* entity = ignore; entity != nullptr; entity = entity->GetParent()) {
        cast.AddIgnoreGeom(&entity->GetModel());
    }
    if (!cast.Intersect(camera.GetWorld(), camera.GetRoom())) {
        return false;
    }
    // The end point and normal are written on a hit alone; after false the caller's own values
    // stand.
    ioTo = cast.hit.position;
    if (outNormal != nullptr) {
        *outNormal = cast.hit.normal;
    }
    return true;
}
