#pragma once

// gcCameraCollision: the collision tests of the game camera's entity modes: the radius of
// the camera's collision sphere, which always holds the engine camera's whole near-plane
// rectangle, and sphere casts through the engine camera's world that pass through the
// followed entity and everything it hangs from. Free functions over the caller's camera;
// main thread only, as the world they cast through.

#include "mAlgebra/mVec3.h"

#include <cstdint>

class eCamera;
class gcEntity;

namespace gcCameraCollision {

// Sliding steps of the casts: none for every probe, three for mode 6's blocking test.
constexpr int kPlainCast = 0;
constexpr int kSlidingCast = 3;

// max(near, the near-plane rectangle's half diagonal, minRadius), from the engine
// camera's perspective frustum.
float Radius(const eCamera& camera, float minRadius);

// A sphere of radius from `from` towards ioTo through camera's world and room, passing
// through ignore's geometry and its parents' (ignore may be null). On a hit: ioTo becomes
// the sphere's centre there, *outNormal (when given) the surface normal, and true. A
// mask of 0, or a camera outside any world, tests nothing and gives false.
bool SphereCast(const eCamera& camera, const gcEntity* ignore, uint32_t mask, const mVec3& from, mVec3& ioTo,
                float radius, int slides, mVec3* outNormal = nullptr);

} // namespace gcCameraCollision
