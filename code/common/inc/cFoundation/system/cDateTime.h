#pragma once

// cDateTime: calendar time, seconds since 1970-01-01 00:00 UTC in 32 bits (the low
// 32 bits of the C library's calendar time). A plain value; Now() may be called
// from any thread.

#include <cstdint>

class cReadBlock;
class cWriteBlock;

class cDateTime {
public:
    static cDateTime Now();

    void SetNow();
    void Set(int seconds) { m_seconds = static_cast<uint32_t>(seconds); }

    operator int() const { return static_cast<int>(m_seconds); }

    // Stored form: the seconds, 4 bytes.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

private:
    uint32_t m_seconds = 0; // since 1970-01-01 00:00 UTC, modulo 2^32
};
