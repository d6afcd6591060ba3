#pragma once

// The entries of an enumeration table as values, so that a test compares a whole table, its
// order included, with one expectation.

#include "cFoundation/object/cEnum.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct EnumEntry {
    std::string name;
    std::string description; // "<null>" for none
    int32_t value;

    bool operator==(const EnumEntry&) const = default;
};

inline void PrintTo(const EnumEntry& e, std::ostream* out)
{
    *out << "{\"" << e.name << "\", \"" << e.description << "\", " << e.value << "}";
}

inline std::vector<EnumEntry> EntriesOf(const cEnum* table)
{
    std::vector<EnumEntry> entries;
    for (const cEnum::cEntry* e = table->GetFirst(); e != nullptr; e = e->GetNext()) {
        entries.push_back({e->GetName(), e->GetDescription() != nullptr ? e->GetDescription() : "<null>", e->GetValue()});
    }
    return entries;
}
