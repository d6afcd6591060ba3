#pragma once

// gcNamedSet: one value for each entry of an enumeration, value i for entry i (the profile's
// option variables, say): the base of the sets, which holds the enumeration and keeps the
// values as many as its entries whenever it is read or reset. Not a file of its own: owned by
// the object that holds it and stored in its file. gcSetOf<T, V> gives a kind of set its
// values. Main thread.

#include "gcKernel/script/gcEnumeration.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"

class gcNamedSet : public cReflected<gcNamedSet, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcNamedSet", .friendlyName = "Named Set", .id = 173,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kValueNameSize = gcEnumeration::kEntryNameSize; // characters GetValueName may write

    explicit gcNamedSet(cBase* owner) : cReflected(owner) {}

    // The number of values; new values are zero (false, 0.0, no string).
    virtual void SetSize(int count) = 0;
    virtual int GetSize() const = 0;

    cHandleT<gcEnumeration> GetEnumeration() const { return m_Enumeration; }
    void SetEnumeration(const cHandleT<gcEnumeration>& enumeration) { m_Enumeration = enumeration; }

    // out (cName::kTextSize characters): the enumeration's name, "<none>" without one.
    void GetName(char* out) const override;
    // out (kValueNameSize characters): the name of the entry of value index; nothing without
    // an enumeration.
    void GetValueName(int index, char* out) const;

    // full: the base's reset first. Then a set whose enumeration resolves and loaded holds one
    // value per entry.
    void Reset(cMemPool* pool, bool full) override;

    static const cFields& Fields();

private:
    cHandleT<gcEnumeration> m_Enumeration; // "Enumeration"
};

// The values of one kind of set, as many as they were stored or sized to; reading a kind's
// block ends in the reset that fits them to the enumeration.
template <class T, class V>
class gcSetOf : public cReflected<T, gcNamedSet> {
public:
    using cReflected<T, gcNamedSet>::cReflected;

    void SetSize(int count) override { m_Values.SetSize(count, V {}); }
    int GetSize() const override { return m_Values.GetSize(); }

    // Value index; zero outside the set.
    V GetValue(int index) const { return index >= 0 && index < GetSize() ? m_Values[index] : V {}; }
    // Nothing outside the set.
    void SetValue(int index, const V& value)
    {
        if (index >= 0 && index < GetSize()) {
            m_Values[index] = value;
        }
    }

    bool OnRead(unsigned int /*version*/)
    {
        this->Reset(nullptr, false);
        return true;
    }

protected:
    cArray<V> m_Values;
};

extern template class cReflected<gcNamedSet, cBase>;
