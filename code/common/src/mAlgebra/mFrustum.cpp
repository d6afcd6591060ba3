/*
 * Describes a view volume by inward-facing planes: a point is inside when n·p is at least the
 * offset of each plane. In view space y runs forward, x right and z up, with the eye at the
 * origin. The setters build the planes from angles or near-plane extents, and the getters undo
 * that arithmetic, so apart from IsOrtho they mean something only while the planes are still in
 * view space. The culling tests work in whatever space Xform or XformInv has put the planes, and
 * need their volume in that same space.
 */
#include "mAlgebra/mFrustum.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mSphere.h"
#include "mAlgebra/mAngle.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cmath>
#include <xmmintrin.h>

namespace {

// The unit vector along (x, y, z), or the vector as it is when it has no length.
mVec3 NormalizedOrKept(float x, float y, float z)
{
    mVec3 v(x, y, z);
    v.Normalize();
    return v;
}

// along / across, the extent of a side plane on the near plane. A side plane that
// meets the near plane on the view axis (near 0, or a zero normal) has extent 0
// rather than 0/0.
float ExtentOnNearPlane(float along, float across)
{
    return along == 0.0f ? along : along / across;
}

// The planes y = nearDist, facing forward, and y = farDist, facing back.
void SetNearAndFar(mFrustum* fr, float nearDist, float farDist)
{
    (*fr)[mFrustum::mFrustumPlane_Near].Set(0.0f, 1.0f, 0.0f, nearDist);
    (*fr)[mFrustum::mFrustumPlane_Far].Set(0.0f, -1.0f, 0.0f, -farDist);
}

// Bit of plane i in a clip mask.
constexpr unsigned int PlaneBit(int i)
{
    return 1u << i;
}

// n·p over the first three lanes of p, summed in mVec3::Dot's order.
float NormalDot(const mPlane& plane, __m128 p)
{
    const __m128 t = _mm_mul_ps(plane.Lanes(), p);
    const float x = _mm_cvtss_f32(t);
    const float y = _mm_cvtss_f32(_mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1)));
    const float z = _mm_cvtss_f32(_mm_movehl_ps(t, t));
    return x + y + z;
}

// True when the sphere lies wholly behind one of planes first to last.
bool IsBehindAny(const mFrustum& fr, int first, int last, const mVec3& centre, float radius)
{
    const __m128 centreLanes = centre.Lanes();
    for (int i = first; i <= last; ++i) {
        const mPlane& plane = fr[i];
        // Touching does not count as behind. With a near offset of 1, a radius of 0.5 and a centre
        // at y = 0.2, the test is 1 > 0.7 and the sphere is rejected; at y = 0.5 it is kept.
        if (plane.GetOffset() > NormalDot(plane, centreLanes) + radius) {
            return true;
        }
    }
    return false;
}

// The clip loop shared by every volume: extent(plane, &nearest, &farthest) gives the
// least and the greatest n·p over the volume's points.
template <typename Extent>
unsigned int ClipPlanes(const mFrustum& fr, unsigned int mask, Extent extent)
{
    // A set bit means the volume is already known to be wholly in front of that plane, so the
    // plane is skipped. The mask returned for an enclosing volume can therefore be passed in for
    // anything inside it.
    for (int i = 0; i < mFrustum::mFrustumPlane_Count; ++i) {
        if (mask & PlaneBit(i)) {
            continue;
        }
        const mPlane& plane = fr[i];
        float nearest;
        float farthest;
        extent(plane, &nearest, &farthest);
        const float d = plane.GetOffset();
        // With d = 1, a span of 0.2 to 0.8 is wholly behind and ends the loop, 1 to 3 sets the
        // bit, and 0.5 to 2 straddles the plane and leaves the bit clear.
        if (d > farthest) {
            return 0;
        }
        if (d <= nearest) {
            mask |= PlaneBit(i);
        }
    }
    return mask;
}

} // namespace

// Takes full angles and halves them, since each side plane leans away from the view axis by half
// the opening. For hDeg = 90 the left normal is about (0.707, 0.707, 0), which keeps x ≥ -y. The
// near and far planes are left as they were.
void mFrustum::SetFOV(float hDeg, float vDeg)
{
    const float a = mAngle::ToRadians(hDeg * 0.5f);
    const float b = mAngle::ToRadians(vDeg * 0.5f);
    const float cosA = mAngle::Cos(a);
    const float sinA = mAngle::Sin(a);
    const float cosB = mAngle::Cos(b);
    const float sinB = mAngle::Sin(b);
    m_planes[mFrustumPlane_Left].Set(cosA, sinA, 0.0f, 0.0f);
    m_planes[mFrustumPlane_Right].Set(-cosA, sinA, 0.0f, 0.0f);
    m_planes[mFrustumPlane_Top].Set(0.0f, sinB, -cosB, 0.0f);
    m_planes[mFrustumPlane_Bottom].Set(0.0f, sinB, cosB, 0.0f);
}

