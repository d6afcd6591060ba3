#pragma once

// gcDoFireMgrBuildScorchData: the script statement that writes the running map's static
// scorch data (gcFireMgr::BuildScorchData, under the fire lock), and answers whether it was
// written. Main thread only.

#include "gcKernel/action/gcAction.h"

class gcDoFireMgrBuildScorchData : public cReflected<gcDoFireMgrBuildScorchData, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFireMgrBuildScorchData",
        .friendlyName = "FireMgr Build Scorch Data", .id = 708, .flags = 128};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcDoFireMgrBuildScorchData(cBase* owner) : cReflected(owner) {}

    // "General", empty, after the action's.
    static const cFields& Fields();

    // 1 when the scorch data was written, 0 when it was not.
    float Evaluate() const override;
    // "FireMgr.BuildScorchData()".
    void GetText(gcText& out) const override;
};

extern template class cReflected<gcDoFireMgrBuildScorchData, gcAction>;
