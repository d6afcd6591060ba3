/*
 * Action that has the fire manager build its scorch data and turns the returned flag into 1 or 0.
 * It adds no properties to those of gcAction, hence the field table with zero rows.
 */
#include "gcKernel/action/gcDoFireMgrBuildScorchData.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoFireMgrBuildScorchData, gcAction>;

const cFields& gcDoFireMgrBuildScorchData::Fields()
{
    static const cFieldTable<0> s_fields("General", gcAction::Properties());
    return s_fields;
}

float gcDoFireMgrBuildScorchData::Evaluate() const
{
    return g_FireMgr.BuildScorchData() ? 1.0f : 0.0f;
}

void gcDoFireMgrBuildScorchData::GetText(gcText& out) const
{
    out.Append("FireMgr.BuildScorchData()");
}
