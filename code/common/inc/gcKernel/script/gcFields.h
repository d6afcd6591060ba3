#pragma once

// gcFields: the own fields of one script class, described once. Each entry names a member,
// says since which version of the class's block it is stored (and its place in the block,
// where the block's order is not the declaration order), and, for a field an editor shows,
// carries its property record (name, description, kind, range, table, visibility, change
// callback). From the table, gcScriptClass gives the class its block, its reference visit
// and its property group. Copying needs nothing from it: the members' own assignment
// deep-copies what the class owns (cBasePtrT, cBaseArrayT, gcExpressionList), and the
// defaults are the members' initialisers. A table is built once behind a static guard and
// read-only afterwards.
//
//     const gcFields& gcDoChangeState::Fields()
//     {
//         static const gcFieldTable<4> s_fields("General", gcAction::Properties(), {
//             gcField<&gcDoChangeState::m_State>(kStateRef, "State", "").StoredAt(0),
//             gcField<&gcDoChangeState::m_Force>(cPropertyKind_Bool, "Force", "...").StoredAt(2),
//             gcField<&gcDoChangeState::m_NextTimer>(kOwnedValue, "Next Timer", "...").StoredAt(1),
//             gcField<&gcDoChangeState::m_Params>().StoredAt(3),  // stored, not shown
//         });
//         return s_fields;
//     }
//
// A class whose properties stand in several groups ("General", then "Events") opens each
// group after the first with a gcGroupStart entry and gives the number of groups as the
// table's second argument, gcFieldTable<N, G>; its Properties() is the last group.
//
// How a member is stored follows its type (gcFieldDetail below): numbers as their words, the
// foundation's boolean, enumerations as 32-bit words, handle pairs as the handle and the
// sub-handle's word, growable arrays of handle pairs as their count and then each pair, fixed
// arrays element by element, a member that is itself a reflected object (a reference, a
// function's event) by its own Write and Read into the same file, its blocks nested in the
// class's, and every other type with Write(cWriteBlock&) and Read(cReadBlock&) of its own
// (handles, names, times, growable arrays, owned objects and arrays, expression lists,
// optional operands) by those. A field stored in an older form by older blocks reads through
// a function of its own (ReadBy).

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/memory/cMemPool.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

// One reference visit as VisitReferences receives it; the referrer is the visiting object.
struct gcVisit {
    unsigned int mask;
    cBase::cVisitFunc visit;
    void* context;
    unsigned int flags;

    // The foundation's rule for one referenced or owned object (cObject::VisitReferenced).
    void Referenced(cBase* object, cBase* referrer) const
    {
        cObject::VisitReferenced(object, mask, referrer, visit, context, flags);
    }
};

