#include "eRuntime/render/eCameraBins.h"

#include "eRuntime/render/eDrawInfoSort.h"

#include "cFoundation/system/cLog.h"

const eGeom* eCameraBins::s_pLastDrawnGeom = nullptr;
const eCamera* eCameraBins::s_pLastCamera = nullptr;
const eVertexShader* eCameraBins::s_pLastVertexShader = nullptr;
uint16_t eCameraBins::s_nLastSortFlags = eCameraBins::kNoSortFlags;
int eCameraBins::s_nLastLayer = -1;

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

bool g_loggedUncounted = false;
bool g_loggedCameras = false;

} // namespace

eCameraBins::eCameraBins(unsigned short geomCullFlags, const eWorld* world)
    : m_world(world), m_geomCullFlags(geomCullFlags)
{
}

void eCameraBins::AddCamera(const eCamera* camera, int viewportIndex)
{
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

const eCamera* eCameraBins::GetOrthoCamera(const eCamera* camera) const
{
    for (int i = 0; i < m_cameraCount; ++i) {
        if (m_cameras[i] == camera) {
            return &m_orthoCameras[i];
        }
    }
    return nullptr;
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
    eDrawInfo& record = m_drawInfos[m_count++];
    record.sortFlags = uint16_t(effectiveLayer << eDrawInfo::kLayerShift | flags);
    ++m_geomCounts[effectiveLayer][m_viewportIndex];
    if (opacity < 1.0f) {
        record.sortFlags |= eDrawInfo::kSortTranslucent;
    }
    record.sortGroup = 0;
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
    record.insertion = uint16_t(m_count);
    return &record;
}

void eCameraBins::SetOverrideLayer(bool enable, int layer)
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
