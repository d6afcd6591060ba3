/*
 * Keeps short-lived flat quads in world space, fades them out and draws them in one batch per
 * material. Decals sit in a fixed ring in order of age, and each is also linked into the circular
 * list of the bucket that holds its material. SpawnDecal fills a ring slot and links it, Update
 * ages the decals and frees the expired ones, Cull queues one record per bucket, and Draw walks
 * that bucket's list. Ring and lists refer to each other by index, so they must change together.
 */
#include "eRuntime/effect/eDecalSystem.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eGeomTrailMtl.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mVec2.h"

template class cReflected<eDecalSystem, eGeom>;

namespace {

constexpr unsigned short kNotDepthSorted = 0x20;

// The material a bucket draws with: one that takes a per-draw step for vertices in world
// space. Null when it does not resolve or is of another kind.
const eGeomTrailMtl* DrawMaterial(const eDecalBucket& bucket)
{
    const eMaterial* const material = bucket.material.Get();
    return material != nullptr && material->IsA(eGeomTrailMtl::Type()) ? static_cast<const eGeomTrailMtl*>(material)
                                                                         : nullptr;
}

// Life counts down, so a decal stays opaque until kFadeTicks remain and then fades in a straight
// line. With a quarter of kFadeTicks left the alpha is 255 / 4, truncated to 63.
uint8_t Alpha(cTimeValue life)
{
    if (life < 0) {
        return 0;
    }
    if (life >= eDecalSystem::kFadeTicks) {
        return 255;
    }
    return static_cast<uint8_t>(int(life) * 255 / eDecalSystem::kFadeTicks);
}

} // namespace

eDecalSystem::eDecalSystem(cBase* owner) : cReflected(owner)
{
    // The arrays must have their full size before anything else uses them, as the other methods
    // index them directly.
    Reset(nullptr, false);
    SetGeomCullFlags(eGeomMtl::kCullNormal);
    SetVolume(kRadius);
}

// Buckets hold decal slots and decals hold bucket indices, so both arrays are rebuilt together.
// The pool and the full flag make no difference.
void eDecalSystem::Reset(cMemPool* /*pool*/, bool /*full*/)
{
    m_decals.Clear();
    m_decals.SetSize(kMaxDecals, eDecal());
    m_buckets.Clear();
    m_buckets.SetSize(kMaxBuckets, eDecalBucket());
    m_nRingStart = 0;
    m_nDecalCount = 0;
}

// Returns the bucket of this material, or claims a free one, or returns kNone when all are in use.
// The whole array is searched for a match first, so that a free bucket early in the array does not
// split one material over two buckets.
int eDecalSystem::FindBucket(cHandleT<eMaterial> material)
{
    for (int i = 0; i < m_buckets.GetSize(); ++i) {
        if (m_buckets[i].material == material) {
            return i;
        }
    }
    for (int i = 0; i < m_buckets.GetSize(); ++i) {
        eDecalBucket& bucket = m_buckets[i];
        // The count alone is not enough: a bucket left by OrphanBucket keeps its handle, and it is
        // free only while that handle does not resolve.
        if (bucket.count == 0 && bucket.material.Get() == nullptr) {
            bucket.material = material;
            return i;
        }
    }
    return eDecal::kNone;
}

void eDecalSystem::Link(int slot, int bucketIndex)
{
    eDecalBucket& bucket = m_buckets[bucketIndex];
    eDecal& decal = m_decals[slot];
    decal.bucket = bucketIndex;
    if (bucket.first == eDecal::kNone) {
        bucket.first = slot;
        decal.next = slot;
        decal.prev = slot;
    } else {
        eDecal& first = m_decals[bucket.first];
        decal.next = bucket.first;
        decal.prev = first.prev;
        // The old tail is reached through first.prev, so it has to be relinked before that index
        // is overwritten.
        m_decals[first.prev].next = slot;
        first.prev = slot;
    }
    ++bucket.count;
}

