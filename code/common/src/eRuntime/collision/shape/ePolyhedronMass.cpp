/*
 * Computes volume, centre and inertia of a solid from its faces alone, for a whole body or for the
 * part of it below a plane. AddPolygon adds each face to running sums, and Finish turns the sums
 * into results, so Clear has to come before the first face and Finish after the last.
 * ClipUnderPlane does that whole sequence itself: it cuts the faces at the plane, collects the cut
 * edges, chains them into a cap that closes the solid and adds the cap as one more face. The sums
 * are signed, so faces must be wound consistently.
 */
#include "eRuntime/collision/shape/ePolyhedronMass.h"

#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mPolygonClip.h"

#include <cmath>

namespace {
// Used both for matching segment ends and for deciding whether the cap's normal agrees with the
// plane's.
constexpr float kPointTolerance = 1e-5f;

// One edge of the cap, left where the plane crosses a face. Its direction carries no meaning.
struct cSegment {
    mVec3 a;
    mVec3 b;
};

void AddFanToDrag(const mVec3* points, int count, eDragAreaUtil* drag)
{
    // A polygon of n points gives n - 2 triangles around its first point; fewer than three points
    // give none.
    for (int k = 1; k + 1 < count; ++k) {
        drag->AddTriangle(points[0], points[k], points[k + 1]);
    }
}

// Walks the segments from the first, each time taking an unused one that starts or ends
// where the chain ends; stops when none does or the chain closes. The count of points.
int ChainSegments(const cSegment* segments, int segmentCount, mVec3* outPoints)
{
    // Needs at least one segment, since the first one seeds the chain, and no more than
    // kMaxPoints, the size of this array.
    bool used[ePolyhedronMass::kMaxPoints] = {};
    used[0] = true;
    outPoints[0] = segments[0].a;
    outPoints[1] = segments[0].b;
    int count = 2;
    for (bool extended = true; extended && count < ePolyhedronMass::kMaxPoints;) {
        extended = false;
        const mVec3& end = outPoints[count - 1];
        for (int s = 1; s < segmentCount; ++s) {
            if (used[s]) {
                continue;
            }
            // Neighbouring faces may store their cuts in either direction, so both ends are
            // compared. For segments PQ, RP, RQ the chain starts P, Q, takes RQ backwards to reach
            // R, then RP leads back to P and the count is 3.
            const bool fromA = segments[s].a.ApproxEqual(end, kPointTolerance);
            if (!fromA && !segments[s].b.ApproxEqual(end, kPointTolerance)) {
                continue;
            }
            used[s] = true;
            const mVec3& next = fromA ? segments[s].b : segments[s].a;
            // The closing point equals the first and is not stored again, so the polygon has no
            // zero-length edge at its end.
            if (next.ApproxEqual(outPoints[0], kPointTolerance)) {
                return count;
            }
            outPoints[count++] = next;
            extended = true;
            break;
        }
    }
    return count;
}

void Reverse(mVec3* points, int count)
{
    for (int i = 0, j = count - 1; i < j; ++i, --j) {
        const mVec3 kept = points[i];
        points[i] = points[j];
        points[j] = kept;
    }
}
} // namespace

void ePolyhedronMass::Clear()
{
    *this = ePolyhedronMass();
}

// Per coordinate u0, u1, u2 of a triangle's corners: f1 = Σu, f2 and f3 the sums of the
// second- and third-degree monomials, weighted by the triangle's area vector w.
void ePolyhedronMass::AddPolygon(const mVec3* points, int count)
{
    const mVec3& a = points[0];
    for (int k = 1; k + 1 < count; ++k) {
        const mVec3& b = points[k];
        const mVec3& c = points[k + 1];
        mVec3 ab;
        mVec3 ac;
        mVec3 w;
        ab.Sub(b, a);
        ac.Sub(c, a);
        // w has twice the triangle's area as its length and points to the side its winding faces.
        // Faces turned towards the origin thereby subtract, which lets the origin lie inside or
        // outside the solid.
        w.Cross(ab, ac);
        for (int i = 0; i < 3; ++i) {
            const float u0 = a[i];
            const float u1 = b[i];
            const float u2 = c[i];
            const float f1 = u0 + u1 + u2;
            const float g = u0 * u0 + u1 * (u0 + u1);
            const float f2 = g + u2 * f1;
            const float f3 = u0 * u0 * u0 + u1 * g + u2 * f2;
            // One axis is enough for the volume. For a unit cube from 0 to 1, the two triangles at
            // x = 1 each have w.x = 1 and f1 = 3, which makes 6, and Finish divides by 6.
            if (i == 0) {
                m_volumeSum += w.x * f1;
            }
            m_firstSums[i] += w[i] * f2;
            m_secondSums[i] += w[i] * f3;
        }
    }
}

