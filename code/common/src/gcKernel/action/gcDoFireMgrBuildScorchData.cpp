#include "gcKernel/action/gcDoFireMgrBuildScorchData.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcDoFireMgrBuildScorchData, gcAction>;

const cPropertyGroup* gcDoFireMgrBuildScorchData::Properties()
{
    static const cPropertyTable<0> s_general("General", gcAction::Properties());
    return &s_general;
}

float gcDoFireMgrBuildScorchData::Evaluate() const
{
    return g_FireMgr.BuildScorchData() ? 1.0f : 0.0f;
}

void gcDoFireMgrBuildScorchData::GetText(gcText& out) const
{
    out.Append("FireMgr.BuildScorchData()");
}
