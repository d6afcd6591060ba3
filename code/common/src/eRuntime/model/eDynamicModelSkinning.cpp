// eDynamicModel's skinning: the skinned vertices of each drawn material blended into the
// dynamic vertex cache, once per frame for all cameras.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshVisData.h"
#include "eRuntime/model/eSkinBlender.h"
#include "eRuntime/render/device/eDynamicVertCache.h"

#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

bool g_loggedBadList = false;
bool g_loggedMorphLimit = false;

// The first skin list of material, which names all its skinned vertices; null when the
// material has none.
const eDynamicMeshVisSkinTriList* FirstSkinList(const eDynamicMeshVisData& vis, int material)
{
    if (material < 0 || material >= eDynamicMeshVisData::kNumSlots) {
        return nullptr;
    }
    const cArray<eDynamicMeshVisSkinTriList>& lists = vis.GetSlot(material).skinLists;
    return lists.GetSize() > 0 ? &lists[0] : nullptr;
}

// Whether the list's vertices lie in the mesh and its groups in the list, so that skinning
// reads and writes nothing past them. A mesh read from a file always passes; one built by a
// tool may not.
bool FitsSkinVerts(const eDynamicMeshVisData& vis, const eDynamicMeshVisSkinTriList& list, const char* meshName)
{
    int grouped = 0;
    for (const uint16_t count : list.groupCounts) {
        grouped += count;
    }
    if (list.firstVert + list.numVerts <= vis.GetNumSkinVerts() && grouped <= list.numVerts &&
        vis.GetTexCoords().GetSize() == vis.GetNumSkinVerts()) {
        return true;
    }
    if (!g_loggedBadList) {
        g_loggedBadList = true;
        cLogWarn_("eDynamicModel: a skin list of mesh [%s] lies outside its skin vertices; it is not drawn.",
            meshName);
    }
    return false;
}

} // namespace

bool eDynamicModel::NeedsSkinning(const eDynamicMesh* mesh, int count, const int* materials) const
{
    const eDynamicMeshVisData* const vis = mesh != nullptr ? mesh->GetVisData() : nullptr;
    for (int i = 0; i < count && vis != nullptr; ++i) {
        const int material = materials[i];
        if (FirstSkinList(*vis, material) != nullptr && material < m_skinnedChunks.GetSize()) {
            return !eDynamicVertCache::IsHandleValid(m_skinnedChunks[material]);
        }
    }
    return true;
}

void eDynamicModel::FillDynamicVertices(const eDynamicMesh* mesh, const void* bones, int material) const
{
    const eDynamicMeshVisData* const vis = mesh->GetVisData();
    const eDynamicMeshVisSkinTriList* const list = vis != nullptr ? FirstSkinList(*vis, material) : nullptr;
    if (list == nullptr || material >= m_skinnedChunks.GetSize() || !FitsSkinVerts(*vis, *list, mesh->GetName())) {
        return;
    }
    const int count = list->numVerts;
    // A full cache leaves last frame's handle, whose stale frame keeps the draw off it.
    if (!eDynamicVertCache::CanAllocate(eDynamicVertCache::kModels, count)) {
        return;
    }
    unsigned int handle = 0;
    void* const out = eDynamicVertCache::LockVertices(eDynamicVertCache::kModels, count, &handle);
    if (out == nullptr) {
        return;
    }
    m_skinnedChunks[material] = handle;

    eSkinBlender::eSource source;
    source.verts = &vis->GetSkinVerts()[list->firstVert];
    source.texCoords = &vis->GetTexCoords()[list->firstVert];
    std::copy(std::begin(list->groupCounts), std::end(list->groupCounts), source.groupCounts);
    source.invPositionScale = mesh->GetInvPositionScale();
    source.positionScale = mesh->GetPositionScale();

    // Morph targets move a working copy, never the mesh; left uninitialised until copied.
    constexpr size_t kWorkBytes = sizeof(eDynamicMeshSkinVert) * eDynamicMeshVisData::kMaxMorphVerts;
    alignas(eDynamicMeshSkinVert) unsigned char storage[kWorkBytes];
    if (m_morphState.setMask != 0) {
        if (count <= eDynamicMeshVisData::kMaxMorphVerts) {
            std::memcpy(storage, source.verts, sizeof(eDynamicMeshSkinVert) * size_t(count));
            auto* const work = reinterpret_cast<eDynamicMeshSkinVert*>(storage);
            const cArray<eDynamicMeshMorphTarget>& targets = vis->GetSlot(material).morphTargets;
            const int active =
                std::min({targets.GetSize(), m_morphState.weights.GetSize(), eModelMorphState::kMaxTargets});
            for (int t = 0; t < active; ++t) {
                if ((m_morphState.setMask & (1u << t)) != 0) {
                    const eDynamicMeshMorphTarget& target = targets[t];
                    eSkinBlender::Morph(target, m_morphState.weights[t] * target.scale, source.invPositionScale,
                        source.positionScale, work, count);
                }
            }
            source.verts = work;
        } else if (!g_loggedMorphLimit) {
            g_loggedMorphLimit = true;
            cLogWarn_("eDynamicModel: a material of mesh [%s] morphs more than %d vertices; it is drawn unmorphed.",
                mesh->GetName(), eDynamicMeshVisData::kMaxMorphVerts);
        }
    }

    const auto* const matrices = static_cast<const mOCS*>(bones);
    if (eDynamicVertCache::GetVertexSize() == eDynamicVertCache::kCompactVertexSize) {
        eSkinBlender::BlendPacked(source, matrices, static_cast<eStaticMeshCompactVertex*>(out));
    } else {
        eSkinBlender::BlendFull(source, matrices, static_cast<eStaticMeshFullVertex*>(out));
    }
    eDynamicVertCache::UnlockVertices(eDynamicVertCache::kModels, unsigned(count));
}
