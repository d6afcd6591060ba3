#include "gcKernel/action/gcDoFireMgrBuildScorchData.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcText.h"

template class cReflected<gcDoFireMgrBuildScorchData, gcAction>;

float gcDoFireMgrBuildScorchData::Evaluate() const
{
    return g_FireMgr.BuildScorchData() ? 1.0f : 0.0f;
}

void gcDoFireMgrBuildScorchData::GetText(gcText& out) const
{
    out.Append("FireMgr.BuildScorchData()");
}
