#pragma once

// cFieldTable: the templates a class's field table is written with: cField<&C::m> for each
// member, cProperty for a record that stands for no member, cGroupStart for each further
// property group, and cFieldTable<N, G> holding them behind cFields. Included from the
// source that defines the class's Fields(), never from a header: a class's header declares
// `static const cFields& Fields();` with cFields.h alone (through cReflected.h), so what
// these templates cost to compile is paid once, where the table is built. The one exception
// is a class template whose table depends on its parameters: it builds the table in its
// own header, which then includes this one.
//
//     // cGauge.cpp
//     const cFields& cGauge::Fields()
//     {
//         static const cFieldTable<3> s_fields("General", cNamed::Properties(), {
//             cField<&cGauge::m_fPressure>(cPropertyKind_Float, "Pressure", "Bar, >= 0.").StoredAt(1),
//             cField<&cGauge::m_nDial>(cPropertyKind_Int, "Dial", "").Since(2).StoredAt(2),
//             cField<&cGauge::m_hOwner>().StoredAt(0), // stored, not shown
//         });
//         return s_fields;
//     }
//
// A class whose properties stand in several groups ("General", then "Events") opens each
// group after the first with a cGroupStart entry and gives the number of groups as the
// table's second argument, cFieldTable<N, G>; its Properties() is the last group. Copying
// needs nothing from the table: the members' own assignment deep-copies what the class owns
// (cBasePtrT, cBaseArrayT, expression lists), and the defaults are the members' initialisers.
//
// How a member is stored follows its type (cFieldDetail below): numbers as their words (a
// signed byte as one byte), the foundation's boolean, enumerations as 32-bit words, handle
// pairs as the handle and the sub-handle's word, growable arrays of handle pairs as their count and then each pair, fixed
// arrays element by element, a member that is itself a reflected object (a reference, a
// function's event) by its own Write and Read into the same file, its blocks nested in the
// class's, and every other type with Write(cWriteBlock&) and Read(cReadBlock&) of its own
// (handles, names, times, growable arrays, owned objects and arrays, expression lists,
// optional operands) by those. A field stored in an older form by older blocks reads through
// a function of its own (ReadBy), one whose form depends on its value writes through one
// (WriteBy); a form that spans several members (two arrays under one count) is a
// cStoredForm row of the class's own write and read functions; what must happen after a
// read (device data rebuilt, a list padded) is the class's OnRead(version).

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cFields.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/memory/cMemPool.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <type_traits>
#include <utility>

