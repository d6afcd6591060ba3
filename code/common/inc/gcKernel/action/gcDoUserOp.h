#pragma once

// gcDoUserOp: "User Operation", the script statement that signs local users in or chooses
// the current user (eUser). Keeps no state; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class gcDoUserOp : public cReflected<gcDoUserOp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoUserOp", .friendlyName = "User Operation", .id = 648};
    static constexpr unsigned int kVersion = 1;

    // "Operation".
    enum gcOp : int32_t {
        kSignIn = 0,
        kSetUser = 1,
    };

    explicit gcDoUserOp(cBase* owner) : cReflected(owner) {}

    // The parameter, truncated to its low 16 bits, signs that many users in or becomes the
    // current user. Always 0.
    float Evaluate() const override;
    // "User.<operation>( <param> )".
    void GetText(gcText& out) const override;

    void SetOp(gcOp op) { m_Op = op; }
    gcDesiredValue& GetParam() { return m_Param; }

    static const cFields& Fields();

private:
    gcOp m_Op = kSignIn;
    gcDesiredValue m_Param {this}; // user id, or number of users
};

extern template class cReflected<gcDoUserOp, gcAction>;
