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

// A group that holds no records of its own: it names a level of the chain whose fields the
// derived classes declare.
template <>
class cPropertyTable<0> : public cPropertyGroup {
public:
    cPropertyTable(const char* name, const cPropertyGroup* parent) : cPropertyGroup(name, parent) {}
};
