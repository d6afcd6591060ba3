// eDynamicModel's cull and draw: distance fades, the draw records of the material sets and
// their passes, the skinning and shadow volume of the frame, and the draws of the skinned
// and rigid parts.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshExtrudedShadow.h"
#include "eRuntime/model/eDynamicMeshVisData.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/model/eSkinBlender.h"
#include "eRuntime/render/device/eDynamicVertCache.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eSilhouetteModelMtl.h"
#include "eRuntime/view/eCamera.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"

#include <algorithm>

namespace {

constexpr float kTicksPerSecond = 600.0f;
// ApplyDynamic's flags: the transforms with the material's own colour, and the transforms
// alone for vertices that carry their colour.
constexpr unsigned int kFlagsOwnColour = 5;
constexpr unsigned int kFlagsTransforms = 1;
constexpr unsigned short kSortZ = eDrawInfo::kSortByDepth; // the template's "Z Sort"
// The record of the current set while the pending one fades in over it, and the pending one.
constexpr uint16_t kDrawFadingOut = eDrawInfo::kSortTranslucent;
constexpr uint16_t kDrawFadingIn = eDrawInfo::kSortBlended;
constexpr uint32_t kColorStride = 4;

// Everything one cull hands to each material's records.
struct CullRecords {
    eCameraBins& bins;
    const eCamera& camera;
    const eGeom* geom;
    const eModelMtl* overrideMaterial; // from the cull's list; null for none
    bool colourStream; // the records' programs read the model's colours
    unsigned short sort;
    float distance;
    float opacity; // the model's
    float secondPass; // the model's second-pass opacity faded by distance
    float ownSecondPass; // the model's, unfaded
    float currentFade; // of the current set while a transition runs
    float pendingFade; // of the set it fades to
    eColor colour;
};

const eModelMtl* MaterialOf(const eModelMtlSet& set, int index)
{
    const eMaterialSet::cMaterialArray& materials = set.GetMaterials();
    return index < materials.GetSize() ? cHandleT<eModelMtl>(materials[index]).Get() : nullptr;
}

// The records of mesh material m: the current set's material (or the cull's override), its
// extra passes and the pending set's material. True when the first was queued.
bool AddMaterialRecords(const CullRecords& r, const eModelMtlSet& current, const eModelMtlSet* pendingSet, int m)
{
    const eModelMtl* const setMaterial = MaterialOf(current, m);
    const eModelMtl* chosen = r.overrideMaterial != nullptr ? r.overrideMaterial : setMaterial;
    if (chosen == nullptr || setMaterial == nullptr) {
        return false;
    }
    const int variant = r.camera.GetMaterialOverride();
    if (r.overrideMaterial == nullptr) {
        chosen = chosen->GetCameraVariant(variant);
    }
    if ((r.bins.GetGeomCullFlags() & eGeomMtl::kCullReceiveDynamicLight) != 0 &&
        !setMaterial->GetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicLight)) {
        return false;
    }
    const eModelMtl* const pending = pendingSet != nullptr ? MaterialOf(*pendingSet, m) : nullptr;
    // Two shadow-volume materials do not cross-fade: both draw whole.
    const bool pair = pending != nullptr && chosen->GetNoFadeTransition() && pending->GetNoFadeTransition();
    const float opacity = (pair ? 1.0f : r.currentFade) * r.opacity;
    const auto subObject = static_cast<unsigned short>(m);
    eDrawInfo* const record = r.bins.AddDrawInfo(chosen, chosen->ChooseVertexShader(r.colourStream),
        setMaterial->GetGeometryCullFlags(), r.sort, &r.camera, r.geom, subObject, r.distance, opacity, r.secondPass,
        r.colour);
    const bool dontFade = chosen->GetGeometryFlag(eGeomMtl::kDontFadeMultiPass);
    if ((dontFade || r.secondPass > 0.0f) && r.ownSecondPass > 0.01f) {
        const eGeomMtl::cGeomMtlArray& passes = chosen->GetMultipassMaterials();
        for (int p = 0; p < passes.GetSize(); ++p) {
            if (const eModelMtl* const pass = cHandleT<eModelMtl>(passes[p]).Get()) {
                r.bins.AddDrawInfo(pass, pass->ChooseVertexShader(r.colourStream), pass->GetGeometryCullFlags(),
                    static_cast<unsigned short>((p + 1) | r.sort), &r.camera, r.geom, subObject, r.distance,
                    dontFade ? opacity : r.secondPass, r.secondPass, r.colour);
            }
        }
    }
    if (pending != nullptr && !pair) {
        const eModelMtl* const shown = pending->GetCameraVariant(variant);
        eDrawInfo* const fadingIn = r.bins.AddDrawInfo(shown, shown->ChooseVertexShader(r.colourStream),
            shown->GetGeometryCullFlags(), r.sort, &r.camera, r.geom, subObject, r.distance,
            r.pendingFade * r.opacity, r.secondPass, r.colour);
        if (fadingIn != nullptr) {
            if (record != nullptr) {
                record->sortFlags = uint16_t((record->sortFlags | kDrawFadingOut) & ~kDrawFadingIn);
            }
            fadingIn->sortFlags = uint16_t(fadingIn->sortFlags | kDrawFadingIn);
        }
    }
    return record != nullptr;
}