void eDecalSystem::Unlink(int slot)
{
    eDecal& decal = m_decals[slot];
    // Decals whose bucket was orphaned are in no list, so there is nothing to take out.
    if (decal.bucket == eDecal::kNone) {
        return;
    }
    eDecalBucket& bucket = m_buckets[decal.bucket];
    // A decal that is its own successor is the last one in the list.
    if (decal.next == slot) {
        bucket.first = eDecal::kNone;
    } else {
        if (bucket.first == slot) {
            bucket.first = decal.next;
        }
        m_decals[decal.prev].next = decal.next;
        m_decals[decal.next].prev = decal.prev;
    }
    decal.next = eDecal::kNone;
    decal.prev = eDecal::kNone;
    decal.bucket = eDecal::kNone;
    if (--bucket.count == 0) {
        // Dropping the handle is what lets FindBucket give the emptied bucket to another material.
        bucket.material = cHandleT<eMaterial>();
        bucket.first = eDecal::kNone;
    }
}

// Adds a square decal at the frame's origin, in the plane of basis[2] and basis[0]. When the ring
// is full or no bucket is free the request is dropped, before any ring state changes; older decals
// are not pushed out.
void eDecalSystem::SpawnDecal(const mOCS& frame, float size, bool randomRotation, float rotation,
                              cHandleT<eMaterial> material)
{
    const int ringSize = m_decals.GetSize();
    if (m_nDecalCount >= ringSize) {
        return;
    }
    const int bucket = FindBucket(material);
    if (bucket == eDecal::kNone) {
        return;
    }
    // The first free slot follows the youngest decal, wrapping at the end: with a ring of 100,
    // start 98 and count 5 it is 103 % 100 = 3.
    const int slot = (m_nRingStart + m_nDecalCount) % ringSize;
    Link(slot, bucket);
    ++m_nDecalCount;
    eDecal& decal = m_decals[slot];
    decal.life = kLifeTicks;

    mVec3 centre;
    // Lifts the quad along basis[1], off the plane of the frame, so that it does not coincide with
    // a surface lying there.
    centre.AddScaled(frame.origin, frame.basis[1], kLift);
    // Angles are in degrees; a random value of 0.25 gives (1 - 0.5) * 180 = 90.
    const float angle = randomRotation ? (1.0f - 2.0f * cRandUnit()) * 180.0f : rotation;
    mVec3 u = frame.basis[2];
    mVec3 v = frame.basis[0];
    if (angle != 0.0f) {
        mBasis turn;
        turn.SetAxisAngle(frame.basis[1], angle);
        u.Xform(frame.basis[2], turn);
        v.Xform(frame.basis[0], turn);
    }
    const float half = size * 0.5f;
    u.Scale(half);
    v.Scale(half);
    // Indices 2 and 3 lie on the negative u side and odd indices on the negative v side. Draw
    // relies on this order when it hands out texture coordinates.
    const float signs[4][2] = {{1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}};
    for (int k = 0; k < 4; ++k) {
        decal.corners[k] = centre;
        decal.corners[k].AddScaled(decal.corners[k], u, signs[k][0]);
        decal.corners[k].AddScaled(decal.corners[k], v, signs[k][1]);
    }
}

// Dissolves the list of a bucket whose material no longer resolves. The decals keep their ring
// slots and go on ageing, but without a bucket they are not drawn.
void eDecalSystem::OrphanBucket(eDecalBucket& bucket)
{
    cLogWarn_("Decals being deleted because material was unloaded!");
    int slot = bucket.first;
    for (int i = 0; i < bucket.count; ++i) {
        eDecal& decal = m_decals[slot];
        // The successor is fetched before the links of this decal are cleared, or the walk would
        // lose its way.
        slot = decal.next;
        decal.bucket = eDecal::kNone;
        decal.next = eDecal::kNone;
        decal.prev = eDecal::kNone;
    }
    bucket.count = 0;
    bucket.first = eDecal::kNone;
}

// Needs at least one decal in the ring. The slot is unlinked before the start moves on, because
// the start is what names it.
void eDecalSystem::ReleaseOldest()
{
    Unlink(m_nRingStart);
    m_nRingStart = (m_nRingStart + 1) % m_decals.GetSize();
    --m_nDecalCount;
}