void mFrustum::SetFOV(float hDeg, float vDeg, float nearDist, float farDist)
{
    SetFOV(hDeg, vDeg);
    SetNearAndFar(this, nearDist, farDist);
}

void mFrustum::SetPerspective(float nearDist, float farDist, float left, float right, float top, float bottom)
{
    SetNearAndFar(this, nearDist, farDist);
    // The edge of the near rectangle runs through (left, nearDist) in x and y, and (nearDist,
    // -left) is perpendicular to it. With nearDist = 1 and left = -1 the normal points along (1,
    // 1), into the volume. The offset is 0 because the side planes pass through the eye.
    m_planes[mFrustumPlane_Left].Set(NormalizedOrKept(nearDist, -left, 0.0f), 0.0f);
    m_planes[mFrustumPlane_Right].Set(NormalizedOrKept(-nearDist, right, 0.0f), 0.0f);
    m_planes[mFrustumPlane_Top].Set(NormalizedOrKept(0.0f, top, -nearDist), 0.0f);
    m_planes[mFrustumPlane_Bottom].Set(NormalizedOrKept(0.0f, -bottom, nearDist), 0.0f);
}

void mFrustum::SetOrtho(float nearDist, float farDist, float left, float right, float top, float bottom)
{
    SetNearAndFar(this, nearDist, farDist);
    m_planes[mFrustumPlane_Left].Set(1.0f, 0.0f, 0.0f, left);
    // A plane facing down its axis needs the negated extent: x ≤ 4 becomes -x ≥ -4. GetOrtho
    // negates the same planes again when reading them.
    m_planes[mFrustumPlane_Right].Set(-1.0f, 0.0f, 0.0f, -right);
    m_planes[mFrustumPlane_Top].Set(0.0f, 0.0f, -1.0f, -top);
    m_planes[mFrustumPlane_Bottom].Set(0.0f, 0.0f, 1.0f, bottom);
}

void mFrustum::GetFOV(float* outH, float* outV) const
{
    // The y part of a side normal is the sine of the half angle, as SetFOV stores it. Only the
    // left and top planes are read, so an off-centre volume reports twice its left and top half
    // angles. ClampUnit keeps a sine that rounding pushed past 1 within the range of Asin.
    const float sinA = m_planes[mFrustumPlane_Left].GetNormal().y;
    const float sinB = m_planes[mFrustumPlane_Top].GetNormal().y;
    *outH = 2.0f * mAngle::ToDegrees(mAngle::Asin(mAngle::ClampUnit(sinA)));
    *outV = 2.0f * mAngle::ToDegrees(mAngle::Asin(mAngle::ClampUnit(sinB)));
}

void mFrustum::GetPerspective(float* outNear, float* outFar, float* outLeft, float* outRight, float* outTop,
                              float* outBottom) const
{
    // Solves each side plane for its crossing with y = nearDist. A left normal of (0.707, 0.707,
    // 0) and a near distance of 2 give -0.707 · 2 / 0.707 = -2.
    const float nearDist = m_planes[mFrustumPlane_Near].GetOffset();
    const mVec3 left = m_planes[mFrustumPlane_Left].GetNormal();
    const mVec3 right = m_planes[mFrustumPlane_Right].GetNormal();
    const mVec3 top = m_planes[mFrustumPlane_Top].GetNormal();
    const mVec3 bottom = m_planes[mFrustumPlane_Bottom].GetNormal();
    *outNear = nearDist;
    *outFar = -m_planes[mFrustumPlane_Far].GetOffset();
    *outLeft = ExtentOnNearPlane(-left.y * nearDist, left.x);
    *outRight = ExtentOnNearPlane(-right.y * nearDist, right.x);
    *outTop = ExtentOnNearPlane(-top.y * nearDist, top.z);
    *outBottom = ExtentOnNearPlane(-bottom.y * nearDist, bottom.z);
}

void mFrustum::GetOrtho(float* outNear, float* outFar, float* outLeft, float* outRight, float* outTop,
                        float* outBottom) const
{
    *outNear = m_planes[mFrustumPlane_Near].GetOffset();
    *outFar = -m_planes[mFrustumPlane_Far].GetOffset();
    *outLeft = m_planes[mFrustumPlane_Left].GetOffset();
    *outRight = -m_planes[mFrustumPlane_Right].GetOffset();
    *outTop = -m_planes[mFrustumPlane_Top].GetOffset();
    *outBottom = m_planes[mFrustumPlane_Bottom].GetOffset();
}

