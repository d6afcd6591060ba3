/*
 * Describes the part of a shape that supports a contact: a point, edge, triangle, face or circle.
 * Each setter stores the kind and the fields that belong to it, leaving the rest as they were. A
 * reader must therefore look at kind first, since other fields may still hold values from an
 * earlier use.
 */
#include "eRuntime/collision/eCollisionSupport.h"

#include <cassert>

void eCollisionSupport::CopyVertices(int numVerts, const mVec3* verts)
{
    // The caller has to keep the count within 0 to 64. The vertices are copied, so verts need only
    // last for the call.
    assert(numVerts >= 0 && numVerts <= kMaxVertices && "a support holds at most 64 vertices");
    for (int i = 0; i < numVerts; ++i) {
        vertices[i] = verts[i];
    }
    numVertices = numVerts;
}

void eCollisionSupport::SetPoint(int numVerts, const mVec3* verts, int id)
{
    CopyVertices(numVerts, verts);
    kind = kPoint;
    featureIds[0] = id;
    numFeatureIds = 1;
}

void eCollisionSupport::SetEdge(int numVerts, const mVec3* verts, int id0, int id1, uint32_t flags)
{
    CopyVertices(numVerts, verts);
    kind = kEdge;
    featureIds[0] = id0;
    featureIds[1] = id1;
    numFeatureIds = 2;
    edgeFlags = flags;
}

void eCollisionSupport::SetTriangle(const mVec3& p0, const mVec3& p1, const mVec3& p2, uint32_t flags)
{
    const mVec3 corners[3] = {p0, p1, p2};
    CopyVertices(3, corners);
    kind = kTriangle;
    // A triangle stands alone, so its features are simply numbered 0, 1 and 2 and its face 0.
    for (int i = 0; i < 3; ++i) {
        featureIds[i] = i;
    }
    numFeatureIds = 3;
    edgeFlags = flags;
    faceId = 0;
}

void eCollisionSupport::SetQuad(int numVerts, const mVec3* verts, int id0, int id1, int id2, int id3, int face)
{
    CopyVertices(numVerts, verts);
    // A quad is a kFace with exactly four ids, however many vertices are passed.
    kind = kFace;
    featureIds[0] = id0;
    featureIds[1] = id1;
    featureIds[2] = id2;
    featureIds[3] = id3;
    numFeatureIds = 4;
    faceId = face;
}

void eCollisionSupport::SetFace(int numVerts, const mVec3* verts, int numIds, const uint8_t* ids, int face)
{
    assert(numIds >= 0 && numIds <= kMaxVertices && "a face names at most 64 vertices");
    CopyVertices(numVerts, verts);
    kind = kFace;
    // The ids have a count of their own, which may differ from the number of vertices.
    for (int i = 0; i < numIds; ++i) {
        featureIds[i] = ids[i];
    }
    numFeatureIds = numIds;
    faceId = face;
}

void eCollisionSupport::SetCircle(const mOCS& frame, float radius, int face)
{
    kind = kCircle;
    circleFrame = frame;
    circleRadius = radius;
    faceId = face;
}

void eCollisionSupport::Xform(const mOCS& frame)
{
    // A circle is described by circleFrame and not by vertices, and it stays in the frame it was
    // set with.
    if (kind == kCircle) {
        return;
    }
    for (int i = 0; i < numVertices; ++i) {
        vertices[i].Xform(vertices[i], frame);
    }
}
