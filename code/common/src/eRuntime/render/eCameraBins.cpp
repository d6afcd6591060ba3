/*
 * Gathers draw records into a fixed array, orders them, and issues them while skipping camera,
 * layer, alpha and shader changes that match the previous record. Geometry enters through
 * AddDrawInfo, which filters by cull mask and material, sprites through AddDrawInfoSprite; both
 * end in AddDrawInfoEx, which builds the sort flags and counts the record. A record takes the
 * viewport index of the latest AddCamera, so that call comes before the records belonging to it.
 * Draw compares each record with static "last" values that all queues share, so it resets most of
 * them before its loop.
 */
#include "eRuntime/render/eCameraBins.h"

#include "eRuntime/render/eSpriteMtl.h"

#include "eRuntime/render/eDrawInfoSort.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/system/cLog.h"

const eGeom* eCameraBins::s_pLastDrawnGeom = nullptr;
const eCamera* eCameraBins::s_pLastCamera = nullptr;
const eVertexShader* eCameraBins::s_pLastVertexShader = nullptr;
uint16_t eCameraBins::s_nLastSortFlags = eCameraBins::kNoSortFlags;
int eCameraBins::s_nLastLayer = -1;
eRenderTarget* eCameraBins::s_pLastRenderTarget = nullptr;

namespace {

// The sort's working memory, shared: queues sort one at a time, on the main thread, and a
// queue drawn inside another's draw sorts after the outer one has finished sorting.
eDrawInfoSort::Entry g_sortEntries[eCameraBins::kMaxDrawInfos];
eDrawInfoSort::Entry g_sortEntriesSwap[eCameraBins::kMaxDrawInfos];
eDrawInfo g_sortRecords[eCameraBins::kMaxDrawInfos];

// True the first time for flag: a refusal that repeats every frame is logged once.
bool FirstTime(bool& logged)
{
    const bool first = !logged;
    logged = true;
    return first;
}

// These flags are file-wide, so each warning appears once across all queues, not once per queue.
bool g_loggedUncounted = false;
bool g_loggedCameras = false;

} // namespace

eCameraBins::eCameraBins(unsigned short geomCullFlags, const eWorld* world)
    : m_world(world), m_geomCullFlags(geomCullFlags)
{
}

void eCameraBins::AddCamera(const eCamera* camera, int viewportIndex)
{
    // Set before the capacity test, so records that follow a refused camera still count under
    // their own viewport. A negative index wraps: -1 becomes 255 before AddDrawInfoEx tests its
    // range.
    m_viewportIndex = uint8_t(viewportIndex);
    if (m_cameraCount >= kMaxCameras) {
        if (FirstTime(g_loggedCameras)) {
            cLogWarn_("eCameraBins: a queue keeps %d cameras; a further one has no orthographic twin", kMaxCameras);
        }
        return;
    }
    m_cameras[m_cameraCount] = camera;
    m_orthoCameras[m_cameraCount].MakeOrtho(camera);
    ++m_cameraCount;
}

// Matches by address, not by content, and returns the first match. The result points into this
// queue's own array; a camera that was never added, or was refused, gives nullptr.
const eCamera* eCameraBins::GetOrthoCamera(const eCamera* camera) const
{
    for (int i = 0; i < m_cameraCount; ++i) {
        if (m_cameras[i] == camera) {
            return &m_orthoCameras[i];
        }
    }
    return nullptr;
}

eDrawInfo* eCameraBins::AddDrawInfo(const eGeomMtl* material, const eVertexShader* vertexShader,
                                    unsigned int cullMask, unsigned short flags, const eCamera* camera,
                                    const eGeom* geom, unsigned short subObject, float depth, float opacity,
                                    float opacity2, eColor color)
{
    // One shared bit is enough: mask 0x6 passes against flags 0x2, 0x4 does not, and a mask of 0
    // never does.
    if ((cullMask & m_geomCullFlags) == 0 || m_count >= kMaxDrawInfos) {
        return nullptr;
    }
    int layer = eDrawInfo::kLayerNormal;
    if (material != nullptr) {
        if (material->GetGeometryFlag(eGeomMtl::kFlag_Disabled)) {
            return nullptr;
        }
        // The bit is inverted: it marks materials without alpha test. A null material leaves it
        // clear and stays in kLayerNormal.
        if (!material->GetGeometryFlag(eGeomMtl::kAlphaTest)) {
            flags |= eDrawInfo::kSortNotAlphaTested;
        }
        if (material->GetGeometryFlag(eGeomMtl::kGlow)) {
            flags |= eDrawInfo::kSortGlow;
        }
        layer = material->GetLayer();
    }
    return AddDrawInfoEx(material, vertexShader, flags, layer, camera, geom, subObject, depth, opacity, opacity2,
                         color);
}

