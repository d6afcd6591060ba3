#pragma once

// ePath: a poly-line placed by the level designer, which entities follow and cameras and
// scripts sample. Everything on it is addressed by a path parameter t: the integer part is
// a segment's first point, the fraction the way along it, from 0 to GetEndT(). Parameters
// outside the path are taken at its nearest end. Units are metres along the path. Loaded
// with its map and not changed by the running game; main thread.

#include "eRuntime/nav/ePathPoint.h"
#include "eRuntime/system/eResourceGroup.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cTimeValue.h"

class mBasis;
class mBox;
class mOCS;

class ePath : public cReflected<ePath, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePath", .friendlyName = "Path", .id = 24, .dataDirectory = "Paths",
        .fileExtension = "pth", .flags = 0};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit ePath(cBase* owner) : cReflected(owner) {}
    ePath& operator=(const ePath& source);

    // "General" (after cNamed's): "Points", "Length", shown only. Stored: the points with
    // their distances, then the length. A point count the block cannot hold, or a block
    // that ends before the length, is refused (logged) and changes nothing.
    static const cFields& Fields();

    int GetNumPoints() const { return m_points.GetSize(); }
    const ePathPoint& GetPoint(int index) const { return m_points[index]; }
    float GetLength() const { return m_fLength; }
    // The last point's parameter; -1 without points.
    float GetEndT() const { return float(GetNumPoints() - 1); }

    float PathT2Units(float t) const;
    // The parameter at a distance (clamped to the path), searched from the hint forward or
    // backward.
    float Units2PathT(float units, float hintT, bool forward) const;
    void GetPosAt(float t, mVec3* out) const;
    // Degrees in [-180, 180], interpolated the short way round.
    float GetRollAt(float t) const;
    // Heading and pitch of the segment at t (the segment toward the previous point in
    // reverse), with the roll there (negated in reverse).
    void GetBasisAt(float t, mBasis* out, bool reverse) const;
    void GetOCSAt(float t, mOCS* out, bool reverse) const;
    // The unit direction from point i to point j and their distance along the path; a
    // zero-length stretch gives a zero direction and 0 (a warning says so).
    float GetSegmentDir(int i, int j, mVec3* out) const;
    void GetVolume(mBox* out) const;
    // The parameter of the point of the path closest to the point, in 3D or horizontally.
    float FindClosestPoint(const mVec3& point) const;
    float FindClosestPoint2DXY(const mVec3& point) const;
    // Searching from fromT toward defaultT, the parameter where the path leaves the sphere
    // of radius around point: fromT when the path is outside it there, defaultT when it
    // never leaves.
    float FindClosestPointMinDist(float fromT, float defaultT, float radius, const mVec3& point) const;
    // The parameter after moving from t toward targetT by at most speed per tick of dt;
    // with onlyTowardTarget a move away from the target is refused. The float and the two
    // further times are not used.
    float MoveAlongPath(cTimeValue dt, float t, float targetT, float& unused, float speed, cTimeValue, cTimeValue,
                        bool onlyTowardTarget) const;

    // Editing, for the tools. AddPoint appends a point distance further along the last
    // segment (+Y after a single point) and returns its index.
    int AddPoint(float distance);
    void CalcDistances();

private:
    // The parameter clamped to [0, GetEndT()]: scripts hand in any value.
    float ClampT(float t) const;
    // Point indices of t, the second the next point (the same at the end), and the fraction.
    void GetSegmentAt(float t, int& first, int& second, float& fraction) const;
    // The parameter k + (units - distance[k]) / (distance[k + 1] - distance[k]), k at a
    // zero-length segment.
    float ParameterOnSegment(int k, float units) const;
    float FindClosestPoint(const mVec3& point, bool horizontal) const;

    cArray<ePathPoint> m_points;
    float m_fLength = 0.0f;
};

class ePathGroup : public eResourceGroup<ePathGroup, ePath, 25, "ePathGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<ePath, cObject>;
extern template class cReflected<ePathGroup, cGroup>;
