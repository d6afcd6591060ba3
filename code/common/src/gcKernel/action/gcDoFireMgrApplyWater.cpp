/*
 * Water variant of the shared fire action: forwards the evaluated operands to
 * g_FireMgr.ApplyWater.
 */
#include "gcKernel/action/gcDoFireMgrApplyWater.h"

#include "gcKernel/fire/gcFireMgr.h"

template class cReflected<gcDoFireMgrApplyWater, gcAction>;

void gcDoFireMgrApplyWater::Apply(float amount, const mVec3& centre, float radius, float delay)
{
    g_FireMgr.ApplyWater(amount, centre, radius, delay);
}