namespace gcFieldDetail {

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
    if constexpr (std::is_array_v<V>) {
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
    if constexpr (std::is_array_v<V>) {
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
        if (!block.ReadCount(kMinStoredPairSize, cArrayStorage::kMaxCount, "gcFields", "handle pairs", &count)) {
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
void VisitOne(V& value, cBase& owner, const gcVisit& visit)
{
    if constexpr (std::is_array_v<V>) {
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
    } else if constexpr (kIsHandleArray<V> || kIsHandleArrayList<V>) {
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
    if constexpr (std::is_array_v<V>) {
        return VisitsAny<std::remove_extent_t<V>>();
    } else {
        return std::is_base_of_v<cBasePtr, V> || std::is_base_of_v<cBaseArray, V> || std::is_base_of_v<cHandle, V> ||
               kIsHandlePair<V> || kIsPairArray<V> || kIsHandleArray<V> || kIsHandleArrayList<V> || kIsEmbedded<V> ||
               requires(V& v, cBase* o) { v.VisitReferences(0u, o, nullptr, nullptr, 0u); };
    }
}

template <class V>
constexpr bool kVisits = VisitsAny<V>();

template <class M>
struct cMemberOf;
template <class C, class V>
struct cMemberOf<V C::*> {
    using Class = C;
    using Value = V;
};

// The element class of an owned array member M (a cBaseArrayT).
template <auto M>
using cOwnedElement =
    std::remove_pointer_t<decltype(std::declval<typename cMemberOf<decltype(M)>::Value&>().Get(0))>;

} // namespace gcFieldDetail

// One entry of a field table, its member baked into small typed functions.
class gcFieldEntry {
public:
    using cWriteFunc = void (*)(const cBase& object, cWriteBlock& block);
    using cReadFunc = bool (*)(cBase& object, cReadBlock& block);
    using cVisitFunc = void (*)(cBase& object, const gcVisit& visit);

    bool IsStored() const { return m_write != nullptr; }
    unsigned int GetSince() const { return m_since; }
    const cPropertyDesc* GetProperty() const { return m_property ? &*m_property : nullptr; }

protected:
    friend class gcFields;
    template <int N, int G>
    friend class gcFieldTable;

    gcFieldEntry() = default;

    cWriteFunc m_write = nullptr; // null: not stored
    cReadFunc m_read = nullptr;
    cVisitFunc m_visit = nullptr; // null: references nothing
    unsigned int m_since = 1; // the first version of the class's block that stores it
    int m_storedAt = -1; // its place in the block; -1: its place in the table
    std::optional<cPropertyDesc> m_property; // empty: not shown
    const char* m_groupName = nullptr; // set: the entry starts the next property group
};

// A member of the class, stored and, when given a name, shown.
template <auto M>
    requires std::is_member_object_pointer_v<decltype(M)>
class gcField : public gcFieldEntry {
    using C = typename gcFieldDetail::cMemberOf<decltype(M)>::Class;
    using V = typename gcFieldDetail::cMemberOf<decltype(M)>::Value;

public:
    // Stored, not shown.
    gcField() { Bind(); }
    // Stored and shown as a property of kind; an owned sub-object or a member that is a
    // reflected object is shown as one.
    gcField(cPropertyKind kind, const char* name, const char* description)
    {
        Bind();
        if constexpr (gcFieldDetail::kOwnsSubObject<V>) {
            m_property = cPropertyDesc::SubObject<M>(kind, name, description);
        } else if constexpr (gcFieldDetail::kIsEmbedded<V>) {
            m_property = cPropertyDesc::Embedded<M>(kind, name, description);
        } else {
            m_property = cPropertyDesc::Field<M>(kind, name, description);
        }
    }
    // Stored, and shown by a record of its own: a list, accessors, an embedded object.
    explicit gcField(const cPropertyDesc& record)
    {
        Bind();
        m_property = record;
    }

    gcField& Since(unsigned int version)
    {
        m_since = version;
        return *this;
    }
    // Give every stored field of a table its place, or none.
    gcField& StoredAt(int place)
    {
        m_storedAt = place;
        return *this;
    }
    // Read by F(member, block) in place of the member's own form: for a field that older
    // blocks store in an older form, F asks the block's version.
    template <bool (*F)(V& member, cReadBlock& block)>
    gcField& ReadBy()
    {
        m_read = [](cBase& object, cReadBlock& block) { return F(static_cast<C&>(object).*M, block); };
        return *this;
    }
    // Written by F(member, block) in place of the member's own form: for a field whose
    // stored form depends on its value (an owned object not stored while it holds nothing).
    template <void (*F)(const V& member, cWriteBlock& block)>
    gcField& WriteBy()
    {
        m_write = [](const cBase& object, cWriteBlock& block) { F(static_cast<const C&>(object).*M, block); };
        return *this;
    }
    // Shown only.
    gcField& NotStored()
    {
        m_write = nullptr;
        m_read = nullptr;
        return *this;
    }
    // Refines the property record: gcField<&C::m>(...).Shown([](cPropertyDesc& d) { d.Range(0, 1); }).
    template <class F>
    gcField& Shown(F&& refine)
    {
        refine(*m_property);
        return *this;
    }

private:
    void Bind()
    {
        m_write = [](const cBase& object, cWriteBlock& block) {
            gcFieldDetail::WriteOne(static_cast<const C&>(object).*M, block);
        };
        m_read = [](cBase& object, cReadBlock& block) {
            return gcFieldDetail::ReadOne(static_cast<C&>(object).*M, block);
        };
        if constexpr (gcFieldDetail::kVisits<V>) {
            m_visit = [](cBase& object, const gcVisit& visit) {
                gcFieldDetail::VisitOne(static_cast<C&>(object).*M, object, visit);
            };
        }
    }
};

// A property that stands for no stored member (read through accessors, say).
class gcProperty : public gcFieldEntry {
public:
    explicit gcProperty(const cPropertyDesc& record) { m_property = record; }
};

// The start of the class's next property group: the records after it stand in a group called
// name, chained to the group before. Neither stored nor shown itself.
class gcGroupStart : public gcFieldEntry {
public:
    explicit gcGroupStart(const char* name) { m_groupName = name; }
};

// The table's behaviour; gcFieldTable<N, G> holds the entries.
class gcFields {
public:
    gcFields(const gcFields&) = delete;
    gcFields& operator=(const gcFields&) = delete;

    // The stored fields in block order.
    void Write(const cBase& object, cWriteBlock& block) const;
    // Mirrors Write for a block of any accepted version: a field stored only since a later
    // version keeps its value. False at the first field that fails; the fields read before
    // it keep what they read.
    bool Read(cBase& object, cReadBlock& block) const;
    // Every member that references or owns objects, in table order, object as referrer.
    void Visit(cBase& object, const gcVisit& visit) const;
    // The class's group, or the parent given when the table shows nothing.
    const cPropertyGroup* GetProperties() const { return m_pProperties; }

    int GetCount() const { return m_count; }
    const gcFieldEntry& GetEntry(int i) const { return m_pEntries[i]; }

protected:
    gcFields() = default;

    const gcFieldEntry* m_pEntries = nullptr;
    const int* m_pStoredOrder = nullptr; // entry indices of the stored fields, in block order
    int m_count = 0;
    int m_storedCount = 0;
    const cPropertyGroup* m_pProperties = nullptr;
};

template <int N, int G = 1>
class gcFieldTable : public gcFields {
    static_assert(N > 0, "gcFieldTable: a class without fields declares no table");
    static_assert(G > 0 && G <= N, "gcFieldTable: G groups, the first named by the table, the others by gcGroupStart");

public:
    // group names the class's first property group, chained to parent (the base class's
    // Properties()); entries are in declaration order, each further group opened by a
    // gcGroupStart among them (G groups in all).
    gcFieldTable(const char* group, const cPropertyGroup* parent, const gcFieldEntry (&entries)[N])
    {
        m_groups[0].emplace(group, parent);
        int current = 0;
        for (int i = 0; i < N; ++i) {
            m_entries[i] = entries[i];
            if (m_entries[i].m_groupName != nullptr) {
                assert(current + 1 < G && "gcFieldTable: more groups than G");
                if (current + 1 < G) {
                    ++current;
                    m_groups[current].emplace(m_entries[i].m_groupName, &*m_groups[current - 1]);
                }
            } else if (m_entries[i].m_property) {
                m_groups[current]->Add(*m_entries[i].m_property);
            }
        }
        assert(current + 1 == G && "gcFieldTable: fewer groups than G");
        OrderStored();
        m_pEntries = m_entries;
        m_pStoredOrder = m_storedOrder;
        m_count = N;
        // One group that shows nothing leaves the class with its base's; groups in a chain stand.
        m_pProperties = G > 1 || m_groups[0]->GetCount() > 0 ? static_cast<const cPropertyGroup*>(&*m_groups[G - 1])
                                                              : parent;
    }

private:
    // Block order: each stored entry's place, else its index; ties keep table order.
    void OrderStored()
    {
        int count = 0;
        for (int i = 0; i < N; ++i) {
            if (m_entries[i].IsStored()) {
                m_storedOrder[count++] = i;
            }
        }
        std::stable_sort(m_storedOrder, m_storedOrder + count, [this](int a, int b) { return PlaceOf(a) < PlaceOf(b); });
        m_storedCount = count;
    }
    int PlaceOf(int i) const { return m_entries[i].m_storedAt >= 0 ? m_entries[i].m_storedAt : i; }

    gcFieldEntry m_entries[N];
    int m_storedOrder[N];
    std::optional<cPropertyList<N>> m_groups[G];
};
