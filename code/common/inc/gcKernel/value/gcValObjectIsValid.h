#pragma once

// gcValObjectIsValid: whether a reference of any kind (an owned gcDesiredObject) designates
// an object now: 1.0 or 0.0, and 0.0 without a reference. Main thread.

#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcValObjectIsValid : public cReflected<gcValObjectIsValid, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValObjectIsValid", .friendlyName = "Object Is Valid", .id = 444};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcValObjectIsValid(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // "<none>.IsValid( )"; with a reference its text, then ".IsValid( [%s] )" with the
    // friendly name of the class it designates.
    void GetText(gcText& out) const override;

    gcDesiredObject* GetObject() const { return m_Object.Get(); }
    // Takes reference (owned from now on; null deletes the one held).
    void SetObject(gcDesiredObject* reference);

    // The text of reference, or "<none>" without one: how the object tests show theirs.
    static void AppendObjectText(gcText& out, const gcDesiredObject* reference);

    static const cFields& Fields();

private:
    cBasePtrT<gcDesiredObject> m_Object {this}; // "Object"
};

extern template class cReflected<gcValObjectIsValid, gcValue>;
