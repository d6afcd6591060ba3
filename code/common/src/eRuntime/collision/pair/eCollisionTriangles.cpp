// The separating-axis tests of a sphere, a box and a capsule against one triangle of a
// mesh or heightmap. They make no contacts: on overlap they leave the shallowest axis, its
// depth and the triangle's unit edge directions to the caller.

#include "eRuntime/collision/eCollision.h"

#include "eSeparatingAxis.h"

#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mPlane.h"

#include <algorithm>

namespace {

eAxisInterval TriangleInterval(const mVec3* corners, const mVec3& axis)
{
    const float p0 = corners[0].Dot(axis);
    const float p1 = corners[1].Dot(axis);
    const float p2 = corners[2].Dot(axis);
    return {std::min({p0, p1, p2}), std::max({p0, p1, p2})};
}

// Edge i from corner i to the next, unit, written to the caller's array; zero when the
// corners meet.
const mVec3& StoreEdgeDirection(const mVec3* corners, int i, mVec3* edges)
{
    edges[i].Sub(corners[i], corners[(i + 1) % 3]);
    if (eSeparatingAxis::NormalizeComputed(&edges[i]) == 0.0f) {
        edges[i] = mVec3(0.0f);
    }
    return edges[i];
}

// The axis search over one triangle: the face axis, then computed axes, each against the
// shape's interval given by project(axis).
template <class Project>
class cTriangleAxes {
public:
    cTriangleAxes(const mVec3* corners, const mPlane& plane, Project project, float* depth, mVec3* normal,
                  eCollisionContactInfo* info)
        : m_corners(corners), m_plane(plane), m_project(project), m_axis(info, *depth, *normal), m_depth(depth),
          m_normal(normal)
    {
    }

    bool TestFace()
    {
        const mVec3 n = m_plane.GetNormal();
        const float d = m_corners[0].Dot(n);
        return Keep(m_axis.Test(n, m_project(n), {d, d}));
    }
    // An axis used as it is, with the shape's interval given.
    bool TestFixed(const mVec3& axis, const eAxisInterval& shape)
    {
        return Keep(m_axis.Test(axis, shape, TriangleInterval(m_corners, axis)));
    }
    // A computed axis: normalised, skipped (true) when too short.
    bool TestComputed(mVec3 axis)
    {
        if (eSeparatingAxis::NormalizeComputed(&axis) == 0.0f) {
            return true;
        }
        return TestFixed(axis, m_project(axis));
    }

private:
    bool Keep(bool overlapping)
    {
        *m_depth = m_axis.GetDepth();
        *m_normal = m_axis.GetNormal();
        return overlapping;
    }

    const mVec3* m_corners;
    const mPlane& m_plane;
    Project m_project;
    eSeparatingAxis m_axis;
    float* m_depth;
    mVec3* m_normal;
};

// The direction from point perpendicular to edge i's line, in the plane through both.
mVec3 EdgeAxis(const mVec3* corners, int i, const mVec3& point, const mVec3& edge)
{
    mVec3 m;
    m.MakeNormal(corners[i], corners[(i + 1) % 3], point);
    mVec3 axis;
    axis.Cross(m, edge);
    return axis;
}

mVec3 Towards(const mVec3& to, const mVec3& from)
{
    mVec3 axis;
    axis.Sub(to, from);
    return axis;
}

} // namespace

bool eCollision::SphereTriangle(const mVec3* corners, mVec3* edges, const mPlane& plane, const eSphereShape& sphere,
                                const mOCS& frame, float* depth, mVec3* normal, eCollisionContactInfo* info)
{
    const mVec3& centre = frame.origin;
    const float radius = sphere.GetRadius();
    const auto project = [&](const mVec3& axis) { return eSeparatingAxis::Sphere(centre, radius, axis); };
    cTriangleAxes axes(corners, plane, project, depth, normal, info);
    if (!axes.TestFace()) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!axes.TestComputed(Towards(corners[i], centre))) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const mVec3& edge = StoreEdgeDirection(corners, i, edges);
        if (!axes.TestComputed(EdgeAxis(corners, i, centre, edge))) {
            return false;
        }
    }
    return true;
}

bool eCollision::BoxTriangle(const mVec3* corners, mVec3* edges, const mPlane& plane, const eBoxShape& box,
                             const mOCS& frame, const float* boxMin, const float* boxMax, float* depth, mVec3* normal,
                             eCollisionContactInfo* info)
{
    const auto project = [&](const mVec3& axis) {
        return eSeparatingAxis::Box(frame, box.GetHalfExtents(), axis);
    };
    cTriangleAxes axes(corners, plane, project, depth, normal, info);
    if (!axes.TestFace()) {
        return false;
    }
    for (int row = 0; row < 3; ++row) {
        if (!axes.TestFixed(frame.basis[row], {boxMin[row], boxMax[row]})) {
            return false;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const mVec3& edge = StoreEdgeDirection(corners, k, edges);
        for (int row = 0; row < 3; ++row) {
            mVec3 axis;
            axis.Cross(frame.basis[row], edge);
            if (!axes.TestComputed(axis)) {
                return false;
            }
        }
    }
    return true;
}

bool eCollision::CapsuleTriangle(const mVec3* corners, mVec3* edges, const mPlane& plane,
                                 const eCapsuleShape& capsule, const mOCS& frame, const mVec3* ends, float* depth,
                                 mVec3* normal, eCollisionContactInfo* info)
{
    mVec3 upper;
    upper.AddScaled(frame.origin, frame.basis[2], capsule.GetHalfHeight());
    mVec3 lower;
    lower.AddScaled(frame.origin, frame.basis[2], -capsule.GetHalfHeight());
    const float radius = capsule.GetRadius();
    const auto project = [&](const mVec3& axis) { return eSeparatingAxis::Capsule(upper, lower, radius, axis); };
    cTriangleAxes axes(corners, plane, project, depth, normal, info);
    if (!axes.TestFace()) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) {
            if (!axes.TestComputed(Towards(corners[i], ends[k]))) {
                return false;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        const mVec3& edge = StoreEdgeDirection(corners, i, edges);
        for (int k = 0; k < 2; ++k) {
            if (!axes.TestComputed(EdgeAxis(corners, i, ends[k], edge))) {
                return false;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        mVec3 axis;
        axis.Cross(frame.basis[2], edges[i]);
        if (!axes.TestComputed(axis)) {
            return false;
        }
    }
    return true;
}
