// eStaticModel's cull: the level of detail, the fades, the box-tree walk and the draw records.

#include "eRuntime/geom/eStaticModel.h"

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/system/cLog.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mFrustum.h"

namespace {

// The clip flags of a volume wholly inside every plane, with the marker bit the world's
// cull adds so that a visible result is never 0.
constexpr unsigned int kClipInside = 0x7F;
// A level with this many nodes or fewer is drawn whole, without testing boxes.
constexpr int kMaxUntestedNodes = 2;
constexpr eColor kWhite {0xFFFFFFFFu};

// Limits the deep-tree warning to one for the whole run, whichever mesh causes it, since the cull
// could repeat it every frame.
bool g_loggedDeepTree = false;

} // namespace

// Picks one level of detail by distance and hands it to CullLOD, which adds the draw records to
// the bins. The early returns make sure that template, mesh, material set and vis data exist
// before the code below dereferences them.
void eStaticModel::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
                        unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
                        float opacity) const
{
    const bool sky = (GetGeomFlags() & kGeomSky) != 0;
    if ((eCamera::GetRenderFlags() & (sky ? eCamera::kRender_Sky : eCamera::kRender_StaticModel)) == 0 ||
        !IsValid()) {
        return;
    }
    const eStaticModelTemplate& modelTemplate = *GetStaticModelTemplate();
    const eStaticMesh& mesh = *modelTemplate.GetMesh().Get();
    const eStaticMeshVisData* const visData = mesh.GetVisData();
    if (mesh.GetNumMaterials() < 1 || mesh.GetNumLODs() < 1 || visData == nullptr) {
        return;
    }
    const eModelMtl* const overrideMaterial = eModelMtl::FindFirst(overrideCount, overrideMaterials);
    // If overrides were asked for but none resolved, nothing is drawn, rather than falling back to
    // the model's own materials.
    if (overrideCount > 0 && overrideMaterial == nullptr) {
        return;
    }
    const mOCS& frame = GetLocalToWorld();
    const float distance = camera.GetFOVDistanceTo(frame.origin);
    mFrustum localFrustum;
    // The frustum is brought into the model's frame once, so that the node boxes need no transform
    // of their own.
    localFrustum.XformInv(frustum, frame);
    const eStaticModelColorStream* const colorStream = GetDrawnColorStream(mesh);
    CullContext context {camera, *bins, *visData, modelTemplate, overrideMaterial, opacity, distance,
        colorStream != nullptr && colorStream->GetVertexBuffer() != nullptr};
    // Sky models always use level 0 and skip the distance list, the fades and the box tests.
    if (sky) {
        AddDrawInfos(context, mesh.GetLOD(0));
        return;
    }
    const cArray<float>& distances = modelTemplate.GetLODDistances();
    const int count = distances.GetSize();
    if (count == 0) {
        return;
    }
    int level = 0;
    // Finds the first level whose distance lies beyond the camera's. With distances 10 and 20, a
    // camera at 5 gets level 0, and one at exactly 10 gets level 1.
    while (level < count && !(distances[level] > distance)) {
        ++level;
    }
    if (level == count) {
        const float last = distances[count - 1];
        if (!(distance < last + kLODFadeRange)) {
            return;
        }
        level = count - 1;
        // Past the last distance the last level stays and fades out, from 1 at that distance to 0
        // at the end of kLODFadeRange; half way through, the fade is 0.5.
        context.fade = 1.0f - (distance - last) / kLODFadeRange;
    }
    // The list is fitted to the mesh at reset; one edited longer since names no level.
    if (level < mesh.GetNumLODs()) {
        CullLOD(context, cullId, localFrustum, clipFlags, level);
    }
}

