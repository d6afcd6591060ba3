/*
 * Passes reads and writes of one fire manager variable straight to the global g_FireMgr, needing
 * no entity; only the time scale is adjusted on the way in.
 */
#include "gcKernel/value/gcValFireMgrVariable.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <algorithm>

template class cReflected<gcValFireMgrVariable, gcLValue>;

const cFields& gcValFireMgrVariable::Fields()
{
    static const cFieldTable<1> s_fields("General", gcLValue::Properties(), {
        cField<&gcValFireMgrVariable::m_Var>(cPropertyKind_Enum, "Variable", ""),
    });
    return s_fields;
}

float gcValFireMgrVariable::Evaluate() const
{
    return g_FireMgr.GetVariable(m_Var);
}

// A negative time scale would run the fire backwards; max takes NaN to 0 as well.
void gcValFireMgrVariable::Set(float value)
{
    // The order of the arguments matters: std::max returns the first unless it is less than the
    // second, and 0 < NaN is false.
    g_FireMgr.SetVariable(m_Var, m_Var == gcFireMgr::kTimeScale ? std::max(0.0f, value) : value);
}

void gcValFireMgrVariable::GetText(gcText& out) const
{
    out.AppendF("FireMgr[%s]", cGetEnum(EVar {})->GetEntryName(m_Var));
}
