#pragma once

// gcDoEntityCastRay: "Entity Cast Ray", the script action that casts a ray, or a swept
// sphere, into the current map's world from an entity (or one of its nodes), a camera or a
// point of the screen, along a heading and pitch or towards a target object. On a hit it
// may raise the hit surface's "OnTouchedCastRay", then runs its own "OnCollide" with the
// hit frame as the event's location, the caster as initiator, the entity hit as first
// participant and the hit distance as Param1. Owns its values, references, event and the
// storage of its ignore list, all in its own pool. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEntityHelper.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBitmask.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/text/cName.h"

#include "mAlgebra/mBasis.h"

#include <cstdint>

class gcEntity;

class gcDoEntityCastRay : public cReflected<gcDoEntityCastRay, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityCastRay", .friendlyName = "Entity Cast Ray", .id = 281,
        .flags = 128};
    static constexpr unsigned int kVersion = 20; // written; 19 carries the same fields
    // 16 and 17 store no sphere fields, 16 to 18 neither "Hit Soft Surfaces" nor "Relative offsets".
    static constexpr unsigned int kOldestVersion = 16;
    static constexpr unsigned int kSphereSince = 18;
    static constexpr unsigned int kLateFlagsSince = 19;
    static constexpr int kMaxIgnoreEntitiesShown = 1024; // the most an editor offers

    // "Mode": where the ray starts and where it goes.
    enum gcEntityCastRayTypes : int32_t {
        kFromEntity = 1, // the entity or its node, along its heading and pitch plus the offsets
        kFromCamera = 2, // the camera, along its heading and pitch plus the offsets
        kFromEntityToObject = 3, // the entity or its node, towards the target object
        kFromCameraToObject = 4, // the camera, towards the target object
        kFromScreenXY = 5, // the world point under a screen position, away from the camera
    };

    explicit gcDoEntityCastRay(cBase* owner) : cReflected(owner) {}

    // The hit distance, or OnCollide's result when it holds actions; 0.0 when nothing was
    // hit or nothing could be cast (no source, no target, no map, an unknown mode).
    float Evaluate() const override;
    // "<entity>.hand2.CastRay( 10m ), offset_heading[5]", "<camera>.CastSphere( max_dist=0m,
    // [center] ), towards( Entity( <Participant1> ) )" and so on.
    void GetText(gcText& out) const override;

    // "." and the node name followed by the index's text, when that is not empty.
    static void AppendNodeText(gcText& out, const cName& node, const gcDesiredValue& index);
    // node alone without an index expression; else "%s%i" with the index truncated.
    static cName GetNodeName(const cName& node, const gcDesiredValue& index);
    // Row 1 the normal, row 0 normal × a reference axis (normalised), row 2 row 0 × normal.
    static mBasis BuildHitFrame(const mVec3& normal);

    gcEntityCastRayTypes GetMode() const { return m_Mode; }
    void SetMode(gcEntityCastRayTypes mode) { m_Mode = mode; }
    const cName& GetFromNode() const { return m_FromNode; }
    void SetFromNode(const cName& node) { m_FromNode = node; }
    const cName& GetTargetNode() const { return m_TargetNode; }
    void SetTargetNode(const cName& node) { m_TargetNode = node; }
    gcEvent& GetOnCollide() { return m_OnCollide; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredCamera& GetCamera() { return m_Camera; }
    gcDesiredValue& GetDistance() { return m_Distance; }
    gcDesiredValue& GetHeadingOffset() { return m_HeadingOffset; }
    gcDesiredValue& GetPitchOffset() { return m_PitchOffset; }
    const gcDesiredObject* GetTargetObject() const { return m_TargetObject.Get(); }
    // Takes target (owned from now on; null deletes the one held).
    void SetTargetObject(gcDesiredObject* target) { m_TargetObject = target; }
    const gcDesiredEventParams* GetOverrideParams() const { return m_OverrideParams.Get(); }
    void SetOverrideParams(gcDesiredEventParams* params) { m_OverrideParams = params; }
    cArray<gcDesiredEntityHelper>& GetIgnoreEntities() { return m_IgnoreEntities; }
    const cArray<gcDesiredEntityHelper>& GetIgnoreEntities() const { return m_IgnoreEntities; }
    // Component 0, 1, 2: x, y, z.
    gcDesiredValue& GetFromOffset(int axis) { return m_FromOffset[axis]; }
    gcDesiredValue& GetToOffset(int axis) { return m_ToOffset[axis]; }
    const cBitmask& GetSurfaceMask() const { return m_SurfaceMask; }
    void SetSurfaceMask(const cBitmask& mask) { m_SurfaceMask = mask; }
    bool GetGenerateSurfaceTouch() const { return m_GenerateSurfaceTouch; }
    void SetGenerateSurfaceTouch(bool on) { m_GenerateSurfaceTouch = on; }
    bool GetLOSTest() const { return m_LOSTest; }
    void SetLOSTest(bool on) { m_LOSTest = on; }
    bool GetHitSoftSurfaces() const { return m_HitSoftSurfaces; }
    void SetHitSoftSurfaces(bool on) { m_HitSoftSurfaces = on; }
    bool GetRelativeOffsets() const { return m_RelativeOffsets; }
    void SetRelativeOffsets(bool on) { m_RelativeOffsets = on; }
    gcDesiredEnumerationEntry& GetSurfaceParameter() { return m_SurfaceParameter; }
    gcDesiredValue& GetFromNodeIndex() { return m_FromNodeIndex; }
    gcDesiredValue& GetTargetNodeIndex() { return m_TargetNodeIndex; }
    gcDesiredValue& GetSphereRadius() { return m_SphereRadius; }
    gcDesiredValue& GetNumSlides() { return m_NumSlides; }
    bool GetUseContactLoc() const { return m_UseContactLoc; }
    void SetUseContactLoc(bool on) { m_UseContactLoc = on; }

    static const cFields& Fields();

private:
    struct tRay; // one evaluation's start, direction and length

    // Step 2 of the evaluation by mode: false when nothing is to be cast.
    bool BuildFromEntity(tRay& ray) const;
    bool BuildFromCamera(tRay& ray) const;
    bool BuildFromScreen(tRay& ray) const;
    bool BuildToObject(tRay& ray) const;
    // The entity the reference finds when this machine controls it, else null.
    gcEntity* GetLocalEntity() const;
    // The target's point moved by toOffset along its frame (modes 3 and 4); false, warned,
    // for no target or one of another type.
    bool FindTarget(const mVec3& toOffset, mVec3* end) const;
    // The cast and the events of its hit.
    float Cast(const tRay& ray) const;

    // The editor's conditions.
    bool IsModeOdd() const { return (m_Mode & 1) != 0; }
    bool UsesCamera() const { return m_Mode == kFromCamera || m_Mode == kFromCameraToObject || m_Mode == kFromScreenXY; }
    bool UsesAngles() const { return m_Mode == kFromEntity || m_Mode == kFromCamera; }
    bool UsesTarget() const { return m_Mode == kFromEntityToObject || m_Mode == kFromCameraToObject; }
    bool HasSphere() const { return m_SphereRadius.Get() != nullptr; }
    bool HasNoSphere() const { return !HasSphere(); }
    bool IsSurfaceTouchOn() const { return m_GenerateSurfaceTouch; }
    // The offsets' components as the editor reaches them.
    template <int Axis>
    cBase* GetFromOffsetValue() const
    {
        return m_FromOffset[Axis].Get();
    }
    template <int Axis>
    cBase* GetToOffsetValue() const
    {
        return m_ToOffset[Axis].Get();
    }

    cName m_FromNode; // "On/From Node"
    cName m_TargetNode;
    gcEvent m_OnCollide {this, "OnCollide"};
    gcDesiredEntity m_Entity {this}; // "<Initiator>"
    gcDesiredCamera m_Camera {this};
    gcEntityCastRayTypes m_Mode = kFromEntity;
    gcDesiredValue m_Distance {this};
    gcDesiredValue m_HeadingOffset {this}; // degrees
    gcDesiredValue m_PitchOffset {this}; // degrees
    cBasePtrT<gcDesiredObject> m_TargetObject {this};
    cBasePtrT<gcDesiredEventParams> m_OverrideParams {this};
    cArray<gcDesiredEntityHelper> m_IgnoreEntities;
    // In mode 5, x and y of the from offset are the screen position.
    gcDesiredValue m_FromOffset[3] {gcDesiredValue(this), gcDesiredValue(this), gcDesiredValue(this)};
    gcDesiredValue m_ToOffset[3] {gcDesiredValue(this), gcDesiredValue(this), gcDesiredValue(this)};
    cBitmask m_SurfaceMask {0xFFFFFFFFu};
    bool m_GenerateSurfaceTouch = false;
    bool m_LOSTest = false; // stop at the first hit found
    bool m_HitSoftSurfaces = false;
    bool m_RelativeOffsets = false;
    gcDesiredEnumerationEntry m_SurfaceParameter {this};
    gcDesiredValue m_FromNodeIndex {this};
    gcDesiredValue m_TargetNodeIndex {this};
    gcDesiredValue m_SphereRadius {this}; // a sphere is cast when its value is above 0
    gcDesiredValue m_NumSlides {this};
    bool m_UseContactLoc = false;
};

const cEnum* cGetEnum(gcDoEntityCastRay::gcEntityCastRayTypes);

extern template class cReflected<gcDoEntityCastRay, gcAction>;
