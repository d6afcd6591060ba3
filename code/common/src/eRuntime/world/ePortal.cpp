/*
 * Models a rectangular opening between two rooms and answers whether a point, sphere, box or ray
 * meets it. SetGeometry derives the four corners and the plane from one frame plus width and
 * height, and the tests read those derived values, so they must change together. The reverse flag
 * picks the side throughout: the sign in IsFacing, the room slot in ConnectRoom and
 * DisconnectRoom, and the triangle winding in IntersectOpening.
 */
#include "eRuntime/world/ePortal.h"

#include "eRuntime/world/eRoom.h"

#include "cFoundation/object/cFieldTable.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <algorithm>
#include <limits>

template class cReflected<ePortal, cObject>;
template class cReflected<ePortalGroup, cGroup>;

namespace {

// The two triangles of the opening, wound toward the room that looks through it.
constexpr unsigned short kFrontIndices[6] = {0, 1, 2, 0, 2, 3};
// The same two triangles with each winding turned round: 0, 1, 2 becomes 2, 1, 0 and 0, 2, 3
// becomes 3, 2, 0.
constexpr unsigned short kReverseIndices[6] = {2, 1, 0, 3, 2, 0};

// A portal's name is shown, never edited: it follows the data it was made from.
bool IsNeverEditable(const cBase& /*portal*/) { return false; }

// (v − origin) · X, · Y, · Z: v in the frame's local space.
mVec3 ToLocalPoint(const mOCS& frame, const mVec3& v)
{
    mVec3 local;
    local.XformInv(v, frame);
    return local;
}

// What a point at l adds to the squared distance to the farthest point of [lo, hi] on one
// axis, or false when the sphere of radius² r2 cannot reach the near bound.
bool AddFarthestSq(float l, float lo, float hi, float r2, float* ioSum)
{
    // Below the range the far bound is hi. With l = -1, range 0 to 4 and r2 = 4, the gap of 1
    // passes and 25 is added.
    if (l < lo) {
        if ((lo - l) * (lo - l) > r2) {
            return false;
        }
        *ioSum += (l - hi) * (l - hi);
    } else if (l > hi) {
        if ((l - hi) * (l - hi) > r2) {
            return false;
        }
        *ioSum += (lo - l) * (lo - l);
    } else {
        *ioSum += std::max((lo - l) * (lo - l), (l - hi) * (l - hi));
    }
    return true;
}

} // namespace

ePortal::ePortal(cBase* owner) : cReflected(owner)
{
    m_frame.MakeIdentity();
    for (mVec3& corner : m_corners) {
        corner = mVec3::Zero();
    }
}

const cFields& ePortal::Fields()
{
    // Row order and stored index are separate: height stands before width here but is stored at 4,
    // after width at 3. Moving a row must not change its index.
    static const cFieldTable<6> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Accessors<nullptr, &ePortal::GetNameValue>(cPropertyKind_Name, "Name",
            "Name of the object").ApplicableIf<&IsNeverEditable>()),
        cField<&ePortal::m_corners>().StoredAt(0),
        cField<&ePortal::m_plane>().StoredAt(1),
        cField<&ePortal::m_frame>().StoredAt(2),
        cField<&ePortal::m_fHeight>().StoredAt(4),
        cField<&ePortal::m_fWidth>().StoredAt(3),
    });
    return s_fields;
}

bool ePortal::OnRead(unsigned int /*version*/)
{
    // The active flag has no row in Fields, so it is set here and a portal that has been read
    // starts out open.
    m_bActive = true;
    return true;
}

void ePortal::SetGeometry(const mOCS& frame, float width, float height)
{
    m_frame = frame;
    m_fWidth = width;
    m_fHeight = height;
    // The corners run origin, up, up and across, across. For width 2 and height 3 they are
    // (0,0,0), (0,0,3), (2,0,3), (2,0,0); the index tables and RayIntersects rely on this order.
    const mVec3 local[kNumCorners] = {
        mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, height), mVec3(width, 0.0f, height), mVec3(width, 0.0f, 0.0f)};
    for (int i = 0; i < kNumCorners; ++i) {
        m_corners[i] = frame.origin;
        m_corners[i].AddScaled(m_corners[i], frame.basis[0], local[i].x);
        m_corners[i].AddScaled(m_corners[i], frame.basis[2], local[i].z);
    }
    m_plane.Set(frame.basis[1], frame.basis[1].Dot(frame.origin));
}

