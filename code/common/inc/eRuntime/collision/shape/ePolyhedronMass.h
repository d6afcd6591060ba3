#pragma once

// ePolyhedronMass: the mass properties of a closed polyhedron given as polygons (volume,
// centre, diagonal inertia per unit mass, by the polyhedral integration of surface
// integrals), and the clip that integrates the part of a polyhedron below a plane. Shared
// by the box, capsule, multi-sphere and convex hull. A plain value kept on the caller's
// stack; nothing is allocated.

#include "mAlgebra/mVec3.h"

#include <cstdint>

class eDragAreaUtil;
class mPlane;

class ePolyhedronMass {
public:
    static constexpr int kMaxPoints = 256; // vertices, points of one polygon, cut segments

    // Starts from nothing.
    void Clear();
    // Adds the polygon points[0..count) (counter-clockwise seen from outside), fanned from
    // its first point.
    void AddPolygon(const mVec3* points, int count);
    // Turns the sums into the volume, the centre and the inertia diagonal; a zero volume
    // leaves centre and inertia zero.
    void Finish();

    float GetVolume() const { return m_volume; }
    const mVec3& GetCentre() const { return m_centre; }
    // Per unit mass, about the centre of the coordinates (not the centroid).
    const mVec3& GetInertia() const { return m_inertia; }

    // The part of the polyhedron below plane (n·p ≤ d, in the vertices' space): integrated
    // into this record, its clipped faces (not the cap) handed to drag as triangle fans when
    // drag is given. Faces are faceCount lists of faceSizes[f] byte indices, back to back in
    // faceIndices. False, with the record zero, when the vertices, a polygon or the cut
    // segments exceed kMaxPoints.
    bool ClipUnderPlane(const mVec3* vertices, int vertexCount, const uint8_t* faceIndices, const uint8_t* faceSizes,
                        int faceCount, const mPlane& plane, eDragAreaUtil* drag);

    // Every face of the polyhedron to drag as triangle fans (q0, qk, qk+1).
    static void AddFacesToDrag(const mVec3* vertices, const uint8_t* faceIndices, const uint8_t* faceSizes,
                               int faceCount, eDragAreaUtil* drag);

private:
    float m_volumeSum = 0.0f;
    mVec3 m_firstSums = mVec3(0.0f); // ∫x, ∫y, ∫z before scaling
    mVec3 m_secondSums = mVec3(0.0f); // ∫x², ∫y², ∫z² before scaling
    float m_volume = 0.0f;
    mVec3 m_centre = mVec3(0.0f);
    mVec3 m_inertia = mVec3(0.0f);
};
