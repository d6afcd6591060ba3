#pragma once

// cTimeValue: game time, a duration or a point in time counted in ticks of 1/600 s.
// A plain value, passed and returned by value; any thread may use its own copies.
// It converts to and from int (its tick count), so comparisons and scaling read as on
// ints; sums and differences stay cTimeValues that wrap at 32 bits. cTimeValue(-1) is the
// usual "no time" mark.

#include <cstdint>

class cInStream;
class cOutStream;
class cReadBlock;
class cWriteBlock;

class cTimeValue {
public:
    static constexpr int TICKS_PER_SECOND = 600;
    static constexpr float SECONDS_PER_TICK = 1.0f / 600.0f;

    cTimeValue() = default;
    cTimeValue(int ticks) : m_ticks(ticks) {}

    // seconds * 600 in single precision, truncated toward zero; beyond the range of
    // the tick count it saturates, and NaN gives 0.
    static cTimeValue FromSeconds(float seconds);
    void SetSeconds(float seconds);
    float GetSeconds() const { return static_cast<float>(m_ticks) * SECONDS_PER_TICK; }

    // Tick counts wrap around at 32 bits (on the unsigned words: signed overflow is
    // undefined).
    cTimeValue& operator+=(cTimeValue other)
    {
        m_ticks = static_cast<int32_t>(static_cast<uint32_t>(m_ticks) + static_cast<uint32_t>(other.m_ticks));
        return *this;
    }
    cTimeValue& operator-=(cTimeValue other)
    {
        m_ticks = static_cast<int32_t>(static_cast<uint32_t>(m_ticks) - static_cast<uint32_t>(other.m_ticks));
        return *this;
    }

    // Sums and differences wrap as += and -= do, never through int. The int forms take
    // plain tick counts (cTimeValue(-1), a constant) without making them ambiguous.
    friend cTimeValue operator+(cTimeValue a, cTimeValue b) { return a += b; }
    friend cTimeValue operator-(cTimeValue a, cTimeValue b) { return a -= b; }
    friend cTimeValue operator+(cTimeValue a, int ticks) { return a += cTimeValue(ticks); }
    friend cTimeValue operator-(cTimeValue a, int ticks) { return a -= cTimeValue(ticks); }
    friend cTimeValue operator+(int ticks, cTimeValue b) { return cTimeValue(ticks) += b; }
    friend cTimeValue operator-(int ticks, cTimeValue b) { return cTimeValue(ticks) -= b; }

    operator int() const { return m_ticks; }

    // Stored form: the tick count, 4 bytes.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    // Streamed form: one bit set for 0 and 1, followed by one bit holding the value;
    // otherwise a clear bit and the 32 bits of the tick count.
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

private:
    int32_t m_ticks = 0; // ticks of 1/600 s
};
