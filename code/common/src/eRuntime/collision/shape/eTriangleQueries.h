#pragma once

// The casts and contact queries the mesh and heightmap shapes answer alike over the
// triangles of one primitive (a mesh leaf, a heightmap tile), given as planed, masked
// triangles in the shape's local space.

#include "mAlgebra/mTriangle.h"

#include <span>

class eCollisionInfo;
class eContactCollector;
class eSurface;
class mCollideInfo;
class mRay;
class mSphere;
class mVec3;

namespace eTriangleQueries {

// The nearest front-face hit of the ray; the distance output starts at FLT_MAX.
bool CastRay(const mRay& ray, std::span<const mTriangle> triangles, mVec3* outPoint, mVec3* outNormal,
             float* outDistance);
// The earliest hit of the swept sphere (honouring each triangle's mask); the distance
// output starts at FLT_MAX. True when any triangle was hit.
bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, std::span<const mTriangle> triangles,
                mVec3* outCentre, mVec3* outNormal, float* outDistance);
// Every hit of every sphere on every triangle as a time-ordered contact with surface, the
// candidate's geometry, collider and owner, its location and its triangle.
bool AddSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                      std::span<const mTriangle> triangles, const eCollisionInfo& info, const eSurface* surface,
                      eContactCollector* collector);
// Every overlap of a sphere at rest with a triangle as a distinct-normal contact (a
// per-surface one on a soft surface), the depth as its time.
bool AddEmbedContacts(int count, const mSphere* spheres, std::span<const mTriangle> triangles,
                      const eCollisionInfo& info, const eSurface* surface, eContactCollector* collector);

} // namespace eTriangleQueries
