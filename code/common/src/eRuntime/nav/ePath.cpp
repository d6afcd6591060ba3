/*
 * Samples, searches and extends a line of points. A place on it is given either as T, whose whole
 * part is a point index and whose fraction is the share of the segment that follows, or in units,
 * the distance run from the first point. Both depend on the running distance stored in each point
 * and on m_fLength, which CalcDistances derives from the positions and which must be renewed after
 * a point moves. Sampling clamps T to the path, and a path without points yields zeros.
 */
#include "eRuntime/nav/ePath.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <cmath>

template class cReflected<ePath, cObject>;
template class cReflected<ePathGroup, cGroup>;

namespace {

constexpr float kZeroLength = 1e-5f;

void WarnZeroLength() { cLogWarn_("Cannot have zero-length path segments"); }

// A roll or a roll difference brought into [-180, 180] by one turn.
float WrapDegrees(float degrees)
{
    if (degrees > 180.0f) {
        return degrees - 360.0f;
    }
    return degrees < -180.0f ? degrees + 360.0f : degrees;
}

// Turns the shorter way round. From 170 to -170 the difference of -340 becomes 20, so a fraction
// of 0.75 gives 185, which wraps to -175. One turn is enough because two rolls within [-180, 180]
// differ by at most 360.
float InterpolateRoll(float from, float to, float fraction)
{
    return WrapDegrees(from + WrapDegrees(to - from) * fraction);
}

// The points, kept only when the block holds them and the length after them.
bool ReadPoints(cArray<ePathPoint>& points, cReadBlock& block)
{
    cArray<ePathPoint> read;
    if (!read.Read(block)) {
        return false;
    }
    if (block.GetBytesLeft() < sizeof(float)) {
        cLogError_("ePath: [%s] ends before its length.", block.GetFile().GetFilename());
        return false;
    }
    points = read;
    return true;
}

} // namespace

ePath& ePath::operator=(const ePath& source)
{
    cObject::operator=(source);
    m_points = source.m_points;
    m_fLength = source.m_fLength;
    return *this;
}

const cFields& ePath::Fields()
{
    // The points have to come before the length, because ReadPoints checks that a float is still
    // left in the block after them. The two properties have a getter but no setter.
    static const cFieldTable<4> s_fields("General", cNamed::Properties(), {
        cField<&ePath::m_points>().ReadBy<&ReadPoints>(),
        cField<&ePath::m_fLength>(),
        cProperty(
            cPropertyDesc::Accessors<nullptr, &ePath::GetNumPoints>(cPropertyKind_Int, "Points", "Number of Points")
                .Range(0.0, 1000.0)),
        cProperty(cPropertyDesc::Accessors<nullptr, &ePath::GetLength>(cPropertyKind_Float, "Length", "Path Length")
                      .Range(0.0, 4096.0, 2)),
    });
    return s_fields;
}

float ePath::ClampT(float t) const
{
    // The end is held at 0 or more because std::clamp needs its low bound not to exceed its high
    // one. NaN would pass through the clamp and has no valid conversion to an index, so it becomes
    // 0.
    const float end = std::max(GetEndT(), 0.0f);
    return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, end);
}

// Splits T into two point indexes and a fraction. With four points, 1.25 gives 1, 2 and 0.25, and
// 3 gives 3, 3 and 0. The path must have a point, otherwise second would be -1.
void ePath::GetSegmentAt(float t, int& first, int& second, float& fraction) const
{
    const float clamped = ClampT(t);
    first = int(clamped);
    second = std::min(GetNumPoints() - 1, first + 1);
    fraction = clamped - float(first);
}

float ePath::PathT2Units(float t) const
{
    if (GetNumPoints() == 0) {
        return 0.0f;
    }
    int i = 0;
    int j = 0;
    float f = 0.0f;
    GetSegmentAt(t, i, j, f);
    // With distances 0, 4 and 10, a T of 1.5 gives 4 + 6 * 0.5 = 7.
    return m_points[i].distance + (m_points[j].distance - m_points[i].distance) * f;
}