namespace cFieldDetail {

// A fixed array, built in or std::array (of members that take constructor arguments, say):
// stored, read and visited element by element.
template <class V>
constexpr bool kIsFixedArray = std::is_array_v<V>;
template <class E, std::size_t N>
constexpr bool kIsFixedArray<std::array<E, N>> = true;

template <class V>
constexpr bool kIsHandlePair = false;
template <class T, class S>
constexpr bool kIsHandlePair<cHandlePairT<T, S>> = true;

// A member that owns one sub-object: an owning pointer, or a member type built around one
// that says so (`static constexpr bool kOwnsSubObject = true;`) and hands it out by Get().
template <class V>
constexpr bool kOwnsSubObject = std::is_base_of_v<cBasePtr, V> || requires { requires V::kOwnsSubObject; };

template <class V>
constexpr bool kIsSubHandle = false;
template <class T>
constexpr bool kIsSubHandle<cSubHandleT<T>> = true;

template <class V>
constexpr bool kIsPairArray = false;
template <class T, class S>
constexpr bool kIsPairArray<cArray<cHandlePairT<T, S>>> = true;

// A growable array of handles (cArray<cHandleT<T>>): visited handle by handle.
template <class V>
constexpr bool kIsHandleArray = false;
template <class H>
constexpr bool kIsHandleArray<cArray<H>> = std::is_base_of_v<cHandle, H>;

// A member type that references what one member of its own holds (a rule's explicit handle,
// a value's owned expression) names that member, and is visited as that member would be:
//     static constexpr auto ReferencedMember() { return &gcDesiredValue::m_Value; }
template <class V>
constexpr bool kNamesReferencedMember = requires { V::ReferencedMember(); };

// A growable array of such member types: visited element by element.
template <class V>
constexpr bool kIsReferencingArray = false;
template <class E>
constexpr bool kIsReferencingArray<cArray<E>> = kNamesReferencedMember<E>;

// A growable array of such arrays (cArray<cArray<cHandle>>): visited list by list.
template <class V>
constexpr bool kIsHandleArrayList = false;
template <class A>
constexpr bool kIsHandleArrayList<cArray<A>> = kIsHandleArray<A>;

// Bytes a stored handle pair takes at least: the marker of an empty handle and the sub-handle.
constexpr unsigned int kMinStoredPairSize = 8;

// A member that is itself a reflected object (a reference, a function's event), stored inside
// its owner's block; owned objects (pointers and arrays of them) are not embedded but held.
template <class V>
constexpr bool kIsEmbedded = std::is_base_of_v<cBase, V>;

template <class V>
void WriteOne(const V& value, cWriteBlock& block)
{
    if constexpr (kIsFixedArray<V>) {
        for (const auto& element : value) {
            WriteOne(element, block);
        }
    } else if constexpr (std::is_enum_v<V>) {
        block.Write(static_cast<int>(value));
    } else if constexpr (std::is_same_v<V, signed char>) {
        block.Write(static_cast<char>(value)); // one byte, not the int it would promote to
    } else if constexpr (std::is_arithmetic_v<V>) {
        block.Write(value);
    } else if constexpr (kIsSubHandle<V>) {
        block.Write(static_cast<unsigned int>(value.GetValue()));
    } else if constexpr (kIsHandlePair<V>) {
        WriteOne(value.handle, block);
        WriteOne(value.sub, block);
    } else if constexpr (kIsPairArray<V>) {
        block.Write(value.GetSize());
        for (int i = 0; i < value.GetSize(); ++i) {
            WriteOne(value[i], block);
        }
    } else if constexpr (kIsEmbedded<V>) {
        value.Write(block.GetFile());
    } else {
        value.Write(block);
    }
}

template <class V>
bool ReadOne(V& value, cReadBlock& block)
{
    if constexpr (kIsFixedArray<V>) {
        bool read = true;
        for (auto& element : value) {
            read = ReadOne(element, block) && read;
        }
        return read;
    } else if constexpr (std::is_enum_v<V>) {
        int stored = 0;
        block.Read(stored);
        value = static_cast<V>(stored);
        return true;
    } else if constexpr (std::is_same_v<V, signed char>) {
        char stored = 0;
        block.Read(stored);
        value = static_cast<signed char>(stored);
        return true;
    } else if constexpr (std::is_arithmetic_v<V>) {
        block.Read(value);
        return true;
    } else if constexpr (kIsSubHandle<V>) {
        unsigned int stored = 0;
        block.Read(stored);
        value = V(stored);
        return true;
    } else if constexpr (kIsHandlePair<V>) {
        const bool handle = ReadOne(value.handle, block);
        const bool sub = ReadOne(value.sub, block); // read whatever the handle gave
        return handle && sub;
    } else if constexpr (kIsPairArray<V>) {
        int count = 0;
        if (!block.ReadCount(kMinStoredPairSize, cArrayStorage::kMaxCount, "cFields", "handle pairs", &count)) {
            value.Clear();
            return false;
        }
        value.SetSize(count, {});
        if (value.GetSize() != count) {
            return false;
        }
        bool read = true;
        for (int i = 0; i < count; ++i) {
            read = ReadOne(value[i], block) && read;
        }
        return read;
    } else if constexpr (kIsEmbedded<V>) {
        return value.Read(block.GetFile(), cMemPool::GetPoolFromPtr(&value));
    } else if constexpr (std::is_same_v<decltype(value.Read(block)), bool>) {
        return value.Read(block);
    } else {
        value.Read(block);
        return true;
    }
}

// What a member references: owned objects, the objects handles name, and whatever a member
// type visits itself (expression lists, references).
template <class V>
void VisitOne(V& value, cBase& owner, const cVisit& visit)
{
    if constexpr (kIsFixedArray<V>) {
        for (auto& element : value) {
            VisitOne(element, owner, visit);
        }
    } else if constexpr (std::is_base_of_v<cBasePtr, V>) {
        visit.Referenced(static_cast<cBase*>(value), &owner);
    } else if constexpr (std::is_base_of_v<cBaseArray, V>) {
        for (int i = 0; i < value.GetSize(); ++i) {
            visit.Referenced(static_cast<cBaseArray&>(value).Get(i), &owner);
        }
    } else if constexpr (std::is_base_of_v<cHandle, V>) {
        visit.Referenced(static_cast<const cHandle&>(value).Get(), &owner);
    } else if constexpr (kIsHandlePair<V>) {
        VisitOne(value.handle, owner, visit);
    } else if constexpr (kIsPairArray<V>) {
        for (int i = 0; i < value.GetSize(); ++i) {
            VisitOne(value[i].handle, owner, visit);
        }
    } else if constexpr (kNamesReferencedMember<V>) {
        VisitOne(value.*V::ReferencedMember(), owner, visit);
    } else if constexpr (kIsHandleArray<V> || kIsHandleArrayList<V> || kIsReferencingArray<V>) {
        for (int i = 0; i < value.GetSize(); ++i) {
            VisitOne(value[i], owner, visit);
        }
    } else if constexpr (kIsEmbedded<V>) {
        visit.Referenced(&value, &owner);
    } else if constexpr (requires { value.VisitReferences(visit.mask, &owner, visit.visit, visit.context, visit.flags); }) {
        value.VisitReferences(visit.mask, &owner, visit.visit, visit.context, visit.flags);
    }
}

template <class V>
constexpr bool VisitsAny()
{
    if constexpr (kIsFixedArray<V>) {
        return VisitsAny<std::remove_cvref_t<decltype(*std::begin(std::declval<V&>()))>>();
    } else {
        return std::is_base_of_v<cBasePtr, V> || std::is_base_of_v<cBaseArray, V> || std::is_base_of_v<cHandle, V> ||
               kIsHandlePair<V> || kIsPairArray<V> || kIsHandleArray<V> || kIsHandleArrayList<V> || kNamesReferencedMember<V> ||
               kIsReferencingArray<V> || kIsEmbedded<V> ||
               requires(V& v, cBase* o) { v.VisitReferences(0u, o, nullptr, nullptr, 0u); };
    }
}

template <class V>
constexpr bool kVisits = VisitsAny<V>();

// The class and value type of a member pointer, as the property records take them.
using cPropertyDetail::cMemberOf;

// The element class of an owned array member M (a cBaseArrayT).
template <auto M>
struct cOwnedElementOf {
    using Type = std::remove_pointer_t<decltype(std::declval<typename cMemberOf<decltype(M)>::Value&>().Get(0))>;
};
template <auto M>
using cOwnedElement = typename cOwnedElementOf<M>::Type;

// The class a stored form's reader belongs to: bool (C::*)(cReadBlock&).
template <class R>
struct cFormOf;
template <class C>
struct cFormOf<bool (C::*)(cReadBlock&)> {
    using Class = C;
};

} // namespace cFieldDetail

