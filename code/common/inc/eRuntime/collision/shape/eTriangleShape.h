#pragma once

// eTriangleShape: one triangle, built on the stack by the mesh and heightmap pair tests,
// which set its vertices and edge flags; it never starts a pair (Collide(eShape) is false)
// and has no volume. Its projections and point support use the stored vertices as they are.
// Main thread only.

#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eTriangleShape : public cReflected<eTriangleShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eTriangleShape", .friendlyName = "TriangleShape", .id = 725};
    // Of its own empty block around the shape's, the only one read: the vertices and flags
    // are the creator's.
    static constexpr unsigned int kVersion = 1;

    explicit eTriangleShape(cBase* owner) : cReflected(owner) {}

    const mVec3& GetVertex(int index) const { return m_vertices[index]; }
    const mVec3* GetVertices() const { return m_vertices; }
    void SetVertices(const mVec3& p0, const mVec3& p1, const mVec3& p2);
    uint32_t GetEdgeFlags() const { return m_edgeFlags; }
    // Bit i allows contacts on the edge from vertex i to vertex i + 1 (wrapping).
    void SetEdgeFlags(uint32_t flags) { m_edgeFlags = flags; }

    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override;
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override;
    bool GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    bool GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    bool Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    void GetInertialTensor(float mass, mVec3* outDiagonal) const override;
    float GetVolume() const override;
    void GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                             mVec3* outCentre) const override;
    void GetAABB(mBox* outBox, const mOCS& frame) const override;
    void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const override;
    void GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const override;
    void GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const override;

    // The least and greatest dot(axis, p) over three vertices.
    static void GetLocalProjectedMinMax(const mVec3* vertices, const mVec3& axis, float* outMin, float* outMax);

private:
    mVec3 m_vertices[3] = {mVec3(0.0f), mVec3(0.0f), mVec3(0.0f)}; // P0, P1, P2, local
    uint32_t m_edgeFlags = 0;
};

extern template class cReflected<eTriangleShape, eShape>;
