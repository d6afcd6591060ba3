#pragma once

// gcDataNumber<T>: what the variable, the constant and the external variable share: a data
// object of its own file holding one float (0 at first) that scripts read, and assign where
// the class allows; its stored form (the object part, then the float) and its one property,
// which T names and ranges (kValueName, kValueLimit: the range is -limit to limit, shown with
// three decimals). Main thread only.

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cObject.h"

template <class T>
class gcDataNumber : public cReflected<T, cObject> {
public:
    using cReflected<T, cObject>::cReflected;

    float GetValue() const { return m_fValue; }
    void SetValue(float value) { m_fValue = value; }

    static const cFields& Fields()
    {
        static const cFieldTable<1> s_fields("General", cNamed::Properties(), {
            cField<&gcDataNumber::m_fValue>(cPropertyKind_Float, T::kValueName, "").Shown([](cPropertyDesc& d) {
                d.Range(-T::kValueLimit, T::kValueLimit, 3);
            }),
        });
        return s_fields;
    }

private:
    float m_fValue = 0.0f;
};
