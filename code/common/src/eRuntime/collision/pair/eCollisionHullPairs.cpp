// The sphere, capsule, box and hull tests against a convex hull: separating axes in the
// hull's local space, then the contacts of the two facing features carried back to world
// space by the hull's frame. The box and hull–hull tests hand pairs with many candidate
// axes to the generic convex test. Also the axis search of a hull against one triangle,
// which the mesh and heightmap drivers build their contacts on.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/collision/shape/eTriangleShape.h"
#include "eSeparatingAxis.h"
#include "mAlgebra/mPlane.h"

#include <cfloat>

namespace {

constexpr int kMaxSeparatingAxes = 24;

// One hull test: the first shape's frame in the hull's space, the best axis so far, and
// the record that receives a separating axis carried back to world space.
class eHullAxisTest {
public:
    eHullAxisTest(const eShape& a, const eConvexHullShape& hull, const mOCS& frameA, const mOCS& frameB,
                  eCollisionContactInfo* info)
        : m_a(a), m_hull(hull), m_frameB(frameB), m_info(info)
    {
        mVec3 offset;
        offset.Sub(frameA.origin, frameB.origin);
        m_relative.origin = InHull(offset);
        for (int i = 0; i < 3; ++i) {
            m_relative.basis[i] = InHull(frameA.basis[i]);
        }
    }

    const mOCS& Relative() const { return m_relative; }

    // False when the two shapes' intervals on axis (hull space) are apart.
    bool Test(const mVec3& axis)
    {
        float minA = 0.0f;
        float maxA = 0.0f;
        float minB = 0.0f;
        float maxB = 0.0f;
        m_a.GetProjectedMinMax(axis, m_relative, &minA, &maxA);
        m_hull.GetLocalProjectedMinMax(axis, &minB, &maxB);
        if (eCollision::TestSeperationAxis(minA, maxA, minB, maxB, axis, &m_depth, &m_normal, m_info, true)) {
            return true;
        }
        mVec3 world;
        world.XformVec(axis, m_frameB);
        m_info->SetSeperationAxis(world);
        return false;
    }
    // A computed axis, normalised; too short a one is skipped (true).
    bool TestComputed(mVec3 axis)
    {
        return eSeparatingAxis::NormalizeComputed(&axis) == 0.0f || Test(axis);
    }
    // A computed axis skipped only when it is exactly zero.
    bool TestUnlessZero(mVec3 axis)
    {
        if (axis.LengthSquared() == 0.0f) {
            return true;
        }
        axis.Normalize();
        return Test(axis);
    }

    bool TestFaceNormals()
    {
        for (int i = 0; i < m_hull.GetFaceNormalCount(); ++i) {
            mVec3 normal;
            m_hull.GetLocalFaceNormal(i, &normal);
            if (!Test(normal)) {
                return false;
            }
        }
        return true;
    }
    // For every edge line of the hull, the axis from the line toward p; skipped by rule.
    template <class Rule>
    bool TestEdgesToward(const mVec3& p, Rule rule)
    {
        for (int i = 0; i < m_hull.GetEdgeCount(); ++i) {
            const eHullEdge& edge = m_hull.GetEdge(i);
            const mVec3& a = m_hull.GetVertex(edge.first);
            const mVec3& b = m_hull.GetVertex(edge.second);
            mVec3 m;
            m.MakeNormal(p, a, b);
            mVec3 along;
            along.Sub(b, a);
            mVec3 axis;
            axis.Cross(m, along);
            if (!(this->*rule)(axis)) {
                return false;
            }
        }
        return true;
    }
    template <class Rule>
    bool TestVerticesToward(const mVec3& p, Rule rule)
    {
        for (int i = 0; i < m_hull.GetVertexCount(); ++i) {
            mVec3 axis;
            axis.Sub(p, m_hull.GetVertex(i));
            if (!(this->*rule)(axis)) {
                return false;
            }
        }
        return true;
    }
    // Every hull edge direction crossed with direction, normalised and skipped when short.
    bool TestEdgeCrosses(const mVec3& direction)
    {
        for (int i = 0; i < m_hull.GetEdgeNormalCount(); ++i) {
            mVec3 edge;
            m_hull.GetLocalEdgeNormal(i, &edge);
            mVec3 axis;
            axis.Cross(direction, edge);
            if (!TestComputed(axis)) {
                return false;
            }
        }
        return true;
    }

    // The contacts of A's feature toward the hull and the hull's toward A; true.
    bool AddContacts()
    {
        mVec3 away;
        away.Negate(m_normal);
        eCollisionSupport featureA;
        m_a.GetSupport(away, m_relative, &featureA);
        eCollisionSupport featureB;
        m_hull.GetLocalSupport(m_normal, &featureB);
        eCollision::GenerateContacts(&featureA, &featureB, m_info, m_normal, m_depth, true, m_frameB);
        return true;
    }

    // A direction of A's frame in hull space: its components along the hull's rows.
    mVec3 InHull(const mVec3& v) const
    {
        return mVec3(v.Dot(m_frameB.basis[0]), v.Dot(m_frameB.basis[1]), v.Dot(m_frameB.basis[2]));
    }

private:
    const eShape& m_a;
    const eConvexHullShape& m_hull;
    const mOCS& m_frameB;
    eCollisionContactInfo* m_info;
    mOCS m_relative;
    float m_depth = FLT_MAX;
    mVec3 m_normal {0.0f, 0.0f, 0.0f};
};

} // namespace