void ePolyhedronMass::Finish()
{
    m_volume = m_volumeSum / 6.0f;
    // Nothing below the plane or a flat solid would divide by zero; centre and inertia are zero
    // then.
    if (m_volume == 0.0f) {
        m_centre = mVec3(0.0f);
        m_inertia = mVec3(0.0f);
        return;
    }
    m_centre.Scale(m_firstSums, 1.0f / (24.0f * m_volume));
    mVec3 second;
    second.Scale(m_secondSums, 1.0f / (60.0f * m_volume));
    // Inertia per unit of mass, about the origin of the points and not about the centre. For the
    // unit cube from 0 to 1 each second moment is 20 / 60 = 1/3, so each component is 2/3.
    m_inertia = mVec3(second.y + second.z, second.x + second.z, second.x + second.y);
}

// True means the clip was carried out, even when nothing lies below the plane and the volume is 0.
// False means a limit was exceeded or an index was out of range, and the results are cleared. The
// plane must be in the space of the vertices.
bool ePolyhedronMass::ClipUnderPlane(const mVec3* vertices, int vertexCount, const uint8_t* faceIndices,
                                     const uint8_t* faceSizes, int faceCount, const mPlane& plane, eDragAreaUtil* drag)
{
    Clear();
    if (vertexCount > kMaxPoints) {
        return false;
    }
    const mVec3 normal = plane.GetNormal();
    float depth[kMaxPoints]; // below the plane, positive
    for (int v = 0; v < vertexCount; ++v) {
        depth[v] = plane.GetOffset() - normal.Dot(vertices[v]);
    }
    cSegment segments[kMaxPoints];
    int segmentCount = 0;
    mVec3 polygon[kMaxPoints];
    const uint8_t* face = faceIndices;
    // The step order counts: face moves on by the size of the current face before f is raised.
    for (int f = 0; f < faceCount; face += faceSizes[f], ++f) {
        const int size = faceSizes[f];
        float faceDepth[kMaxPoints];
        for (int k = 0; k < size; ++k) {
            if (face[k] >= vertexCount) {
                Clear();
                return false;
            }
            faceDepth[k] = depth[face[k]];
        }
        int count = 0;
        bool full = false;
        const auto add = [&](const mVec3& point) {
            full = full || count == kMaxPoints;
            if (!full) {
                polygon[count++] = point;
            }
        };
        int crossings = 0;
        mVec3 crossing[2];
        const auto keep = [&](int k) { add(vertices[face[k]]); };
        const auto cut = [&](int k, int l) {
            const mVec3 point =
                mPolygonClip::CutBetween(vertices[face[k]], vertices[face[l]], faceDepth[k], faceDepth[l]);
            if (crossings < 2) {
                crossing[crossings] = point;
            }
            // Counts on past two, although only two points are kept, so the test for exactly two
            // can reject a face with more cuts.
            ++crossings;
            add(point);
        };
        // A corner on the plane next to one above it counts as a cut: the cap is built from
        // the two cuts of each face the plane crosses.
        mPolygonClip::Walk(faceDepth, size, mPolygonClip::mTies_CutAtCorner, keep, cut);
        if (full) {
            Clear();
            return false;
        }
        if (crossings == 2) {
            if (segmentCount >= kMaxPoints) {
                Clear();
                return false;
            }
            segments[segmentCount++] = {crossing[0], crossing[1]};
        }
        if (count >= 3) {
            AddPolygon(polygon, count);
            if (drag != nullptr) {
                AddFanToDrag(polygon, count, drag);
            }
        }
    }
    // A cap needs at least three edges. Without it the clipped surface would be open and the sums
    // would not describe a solid. It is left out of the drag, as it is no face of the body.
    if (segmentCount >= 3) {
        const int count = ChainSegments(segments, segmentCount, polygon);
        if (count > 2) {
            mVec3 capNormal;
            capNormal.MakeNormal(polygon[0], polygon[1], polygon[2]);
            // The kept part lies below the plane, so the cap must face along the plane normal.
            // Opposite winding gives a dot product of -1, a difference of 2, and the points are
            // reversed.
            if (std::fabs(capNormal.Dot(normal) - 1.0f) > kPointTolerance) {
                Reverse(polygon, count);
            }
            AddPolygon(polygon, count);
        }
    }
    Finish();
    return true;
}

// Counterpart for a body that needs no clipping: the faces go to the drag whole, and the mass sums
// are not touched.
void ePolyhedronMass::AddFacesToDrag(const mVec3* vertices, const uint8_t* faceIndices, const uint8_t* faceSizes,
                                     int faceCount, eDragAreaUtil* drag)
{
    if (drag == nullptr) {
        return;
    }
    mVec3 polygon[kMaxPoints];
    const uint8_t* face = faceIndices;
    for (int f = 0; f < faceCount; face += faceSizes[f], ++f) {
        for (int k = 0; k < faceSizes[f]; ++k) {
            polygon[k] = vertices[face[k]];
        }
        AddFanToDrag(polygon, faceSizes[f], drag);
    }
}
