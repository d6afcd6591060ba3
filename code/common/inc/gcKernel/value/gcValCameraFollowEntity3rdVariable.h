#pragma once

// gcValCameraFollowEntity3rdVariable: an assignable camera value of older scripts, kept so
// that they still load; it has no fields, always gives 0.0 and ignores assignments. Its
// block is read in version 2 only.

#include "gcKernel/value/gcLValue.h"

class gcValCameraFollowEntity3rdVariable : public cReflected<gcValCameraFollowEntity3rdVariable, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValCameraFollowEntity3rdVariable",
        .friendlyName = "Camera FollowEntity3rd Variable (Old)", .id = 202};
    static constexpr unsigned int kVersion = 2;

    explicit gcValCameraFollowEntity3rdVariable(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override { return 0.0f; }
    void Set(float /*value*/) override {}
    // "FollowEntity3rd(Old)".
    void GetText(gcText& out) const override;
};

extern template class cReflected<gcValCameraFollowEntity3rdVariable, gcLValue>;
