#pragma once

// cCRC: the CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320) as a running value.
// Each member Calc continues from the stored value as it stands and stores the complemented
// result, so one Calc from the default value gives the standard CRC-32 of its bytes, while a
// chain of calls differs from the CRC-32 of the joined bytes. The static forms are pure and
// safe from any thread; an object belongs to one thread at a time.

class cGUID;

class cCRC {
public:
    // How the byte forms run; every method gives the same values. The table method runs
    // anywhere; folding with carry-less multiplication (PCLMULQDQ, 128 bits at a time) and
    // its wide form (VPCLMULQDQ on AVX-512 registers, 512 bits at a time) need a processor
    // that has them, checked at run time. A method the processor lacks falls back to the
    // next narrower one.
    enum Method : int {
        kTable,
        kCarrylessFold,
        kWideCarrylessFold,
    };

    cCRC() = default;
    explicit cCRC(unsigned int value) : m_nValue(value) {}

    // The value's bytes, least significant first: 1, 2 and 4 bytes.
    void Calc(char value);
    void Calc(short value);
    void Calc(int value);
    // word0 then word1, 4 bytes each.
    void Calc(const cGUID& guid);
    // The 4 bytes of value × 2^fracBits cut toward zero; fracBits 0..31.
    void Calc(float value, int fracBits);
    // Each element as one Calc(float, fracBits).
    void Calc(int count, const float* values, int fracBits);

    // The step over `size` bytes from the register `seed`, complemented; ~seed for no bytes.
    // With seed 0xFFFFFFFF it is the standard CRC-32.
    // The fastest method this processor has.
    static unsigned int Calc(const void* data, int size, unsigned int seed);
    static unsigned int Calc(const void* data, int size, unsigned int seed, Method method);
    // The processor can run method itself rather than fall back to the table.
    static bool IsAvailable(Method method);
    // The same over the stream bits [startBit, endBit) of `data` (bit p in byte p / 8 at bit
    // p % 8): whole groups of 8 bits as bytes, then one final byte holding the remaining
    // 0..7 bits in its low bits. An empty range gives `seed` unchanged.
    static unsigned int Calc(const void* data, int startBit, int endBit, unsigned int seed);

    operator unsigned int() const { return m_nValue; }
    operator unsigned short() const { return static_cast<unsigned short>(m_nValue); }

    bool operator==(const cCRC& other) const { return m_nValue == other.m_nValue; }
    bool operator!=(const cCRC& other) const { return m_nValue != other.m_nValue; }

private:
    void CalcBytes(const unsigned char* bytes, int count);

    unsigned int m_nValue = 0xFFFFFFFFu;
};
