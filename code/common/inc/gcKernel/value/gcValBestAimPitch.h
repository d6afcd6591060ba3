#pragma once

// gcValBestAimPitch: under the name "BestAimPitch", the same heading turn toward a target
// entity as gcValBestAimHeading gives (gcValBestAimBase); no pitch is computed. Main thread.

#include "gcKernel/value/gcValBestAimBase.h"

class gcValBestAimPitch : public gcValBestAimBase<gcValBestAimPitch> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValBestAimPitch", .friendlyName = "Player Best Aim Pitch", .id = 199};
    static constexpr unsigned int kVersion = 1; // written, and the only one read
    static constexpr const char* kText = "BestAimPitch";

    explicit gcValBestAimPitch(cBase* owner) : gcValBestAimBase(owner) {}

    static const cFields& Fields();
};

extern template class cReflected<gcValBestAimPitch, gcValue>;
