/*
 * Heat variant of the shared fire action: forwards the evaluated operands to g_FireMgr.ApplyHeat.
 */
#include "gcKernel/action/gcDoFireMgrApplyHeat.h"

#include "gcKernel/fire/gcFireMgr.h"

template class cReflected<gcDoFireMgrApplyHeat, gcAction>;

void gcDoFireMgrApplyHeat::Apply(float amount, const mVec3& centre, float radius, float delay)
{
    g_FireMgr.ApplyHeat(amount, centre, radius, delay);
}
