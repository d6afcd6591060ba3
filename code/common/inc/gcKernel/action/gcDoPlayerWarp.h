#pragma once

// gcDoPlayerWarp: a script statement that names a player warp and does nothing; it answers
// 0, so a script that tests it sees that nothing was done. No fields.

#include "gcKernel/action/gcAction.h"

class gcDoPlayerWarp : public cReflected<gcDoPlayerWarp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoPlayerWarp", .friendlyName = "Player Warp", .id = 476};
    static constexpr unsigned int kVersion = 1;

    explicit gcDoPlayerWarp(cBase* owner) : cReflected(owner) {}

    // Nothing is warped: 0.
    float Evaluate() const override { return 0.0f; }
    // "PlayerWarp( )".
    void GetText(gcText& out) const override;
};

extern template class cReflected<gcDoPlayerWarp, gcAction>;