// Adds the visible parts of one level, either whole or by walking its box tree from the root. The
// stamps are changed although the method is const, so two culls of the same model must not run at
// once.
void eStaticModel::CullLOD(const CullContext& context, unsigned int cullId, const mFrustum& localFrustum,
                           unsigned int clipFlags, int level) const
{
    const float nearFade = context.modelTemplate.GetNearFadeDistance();
    // The context is const, so the near fade goes into a copy. It replaces a far fade set by Cull;
    // the two are not multiplied.
    CullContext faded = context;
    if (nearFade != 0.0f && !context.camera.IsNearFadeDisabled()) {
        if (nearFade > context.distance) {
            return;
        }
        if (nearFade + kNearFadeRange > context.distance) {
            // Grows by 0.5 per unit of distance: with a near fade of 10, a camera at 11 gets (11 -
            // 10) * 0.5 = 0.5, as long as 11 is still inside the fade range.
            faded.fade = (context.distance - nearFade) * 0.5f;
        }
    }
    const eStaticMeshVisLOD& lod = context.modelTemplate.GetMesh().Get()->GetLOD(level);
    const int nodeCount = lod.nodes.GetSize();
    // Stamps are sized at reset; a mesh changed since has levels they do not cover.
    if (level >= m_nodeStamps.GetSize() || m_nodeStamps[level].GetSize() != nodeCount) {
        return;
    }
    cArray<uint32_t>& stamps = m_nodeStamps[level];
    // The cull id sits above two low bits that stay 0: id 5 is stored as 20, and 20 >> 2 gives 5
    // again in the walk.
    const uint32_t stamp = cullId << 2;
    if (clipFlags == kClipInside || nodeCount <= kMaxUntestedNodes) {
        AddDrawInfos(faded, lod);
        // Every node is stamped, so that a later walk with the same cull id does not add this
        // level's triangles again.
        for (int i = 0; i < stamps.GetSize(); ++i) {
            stamps[i] = stamp;
        }
        return;
    }
    struct Pending {
        int node;
        unsigned int clipFlags;
    };
    Pending pending[kMaxPendingNodes];
    int pendingCount = 0;
    // The walk uses a fixed array as a stack, last in and first out. Each entry carries the clip
    // flags its parent ended with; the root starts with the caller's.
    pending[pendingCount++] = {0, clipFlags};
    const float scale = GetScale();
    while (pendingCount > 0) {
        const Pending entry = pending[--pendingCount];
        const eStaticMeshVisNode& node = lod.nodes[entry.node];
        const bool firstVisit = (stamps[entry.node] >> 2) != cullId;
        if (firstVisit) {
            stamps[entry.node] = stamp;
        } else if (node.IsLeaf()) {
            continue;
        }
        unsigned int nodeClip = entry.clipFlags;
        // Once a node is wholly inside, its children inherit that flag and the whole subtree goes
        // untested.
        if (nodeClip != kClipInside) {
            mBox box = lod.boxes[entry.node];
            // The stored boxes do not include the model's scale. At scale 2, a box from -1 to 1
            // has to be tested as -2 to 2, or parts still in view would be culled.
            if (scale != 1.0f) {
                box.min *= scale;
                box.max *= scale;
            }
            nodeClip = localFrustum.Clip(box, nodeClip);
            if (nodeClip == 0) {
                continue;
            }
        }
        if (firstVisit && node.triList != eStaticMeshVisNode::kNoTriList) {
            AddDrawInfos(faded, node);
        }
        const int children = node.GetNumChildren();
        // Tested before pushing, so the array cannot overflow. Children are pushed all together or
        // not at all; the node's own triangles are already added and the other pending nodes still
        // get their turn.
        if (pendingCount + children > kMaxPendingNodes) {
            // A tree this deep is a data error: what does not fit is not drawn.
            if (!g_loggedDeepTree) {
                g_loggedDeepTree = true;
                cLogWarn_("eStaticModel: the box tree of mesh [%s] needs more than %d pending nodes.",
                          context.modelTemplate.GetMesh().GetName(), kMaxPendingNodes);
            }
            continue;
        }
        for (int child = 0; child < children; ++child) {
            pending[pendingCount++] = {node.GetFirstChild() + child, nodeClip};
        }
    }
}

void eStaticModel::AddDrawInfos(const CullContext& context, const eStaticMeshVisLOD& lod) const
{
    for (int i = 0; i < lod.numTriLists; ++i) {
        BuildDrawInfo(context, lod.firstTriList + i);
    }
}

void eStaticModel::AddDrawInfos(const CullContext& context, const eStaticMeshVisNode& node) const
{
    BuildDrawInfo(context, node.triList);
}

// Adds one record for the triangle list's material and one for each of its extra passes. A
// material index beyond the set, or a material that does not resolve, drops the list.
void eStaticModel::BuildDrawInfo(const CullContext& context, int triListIndex) const
{
    const eStaticMeshVisTriList& triList = context.visData.GetTriList(triListIndex);
    const eModelMtlSet::cMaterialArray& materials = context.modelTemplate.GetMaterialSet().Get()->GetMaterials();
    if (triList.materialIndex >= materials.GetSize()) {
        return;
    }
    const eModelMtl* const setMaterial = cHandleT<eModelMtl>(materials[triList.materialIndex]).Get();
    const eModelMtl* material = context.overrideMaterial != nullptr ? context.overrideMaterial : setMaterial;
    // The set's own material is needed even under an override, since its cull flags decide below
    // whether and how the list is drawn.
    if (material == nullptr || setMaterial == nullptr) {
        return;
    }
    eCameraBins& bins = context.bins;
    if ((bins.GetGeomCullFlags() & eGeomMtl::kCullReceiveDynamicLight) != 0 &&
        !setMaterial->GetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicLight)) {
        return;
    }
    // Camera variants apply to the model's own materials; an override is used exactly as given.
    if (context.overrideMaterial == nullptr) {
        material = material->GetCameraVariant(context.camera.GetMaterialOverride());
    }
    const auto subObject = static_cast<unsigned short>(triListIndex);
    bins.AddDrawInfo(material, material->ChooseVertexShader(context.hasColorBuffer),
        setMaterial->GetGeometryCullFlags(), 0, &context.camera, this, subObject, context.distance, context.fade,
        1.0f, kWhite);
    const eGeomMtl::cGeomMtlArray& passes = material->GetMultipassMaterials();
    // Pass 0 is the base record above, so extra passes count from 1. An empty slot is skipped but
    // keeps its number: with slots 0 and 2 filled, the passes are 1 and 3.
    for (int j = 0; j < passes.GetSize(); ++j) {
        if (const eModelMtl* const pass = cHandleT<eModelMtl>(passes[j]).Get()) {
            bins.AddDrawInfo(pass, pass->ChooseVertexShader(context.hasColorBuffer), pass->GetGeometryCullFlags(),
                static_cast<unsigned short>(j + 1), &context.camera, this, subObject, context.distance,
                context.fade, 1.0f, kWhite);
        }
    }
}
