#pragma once

// gcValStateTimer: the state timer of the state machine whose message is being dispatched,
// in seconds, which it reads and assigns; 0 and nothing outside a dispatch. A timer set to
// 0 seconds is kept as one tick, so that it still fires.

#include "gcKernel/value/gcLValue.h"

class gcValStateTimer : public cReflected<gcValStateTimer, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValStateTimer", .friendlyName = "State Timer", .id = 279};
    static constexpr unsigned int kVersion = 1;

    explicit gcValStateTimer(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    void Set(float value) override;
    // "[StateTimer]".
    void GetText(gcText& out) const override;
};

extern template class cReflected<gcValStateTimer, gcLValue>;
