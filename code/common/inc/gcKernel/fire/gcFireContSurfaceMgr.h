#pragma once

// gcFireContSurfaceMgr: the manager of the surfaces of static geometry, with the bands of its
// kind and the table of registered surface templates. Its containers come with the kind;
// until then it schedules and shows what the base does. Owned by the fire manager. Main
// thread only.

#include "gcKernel/fire/gcFireContMgr.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

class gcFireContSurfaceTemplate;

class gcFireContSurfaceMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 1300;
    static constexpr int kFlameCapacity = 1000;

    static constexpr int kMaxSurfaceTemplates = 32;

    gcFireContSurfaceMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);

    // The table of registered surface templates takes the array's handles in order; those
    // beyond its 32 entries are refused (logged).
    void RegisterSurfaces(const cArray<cHandleT<gcFireContSurfaceTemplate>>& templates);
    int GetSurfaceTemplateCount() const { return m_nSurfaceTemplateCount; }
    const cHandleT<gcFireContSurfaceTemplate>& GetSurfaceTemplate(int index) const
    {
        return m_surfaceTemplates[index];
    }

private:
    cHandleT<gcFireContSurfaceTemplate> m_surfaceTemplates[kMaxSurfaceTemplates];
    int m_nSurfaceTemplateCount = 0;
};
