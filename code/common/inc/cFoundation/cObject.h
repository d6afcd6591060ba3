#pragma once

// cObject: a named data object identified on disk by its GUID and in memory by its handle in
// the object table (cManager). Holds what the table and handles read of an object: its GUID,
// flag word, block size, handle and its links in one table bin. One thread at a time per
// object; the table's fields are written under the table's lock.

#include "cFoundation/cGUID.h"
#include "cFoundation/cHandle.h"
#include "cFoundation/cNamed.h"

#include <cstdint>

class cObject : public cReflected<cObject, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cObject", .friendlyName = "Object", .id = 3, .isAbstract = true};

    // Flag bits.
    static constexpr uint16_t kFlag_Loaded = 0x0010;
    static constexpr uint16_t kFlag_LanguageSpecific = 0x0080; // its file lies in the language folder
    static constexpr uint16_t kFlag_LanguageSpecificDependency = 0x0100;

    // All fields zero.
    explicit cObject(cBase* owner);
    // Leaves the object table when it has a handle.
    ~cObject() override;

    const cGUID& GetGUID() const { return m_guid; }
    void SetGUID(const cGUID& guid) { m_guid = guid; }
    cHandle GetHandle() const { return m_handle; }
    uint32_t GetBlockSize() const { return m_blockSize; } // bytes, 0 when none was recorded

    bool IsLoaded() const { return (m_flags & kFlag_Loaded) != 0; }
    bool IsLanguageSpecific() const { return (m_flags & kFlag_LanguageSpecific) != 0; }
    bool IsLanguageSpecificDependency() const { return (m_flags & kFlag_LanguageSpecificDependency) != 0; }
    // The object's type is external (its objects live in data files of their own).
    bool IsExternal() const { return GetType()->IsExternal(); }

protected:
    void SetFlag(uint16_t mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }

private:
    friend class cManager;

    cGUID m_guid;
    uint16_t m_flags = 0;
    uint32_t m_blockSize = 0;
    cHandle m_handle; // set by cManager::Add; resolving threads read it unlocked, so an object is added once
    cObject* m_pBinNext = nullptr; // ring of one cManager bin, null while not in the table
    cObject* m_pBinPrev = nullptr;
};

extern template class cReflected<cObject, cNamed>;