template <auto M>
    requires std::is_member_object_pointer_v<decltype(M)>
class cField : public cFieldEntry {
    using C = typename cFieldDetail::cMemberOf<decltype(M)>::Class;
    using V = typename cFieldDetail::cMemberOf<decltype(M)>::Value;

public:
    // Stored, not shown.
    cField() { Bind(); }
    // Stored and shown as a property of kind; an owned sub-object or a member that is a
    // reflected object is shown as one.
    cField(cPropertyKind kind, const char* name, const char* description)
    {
        Bind();
        if constexpr (cFieldDetail::kOwnsSubObject<V>) {
            m_property = cPropertyDesc::SubObject<M>(kind, name, description);
        } else if constexpr (cFieldDetail::kIsEmbedded<V>) {
            m_property = cPropertyDesc::Embedded<M>(kind, name, description);
        } else {
            m_property = cPropertyDesc::Field<M>(kind, name, description);
        }
    }
    // Stored, and shown by a record of its own: a list, accessors, an embedded object.
    explicit cField(const cPropertyDesc& record)
    {
        Bind();
        m_property = record;
    }

    cField& Since(unsigned int version)
    {
        m_since = version;
        return *this;
    }
    // Give every stored field of a table its place, or none.
    cField& StoredAt(int place)
    {
        m_storedAt = place;
        return *this;
    }
    // Read by F(member, block) in place of the member's own form: for a field that older
    // blocks store in an older form, F asks the block's version.
    template <bool (*F)(V& member, cReadBlock& block)>
    cField& ReadBy()
    {
        m_read = [](cBase& object, cReadBlock& block) { return F(static_cast<C&>(object).*M, block); };
        return *this;
    }
    // Written by F(member, block) in place of the member's own form: for a field whose
    // stored form depends on its value (an owned object not stored while it holds nothing).
    template <void (*F)(const V& member, cWriteBlock& block)>
    cField& WriteBy()
    {
        m_write = [](const cBase& object, cWriteBlock& block) { F(static_cast<const C&>(object).*M, block); };
        return *this;
    }
    // Not visited here: for a class whose visit order is not its table's, the member is
    // visited by a row of its own (`cField<&C::m>().NotStored()`) where the order puts it.
    cField& NotVisited()
    {
        m_visit = nullptr;
        return *this;
    }
    // Shown only.
    cField& NotStored()
    {
        m_write = nullptr;
        m_read = nullptr;
        return *this;
    }
    // Refines the property record: cField<&C::m>(...).Shown([](cPropertyDesc& d) { d.Range(0, 1); }).
    template <class F>
    cField& Shown(F&& refine)
    {
        refine(*m_property);
        return *this;
    }

private:
    void Bind()
    {
        m_write = [](const cBase& object, cWriteBlock& block) {
            cFieldDetail::WriteOne(static_cast<const C&>(object).*M, block);
        };
        m_read = [](cBase& object, cReadBlock& block) {
            return cFieldDetail::ReadOne(static_cast<C&>(object).*M, block);
        };
        if constexpr (cFieldDetail::kVisits<V>) {
            m_visit = [](cBase& object, const cVisit& visit) {
                cFieldDetail::VisitOne(static_cast<C&>(object).*M, object, visit);
            };
        }
    }
};