void ePath::GetPosAt(float t, mVec3* out) const
{
    if (GetNumPoints() == 0) {
        *out = mVec3::Zero();
        return;
    }
    int i = 0;
    int j = 0;
    float f = 0.0f;
    GetSegmentAt(t, i, j, f);
    if (i == j) {
        *out = m_points[i].pos;
    } else {
        out->Lerp(m_points[i].pos, m_points[j].pos, f);
    }
}

float ePath::GetRollAt(float t) const
{
    const int n = GetNumPoints();
    if (n == 0) {
        return 0.0f;
    }
    const float clamped = ClampT(t);
    const int i = int(clamped);
    // At the last point the roll is read against the previous one, with a fraction of 0.
    const int j = clamped == GetEndT() ? std::max(i - 1, 0) : std::min(i + 1, n - 1);
    return InterpolateRoll(m_points[i].roll, m_points[j].roll, clamped - float(i));
}

// Heading and pitch come from the segment's direction and stay constant along it; roll is blended
// between its two points.
void ePath::GetBasisAt(float t, mBasis* out, bool reverse) const
{
    const int n = GetNumPoints();
    if (n == 0) {
        out->SetHPR(0.0f, 0.0f, 0.0f);
        return;
    }
    const float clamped = ClampT(t);
    const int whole = int(clamped);
    const float fraction = clamped - float(whole);
    int from = 0;
    int to = 0;
    // Picks the segment to look along, from one point to the other. With three points, T 1 looks
    // from 1 to 2, or from 1 to 0 in reverse. At the path's end the forward view uses the last
    // segment, and at T 0 the reverse view uses the first, so that there is still a direction.
    if (!reverse) {
        from = clamped == GetEndT() ? std::max(whole - 1, 0) : whole;
        to = clamped == GetEndT() ? whole : std::min(whole + 1, n - 1);
    } else if (clamped > 0.0f && fraction == 0.0f) {
        from = whole;
        to = whole - 1;
    } else {
        from = std::min(whole + 1, n - 1);
        to = whole;
    }
    float heading = 0.0f;
    float pitch = 0.0f;
    const float length = std::fabs(m_points[to].distance - m_points[from].distance);
    // A zero-length segment has no direction; heading and pitch then stay 0.
    if (length > 0.0f) {
        mVec3 d = mDifference(m_points[to].pos, m_points[from].pos);
        d.Scale(1.0f / length);
        // Heading 0 looks along +y and grows toward -x, so a direction of (-1, 0) gives 90. A
        // result of -180 is turned into 180, leaving one value for looking along -y.
        heading = mAngle::ToDegrees(mAngle::Atan2(-d.x, d.y));
        if (heading <= -180.0f) {
            heading += 360.0f;
        }
        // The length comes from stored distances, so rounding can push d.z just past 1, outside
        // the range of the arcsine.
        pitch = mAngle::ToDegrees(mAngle::Asin(mAngle::ClampUnit(d.z)));
    }
    // In reverse the blend starts at the later point: T 1.25 is 0.75 of the way from point 2 to
    // point 1. The sign flips because the view is from the other side.
    const float roll = InterpolateRoll(m_points[from].roll, m_points[to].roll, reverse ? 1.0f - fraction : fraction);
    out->SetHPR(heading, pitch, reverse ? -roll : roll);
}

void ePath::GetOCSAt(float t, mOCS* out, bool reverse) const
{
    GetBasisAt(t, &out->basis, reverse);
    GetPosAt(t, &out->origin);
}

float ePath::GetSegmentDir(int i, int j, mVec3* out) const
{
    const float length = std::fabs(m_points[j].distance - m_points[i].distance);
    // Written as a negated test so that a NaN length ends up here as well. The caller gets a zero
    // vector and a length of 0.
    if (!(length > 0.0f)) {
        WarnZeroLength();
        *out = mVec3::Zero();
        return 0.0f;
    }
    *out = mDifference(m_points[j].pos, m_points[i].pos);
    out->Scale(1.0f / length);
    return length;
}