// Bone b's matrix carries a model-space vertex into bone space, the world and back into model
// space: bone record b × node frame (first skinned + b) × the inverse of the model's frame.
// Entries past the bones the mesh and the node frames give are the identity.
void ComputeBoneMatrices(const eDynamicMesh& mesh, const cArray<mOCS>& nodeFrames, const mOCS& localToWorld,
    mOCS* outBones)
{
    mOCS toModel;
    toModel.AffineInverse(localToWorld);
    const int first = mesh.GetFirstSkinnedNode();
    const int available = first < 0 ? 0 : std::min(mesh.GetBoneCount(), nodeFrames.GetSize() - first);
    const int count = std::clamp(available, 0, eDynamicMesh::kMaxBones);
    for (int b = 0; b < count; ++b) {
        const eDynamicMeshBone& bone = mesh.GetBone(b);
        outBones[b].Xform(mOCS(bone.pos, bone.basis), nodeFrames[first + b], toModel);
    }
    std::fill(outBones + count, outBones + eSkinBlender::kBoneTableSize, mOCS::Identity());
}

void DrawList(osGpuContext& context, bool strips, uint32_t startIndex, int numTris, int baseVertex)
{
    context.IASetPrimitiveTopology(strips ? osGpuTopology::TriangleStrip : osGpuTopology::TriangleList);
    context.DrawIndexed(uint32_t(strips ? numTris + 2 : 3 * numTris), startIndex, baseVertex);
}

// The skinned vertices of a silhouette draw pushed out along their normals into cache 1
// (full vertices only); the copy's first vertex, or -1 when there is none.
int MakeSilhouetteCopy(const eDrawInfo& record, const eModelMtl& material, unsigned int handle, int count)
{
    if (!material.IsA(eSilhouetteModelMtl::Type())) {
        return -1;
    }
    unsigned int copyHandle = 0;
    auto* const out = static_cast<eStaticMeshFullVertex*>(
        eDynamicVertCache::LockVertices(eDynamicVertCache::kDerived, count, &copyHandle));
    if (out == nullptr) {
        return -1;
    }
    const auto* const in = static_cast<const eStaticMeshFullVertex*>(eDynamicVertCache::LockRead(
        eDynamicVertCache::kModels, eDynamicVertCache::GetVertexBufferStart(handle), count));
    if (in == nullptr) {
        eDynamicVertCache::UnlockVertices(eDynamicVertCache::kDerived, unsigned(count));
        return -1;
    }
    const float offset = static_cast<const eSilhouetteModelMtl&>(material).GetSilhouetteOffset(record);
    for (int i = 0; i < count; ++i) {
        out[i] = in[i];
        for (int c = 0; c < 3; ++c) {
            out[i].position[c] += in[i].normal[c] * offset;
        }
    }
    eDynamicVertCache::UnlockRead(eDynamicVertCache::kModels);
    eDynamicVertCache::UnlockVertices(eDynamicVertCache::kDerived, unsigned(count));
    return eDynamicVertCache::GetVertexBufferStart(copyHandle);
}

} // namespace