// Every decal lives as long, so the ring holds them oldest first and the expired ones are
// always at its start. Decals whose material went are aged with the others and give their
// slots back when they expire, so an unloaded material never shrinks the ring.
void eDecalSystem::Update(cTimeValue elapsed)
{
    if (m_nDecalCount == 0) {
        return;
    }
    for (int i = 0; i < m_buckets.GetSize(); ++i) {
        // Runs before the ageing step, so the expired decals of a lost material are already
        // unlinked when ReleaseOldest reaches them.
        if (m_buckets[i].count > 0 && m_buckets[i].material.Get() == nullptr) {
            OrphanBucket(m_buckets[i]);
        }
    }
    const int ringSize = m_decals.GetSize();
    for (int i = 0; i < m_nDecalCount; ++i) {
        m_decals[(m_nRingStart + i) % ringSize].life -= elapsed;
    }
    // Stops at the first decal with life left, as those behind it are no older. Life 10 less 10
    // elapsed gives 0, which counts as expired.
    while (m_nDecalCount > 0 && m_decals[m_nRingStart].life < 1) {
        ReleaseOldest();
    }
}

void eDecalSystem::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& /*frustum*/, eCameraBins* bins,
                        unsigned int /*clipFlags*/, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
                        float opacity) const
{
    if ((eCamera::GetRenderFlags() & eCamera::kRender_Decals) == 0 || !TakeCullId(cullId)) {
        return;
    }
    // Decals are left out of passes that replace materials.
    if (overrideCount != 0 || overrideMaterials != nullptr || m_nDecalCount == 0) {
        return;
    }
    for (int i = 0; i < m_buckets.GetSize(); ++i) {
        const eDecalBucket& bucket = m_buckets[i];
        const eGeomTrailMtl* const material = bucket.count > 0 ? DrawMaterial(bucket) : nullptr;
        if (material != nullptr) {
            // The bucket index travels as the sub-object, so Draw knows which list to walk.
            bins->AddDrawInfo(material, material->GetVertexShader(), material->GetGeometryCullFlags(),
                kNotDepthSorted, &camera, this, static_cast<unsigned short>(i), 0.0f, opacity, 1.0f,
                eColor(0xFFFFFFFFu));
        }
    }
}

// Tests the bucket again rather than relying on Cull, then writes exactly as many quads as it
// announced to the vertex chunk.
void eDecalSystem::Draw(const eDrawInfo& drawInfo) const
{
    if (drawInfo.subObject >= m_buckets.GetSize()) {
        return;
    }
    const eDecalBucket& bucket = m_buckets[drawInfo.subObject];
    const eGeomTrailMtl* const material = DrawMaterial(bucket);
    if (bucket.count == 0 || bucket.first == eDecal::kNone || material == nullptr) {
        return;
    }
    eDynamicVertChunk chunk;
    if (!chunk.BeginQuads(bucket.count, kRadius, mVec3::Zero())) {
        return;
    }
    int slot = bucket.first;
    for (int i = 0; i < bucket.count; ++i) {
        const eDecal& decal = m_decals[slot];
        const unsigned int colour = eColor(Alpha(decal.life), 255, 255, 255);
        chunk.SetQuad0(decal.corners[0], colour, mVec2(0.0f, 0.0f));
        // The second vertex takes corner 2, not 1. Texture x is 1 on the negative u side and
        // texture y is 1 on the negative v side, which follows the signs used in SpawnDecal.
        chunk.SetQuad1(decal.corners[2], colour, mVec2(1.0f, 0.0f));
        chunk.SetQuad2(decal.corners[1], colour, mVec2(0.0f, 1.0f));
        chunk.SetQuad3(decal.corners[3], colour, mVec2(1.0f, 1.0f));
        slot = decal.next;
    }
    chunk.End(nullptr);
    // The corners are in world space already, so the transform is the identity.
    material->ApplyDynamic(*drawInfo.camera, mOCS::Identity(), 1.0f, 1.0f);
    chunk.Draw();
}