eDrawInfo* eCameraBins::AddDrawInfoSprite(const eSpriteMtl* material, const eVertexShader* vertexShader,
                                          unsigned short flags, int layer, const eCamera* camera, const eGeom* geom,
                                          unsigned short subObject, float depth, float opacity, float opacity2)
{
    // Sprites bypass the cull mask and the kFlag_Disabled test; their layer and flags come
    // straight from the caller.
    return AddDrawInfoEx(material, vertexShader, flags, layer, camera, geom, subObject, depth, opacity, opacity2,
                         eColor(0xFFFFFFFFu));
}

eDrawInfo* eCameraBins::AddDrawInfoEx(const eMaterial* material, const eVertexShader* vertexShader,
                                      unsigned short flags, int layer, const eCamera* camera, const eGeom* geom,
                                      unsigned short subObject, float depth, float opacity, float opacity2,
                                      eColor color)
{
    if (m_count >= kMaxDrawInfos) {
        return nullptr;
    }
    const int effectiveLayer = m_overrideLayerEnabled ? m_overrideLayer : layer;
    // A layer or viewport the count table has no cell for would be counted outside it.
    if (effectiveLayer < 0 || effectiveLayer >= eDrawInfo::kLayerCount || m_viewportIndex >= kViewportColumns) {
        if (FirstTime(g_loggedUncounted)) {
            cLogWarn_("eCameraBins: refused a record of layer %d, viewport %d that the counts cannot hold",
                      effectiveLayer, int(m_viewportIndex));
        }
        return nullptr;
    }
    // The slot is claimed only after every refusal, so a refused record changes neither m_count
    // nor the counts.
    eDrawInfo& record = m_drawInfos[m_count++];
    // The shift binds tighter than the or. Caller flags must stay below bit kLayerShift, or they
    // would mix into the layer.
    record.sortFlags = uint16_t(effectiveLayer << eDrawInfo::kLayerShift | flags);
    ++m_geomCounts[effectiveLayer][m_viewportIndex];
    if (opacity < 1.0f) {
        record.sortFlags |= eDrawInfo::kSortTranslucent;
    }
    // Group 0 stands for no material or no first texture. Otherwise records sharing texture 0
    // share a group, taken from the low 16 bits of its index.
    record.sortGroup = 0;
    if (material != nullptr) {
        if (material->GetBlendMode() != eMaterial::kBlendNone) {
            record.sortFlags |= eDrawInfo::kSortBlended;
        }
        const cHandle& texture = material->GetTexture(0);
        if (texture.Get() != nullptr) {
            record.sortGroup = uint16_t(texture.GetIndex());
        }
    }
    record.vertexShader = vertexShader;
    record.material = material;
    record.geom = geom;
    record.camera = camera;
    record.subObject = subObject;
    record.opacity = opacity;
    record.depth = depth;
    record.color = color;
    record.viewport = m_viewportIndex;
    record.SetOpacity2(opacity2);
    // m_count has already grown, so the first record gets 1. The returned pointer names a slot,
    // and sorting can put another record there; adjust the record before that.
    record.insertion = uint16_t(m_count);
    return &record;
}

// Affects only records added afterwards; those already queued keep their layer and their count.
void eCameraBins::SetOverrideLayer(bool enable, eGeomMtl::eLayer layer)
{
    m_overrideLayerEnabled = enable;
    m_overrideLayer = layer;
}

int eCameraBins::GetGeomCount(int layer, int viewport) const
{
    if (layer < 0 || layer >= eDrawInfo::kLayerCount || viewport < 0 || viewport >= kViewportColumns) {
        return 0;
    }
    return m_geomCounts[layer][viewport];
}

void eCameraBins::Sort()
{
    const eDrawInfoSort::Scratch scratch{g_sortEntries, g_sortEntriesSwap, g_sortRecords, kMaxDrawInfos};
    eDrawInfoSort::Sort(m_drawInfos, m_count, scratch);
}

