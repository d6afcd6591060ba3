#pragma once

// eDecalSystem: the short-lived textured squares scripts put onto surfaces: one fixed ring
// of 500 decals, each a quad that lives 10 seconds and fades in its last one, grouped by
// material into at most 16 buckets so that each material is one draw record and one batch
// of quads. Geometry of its own (not made from a template) that joins its world's list
// outside rooms. Holds handles to the materials only. Main thread only.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eGeom.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

// One slot of the ring. Links are slot indices of the same ring, so a copy of the ring
// links its own slots.
struct eDecal {
    static constexpr int32_t kNone = -1;

    mVec3 corners[4] = {}; // world space: +U+V, +U-V, -U+V, -U-V
    int32_t bucket = kNone; // the bucket drawing the decal; none once its material went
    cTimeValue life = 0; // remaining
    int32_t next = kNone; // the bucket's circular list
    int32_t prev = kNone;
};

// The decals of one material.
struct eDecalBucket {
    cHandleT<eMaterial> material; // empty: free
    int32_t count = 0;
    int32_t first = eDecal::kNone;
};

class eDecalSystem : public cReflected<eDecalSystem, eGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDecalSystem", .friendlyName = "Decal System", .id = 409};
    static constexpr unsigned int kVersion = 1; // of its own block, around the geometry's: no decal is saved
    static constexpr int kMaxDecals = 500;
    static constexpr int kMaxBuckets = 16;
    static constexpr int kLifeTicks = 10 * cTimeValue::TICKS_PER_SECOND;
    static constexpr int kFadeTicks = cTimeValue::TICKS_PER_SECOND; // the end of the life
    static constexpr float kLift = 0.02f; // metres off the surface
    static constexpr float kRadius = 1000000.0f; // the whole world

    // An empty ring and free buckets, culled in the normal pass.
    explicit eDecalSystem(cBase* owner);
    eDecalSystem& operator=(const eDecalSystem& source) = default;

    // Every decal gone, every bucket free; the geometry part stays as it is.
    void Reset(cMemPool* pool, bool full) override;

    // One decal of size (metres) lying in frame's x–z plane, lifted along its y axis,
    // turned about y by rotation degrees or, with randomRotation, a random angle. Nothing
    // when the ring is full or no bucket is free for material.
    void SpawnDecal(const mOCS& frame, float size, bool randomRotation, float rotation, cHandleT<eMaterial> material);
    // Ages every decal and gives the slots of the expired ones back. A bucket whose
    // material went stops drawing its decals (logged); their slots come back as they expire.
    void Update(cTimeValue elapsed);

    // One record per bucket with decals, in the decals pass, once per cull.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    // The decals of the bucket drawInfo.subObject as one batch of quads.
    void Draw(const eDrawInfo& drawInfo) const override;

    int GetDecalCount() const { return m_nDecalCount; }
    int GetRingStart() const { return m_nRingStart; }
    // No bounds check: below kMaxDecals, below kMaxBuckets.
    const eDecal& GetDecal(int slot) const { return m_decals[slot]; }
    const eDecalBucket& GetBucket(int index) const { return m_buckets[index]; }

protected:
    void OnAddedToWorld() override { JoinRoomlessList(); }
    void OnRemovedFromWorld() override { LeaveRoomlessList(); }

private:
    // The bucket holding material's decals, else the first free one, which takes material.
    int FindBucket(cHandleT<eMaterial> material);
    // Into the end of bucket's list, and out of its list.
    void Link(int slot, int bucket);
    void Unlink(int slot);
    // The bucket's decals stop drawing: material gone.
    void OrphanBucket(eDecalBucket& bucket);
    // The oldest decal leaves the ring.
    void ReleaseOldest();

    cArray<eDecal> m_decals; // kMaxDecals slots used as a ring
    cArray<eDecalBucket> m_buckets; // kMaxBuckets
    int32_t m_nRingStart = 0; // the oldest slot in use
    int32_t m_nDecalCount = 0; // slots in use, 0 to kMaxDecals
};

extern template class cReflected<eDecalSystem, eGeom>;