bool eCollision::SphereConvexHull(const eSphereShape& a, const eConvexHullShape& b, const mOCS& frameA,
                                  const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_SphereConvex");
    eHullAxisTest test(a, b, frameA, frameB, info);
    const mVec3& centre = test.Relative().origin;
    return test.TestFaceNormals() && test.TestEdgesToward(centre, &eHullAxisTest::TestComputed) &&
        test.TestVerticesToward(centre, &eHullAxisTest::TestComputed) && test.AddContacts();
}

bool eCollision::CapsuleConvexHull(const eCapsuleShape& a, const eConvexHullShape& b, const mOCS& frameA,
                                   const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_CapsuleConvex");
    eHullAxisTest test(a, b, frameA, frameB, info);
    const mOCS& relative = test.Relative();
    const mVec3& axis = relative.basis[2];
    mVec3 upper;
    upper.AddScaled(relative.origin, axis, a.GetHalfHeight());
    mVec3 lower;
    lower.AddScaled(relative.origin, axis, -a.GetHalfHeight());
    if (!(test.TestFaceNormals() && test.TestEdgeCrosses(axis))) {
        return false;
    }
    for (const mVec3* end : {&upper, &lower}) {
        if (!(test.TestEdgesToward(*end, &eHullAxisTest::TestUnlessZero) &&
              test.TestVerticesToward(*end, &eHullAxisTest::TestUnlessZero))) {
            return false;
        }
    }
    return test.AddContacts();
}

bool eCollision::BoxConvexHull(const eBoxShape& a, const eConvexHullShape& b, const mOCS& frameA, const mOCS& frameB,
                               eCollisionContactInfo* info)
{
    if (b.GetFaceNormalCount() + 3 * (b.GetEdgeNormalCount() + 1) > kMaxSeparatingAxes) {
        return GenericConvexCollide(&b, &a, frameB, frameA, info);
    }
    IncrementStat("NP_BoxConvex");
    eHullAxisTest test(a, b, frameA, frameB, info);
    const mOCS& relative = test.Relative();
    for (int i = 0; i < 3; ++i) {
        if (!test.Test(relative.basis[i])) {
            return false;
        }
    }
    if (!test.TestFaceNormals()) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!test.TestEdgeCrosses(relative.basis[i])) {
            return false;
        }
    }
    return test.AddContacts();
}

bool eCollision::ConvexHullConvexHull(const eConvexHullShape& a, const eConvexHullShape& b, const mOCS& frameA,
                                      const mOCS& frameB, eCollisionContactInfo* info)
{
    if (a.GetFaceNormalCount() + b.GetFaceNormalCount() + a.GetEdgeNormalCount() * b.GetEdgeNormalCount() >
        kMaxSeparatingAxes) {
        return GenericConvexCollide(&b, &a, frameB, frameA, info);
    }
    IncrementStat("NP_ConvexConvex");
    eHullAxisTest test(a, b, frameA, frameB, info);
    const mOCS& relative = test.Relative();
    for (int i = 0; i < a.GetFaceNormalCount(); ++i) {
        mVec3 normal;
        a.GetFaceNormal(i, relative, &normal);
        if (!test.Test(normal)) {
            return false;
        }
    }
    if (!test.TestFaceNormals()) {
        return false;
    }
    for (int i = 0; i < a.GetEdgeNormalCount(); ++i) {
        mVec3 edge;
        a.GetEdgeNormal(i, relative, &edge);
        if (!test.TestEdgeCrosses(edge)) {
            return false;
        }
    }
    return test.AddContacts();
}

bool eCollision::ConvexHullTriangle(const mVec3* corners, mVec3* edges, const mPlane& plane,
                                    const eConvexHullShape& hull, const mOCS& hullFrame, int faceNormalCount,
                                    int edgeNormalCount, const mVec3* faceNormals, const mVec3* edgeNormals,
                                    float* depth, mVec3* normal, eCollisionContactInfo* info)
{
    const auto test = [&](const mVec3& axis, float minB, float maxB) {
        float minA = 0.0f;
        float maxA = 0.0f;
        hull.GetProjectedMinMax(axis, hullFrame, &minA, &maxA);
        return TestSeperationAxis(minA, maxA, minB, maxB, axis, depth, normal, info, true);
    };
    const auto testAgainstCorners = [&](const mVec3& axis) {
        float minB = 0.0f;
        float maxB = 0.0f;
        eTriangleShape::GetLocalProjectedMinMax(corners, axis, &minB, &maxB);
        return test(axis, minB, maxB);
    };
    const mVec3 planeNormal = plane.GetNormal();
    const float onPlane = corners[0].Dot(planeNormal);
    if (!test(planeNormal, onPlane, onPlane)) {
        return false;
    }
    for (int i = 0; i < faceNormalCount; ++i) {
        if (!testAgainstCorners(faceNormals[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        edges[i].Sub(corners[i], corners[(i + 1) % 3]);
        edges[i].Normalize();
    }
    for (int i = 0; i < edgeNormalCount; ++i) {
        for (int k = 0; k < 3; ++k) {
            mVec3 axis;
            axis.Cross(edgeNormals[i], edges[k]);
            if (eSeparatingAxis::NormalizeComputed(&axis) > 0.0f && !testAgainstCorners(axis)) {
                return false;
            }
        }
    }
    return true;
}