void ePath::GetVolume(mBox* out) const
{
    out->SetEmpty();
    for (int k = 0; k < GetNumPoints(); ++k) {
        out->Extend(m_points[k].pos);
    }
}

// Inverse of PathT2Units on segment k, which needs a point k + 1. With distances 4 and 10 at
// points 1 and 2, 7 units give 1.5.
float ePath::ParameterOnSegment(int k, float units) const
{
    const float length = m_points[k + 1].distance - m_points[k].distance;
    return length > 0.0f ? float(k) + (units - m_points[k].distance) / length : float(k);
}

// Searches one way from hintT, so forward must match the side of the hint on which units lies. A
// hint of 0 with forward set searches the whole path.
float ePath::Units2PathT(float units, float hintT, bool forward) const
{
    const int n = GetNumPoints();
    if (n == 0) {
        return 0.0f;
    }
    const float u = std::clamp(units, 0.0f, m_fLength);
    const float hint = ClampT(hintT);
    float result = 0.0f;
    if (forward) {
        int k = int(hint);
        // Equality moves on too, which steps over zero-length segments.
        while (k < n - 1 && m_points[k + 1].distance <= u) {
            ++k;
        }
        result = k >= n - 1 ? float(n - 1) : ParameterOnSegment(k, u);
    } else {
        // Starts at the point after the hint and walks down. With distances 0, 4 and 10, a hint of
        // 1.5 and 2 units, k goes from 2 to 1 and the result is 0.5.
        int k = std::min(int(hint + 1.0f), n - 1);
        while (k >= 1 && u < m_points[k - 1].distance) {
            --k;
        }
        result = k < 1 ? 0.0f : ParameterOnSegment(k - 1, u);
    }
    return ClampT(result);
}

// Projects the point onto each segment, limited to the segment's ends, and keeps the nearest. On a
// tie the earlier segment wins; with fewer than two points the result is 0.
float ePath::FindClosestPoint(const mVec3& point, bool horizontal) const
{
    float bestT = 0.0f;
    float best = -1.0f;
    for (int k = 0; k + 1 < GetNumPoints(); ++k) {
        mVec3 along = mDifference(m_points[k + 1].pos, m_points[k].pos);
        mVec3 offset = mDifference(point, m_points[k].pos);
        if (horizontal) {
            along.z = 0.0f;
            offset.z = 0.0f;
        }
        // The flattened segment is shorter than its stored distance, so it is measured anew. One
        // that runs 3 across and 4 up has distance 5 but length 3 here, and an s of 1.5 still
        // means half the segment.
        const float length = horizontal ? along.Length() : m_points[k + 1].distance - m_points[k].distance;
        if (length > 0.0f) {
            along.Scale(1.0f / length);
        } else {
            along = mVec3::Zero();
        }
        const float s = std::clamp(along.Dot(offset), 0.0f, std::max(length, 0.0f));
        mVec3 miss;
        miss.AddScaled(offset, along, -s);
        const float distanceSquared = miss.LengthSquared();
        if (best < 0.0f || distanceSquared < best) {
            best = distanceSquared;
            bestT = length > 0.0f ? float(k) + s / length : float(k);
        }
    }
    return bestT;
}

float ePath::FindClosestPoint(const mVec3& point) const { return FindClosestPoint(point, false); }

float ePath::FindClosestPoint2DXY(const mVec3& point) const { return FindClosestPoint(point, true); }

