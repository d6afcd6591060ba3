#pragma once

// gcValCameraValue: a camera value of older scripts, kept so that they still load; it has
// no fields and always gives 0.0. Its block is read in version 3 only.

#include "gcKernel/value/gcValue.h"

class gcValCameraValue : public cReflected<gcValCameraValue, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValCameraValue", .friendlyName = "Camera Value (Old)", .id = 207};
    static constexpr unsigned int kVersion = 3;

    explicit gcValCameraValue(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override { return 0.0f; }
    // "CameraValue(Old)".
    void GetText(gcText& out) const override;
};

extern template class cReflected<gcValCameraValue, gcValue>;
