#pragma once

// eDynamicModel: the animated, skinned model placed in a world, made from an
// eDynamicModelTemplate whose mesh is an eDynamicMesh. It poses the mesh from a stack of
// animation states, partial, look-at and node controllers, collides through one rigid-body
// state per mesh shape, skins and culls itself once per frame for all cameras and wears one
// of its template's skins. It owns its colour stream, its keyframed and physics controllers
// and all its arrays; a copy owns copies of them. The template, mesh, skin and sets belong
// to their groups. Main thread, except that Reset and Read may run on the loader thread
// (device calls under the device lock).
//
// The operations live in files by concern: eDynamicModel.cpp (construction, reset,
// validity, copy, destruction), eDynamicModelFile.cpp and eDynamicModel_pc.cpp (the block
// and the colour stream), eDynamicModelAnimation.cpp (posing), eDynamicModelColliders.cpp
// (colliders and physics controllers), eDynamicModelSkinning.cpp, eDynamicModelCull.cpp,
// eDynamicModelShadow.cpp (skinning, culling and drawing, the shadow volume) and
// eDynamicModelSkin.cpp (skins, material sets and appearance).

#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/anim/eModelLookAtController.h"
#include "eRuntime/anim/eModelMorphState.h"
#include "eRuntime/anim/eModelNodeController.h"
#include "eRuntime/anim/eModelPartialAnimationController.h"
#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/render/device/eDynamicChunkHandle.h"
#include "eRuntime/system/ePlatformWriteTable.h"
#include "eRuntime/view/eColor.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>

class eAnimation;
class eDynamicMesh;
class eDynamicModelTemplate;
class eModelMtlSet;
class ePhysicsController;
class eShape;
class eSkin;
class eStaticModelColorStream;
class eSurface;
class eSurfaceSet;
class mQuat;
class mVec3;