float eDynamicModel::GetOpacity(const eCamera& camera, float multiplier) const
{
    const eDynamicGeom* const parent = GetParent();
    const float faded = eDynamicGeom::GetOpacity(camera, multiplier);
    if ((parent != nullptr && parent->GetTemplate() != nullptr) || faded == 0.0f) {
        return faded;
    }
    const eDynamicModelTemplate* const modelTemplate = GetDynamicModelTemplate();
    const float nearFade = modelTemplate != nullptr ? modelTemplate->GetNearFadeDistance() : 0.0f;
    if (nearFade == 0.0f || camera.IsNearFadeDisabled()) {
        return faded;
    }
    const float distance = camera.GetFOVDistanceTo(GetLocalToWorld().origin);
    const float radius = GetRadius();
    if (nearFade > distance) {
        return 0.0f;
    }
    return nearFade + radius > distance ? faded * ((distance - nearFade) / radius) : faded;
}

void eDynamicModel::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& /*frustum*/, eCameraBins* bins,
                         unsigned int /*clipFlags*/, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
                         float opacity) const
{
    const uint32_t renderFlags = eCamera::GetRenderFlags();
    if ((renderFlags & eCamera::kRender_CollisionView) != 0) {
        CullVisCollision(camera);
    }
    if ((renderFlags & eCamera::kRender_DynamicModel) == 0 || !TakeCullId(cullId) || !IsValid()) {
        return;
    }
    const eModelMtl* const overrideMaterial = eModelMtl::FindFirst(overrideCount, overrideMaterials);
    if (overrideCount > 0 && overrideMaterials != nullptr && overrideMaterial == nullptr) {
        return;
    }
    const eDynamicModelTemplate* const modelTemplate = GetDynamicModelTemplate();
    if (modelTemplate == nullptr) {
        return;
    }
    const float faded = GetOpacity(camera, opacity);
    const eModelMtlSet* const current = m_materialSet.Get();
    const eDynamicMesh* const mesh = GetMesh();
    if (faded == 0.0f || mesh == nullptr || current == nullptr) {
        return;
    }
    const float distance = camera.GetDistanceTo(GetLocalToWorld().origin);
    const float secondPass = m_fSecondPassOpacity *
        eDynamicGeomTemplate::GetFadeAmount(modelTemplate->GetSecondPassFadeDistance(), distance, GetRadius());
    CullRecords records {*bins, camera, this, overrideMaterial, mesh->UsesColorStream() && m_pColorStream != nullptr,
        static_cast<unsigned short>(modelTemplate->IsZSort() ? kSortZ : 0), distance, faded, secondPass,
        m_fSecondPassOpacity, 1.0f, 1.0f, m_objColor};
    const eModelMtlSet* const pending = overrideMaterial == nullptr ? m_pendingMaterialSet.Get() : nullptr;
    if (pending != nullptr) {
        // The pending set fades in over the first half; the current one fades out over the second.
        const float total = float(m_nTransitionTotal) / kTicksPerSecond;
        const float elapsed = total - float(m_nTransitionRemaining) / kTicksPerSecond;
        const float half = total * 0.5f;
        if (elapsed < half) {
            records.pendingFade = elapsed / half;
        } else {
            records.currentFade = 1.0f - (elapsed - half) / half;
        }
    }
    int drawn[eDynamicMeshVisData::kNumSlots];
    int drawnCount = 0;
    for (int m = 0; m < mesh->GetNumMaterials(); ++m) {
        // Materials past the visibility data's slots have nothing to skin.
        if (AddMaterialRecords(records, *current, pending, m) && m < eDynamicMeshVisData::kNumSlots) {
            drawn[drawnCount++] = m;
        }
    }

    // Skinning and the shadow volume share one set of bone matrices, made only when one of
    // them needs it: the shadow volume needs it also when the skinning was done already.
    alignas(16) mOCS bones[eSkinBlender::kBoneTableSize];
    bool haveBones = false;
    const auto boneMatrices = [&] {
        if (!haveBones) {
            ComputeBoneMatrices(*mesh, m_nodeFrames, GetLocalToWorld(), bones);
            haveBones = true;
        }
        return bones;
    };
    if (mesh->HasSkin() && drawnCount > 0 && NeedsSkinning(mesh, drawnCount, drawn)) {
        boneMatrices();
        for (int i = 0; i < drawnCount; ++i) {
            FillDynamicVertices(mesh, bones, drawn[i]);
        }
    }
    if (mesh->GetExtrudedShadow() != nullptr && !eDynamicVertChunk::IsHandleValid(m_shadowChunk)) {
        ExtrudeShadowVolume(boneMatrices(), mesh);
    }
}

