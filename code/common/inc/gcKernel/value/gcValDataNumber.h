#pragma once

// gcValDataNumber<T, Base, Data>: what the values that read a data number (a variable, a
// constant, an external variable: gcDataNumber) share: the handle of the Data object, its
// number as the value (0 when the handle does not resolve), the object's name as the text
// and the one property "T::kPropertyName" of kind T::kPropertyKind that picks it. Base is
// gcValue, or gcLValue for the classes that also assign.

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcLValue.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cHandle.h"

template <class T, class Base, class Data>
class gcValDataNumber : public cReflected<T, Base> {
public:
    explicit gcValDataNumber(cBase* owner) : cReflected<T, Base>(owner) {}

    float Evaluate() const override { return NumberOf(m_Data); }
    bool Compile(gcCompiler& compiler) const override
    {
        compiler.HandleNumber([](const cHandle& handle) { return NumberOf(cHandleT<Data>(handle)); }, m_Data);
        return true;
    }
    void GetText(gcText& out) const override { out.AppendReference(m_Data); }

    void SetData(const Data* data) { m_Data = cHandleT<Data>(data); }

    static const cFields& Fields()
    {
        static const cFieldTable<1> s_fields("General", Base::Properties(), {
            cField<&gcValDataNumber::m_Data>(T::kPropertyKind, T::kPropertyName, "").Shown([](cPropertyDesc& d) {
                d.Accepts(Data::Type());
            }),
        });
        return s_fields;
    }

protected:
    cHandleT<Data> m_Data;

private:
    static float NumberOf(const cHandleT<Data>& handle)
    {
        const Data* const data = handle.Get();
        return data != nullptr ? data->GetValue() : 0.0f;
    }
};
