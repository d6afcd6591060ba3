#include "cFoundation/object/cEnum.h"

#include <cstring>

const cEnum::cEntry* cEnum::Find(int32_t value) const
{
    for (const cEntry* entry = m_pFirst; entry != nullptr; entry = entry->GetNext()) {
        if (entry->GetValue() == value) {
            return entry;
        }
    }
    return nullptr;
}

const char* cEnum::GetEntryName(int32_t value) const
{
    const cEntry* const entry = Find(value);
    return entry != nullptr ? entry->GetName() : "???";
}

const cEnum::cEntry* cEnum::FindByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const cEntry* entry = m_pFirst; entry != nullptr; entry = entry->GetNext()) {
        if (std::strcmp(entry->GetName(), name) == 0) {
            return entry;
        }
    }
    return nullptr;
}
