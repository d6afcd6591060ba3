#pragma once

// gcValFireMgrVariable: one setting or statistic of the fire simulation, read and set by
// scripts: the debug drawing switches, the time scale, the scorch and flame-fade tuning, the
// debug values, and the read-only counts and timings of the fire manager (its "Fire Manager
// Variable" table, gcFireMgr::GetVariable and SetVariable). Names no object. Main thread,
// between fire updates; takes no lock.

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/value/gcLValue.h"

class gcValFireMgrVariable : public cReflected<gcValFireMgrVariable, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValFireMgrVariable", .friendlyName = "FireMgr Variable",
        .id = 632};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using EVar = gcFireMgr::EVar;

    explicit gcValFireMgrVariable(cBase* owner) : cReflected(owner) {}
    gcValFireMgrVariable(cBase* owner, EVar var) : cReflected(owner), m_Var(var) {}

    // 0 for a number the table lacks.
    float Evaluate() const override;
    // A number the table lacks and the read-only variables take nothing; the time scale
    // takes 0 or more (a negative or NaN scale is 0).
    void Set(float value) override;
    // "FireMgr[%s]" with the variable's name, "???" without one.
    void GetText(gcText& out) const override;

    EVar GetVar() const { return m_Var; }
    void SetVar(EVar var) { m_Var = var; }

    static const cFields& Fields();

private:
    EVar m_Var = gcFireMgr::kDebugDrawHeatEnabled;
};

extern template class cReflected<gcValFireMgrVariable, gcLValue>;
