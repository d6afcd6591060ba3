/*
 * Implements a collision shape made of three stored vertices and their edge flags. Ray casts,
 * bounds, projections and support points are computed from the vertices on each call, with nothing
 * cached. Bounds are placed by the caller's frame, whereas projections and supports read the
 * vertices as stored. Mesh and sphere shapes lend their static helpers for the support feature and
 * the inertia.
 */
#include "eRuntime/collision/shape/eTriangleShape.h"

#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mTriangle.h"

#include <cfloat>
#include <cmath>

template class cReflected<eTriangleShape, eShape>;

namespace {
constexpr uint32_t kAllFeatures = 255;
} // namespace

void eTriangleShape::SetVertices(const mVec3& p0, const mVec3& p1, const mVec3& p2)
{
    // The order matters: it fixes the direction of the normal and which edge each index names in
    // GetSupport.
    m_vertices[0] = p0;
    m_vertices[1] = p1;
    m_vertices[2] = p2;
}

bool eTriangleShape::CastRay(const mRay& ray, const eCollisionInfo& /*info*/, mVec3* outPoint, mVec3* outNormal,
                             float* outDistance) const
{
    // Wraps the vertices in a temporary triangle for the one test. A miss writes none of the
    // outputs, unlike eTriangleQueries::CastRay, which sets the distance first.
    const mTriangle triangle(m_vertices, kAllFeatures);
    mRayTriHit hit;
    if (!ray.Intersect(&triangle, 1, true, &hit)) {
        return false;
    }
    *outPoint = hit.point;
    *outNormal = hit.normal;
    *outDistance = hit.t;
    return true;
}

bool eTriangleShape::CastSphere(const mSphere& /*sphere*/, const mCollideInfo& /*sweep*/,
                                const eCollisionInfo& /*info*/, mVec3* /*outCentre*/, mVec3* /*outNormal*/,
                                float* /*outDistance*/) const
{
    // The answer is the same for every sweep and the outputs are left unwritten, so callers must
    // not read them.
    return false;
}

bool eTriangleShape::GetSweptContacts(int /*count*/, const mSphere* /*spheres*/, const mCollideInfo* /*sweeps*/,
                                      const eCollisionInfo& /*info*/, eContactCollector* /*collector*/) const
{
    return false;
}

bool eTriangleShape::GetEmbedContacts(int /*count*/, const mSphere* /*spheres*/, const eCollisionInfo& /*info*/,
                                      eContactCollector* /*collector*/) const
{
    return false;
}

void eTriangleShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    // Starts inverted so that the first placed vertex sets both bounds; placed x values of 1, 4
    // and -2 end as -2 to 4.
    outBox->min = mVec3(FLT_MAX);
    outBox->max = mVec3(-FLT_MAX);
    for (const mVec3& vertex : m_vertices) {
        mVec3 placed;
        placed.Xform(vertex, frame);
        outBox->min.SetMin(placed);
        outBox->max.SetMax(placed);
    }
}

// A triangle is never the first shape of a pair.
bool eTriangleShape::Collide(const eShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                             const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/,
                             eCollisionContactInfo* /*info*/) const
{
    return false;
}

// The sphere's answer on the bounding radius, which a triangle never sets.
void eTriangleShape::GetInertialTensor(float mass, mVec3* outDiagonal) const
{
    eSphereShape::GetSphereInertialTensor(GetBoundingRadius(), mass, outDiagonal);
}

float eTriangleShape::GetVolume() const
{
    // A flat triangle encloses no volume.
    return 0.0f;
}

void eTriangleShape::GetVolumeUnderPlane(eDragAreaUtil* /*drag*/, const mPlane& /*plane*/, const mOCS& /*frame*/,
                                         float* /*outVolume*/, mVec3* /*outCentre*/) const
{
}

void eTriangleShape::GetLocalProjectedMinMax(const mVec3* vertices, const mVec3& axis, float* outMin, float* outMax)
{
    *outMin = FLT_MAX;
    *outMax = -FLT_MAX;
    // The interval starts inverted, as the box does: dots of 2, -1 and 5 give -1 to 5. The axis is
    // not normalised here, so the results scale with its length.
    for (int i = 0; i < 3; ++i) {
        const float p = axis.Dot(vertices[i]);
        *outMin = p < *outMin ? p : *outMin;
        *outMax = p > *outMax ? p : *outMax;
    }
}

void eTriangleShape::GetProjectedMinMax(const mVec3& axis, const mOCS& /*frame*/, float* outMin, float* outMax) const
{
    // The frame is ignored, so the axis must be given in the same space as the stored vertices.
    GetLocalProjectedMinMax(m_vertices, axis, outMin, outMax);
}

// The mesh triangles' support over the stored vertices as they are and the edge flags.
void eTriangleShape::GetSupport(const mVec3& direction, const mOCS& /*frame*/, eCollisionSupport* outFeature) const
{
    mVec3 normal;
    normal.MakeNormal(m_vertices[0], m_vertices[1], m_vertices[2]);
    mVec3 edges[3];
    for (int i = 0; i < 3; ++i) {
        // Edge i runs from vertex i to the next one, and the modulo closes the loop: 0 to 1, 1 to
        // 2, 2 to 0.
        edges[i].Sub(m_vertices[(i + 1) % 3], m_vertices[i]);
        edges[i].Normalize();
    }
    eMeshShape::GetLocalSupport(m_vertices, edges, normal, m_edgeFlags, direction, outFeature);
}

void eTriangleShape::GetSupport(const mVec3& direction, const mOCS& /*frame*/, mVec3* outPoint) const
{
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        // Strictly greater, so the lowest index wins a tie: dots of 3, 7 and 7 return vertex 1. A
        // zero direction returns vertex 0.
        if (direction.Dot(m_vertices[i]) > direction.Dot(m_vertices[best])) {
            best = i;
        }
    }
    *outPoint = m_vertices[best];
}
