#pragma once

// cPropertyGroup: one named group of a class's property records ("General", "Localization"),
// chained to the class's previous group or, for its first group, to its base class's
// Properties(); the chain ends in cBase's null. A class keeps each group with its records in
// a function-local static cPropertyTable, built once behind the compiler's thread-safe guard,
// and its Properties() returns the last one:
//
//     const cPropertyGroup* cLight::Properties()
//     {
//         static const cPropertyTable s_general("General", cNamed::Properties(), {
//             cPropertyDesc::Field<&cLight::m_fRadius>(cPropertyKind_Float, "Radius", "Reach of the light.")
//                 .Range(0.0, 1000.0, 2),
//         });
//         return &s_general;
//     }
//
// Read-only after construction; any thread may walk it.

#include "cFoundation/object/cPropertyDesc.h"

#include <new>
#include <utility>

class cPropertyGroup {
public:
    cPropertyGroup(const cPropertyGroup&) = delete;
    cPropertyGroup& operator=(const cPropertyGroup&) = delete;

    const char* GetName() const { return m_name; }
    // The class's previous group, or its base class's last; null at the top.
    const cPropertyGroup* GetParent() const { return m_pParent; }
    const cPropertyDesc* GetFirst() const { return m_pFirst; }

    // The first record called name (exact match) in this group, then in the groups it
    // chains to; null when none is, or for a null name.
    const cPropertyDesc* FindProperty(const char* name) const;

protected:
    cPropertyGroup(const char* name, const cPropertyGroup* parent) : m_name(name), m_pParent(parent) {}

    const char* m_name;
    const cPropertyGroup* m_pParent;
    const cPropertyDesc* m_pFirst = nullptr;
};

// The storage of one group and its N records, linked in the order given.
template <int N>
class cPropertyTable : public cPropertyGroup {
    static_assert(N > 0, "cPropertyTable: records are given; cPropertyTable<0> is the empty group");

public:
    cPropertyTable(const char* name, const cPropertyGroup* parent, const cPropertyDesc (&records)[N])
        : cPropertyTable(name, parent, records, std::make_integer_sequence<int, N>())
    {
    }

private:
    template <int... I>
    cPropertyTable(const char* name, const cPropertyGroup* parent, const cPropertyDesc (&records)[N],
                   std::integer_sequence<int, I...>)
        : cPropertyGroup(name, parent), m_records {records[I]...}
    {
        for (int i = 0; i + 1 < N; ++i) {
            m_records[i].m_pNext = &m_records[i + 1];
        }
        m_pFirst = &m_records[0];
    }

    cPropertyDesc m_records[N];
};

// The storage of one group of at most N records, added one at a time while its owner is
// built (a class that describes its fields in one table, of which only some are shown);
// linked in the order added.
template <int N>
class cPropertyList : public cPropertyGroup {
public:
    cPropertyList(const char* name, const cPropertyGroup* parent) : cPropertyGroup(name, parent) {}
    cPropertyList(const cPropertyList&) = delete;
    cPropertyList& operator=(const cPropertyList&) = delete;
    ~cPropertyList()
    {
        for (int i = 0; i < m_count; ++i) {
            Record(i).~cPropertyDesc();
        }
    }

    int GetCount() const { return m_count; }

    // Appends a copy of record; false when the group holds N already.
    bool Add(const cPropertyDesc& record)
    {
        if (m_count == N) {
            return false;
        }
        cPropertyDesc* const added = new (m_storage + m_count * sizeof(cPropertyDesc)) cPropertyDesc(record);
        added->m_pNext = nullptr;
        if (m_count > 0) {
            Record(m_count - 1).m_pNext = added;
        } else {
            m_pFirst = added;
        }
        ++m_count;
        return true;
    }

private:
    cPropertyDesc& Record(int i) { return *std::launder(reinterpret_cast<cPropertyDesc*>(m_storage + i * sizeof(cPropertyDesc))); }

    alignas(cPropertyDesc) unsigned char m_storage[(N > 0 ? N : 1) * sizeof(cPropertyDesc)];
    int m_count = 0;
};

// A group that holds no records of its own: it names a level of the chain whose fields the
// derived classes declare.
template <>
class cPropertyTable<0> : public cPropertyGroup {
public:
    cPropertyTable(const char* name, const cPropertyGroup* parent) : cPropertyGroup(name, parent) {}
};