class eDynamicModel : public cReflected<eDynamicModel, eDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDynamicModel", .friendlyName = "Dynamic Model", .id = 45};
    static constexpr unsigned int kVersion = 3; // of the model's own block
    static constexpr unsigned int kOldestVersion = 2; // no lighting id
    static constexpr unsigned int kPlatformVersion = 1; // of the colour stream block
    static constexpr int kNumAnimationStates = 4; // the full-body stack

    // Bits of the dynamic geometry flags that belong to the model.
    enum eDynamicModelFlags : uint8_t {
        kDynModelGridColor = 0x40, // the light colour follows the room's light grid
        kDynModelSnapColor = 0x80, // the next light-grid colour is taken at once
    };

    using PlatformWriter = ePlatformWriteTable<eDynamicModel>::Writer;

    // The writer of one target platform's colour stream block; false (logged) outside the table.
    static bool SetPlatformWrite(int platform, PlatformWriter writer);

    explicit eDynamicModel(cBase* owner);
    eDynamicModel(const eDynamicModel&) = delete;
    // Destroys the controllers, frees the colour stream and the arrays; the geometry parts
    // detach the model and take it out of the ring and the world.
    ~eDynamicModel() override;
    // Every field after the geometry part. The copy owns a colour stream and controllers of
    // its own, made like the source's, and its colliders belong to its own controllers.
    eDynamicModel& operator=(const eDynamicModel& source);

    // ---- Instance, reset and file format (eDynamicModel.cpp, eDynamicModelFile.cpp) ----

    // Rebuilds the instance from the template and its mesh; without a usable mesh every
    // array is emptied and the controllers are destroyed.
    void Reset(cMemPool* pool, bool full) override;
    // Keeps the colour stream while it fits the mesh, frees it otherwise, and makes a white
    // one in the video pool of pool when the mesh wants one and there is none.
    void PlatformReset(cMemPool* pool, bool full);

    // Versions 2 and 3: the geometry part, the lighting id (version 3) and the colour stream
    // block. Another version, a failing part or a colour count the block cannot hold give
    // false with the block skipped (logged).
    static const cFields& Fields();

    // Null without a template or when its mesh does not resolve.
    const eDynamicMesh* GetMesh() const;
    const eDynamicModelTemplate* GetDynamicModelTemplate() const;

    uint32_t GetLightingId() const { return m_nLightingId; }
    void SetLightingId(uint32_t id) { m_nLightingId = id; }
    // Null when the model has none.
    const eStaticModelColorStream* GetColorStream() const { return m_pColorStream; }
    eStaticModelColorStream* GetColorStream() { return m_pColorStream; }

    // ---- Animation and per-frame update (eDynamicModelAnimation.cpp) ----

    // Pushes a full-body state; the animation's length, or -1 ticks when nothing was played.
    cTimeValue PlayAnimation(cHandleT<eAnimation> animation, cTimeValue start);
    // Pushes a state on partial controller `controller` and makes it active; the length or -1.
    cTimeValue PlayPartialAnimation(cHandleT<eAnimation> animation, int controller, cTimeValue start, float rate);
    void ResetAnimationState();
    // The newest full-body state; null when none is active.
    const eModelAnimationState* GetAnimationState() const;
    int GetNumPartialAnimationControllers() const;
    // The newest state of a partial controller; null out of range or without animation.
    eModelAnimationState* GetPartialAnimationState(int controller);
    void ResetPartialAnimationController(int controller);
    // Its states fade out and are dropped.
    void ClearPartialAnimationController(int controller);
    // The motion of node over the coming update; changes nothing.
    void CalcNodeDelta(cTimeValue elapsed, int node, mVec3* outPosition, mQuat* outRotation) const;

    // Indices are not checked: callers pass one below the count.
    int GetNumLookAtControllers() const;
    int GetNumNodeControllers() const;
    const eModelLookAtController* GetLookAtControllerState(int index) const;
    eModelNodeController* GetNodeControllerState(int index);
    void EnableLookAtController(int index, bool enable);
    void LookAtPoint(int index, const mVec3& point);
    void SetLookAtHeading(int index, float heading);
    void SetLookAtPitch(int index, float pitch);
    void SnapLookAt(int index);
    float GetLookAtHeading(int index) const;
    float GetLookAtPitch(int index) const;

    void Update(cTimeValue elapsed) override;
    // The mesh's node named name from start; -1 without template or mesh.
    int GetSubObjectIndex(cName name, int start) const override;
    // The node's frame (not range-checked).
    const mOCS* GetSubObjectToWorld(int node) const;
    // A negative node gives the model's own frame, brought up to date first.
    void GetSubObjectToWorld(int node, mOCS* out) const override;
    void SetSubObjectToWorld(int node, const mOCS& frame);
    const cArray<mOCS>& GetNodeFrames() const { return m_nodeFrames; }

    // ---- Colliders and physics controllers (eDynamicModelColliders.cpp) ----

    // Broadphase membership follows kGeomCollidable, then the dynamic geometry's change.
    void SetGeomFlagsOnOff(unsigned int on, unsigned int off) override;
    void AddToBroadphase();
    void RemoveFromBroadphase();
    bool HasCollision() const;
    cArray<eRigidBodyState>* GetColliderState() { return &m_colliders; }
    const cArray<eRigidBodyState>* GetColliderState() const { return &m_colliders; }
    unsigned int GetColliderFlags(int index) const;
    void SetColliderFlagsOnOff(int index, unsigned int on, unsigned int off);
    void GetColliderToWorld(int index, mOCS* out) const;
    // *out = the collider of the mesh shape named name, else null.
    void GetCollisionInfoFromName(const cName& name, eRigidBodyState** out);
    float GetColliderHeight() const;
    // Switches the current physics controller to the first of type (none for null).
    bool SetPhysicsController(const cType* type);
    ePhysicsController* GetCurrentPhysicsController();
    ePhysicsController* GetPhysicsControllerByShape(const eShape* shape);
    // Hands collider to controller with flags, or back to the keyframed controller for null.
    void SetShapeController(eRigidBodyState* collider, ePhysicsController* controller, unsigned int flags);
    void SnapControllerTo(const mOCS& frame, bool stop);
    ePhysicsController* GetKeyframedController() const { return m_pKeyframedController; }
    const cBaseArrayT<ePhysicsController>& GetPhysicsControllers() const { return m_physicsControllers; }

    // ---- Skinning (eDynamicModelSkinning.cpp) ----

    // Whether the listed materials still need filling in this frame.
    bool NeedsSkinning(const eDynamicMesh* mesh, int count, const int* materials) const;
    // Per mesh material, where the last skinning put its vertices (eDynamicVertCache handles).
    const cArray<uint32_t>& GetSkinnedChunks() const { return m_skinnedChunks; }
    // The weights posing gave the mesh's morph targets; skinning applies those in the mask.
    eModelMorphState& GetMorphState() { return m_morphState; }
    // The batch of the last shadow volume the cull wrote.
    const eDynamicChunkHandle& GetShadowVolumeChunk() const { return m_shadowChunk; }

    // ---- Culling and drawing (eDynamicModelCull.cpp) ----

    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    void Draw(const eDrawInfo& drawInfo) const override;
    float GetOpacity(const eCamera& camera, float multiplier) const override;

    // ---- Skins, material sets and appearance (eDynamicModelSkin.cpp) ----

    // The template's skin number skin; out of range empties the skin, material set and
    // surface set.
    void SetSkin(int skin, int materialSet, int surfaceSet, cTimeValue transition);
    void SetSkin(cHandleT<eSkin> skin, int materialSet, int surfaceSet, cTimeValue transition);
    cHandleT<eSkin> GetSkin() const { return m_skin; }
    // In the template's "Skins"; -1 when absent or without template.
    int GetSkinIndex() const;
    cTimeValue GetSkinTransitionTime() const;
    // Fades to the skin's set index over transition (at once below one tick).
    void SetMaterialSet(int index, cTimeValue transition);
    // The pending set's while a transition has ticks left, else the current one's; -1 when
    // not in the skin's list.
    int GetMaterialSetIndex() const;
    void SetSurfaceSet(int index);
    int GetSurfaceSetIndex() const;
    // Surface index of the surface set; empty without one or past its end.
    cHandleT<eSurface> GetSurface(int index) override;
    // The colour's alpha byte becomes the geometry opacity.
    void SetObjColor(eColor colour);
    // The geometry opacity first goes into the colour's alpha byte.
    eColor GetObjColor();
    void SetSecondPassOpacity(float opacity) { m_fSecondPassOpacity = opacity; }
    float GetSecondPassOpacity() const { return m_fSecondPassOpacity; }
    // The geometry opacity.
    float GetOpacity() const { return GetOwnOpacity(); }
    const cHandleT<eModelMtlSet>& GetMaterialSet() const { return m_materialSet; }
    const cHandleT<eModelMtlSet>& GetPendingMaterialSet() const { return m_pendingMaterialSet; }
    int16_t GetTransitionRemaining() const { return m_nTransitionRemaining; }
    const cHandleT<eSurfaceSet>& GetSurfaceSet() const { return m_surfaceSet; }

