#pragma once

// gcEntityObjectSet<T, E>: the one mechanism of the sets a controller template holds: one
// owned E (an animation config, an attack) for each entry of the set's enumeration, slot i
// for entry i, slots possibly null. Reading ends in the reset that fits the slots to the
// enumeration. T is the concrete set; it names its list with
// `static constexpr const char* kListName`. Plain data owned by its template; main thread.
// Find is the one lookup of an entry in a template's array of sets, the primary and the
// partial body controller templates' alike.
//
//     class gcEntityAnimationConfigSet
//         : public gcEntityObjectSet<gcEntityAnimationConfigSet, gcEntityAnimationConfig> {
//     public:
//         static constexpr cTypeInfo kTypeInfo {...};
//         static constexpr unsigned int kVersion = 1;
//         static constexpr const char* kListName = "Animation Configs";
//         using gcEntityObjectSet::gcEntityObjectSet;
//     };

#include "gcKernel/script/data/gcNamedSet.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cFieldTable.h"

#include <algorithm>

template <class T, class E>
class gcEntityObjectSet : public cReflected<T, gcNamedSet> {
public:
    using cReflected<T, gcNamedSet>::cReflected;

    // Growing adds null slots, shrinking deletes the objects dropped.
    void SetSize(int count) override { m_objects.SetSize(std::max(count, 0)); }
    int GetSize() const override { return m_objects.GetSize(); }

    // The object of slot index; null outside the set or for an empty slot.
    const E* GetObject(int index) const { return index >= 0 && index < GetSize() ? m_objects.Get(index) : nullptr; }
    E* GetObject(int index) { return index >= 0 && index < GetSize() ? m_objects.Get(index) : nullptr; }
    // Slot index owns object (null: empty) from now on; nothing outside the set.
    void SetObject(int index, E* object)
    {
        if (index >= 0 && index < GetSize()) {
            m_objects.Set(index, object);
        }
    }

    // The first slot holding exactly object, sets in order then slots in order (a null set
    // holds nothing): true with its set and slot, else false with both -1.
    static bool FindIndex(const cBaseArrayT<T>& sets, const E* object, int* outSet, int* outSlot)
    {
        *outSet = -1;
        *outSlot = -1;
        for (int i = 0; i < sets.GetSize(); ++i) {
            const T* const set = sets.Get(i);
            const int slot = set != nullptr && object != nullptr ? set->m_objects.Find(object) : -1;
            if (slot >= 0) {
                *outSet = i;
                *outSlot = slot;
                return true;
            }
        }
        return false;
    }

    // The first set of sets whose enumeration is enumeration (a null set matches none); -1
    // when none.
    static int FindSet(const cBaseArrayT<T>& sets, const cHandleT<gcEnumeration>& enumeration)
    {
        for (int i = 0; i < sets.GetSize(); ++i) {
            const T* const set = sets.Get(i);
            if (set != nullptr && set->GetEnumeration() == enumeration) {
                return i;
            }
        }
        return -1;
    }
    // The object of name's entry in the first set of name's enumeration; null when no set
    // has that enumeration, the enumeration does not resolve or does not hold the entry, or
    // the slot is empty.
    static const E* Find(const cBaseArrayT<T>& sets, const gcEnumEntryRef& name)
    {
        const int set = FindSet(sets, name.handle);
        const gcEnumeration* const enumeration = name.Get();
        if (set < 0 || enumeration == nullptr || !enumeration->IsValid(name.sub, 0)) {
            return nullptr;
        }
        return sets.Get(set)->GetObject(name.sub.GetIndex());
    }

    bool OnRead(unsigned int /*version*/)
    {
        this->Reset(nullptr, false);
        return true;
    }

    // "General" after the named set's: the list named T::kListName, its elements named by
    // their enumeration entries.
    static const cFields& Fields()
    {
        using S = gcEntityObjectSet;
        static const cFieldTable<1> s_fields("General", gcNamedSet::Properties(), {
            cField<&S::m_objects>(cPropertyDesc::ListAccessors<&S::template SetOwned<&S::m_objects>,
                &S::template GetOwned<&S::m_objects>, &S::template GetOwnedCount<&S::m_objects>>(
                cPropertyKind_SubObject, T::kListName, nullptr, kMaxObjects)
                                       .Accepts(E::Type())
                                       .template ElementLabels<&gcNamedSet::GetValueName>()),
        });
        return s_fields;
    }

private:
    static constexpr uint32_t kMaxObjects = 0; // the editor offers as many as the enumeration has entries

    cBaseArrayT<E> m_objects {this};
};