// A property that stands for no stored member (read through accessors, say).
class cProperty : public cFieldEntry {
public:
    explicit cProperty(const cPropertyDesc& record) { m_property = record; }
};

// A stored form that is not one member's: several members under one count, say. W writes it
// and R reads it, both members of the class; the members it holds are shown by rows of their
// own marked NotStored(). V, when given, visits what the form holds that no row of its own can
// visit (objects linked through each other, say): void (C::*)(const cVisit&), in the form's
// place in the table. Since and StoredAt as for a field.
//     cStoredForm<&cConfigBase::WriteLanguages, &cConfigBase::ReadLanguages>()
template <auto W, auto R, auto V = nullptr>
class cStoredForm : public cFieldEntry {
    using C = typename cFieldDetail::cFormOf<decltype(R)>::Class;
    static_assert(std::is_same_v<decltype(W), void (C::*)(cWriteBlock&) const>,
                  "cStoredForm: W is void (C::*)(cWriteBlock&) const of the class R reads");
    static_assert(std::is_null_pointer_v<decltype(V)> || std::is_same_v<decltype(V), void (C::*)(const cVisit&)>,
                  "cStoredForm: V is void (C::*)(const cVisit&) of the class R reads");

public:
    cStoredForm()
    {
        m_write = [](const cBase& object, cWriteBlock& block) { (static_cast<const C&>(object).*W)(block); };
        m_read = [](cBase& object, cReadBlock& block) { return (static_cast<C&>(object).*R)(block); };
        if constexpr (!std::is_null_pointer_v<decltype(V)>) {
            m_visit = [](cBase& object, const cVisit& visit) { (static_cast<C&>(object).*V)(visit); };
        }
    }

    cStoredForm& Since(unsigned int version)
    {
        m_since = version;
        return *this;
    }
    cStoredForm& StoredAt(int place)
    {
        m_storedAt = place;
        return *this;
    }
};

// The start of the class's next property group: the records after it stand in a group called
// name, chained to the group before. Neither stored nor shown itself.
class cGroupStart : public cFieldEntry {
public:
    explicit cGroupStart(const char* name) { m_groupName = name; }
};

// What a table whose one group shows no record gives as the class's group: the base's
// (kBase), or an empty page of the class's own that the editor shows (kShown).
enum class cEmptyGroup { kBase, kShown };