void eCameraBins::Draw(bool sort)
{
    if (m_count == 0) {
        return;
    }
    if (sort) {
        Sort();
    }
    // Device state may have changed since the last queue drew, so nothing remembered is trusted.
    // Layer -1 matches no accepted record, which forces ApplyLayer for the first one.
    s_pLastDrawnGeom = nullptr;
    s_pLastCamera = nullptr;
    s_pLastVertexShader = nullptr;
    s_nLastSortFlags = kNoSortFlags;
    s_nLastLayer = -1;
    int stencilPasses = 0;
    for (int i = 0; i < m_count; ++i) {
        const eDrawInfo& record = m_drawInfos[i];
        if (record.camera != s_pLastCamera) {
            SetCamera(record.camera);
        }
        if (record.GetLayer() != s_nLastLayer) {
            ApplyLayer(record, &stencilPasses);
        }
        if (record.material != nullptr) {
            record.material->ApplyStatic(record.camera, m_world);
        }
        // The layer is part of sortFlags, so a change of layer also brings the alpha state up to
        // date.
        if (record.sortFlags != s_nLastSortFlags) {
            ApplyAlphaState(record);
        }
        // Must follow ApplyAlphaState, which may just have turned alpha writes off.
        if (m_renderTarget != nullptr && m_renderTarget->HasAlphaWrites()) {
            eVideo::SetAlphaWriteEnable(true);
        }
        if (record.vertexShader != nullptr && record.vertexShader != s_pLastVertexShader) {
            eVideo::ApplyVertexShader(record.camera, record.vertexShader);
            s_pLastVertexShader = record.vertexShader;
        }
        record.geom->Draw(record);
        // Updated after the call, so during geom->Draw it still names the previous geom, or null
        // after a camera change.
        s_pLastDrawnGeom = record.geom;
    }
    eMaterial::Flip();
    UnselectRenderTarget();
    // Closes the stencil work when the last layer drawn was a volume layer; otherwise ApplyLayer
    // has already done so.
    if (stencilPasses > 0) {
        eVideo::EndStencil();
    }
}

void eCameraBins::SetCamera(const eCamera* camera)
{
    if (camera != nullptr) {
        eVideo::SetCamera(*camera);
    }
    eVideo::SetFogInfo(camera);
    SelectRenderTarget(camera != nullptr ? camera->GetRenderTarget().Get() : nullptr);
    eVideo::SetViewport(camera != nullptr ? &camera->GetViewport() : nullptr);
    s_pLastCamera = camera;
    // The same geom under a new camera must not pass for a repeat.
    s_pLastDrawnGeom = nullptr;
}

void eCameraBins::SelectRenderTarget(eRenderTarget* target)
{
    // A target already selected by another queue is left alone, and m_renderTarget stays unset, so
    // this queue never unselects what it did not select.
    if (target == s_pLastRenderTarget || target == m_renderTarget) {
        return;
    }
    UnselectRenderTarget();
    if (target == nullptr) {
        return;
    }
    // The colour is not used: nothing is cleared.
    constexpr uint32_t kOpaqueBlack = 0xFF000000;
    target->Select(cHandleT<eTexture>(), false, false, target->HasAlphaWrites() ? 0 : kOpaqueBlack, nullptr);
    m_renderTarget = target;
    s_pLastRenderTarget = target;
}

void eCameraBins::UnselectRenderTarget()
{
    if (m_renderTarget == nullptr) {
        return;
    }
    m_renderTarget->Unselect();
    m_renderTarget = nullptr;
    s_pLastRenderTarget = nullptr;
}

void eCameraBins::ApplyLayer(const eDrawInfo& record, int* ioStencilPasses) const
{
    const int layer = record.GetLayer();
    const bool scene = layer >= eDrawInfo::kLayerUnder && layer <= eDrawInfo::kLayerOver;
    eVideo::SetFogInfo(scene ? record.camera : nullptr);
    if (layer == eDrawInfo::kLayerShadowVolume || layer == eDrawInfo::kLayerLightVolume) {
        // Consecutive volume layers number their passes: shadow then light gives 0, then 1. The
        // next other layer ends the stencil and restarts the numbering at 0.
        eVideo::BeginStencil((*ioStencilPasses)++);
    } else if (*ioStencilPasses > 0) {
        eVideo::EndStencil();
        *ioStencilPasses = 0;
    }
    s_nLastLayer = layer;
}

// A pass that reserves the alpha channel for glow writes alpha only for records that glow.
void eCameraBins::ApplyAlphaState(const eDrawInfo& record) const
{
    eVideo::SetAlphaBlendEnable(record.NeedsAlphaBlend());
    eVideo::SetAlphaWriteEnable(record.NeedsAlphaWrite() || (m_geomCullFlags & kReserveAlpha) == 0);
    s_nLastSortFlags = record.sortFlags;
}
