#pragma once

// cObjectKey: the 32-bit fold of an object's GUID (word0 ^ word1), the compact name by which
// network messages and save games refer to live objects (cManager::Find). 0 means none.
// A plain value.

#include <cstdint>

#include "cFoundation/system/cGUID.h"

class cInStream;
class cObject;
class cOutStream;

class cObjectKey {
public:
    constexpr cObjectKey() = default;
    constexpr explicit cObjectKey(const cGUID& guid) : m_key(guid.word0 ^ guid.word1) {}
    // 0 for null.
    explicit cObjectKey(const cObject* object);

    // {key, 0}.
    cGUID GetGUID() const { return cGUID(m_key, 0); }

    bool operator==(const cObjectKey& other) const { return m_key == other.m_key; }
    operator unsigned int() const { return m_key; }

    // The 32-bit compact form (cOutStream::Write(value, 32, true)).
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

private:
    uint32_t m_key = 0;
};