protected:
    // The dynamic geometry's update, then the light colour from the parent or the light grid.
    void UpdateLocalToWorld() override;

private:
    // Logs why the model cannot pose or draw.
    bool IsValid() const;

    // ---- File format ----
    // The lighting id and the colour stream block made for it, taken together: the id is
    // kept aside until the stream has read.
    void WriteColours(cWriteBlock& block) const;
    bool ReadColours(cReadBlock& block);
    // The colour stream block into a new record; false (logged) for a block that cannot be read.
    bool PlatformRead(cFile& file, cMemPool* pool);
    void PlatformWrite(cFile& file) const;
    void PlatformFree();
    // The writer of this platform, installed in slot 0.
    static void PlatformWritePc(const eDynamicModel* model, cFile& file);

    // ---- Reset and copy ----
    // The radius -1, no cull flags, every controller destroyed and every array sized from the
    // mesh or the template emptied.
    void Empty();
    // The arrays sized from the template and the mesh.
    void SizeArrays(const eDynamicModelTemplate& modelTemplate, const eDynamicMesh& mesh);
    // The physics and keyframed controllers made (or kept) from the template's and reset.
    void ResetControllers(cMemPool* pool, const eDynamicModelTemplate& modelTemplate);
    // Every collider back to the keyframed controller, bound to its mesh shape and placed
    // at the next update.
    void ResetColliders(const eDynamicMesh& mesh);
    // Controllers of this model's own, made from the templates of source's, and the colliders
    // handed to the ones that match source's owners.
    void CopyControllers(cMemPool* pool, const eDynamicModel& source);

    // ---- Skins ----
    // Each collider not keeping its surface takes the surface set's surface of its shape.
    void ApplySurfaceSetToColliders();

    // ---- Animation ----
    // From *ioIndex + 1 on, the next active look-at controller: its index into *ioIndex and
    // its node; -1 when there is none.
    int GetNextActiveLookAtController(int* ioIndex, const eDynamicMesh* mesh) const;
    void UpdateDynamic(const eDynamicMesh* mesh, cTimeValue elapsed);
    void UpdateStatic(const eDynamicMesh* mesh);

    // ---- Colliders ----
    void UpdateColliders(const eDynamicMesh* mesh, cTimeValue elapsed);

    // ---- Skinning, culling and the shadow volume ----
    void FillDynamicVertices(const eDynamicMesh* mesh, const void* bones, int material) const;
    void CullVisCollision(const eCamera& camera) const;
    void CullVisCollisionShape(const eCamera& camera, const eShape* shape, const mOCS& parent) const;
    void ExtrudeShadowVolume(const mOCS* bones, const eDynamicMesh* mesh) const;

    static ePlatformWriteTable<eDynamicModel> s_platformWrite;

    eStaticModelColorStream* m_pColorStream = nullptr; // owned, in the video pool
    uint32_t m_nLightingId = 0; // the mesh lighting id the colour stream was made for
    cArray<mOCS> m_nodeFrames; // world frame of every mesh node
    cHandleT<eSkin> m_skin;
    cHandleT<eModelMtlSet> m_materialSet;
    cHandleT<eModelMtlSet> m_pendingMaterialSet; // only while a transition runs
    uint16_t m_nTransitionTotal = 0; // ticks
    int16_t m_nTransitionRemaining = 0; // ticks, at most the total
    cHandleT<eSurfaceSet> m_surfaceSet;
    cArray<eRigidBodyState> m_colliders; // one per mesh collision shape
    ePhysicsController* m_pKeyframedController = nullptr; // owned; owns every collider no other took
    cBaseArrayT<ePhysicsController> m_physicsControllers; // owned, one per template entry
    int m_nCurrentPhysicsController = -1; // -1: none
    cArray<eModelAnimationState> m_animationStates; // kNumAnimationStates once reset; 0 newest
    cArray<eModelPartialAnimationController> m_partialControllers;
    cArray<eModelLookAtController> m_lookAtControllers; // one per mesh look-at record
    cArray<eModelNodeController> m_nodeControllers; // one per template node controller name
    eModelMorphState m_morphState;
    int8_t m_nActiveStates = 0; // leading entries of m_animationStates in use
    float m_fSecondPassOpacity = 1.0f;
    eColor m_objColor {0xFFFFFFFFu}; // alpha mirrors the geometry opacity
    mutable eDynamicChunkHandle m_shadowChunk; // this frame's shadow volume, written by the cull
    mutable cArray<uint32_t> m_skinnedChunks; // per mesh material: frame << 16 | first vertex
};

extern template class cReflected<eDynamicModel, eDynamicGeom>;
