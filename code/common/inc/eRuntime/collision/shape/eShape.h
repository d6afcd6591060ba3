#pragma once

// eShape: the abstract collision shape. It knows only its own geometry in its own local
// space; whoever places it passes the frame with every call. Owned by the object that holds
// it (mesh, model template, heightmap template, compound parent) and made in that object's
// pool; main thread only. Its virtual operations keep their order: the physics pair and the
// narrow phase route through them (Collide(eShape) calls the partner's typed Collide).

#include "cFoundation/object/cReflected.h"
#include "cFoundation/text/cName.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>
#include <optional>

class cFile;
class cMemPool;
class eBoxShape;
class eCapsuleShape;
class eCollisionContactInfo;
class eCollisionHandlerVolume;
class eCollisionInfo;
class eCollisionSupport;
class eCompoundShape;
class eContactCollector;
class eConvexHullShape;
class eCylinderShape;
class eDragAreaUtil;
class eHeightmapShape;
class eMeshShape;
class eMultiSphereShape;
class eSphereShape;
class mBox;
class mCollideHit;
class mCollideInfo;
class mPlane;
class mRay;
class mSphere;
class mTriangle;
class mVec3;

class eShape : public cReflected<eShape, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eShape", .friendlyName = "Shape", .id = 551, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the shape block, the only one read
    // The tolerance on the cosines of a support direction within which the shapes take a
    // face or an edge, rather than one point, as the support feature.
    static constexpr float kSupportTolerance = 5e-5f;

    // Empty name, zero indices, identity frame, bounding radius −1, thickness 0 until the
    // shape is read or built.
    explicit eShape(cBase* owner);
    eShape(const eShape&) = delete;
    // The base fields, the frame, the bounding radius and the thickness.
    eShape& operator=(const eShape& source);

    // The shape block: name, surface index, node index, frame origin, frame rows. Version
    // 1 only; another version is skipped whole and gives false, and a block too short for
    // the fields changes nothing. Leaves the thickness alone (the derived classes
    // recompute it).
    static const cFields& Fields();

    // Whether the swept and embedded handlers can move this shape.
    virtual bool CanSweep() const;
    // The casts and contact queries take their inputs in the shape's local space.
    virtual bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                         float* outDistance) const = 0;
    virtual bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info,
                            mVec3* outCentre, mVec3* outNormal, float* outDistance) const = 0;
    // Swept contacts of count spheres along their sweeps, added to the collector; true when
    // any was added.
    virtual bool GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                  const eCollisionInfo& info, eContactCollector* collector) const = 0;
    // Embedded contacts (penetrations at rest) of count spheres; true when any was added.
    virtual bool GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                  eContactCollector* collector) const = 0;
    // The volume a collision handler moves for this shape, placed at position (embedded) or
    // at the sweep's start (swept), written into the caller's own record so that handlers
    // may nest; false for shapes that hand out no handler.
    virtual bool GetCollisionHandler(const mVec3& position, eCollisionHandlerVolume* outVolume) const;
    virtual bool GetCollisionHandler(const mCollideInfo& sweep, eCollisionHandlerVolume* outVolume) const;
    // The axis-aligned box of the shape placed by frame, in frame's space.
    virtual void GetAABB(mBox* outBox, const mOCS& frame) const = 0;

    // Typed pair entries, reached from the untyped entry of the partner, which is the first
    // shape of the pair: contact normals run from other to this. thisPrimitive and
    // otherPrimitive name a mesh leaf or heightmap tile (0 otherwise). The base answers
    // through the mesh, heightmap, compound, multi-sphere and generic convex tests.
    virtual bool Collide(const eHeightmapShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    virtual bool Collide(const eMeshShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    virtual bool Collide(const eCompoundShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    virtual bool Collide(const eConvexHullShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    virtual bool Collide(const eCylinderShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    virtual bool Collide(const eCapsuleShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    virtual bool Collide(const eMultiSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    virtual bool Collide(const eSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    virtual bool Collide(const eBoxShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const;
    // The untyped entry, called on the first shape A of a pair: calls the partner's typed
    // slot for A's class with the arguments swapped. Normals run from A to the partner.
    virtual bool Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                         const mOCS& otherFrame, eCollisionContactInfo* info) const = 0;

    // The diagonal of the inertia tensor of a solid of mass about the local origin, local axes.
    virtual void GetInertialTensor(float mass, mVec3* outDiagonal) const = 0;
    virtual float GetVolume() const = 0;
    // The volume of the placed shape below plane (n·p < d) and its centre in frame's space;
    // the wetted surface goes to drag. The base writes volume 0 and leaves the rest.
    virtual void GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                                     mVec3* outCentre) const;
    // The least and greatest dot(axis, p) over the placed shape; the base writes 0 to both.
    virtual void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const;
    // The feature furthest against direction (unit); the base leaves it untouched.
    virtual void GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const;
    // A point of the placed shape furthest along direction (unit); the base writes zero.
    virtual void GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const;
    // True, with the rolling radius, for shapes that roll; the base writes 0 and says false.
    virtual bool NeedsRollingFriction(float* outRadius) const;

    // A hit of a query sphere on candidate info, given in the shape's local space, added to
    // the collector with the candidate's geometry, collider, owner and surface: swept hits
    // as swept contacts, resting ones (depth in the hit's distance) as embedded contacts.
    // A swept hit on a triangle of the shape also gives where on it (mTriangle::mTriColPos)
    // and the triangle.
    static void AddSweptContact(const mCollideHit& hit, const eCollisionInfo& info, eContactCollector* collector,
                                uint32_t location = 0, const mTriangle* triangle = nullptr);
    static void AddEmbedContact(const mCollideHit& hit, const eCollisionInfo& info, eContactCollector* collector);

    // thickness = 0.49 × the smallest side of the local bounding box (GetAABB in identity).
    void ComputeMinAxis();

    using cBase::GetName;
    const cName& GetName() const { return m_name; }
    void SetName(const cName& name) { m_name = name; }
    uint32_t GetSurfaceIndex() const { return m_surfaceIndex; }
    void SetSurfaceIndex(uint32_t index) { m_surfaceIndex = index; }
    uint32_t GetNodeIndex() const { return m_nodeIndex; }
    void SetNodeIndex(uint32_t index) { m_nodeIndex = index; }
    const mOCS& GetLocalFrame() const { return m_localFrame; }
    void SetLocalFrame(const mOCS& frame) { m_localFrame = frame; }
    float GetBoundingRadius() const { return m_boundingRadius; }
    void SetBoundingRadius(float radius) { m_boundingRadius = radius; }
    float GetThickness() const { return m_thickness; }

protected:
    // A row of a shape class's table that stores nothing: on read it fails the block,
    // logged, unless Bytes bytes of fields follow, so a short block changes none of them.
    void WriteNothing(cWriteBlock& /*block*/) const {}
    template <unsigned int Bytes>
    bool ReadFieldBytes(cReadBlock& block)
    {
        return HasFieldBytes(block, Bytes, GetType()->GetName());
    }
    // The hooks of a derived shape's block over the shape block it holds: once the block
    // read, the base fields read with it stand; when it failed they get back what they
    // held, so a refused block leaves no half-read base behind.
    void KeepReadFields() { m_beforeRead.reset(); }
    void RestoreReadFields();
    // For a pair test run with this shape first from a typed slot: when it touched, the
    // normals are turned to run from the partner, the first shape of the pair. Its result.
    static bool ReverseNormals(bool touched, eCollisionContactInfo* info);
    // True when the block still holds bytes bytes of fields; false, logged for the class.
    static bool HasFieldBytes(const cReadBlock& block, unsigned int bytes, const char* className);

private:
    // The base fields a read replaced, until the derived block it is part of has read.
    struct eReadFields {
        cName name;
        uint32_t surfaceIndex = 0;
        uint32_t nodeIndex = 0;
        mOCS localFrame;
    };

    // The guard row of the shape block, which also keeps the fields it is about to replace.
    bool ReadShapeFieldBytes(cReadBlock& block);

    cName m_name;
    uint32_t m_surfaceIndex = 0; // into the owner's surface list
    uint32_t m_nodeIndex = 0; // of the owning model's node that carries the shape
    mOCS m_localFrame = mOCS::Identity(); // placement in the owner's space; never applied by the shape itself
    float m_boundingRadius = -1.0f; // about the local origin; −1 until read or built
    float m_thickness = 0.0f; // 0.49 × the smallest local box side
    std::optional<eReadFields> m_beforeRead; // not stored, not copied
};

extern template class cReflected<eShape, cBase>;
