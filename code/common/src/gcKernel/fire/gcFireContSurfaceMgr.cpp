#include "gcKernel/fire/gcFireContSurfaceMgr.h"

#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr float kAll = FLT_MAX;

constexpr gcFireContMgr::sBandSpec kEmitBands[] = {
    {10.0f, 0.5f, 1200, 20},
    {20.0f, 2.0f, 2000, 20},
    {30.0f, 10.0f, 3000, 10},
    {kAll, 20.0f, 8000, 5},
};

} // namespace

gcFireContSurfaceMgr::gcFireContSurfaceMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, false, pool, finder, gcFireCont::kSurface)
{
    CreateEmitLists(kEmitBands);
}

void gcFireContSurfaceMgr::RegisterSurfaces(const cArray<cHandleT<gcFireContSurfaceTemplate>>& templates)
{
    const int count = std::min(templates.GetSize(), kMaxSurfaceTemplates);
    if (count < templates.GetSize()) {
        cLogWarn_("gcFireContSurfaceMgr: [%i] surface templates registered, [%i] beyond the table's [%i] refused.",
                  count, templates.GetSize() - count, kMaxSurfaceTemplates);
    }
    for (int i = 0; i < count; ++i) {
        m_surfaceTemplates[i] = templates[i];
    }
    m_nSurfaceTemplateCount = count;
}