bool ePortal::IsFacing(const mVec3& point, bool reverse) const
{
    const float v = m_plane.Distance(point);
    // A point exactly on the plane counts as facing the front and never the reverse, so one side
    // at most accepts it.
    return reverse ? v < 0.0f : v >= 0.0f;
}

void ePortal::ConnectRoom(cHandleT<eRoom> room, bool reverse)
{
    cHandleT<eRoom>& slot = m_rooms[reverse ? 1 : 0];
    // The first room to connect keeps the slot; a later one is ignored until the slot's handle
    // resolves to nothing.
    if (slot.Get() == nullptr) {
        slot = room;
    }
}

void ePortal::DisconnectRoom(cHandleT<eRoom> room, bool reverse)
{
    cHandleT<eRoom>& slot = m_rooms[reverse ? 1 : 0];
    // Only the room that holds the slot can clear it, so a room whose connection was ignored
    // cannot cut off the other.
    if (slot == room) {
        slot.Empty();
    }
}

// True only when the whole opening lies in the sphere. For a 2 by 2 opening and a centre on corner
// 0, the sum is 4 + 0 + 4 = 8, so r2 must be at least 8.
bool ePortal::Clip(const mSphere& sphere) const
{
    const mVec3 l = ToLocalPoint(m_frame, sphere.GetCenter());
    const float r2 = sphere.GetRadius() * sphere.GetRadius();
    float sum = 0.0f;
    return AddFarthestSq(l.x, 0.0f, m_fWidth, r2, &sum) && AddFarthestSq(l.y, 0.0f, 0.0f, r2, &sum) &&
           AddFarthestSq(l.z, 0.0f, m_fHeight, r2, &sum) && sum <= r2;
}

bool ePortal::Clip(const mBox& box) const
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Starts inside out, so the first corner extended sets both min and max.
    mBox corners(mVec3(kLargest, kLargest, kLargest), mVec3(-kLargest, -kLargest, -kLargest));
    for (const mVec3& corner : m_corners) {
        corners.Extend(corner);
    }
    const bool inside = corners.min.x >= box.min.x && corners.min.y >= box.min.y && corners.min.z >= box.min.z &&
                        corners.max.x <= box.max.x && corners.max.y <= box.max.y && corners.max.z <= box.max.z;
    if (inside) {
        return true;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Strict comparisons let boxes that merely touch count as meeting. The test uses the
        // opening's axis-aligned bounds, so a slanted portal can report a box that only comes near
        // it.
        if (box.min[axis] > corners.max[axis] || corners.min[axis] > box.max[axis]) {
            return false;
        }
    }
    return true;
}

bool ePortal::IntersectOpening(const mRay& ray, const mVec3* corners, bool reverse)
{
    mRayTriHit hit;
    return ray.Intersect(corners, reverse ? kReverseIndices : kFrontIndices, 2, false, &hit);
}

bool ePortal::RayIntersects(const mRay& ray, float radius, bool reverse) const
{
    // A thin ray can use the stored world corners directly; the widened opening is simpler to
    // build in local space, so only that case transforms the ray.
    if (radius == 0.0f) {
        return IntersectOpening(ray, m_corners, reverse);
    }
    mVec3 direction;
    direction.XformVecInv(ray.direction, m_frame);
    const mRay local(ToLocalPoint(m_frame, ray.origin), direction, ray.length);
    // Grows the opening by radius on every side, in the order of m_corners so the same index
    // tables apply. Width 2, height 3 and radius 0.5 give x from -0.5 to 2.5 and z from -0.5 to
    // 3.5.
    const mVec3 enlarged[kNumCorners] = {mVec3(-radius, 0.0f, -radius), mVec3(-radius, 0.0f, m_fHeight + radius),
                                         mVec3(m_fWidth + radius, 0.0f, m_fHeight + radius),
                                         mVec3(m_fWidth + radius, 0.0f, -radius)};
    return IntersectOpening(local, enlarged, reverse);
}
