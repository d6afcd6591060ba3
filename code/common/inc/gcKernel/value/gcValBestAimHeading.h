#pragma once

// gcValBestAimHeading: the turn player 1's character needs to aim at a target entity
// (gcValBestAimBase), under the name "BestAimHeading". Main thread.

#include "gcKernel/value/gcValBestAimBase.h"

class gcValBestAimHeading : public gcValBestAimBase<gcValBestAimHeading> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValBestAimHeading", .friendlyName = "Player Best Aim Heading", .id = 198};
    static constexpr unsigned int kVersion = 1; // written, and the only one read
    static constexpr const char* kText = "BestAimHeading";

    explicit gcValBestAimHeading(cBase* owner) : gcValBestAimBase(owner) {}

    static const cFields& Fields();
};

extern template class cReflected<gcValBestAimHeading, gcValue>;
