#pragma once

// gcValObjectCompare: 1 when two object references name the same object now (no object for
// both included), 0 otherwise.

#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcValObjectCompare : public cReflected<gcValObjectCompare, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValObjectCompare", .friendlyName = "Object Compare", .id = 321};
    static constexpr unsigned int kVersion = 3;

    explicit gcValObjectCompare(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // "( A == B )", each reference by its name or "<none>".
    void GetText(gcText& out) const override;

    // Each takes its reference (owned from now on; null for none).
    void SetCompareA(gcDesiredObject* reference);
    void SetCompareB(gcDesiredObject* reference);

    static const cFields& Fields();

private:
    cBasePtrT<gcDesiredObject> m_CompareA {this};
    cBasePtrT<gcDesiredObject> m_CompareB {this};
};

extern template class cReflected<gcValObjectCompare, gcValue>;
