#include "gcKernel/fire/gcStaticScorchMgr.h"

#include "cFoundation/system/cLog.h"

bool gcStaticScorchMgr::RegisterNoScorch(gcFireVolume* volume)
{
    if (m_nNoScorchCount >= kMaxNoScorchVolumes) {
        cLogWarn_("gcStaticScorchMgr: no room for a no-scorch volume beyond [%i]; it is not registered.",
                  kMaxNoScorchVolumes);
        return false;
    }
    m_pNoScorch[m_nNoScorchCount++] = volume;
    return true;
}