template <int N, int G = 1>
class cFieldTable : public cFields {
    static_assert(N > 0, "cFieldTable: a class without fields declares no table, or cFieldTable<0> for an empty page");
    static_assert(G > 0 && G <= N, "cFieldTable: G groups, the first named by the table, the others by cGroupStart");

public:
    // group names the class's first property group, chained to parent (the base class's
    // Properties()); entries are in declaration order, each further group opened by a
    // cGroupStart among them (G groups in all).
    cFieldTable(const char* group, const cPropertyGroup* parent, const cFieldEntry (&entries)[N],
                cEmptyGroup empty = cEmptyGroup::kBase)
    {
        m_groups[0].emplace(group, parent);
        int current = 0;
        for (int i = 0; i < N; ++i) {
            m_entries[i] = entries[i];
            if (m_entries[i].m_groupName != nullptr) {
                assert(current + 1 < G && "cFieldTable: more groups than G");
                if (current + 1 < G) {
                    ++current;
                    m_groups[current].emplace(m_entries[i].m_groupName, &*m_groups[current - 1]);
                }
            } else if (m_entries[i].m_property) {
                m_groups[current]->Add(*m_entries[i].m_property);
            }
        }
        assert(current + 1 == G && "cFieldTable: fewer groups than G");
        OrderStored();
        m_pEntries = m_entries;
        m_pStored = m_stored;
        m_count = N;
        // One group that shows nothing leaves the class with its base's, unless it is shown
        // empty; groups in a chain stand.
        const bool own = G > 1 || m_groups[0]->GetCount() > 0 || empty == cEmptyGroup::kShown;
        m_pProperties = own ? static_cast<const cPropertyGroup*>(&*m_groups[G - 1]) : parent;
    }

private:
    // Block order: each stored entry's place, else its index; ties keep table order.
    void OrderStored()
    {
        int order[N];
        int count = 0;
        for (int i = 0; i < N; ++i) {
            if (m_entries[i].IsStored()) {
                order[count++] = i;
            }
        }
        std::stable_sort(order, order + count, [this](int a, int b) { return PlaceOf(a) < PlaceOf(b); });
        for (int i = 0; i < count; ++i) {
            const cFieldEntry& entry = m_entries[order[i]];
            m_stored[i] = {entry.m_write, entry.m_read, entry.m_since};
        }
        m_storedCount = count;
    }
    int PlaceOf(int i) const { return m_entries[i].m_storedAt >= 0 ? m_entries[i].m_storedAt : i; }

    cFieldEntry m_entries[N];
    cStoredRow m_stored[N];
    std::optional<cPropertyList<N>> m_groups[G];
};

// The table of a class with no fields of its own whose editor page is its own, empty: it
// stores and visits nothing, and its group, named group, is chained to parent.
template <>
class cFieldTable<0, 1> : public cFields {
public:
    cFieldTable(const char* group, const cPropertyGroup* parent) : m_group(group, parent) { m_pProperties = &m_group; }

private:
    cPropertyTable<0> m_group;
};

// The editor's view of an owned array member M (a cBaseArrayT), declared by cReflected for
// cPropertyDesc::ListAccessors: element i (null outside the array), a new element i (owned
// from now on), the count.
//     cPropertyDesc::ListAccessors<&C::SetOwned<&C::m_States>, &C::GetOwned<&C::m_States>,
//                                  &C::GetOwnedCount<&C::m_States>>(kind, "States", "", limit)
template <class T, class Base>
template <auto M>
typename cFieldDetail::cOwnedElementOf<M>::Type* cReflected<T, Base>::GetOwned(int i) const
{
    auto& array = const_cast<T&>(static_cast<const T&>(*this)).*M;
    return i >= 0 && i < array.GetSize() ? array.Get(i) : nullptr;
}

template <class T, class Base>
template <auto M>
void cReflected<T, Base>::SetOwned(int i, typename cFieldDetail::cOwnedElementOf<M>::Type* element)
{
    auto& array = static_cast<T&>(*this).*M;
    if (i >= 0 && i < array.GetSize()) {
        array.Set(i, element);
    }
}

template <class T, class Base>
template <auto M>
int cReflected<T, Base>::GetOwnedCount() const
{
    return (static_cast<const T&>(*this).*M).GetSize();
}

// A handle row whose reference may name an object that is not loaded, for
// `.ReadBy<&cReadLooseHandle<H>>()`: the reference is consumed whole, the handle is left empty
// when it does not resolve, and the read goes on.
template <class H>
    requires std::is_base_of_v<cHandle, H>
bool cReadLooseHandle(H& handle, cReadBlock& block)
{
    static_cast<void>(handle.Read(block));
    return true;
}

// An owned array row read whole or not at all, for `.ReadBy<&cReadWholeArray<A>>()`: when an
// element does not read, the array is left empty and the read fails.
template <class A>
    requires std::is_base_of_v<cBaseArray, A>
bool cReadWholeArray(A& array, cReadBlock& block)
{
    if (!array.Read(block)) {
        array.RemoveAll();
        return false;
    }
    return true;
}