// Finds where the path, followed from fromT, leaves the sphere of the given radius around point.
// defaultT sets the direction of the walk and is the result when the path ends first; it does not
// limit the walk. fromT comes back when the path misses the sphere.
float ePath::FindClosestPointMinDist(float fromT, float defaultT, float radius, const mVec3& point) const
{
    const int n = GetNumPoints();
    const bool forward = defaultT - fromT >= 0.0f;
    const int step = forward ? 1 : -1;
    int k = forward ? int(ClampT(fromT)) : std::min(int(ClampT(fromT) + 1.0f), n - 1);
    // Segments from point k to point k + step.
    for (; forward ? k < n - 1 : k >= 1; k += step) {
        const ePathPoint& start = m_points[k];
        const ePathPoint& end = m_points[k + step];
        const float length = std::fabs(end.distance - start.distance);
        mVec3 along = mDifference(end.pos, start.pos);
        along.Normalize();
        if (!(length > 0.0f)) {
            along = mVec3::Zero();
        }
        const mVec3 offset = mDifference(point, start.pos);
        const float a = along.Dot(offset);
        if (a < -radius) {
            return fromT;
        }
        // The sphere lies wholly beyond this segment's end, so the next one is tried.
        if (a * a > (length + radius) * (length + radius)) {
            continue;
        }
        const float h2 = offset.LengthSquared() - a * a;
        if (h2 > radius * radius) {
            return fromT;
        }
        // Distance along the segment to the far side of the sphere. For a radius of 5 and a point
        // 6 along and 3 aside, it is sqrt(25 - 9) + 6 = 10; on a segment of length 20 starting at
        // point 2 that gives 2.5 forward or 1.5 backward.
        const float s = std::sqrt(radius * radius - h2) + a;
        if (s < 0.0f) {
            return float(k);
        }
        if (s <= length) {
            return length > 0.0f ? float(k) + float(step) * s / length : float(k);
        }
    }
    return defaultT;
}

// Moves t toward targetT by at most dt times speed, where speed is per whole count of dt. From 2
// units toward 10 with a reach of 3, the result is the T at 5 units.
float ePath::MoveAlongPath(cTimeValue dt, float t, float targetT, float& /*unused*/, float speed, cTimeValue,
                           cTimeValue, bool onlyTowardTarget) const
{
    const float u = PathT2Units(t);
    const float reach = float(int(dt)) * speed;
    const float m = std::clamp(PathT2Units(targetT) - u, -std::fabs(reach), std::fabs(reach));
    if (m == 0.0f) {
        return t;
    }
    // A step whose sign in units disagrees with the order of the two T values is dropped when
    // onlyTowardTarget is set.
    const bool away = (targetT > t && m <= 0.0f) || (targetT < t && m >= 0.0f) || targetT == t;
    return Units2PathT(onlyTowardTarget && away ? u : u + m, t, targetT > t);
}

// Extends the path beyond its last point, in the direction of the last segment, or along +y when
// there is a single point. The new point takes over the last one's roll. Returns its index, or -1
// for a path without points.
int ePath::AddPoint(float distance)
{
    const int n = GetNumPoints();
    if (n == 0) {
        cLogError_("ePath: AddPoint on a path without points.");
        return -1;
    }
    ePathPoint added = m_points[n - 1];
    if (n >= 2) {
        const float span = std::fabs(m_points[n - 1].distance - m_points[n - 2].distance);
        if (span == 0.0f) {
            WarnZeroLength();
        } else {
            // distance / span scales the last segment's vector: 2 m past a 4 m segment adds half
            // of it.
            added.pos.AddScaled(mDifference(m_points[n - 1].pos, m_points[n - 2].pos), distance / span);
        }
    } else {
        added.pos.y += distance;
    }
    m_points.SetSize(n + 1, added);
    // The copied point still carries its predecessor's distance until this call.
    CalcDistances();
    return n;
}

void ePath::CalcDistances()
{
    if (GetNumPoints() == 0) {
        return;
    }
    m_fLength = 0.0f;
    m_points[0].distance = 0.0f;
    for (int k = 1; k < GetNumPoints(); ++k) {
        const float s = m_points[k].pos.Distance(m_points[k - 1].pos);
        m_points[k].distance = m_points[k - 1].distance + s;
        m_fLength += s;
        // Such a segment stays in the path, so code that divides by a length has to check it
        // first.
        if (std::fabs(s) <= kZeroLength) {
            WarnZeroLength();
        }
    }
}
