#pragma once

// mPolygonClip: one step of polygon clipping (Sutherland–Hodgman): the part of a polygon on
// the inner side of a plane, for a polygon whose corners come with their signed distances
// from the plane (inner side positive). Walk tells, in the polygon's order, which corners
// stay and which edges the plane cuts; the caller builds the clipped polygon from them,
// with its own tags and room, taking each cut point from a Cut function. Shared by the
// portal's frustum narrowing, the contact clipper and the polyhedron's clip below a plane.
// Only static functions; the type holds nothing.

#include "mAlgebra/mVec3.h"

class mPolygonClip {
public:
    // A corner on the plane (distance zero) always stays; what it does to the edges beside it.
    enum mTies : int {
        // Nothing: an edge is cut only where its corners lie strictly on opposite sides, so a
        // corner on the plane stands for the cut once.
        mTies_Strict,
        // An edge from it to a corner outside is cut too, at the corner itself (the clipped
        // polygon holds the corner twice). The polyhedron's clip below a plane builds the cap
        // from exactly two cuts of each face the plane crosses, and a face the plane enters
        // through a corner gives its second cut only so.
        mTies_CutAtCorner,
    };

    // For each corner k in order: keep(k) when it stays (distance >= 0), then cut(k, l) when
    // the plane cuts the edge to the next corner l (the last corner's next is the first). Two
    // corners are a segment, not a polygon: its closing edge is the segment again, so only
    // its first edge can be cut.
    template <class Keep, class Cut>
    static void Walk(const float* distance, int count, mTies ties, Keep&& keep, Cut&& cut)
    {
        const int edges = count == 2 ? 1 : count;
        for (int k = 0; k < count; ++k) {
            const int l = k + 1 == count ? 0 : k + 1; // not %: a division per corner
            if (distance[k] >= 0.0f) {
                keep(k);
            }
            if (k < edges && IsCut(distance[k], distance[l], ties)) {
                cut(k, l);
            }
        }
    }

    // Two ways to the point where the plane cuts the edge v → w, v + (w − v)·t, equal but for
    // rounding; each caller keeps the one its results were fixed with. Along the plane's
    // normal from v's distance dv (the portal and the contact clipper): t = −dv / normal·(w − v).
    static mVec3 CutAlongNormal(const mVec3& v, const mVec3& w, const mVec3& normal, float dv);
    // From both distances (the polyhedron's clip): t = dv / (dv − dw).
    static mVec3 CutBetween(const mVec3& v, const mVec3& w, float dv, float dw);

private:
    static bool IsCut(float dk, float dl, mTies ties)
    {
        if (ties == mTies_CutAtCorner) {
            return (dk < 0.0f) != (dl < 0.0f);
        }
        return (dk > 0.0f && dl < 0.0f) || (dk < 0.0f && dl > 0.0f);
    }
};