void eDynamicModel::Draw(const eDrawInfo& drawInfo) const
{
    const eDynamicMesh* const mesh = GetMesh();
    const eDynamicMeshVisData* const vis = mesh != nullptr ? mesh->GetVisData() : nullptr;
    if (vis == nullptr || drawInfo.material == nullptr || !drawInfo.material->IsA(eModelMtl::Type())) {
        return;
    }
    const auto& material = static_cast<const eModelMtl&>(*drawInfo.material);
    const int m = drawInfo.subObject;
    const eDynamicMeshExtrudedShadow* const shadow = mesh->GetExtrudedShadow();
    if (shadow != nullptr && m == shadow->GetShadowMaterial()) {
        if (eDynamicVertChunk::IsHandleValid(m_shadowChunk)) {
            material.ApplyDynamic(drawInfo, GetLocalToWorld(), 1.0f, kFlagsOwnColour, GetLightColor());
            eDynamicVertChunk(m_shadowChunk).Draw();
        }
        return;
    }
    if (m >= eDynamicMeshVisData::kNumSlots) {
        return;
    }
    const eDynamicMeshVisData::eSlot& slot = vis->GetSlot(m);
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    context.IASetIndexBuffer(vis->GetIndexBuffer(), osGpuFormat::R16_UINT, 0);
    const float invScale = mesh->GetInvPositionScale();
    const uint32_t stride = uint32_t(eDynamicVertCache::GetVertexSize());

    const unsigned int handle = m < m_skinnedChunks.GetSize() ? m_skinnedChunks[m] : 0;
    if (vis->GetNumSkinVerts() > 0 && slot.skinLists.GetSize() > 0 && eDynamicVertCache::IsHandleValid(handle)) {
        int base = eDynamicVertCache::GetVertexBufferStart(handle);
        osGpuBuffer* buffer = eDynamicVertCache::GetCurrentVertexBuffer(eDynamicVertCache::kModels);
        const bool silhouette = material.GetGeometryCullFlag(eSilhouetteModelMtl::kCull_Silhouette);
        if (!eVideoPlatform::HasVertexShaders() && silhouette) {
            base = MakeSilhouetteCopy(drawInfo, material, handle, slot.skinLists[0].numVerts);
            buffer = eDynamicVertCache::GetCurrentVertexBuffer(eDynamicVertCache::kDerived);
        }
        const uint32_t offset = 0;
        context.IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
        if (base >= 0) {
            material.ApplyDynamic(drawInfo, GetLocalToWorld(), invScale, kFlagsOwnColour, GetLightColor());
            for (int i = 0; i < slot.skinLists.GetSize(); ++i) {
                const eDynamicMeshVisSkinTriList& list = slot.skinLists[i];
                DrawList(context, vis->IsStrips(), list.startIndex, list.numTris, base);
                eVideo::s_nRenderedDynamicTris += list.numTris;
                ++eVideo::s_nDrawCalls;
            }
        }
    }

    const bool colourStream = mesh->UsesColorStream() && m_pColorStream != nullptr &&
                              m_pColorStream->GetVertexBuffer() != nullptr;
    osGpuBuffer* const buffers[] = {vis->GetVertexBuffer(), colourStream ? m_pColorStream->GetVertexBuffer() : nullptr};
    const uint32_t strides[] = {stride, kColorStride};
    const uint32_t offsets[] = {0, 0};
    context.IASetVertexBuffers(0, 2, buffers, strides, offsets);
    for (int i = 0; i < slot.triLists.GetSize(); ++i) {
        const eDynamicMeshVisTriList& list = slot.triLists[i];
        if (list.node >= m_nodeFrames.GetSize()) {
            continue;
        }
        material.ApplyDynamic(drawInfo, m_nodeFrames[list.node], invScale,
            colourStream ? kFlagsTransforms : kFlagsOwnColour, colourStream ? eColor(0xFF000000u) : GetLightColor());
        DrawList(context, vis->IsStrips(), list.startIndex, list.numTris, list.firstVert);
    }
}
