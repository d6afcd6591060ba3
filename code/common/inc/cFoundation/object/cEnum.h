#pragma once

// cEnum: the table of one enumerated type: its display name and its entries (name,
// description, value) in declaration order. Each enumerated type E has an overload
// `const cEnum* cGetEnum(E)`, declared in E's namespace (property records find it there by
// argument-dependent lookup; the argument only selects the overload), that keeps its table
// in a function-local static cEnumTable, built once behind the compiler's thread-safe
// guard and read-only afterwards:
//
//     const cEnum* cGetEnum(eSprite::eOrigin)
//     {
//         static const cEnumTable s_table("Sprite Origin", {
//             {"Upper Left", eSprite::kUpperLeft},
//             {"Upper Center", eSprite::kUpperCenter},
//         });
//         return &s_table;
//     }

#include <cstdint>
#include <type_traits>
#include <utility>

class cEnum {
public:
    class cEntry {
    public:
        template <class E>
            requires(std::is_enum_v<E> || std::is_integral_v<E>)
        constexpr cEntry(const char* name, const char* description, E value)
            : m_name(name), m_description(description), m_value(static_cast<int32_t>(value))
        {
        }
        template <class E>
            requires(std::is_enum_v<E> || std::is_integral_v<E>)
        constexpr cEntry(const char* name, E value) : cEntry(name, nullptr, value)
        {
        }

        const char* GetName() const { return m_name; }
        const char* GetDescription() const { return m_description; } // may be null
        int32_t GetValue() const { return m_value; }
        const cEntry* GetNext() const { return m_pNext; } // null after the last

    private:
        template <int N>
        friend class cEnumTable;

        const char* m_name;
        const char* m_description;
        int32_t m_value;
        const cEntry* m_pNext = nullptr;
    };

    cEnum(const cEnum&) = delete;
    cEnum& operator=(const cEnum&) = delete;

    const char* GetName() const { return m_name; }
    const cEntry* GetFirst() const { return m_pFirst; }

    // The first entry holding value; null when none does.
    const cEntry* Find(int32_t value) const;
    // The name of Find(value); "???" when no entry holds value.
    const char* GetEntryName(int32_t value) const;
    // The first entry called name (exact match); null when none is, or for a null name.
    const cEntry* FindByName(const char* name) const;

protected:
    explicit cEnum(const char* name) : m_name(name) {}

    const char* m_name;
    const cEntry* m_pFirst = nullptr;
};

// The storage of one table and its N entries, linked in the order given.
template <int N>
class cEnumTable : public cEnum {
    static_assert(N > 0, "cEnumTable: a table lists at least one entry");

public:
    cEnumTable(const char* name, const cEntry (&entries)[N])
        : cEnumTable(name, entries, std::make_integer_sequence<int, N>())
    {
    }

private:
    template <int... I>
    cEnumTable(const char* name, const cEntry (&entries)[N], std::integer_sequence<int, I...>)
        : cEnum(name), m_entries {entries[I]...}
    {
        for (int i = 0; i + 1 < N; ++i) {
            m_entries[i].m_pNext = &m_entries[i + 1];
        }
        m_pFirst = &m_entries[0];
    }

    cEntry m_entries[N];
};