void mFrustum::GetOrthoWidthHeight(float* outWidth, float* outHeight) const
{
    float nearDist, farDist, left, right, top, bottom;
    GetOrtho(&nearDist, &farDist, &left, &right, &top, &bottom);
    *outWidth = std::fabs(right - left);
    *outHeight = std::fabs(top - bottom);
}

// Parallel side planes have opposite normals, whose dot product is -1, while a 90 degree opening
// gives 0. The tolerance also accepts a perspective volume with a horizontal opening below roughly
// a quarter of a degree. Top and bottom are not examined.
bool mFrustum::IsOrtho() const
{
    constexpr float kOpposite = 1e-5f;
    const float facing = m_planes[mFrustumPlane_Right].GetNormal().Dot(m_planes[mFrustumPlane_Left].GetNormal());
    return std::fabs(-1.0f - facing) <= kOpposite;
}

// The index bits choose the planes: 1 for right over left, 2 for top over bottom, 4 for far over
// near. Corner 5 is thus the far bottom right one.
void mFrustum::GetCorners(mVec3 out[8]) const
{
    for (int i = 0; i < 8; ++i) {
        const mPlane& depth = m_planes[(i & 4) ? mFrustumPlane_Far : mFrustumPlane_Near];
        const mPlane& height = m_planes[(i & 2) ? mFrustumPlane_Top : mFrustumPlane_Bottom];
        const mPlane& width = m_planes[(i & 1) ? mFrustumPlane_Right : mFrustumPlane_Left];
        // Gives the corner a defined value before Intersection is asked for it, as its result is
        // not checked here.
        out[i] = mVec3::Zero();
        mPlane::Intersection(depth, height, width, &out[i]);
    }
}

// Measures from the origin, so it is the distance from the eye only in view space. The top left
// corner stands for the other three only when the volume is centred on the view axis.
float mFrustum::GetNearCornerDistance() const
{
    mVec3 corner = mVec3::Zero();
    mPlane::Intersection(m_planes[mFrustumPlane_Near], m_planes[mFrustumPlane_Top], m_planes[mFrustumPlane_Left],
                         &corner);
    return corner.Length();
}

// A false result does not prove the sphere visible: near an edge of the volume it can lie outside
// while not being wholly behind a single plane.
bool mFrustum::IsOutside(const mSphere& s) const
{
    return IsBehindAny(*this, mFrustumPlane_Near, mFrustumPlane_Bottom, s.GetCenter(), s.GetRadius());
}

bool mFrustum::IsOutsideNoNearFar(const mVec3& centre, float radius) const
{
    // Leaves out near and far by starting at the left plane, so it depends on the order of the
    // plane enumeration.
    return IsBehindAny(*this, mFrustumPlane_Left, mFrustumPlane_Bottom, centre, radius);
}

unsigned int mFrustum::Clip(const mBox& b, unsigned int mask) const
{
    // Only the corners nearest and farthest along each normal can decide.
    return ClipPlanes(*this, mask, [&b](const mPlane& plane, float* outNearest, float* outFarthest) {
        __m128 nearest;
        __m128 farthest;
        b.GetNearFarLanes(plane, &nearest, &farthest);
        *outNearest = NormalDot(plane, nearest);
        *outFarthest = NormalDot(plane, farthest);
    });
}

unsigned int mFrustum::Clip(const mSphere& s, unsigned int mask) const
{
    const __m128 centre = s.GetCenter().Lanes();
    const float radius = s.GetRadius();
    // Adding the radius straight to n·centre is exact only for unit normals, which is why the
    // setters normalise theirs.
    return ClipPlanes(*this, mask, [centre, radius](const mPlane& plane, float* outNearest, float* outFarthest) {
        const float e = NormalDot(plane, centre);
        *outNearest = e - radius;
        *outFarthest = e + radius;
    });
}

void mFrustum::Xform(const mFrustum& fr, const mOCS& f)
{
    for (int i = 0; i < mFrustumPlane_Count; ++i) {
        m_planes[i].Xform(fr.m_planes[i], f);
    }
}

void mFrustum::XformInv(const mFrustum& fr, const mOCS& f)
{
    for (int i = 0; i < mFrustumPlane_Count; ++i) {
        m_planes[i].XformInv(fr.m_planes[i], f);
    }
}

void mFrustum::Write(cWriteBlock& block) const
{
    // Planes are stored in array order, so reordering the plane enumeration would change the
    // meaning of data already written.
    for (const mPlane& plane : m_planes) {
        plane.Write(block);
    }
}

void mFrustum::Read(cReadBlock& block)
{
    for (mPlane& plane : m_planes) {
        plane.Read(block);
    }
}
