#include "cFoundation/io/cCRC.h"

#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/io/cOutStream.h" // cFixedScale

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t kReflectedPolynomial = 0xEDB88320u;

using cCRCTable = std::array<uint32_t, 256>;

// kByteTable[b]: the register after byte b entered an empty register.
constexpr cCRCTable MakeByteTable()
{
    cCRCTable table {};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t reg = byte;
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 1u) != 0 ? (reg >> 1) ^ kReflectedPolynomial : reg >> 1;
        }
        table[byte] = reg;
    }
    return table;
}

constexpr cCRCTable kByteTable = MakeByteTable();
static_assert(kByteTable[1] == 0x77073096u);

// The one step that defines every CRC here; the lane method below must agree with it.
constexpr uint32_t Step(uint32_t reg, uint8_t byte)
{
    return (reg >> 8) ^ kByteTable[(reg ^ byte) & 0xFFu];
}

uint32_t StepBytes(uint32_t reg, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        reg = Step(reg, bytes[i]);
    }
    return reg;
}

// Long runs are cut into blocks of kLanes little-endian 8-byte words. Word k of every block
// belongs to lane k, and each lane keeps a CRC of its own words with the other lanes' words
// taken as zero bytes, so the table look-ups of the lanes do not wait for one another. The
// lanes are joined while the last block is stepped through in order.
constexpr int kLanes = 8; // a block is one 64-byte cache line
constexpr int kWordBytes = 8;
constexpr size_t kBlockBytes = kLanes * kWordBytes;

using cLaneTables = std::array<cCRCTable, kWordBytes>;

// kLaneTables[k][b]: the register after byte b entered an empty register at byte k of a lane
// word and the rest of the block, up to the lane's next word, passed as zero bytes.
constexpr cLaneTables MakeLaneTables()
{
    cLaneTables tables {};
    for (int byte = 0; byte < 256; ++byte) {
        uint32_t reg = kByteTable[byte];
        for (size_t zero = 0; zero < kBlockBytes - kWordBytes; ++zero) {
            reg = Step(reg, 0);
        }
        for (int k = kWordBytes - 1; k >= 0; --k) {
            tables[k][byte] = reg;
            reg = Step(reg, 0);
        }
    }
    return tables;
}

constexpr cLaneTables kLaneTables = MakeLaneTables();

// The lane words are read in memory order as little-endian values.
static_assert(std::endian::native == std::endian::little);

uint64_t LoadWord(const uint8_t* bytes)
{
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

// Written out over the word's 32-bit halves, which lets the compiler take two bytes per shift.
uint32_t StepLaneWord(uint64_t word)
{
    static_assert(kWordBytes == 8);
    const uint32_t low = static_cast<uint32_t>(word);
    const uint32_t high = static_cast<uint32_t>(word >> 32);
    return kLaneTables[0][low & 0xFFu] ^ kLaneTables[1][(low >> 8) & 0xFFu]
        ^ kLaneTables[2][(low >> 16) & 0xFFu] ^ kLaneTables[3][low >> 24]
        ^ kLaneTables[4][high & 0xFFu] ^ kLaneTables[5][(high >> 8) & 0xFFu]
        ^ kLaneTables[6][(high >> 16) & 0xFFu] ^ kLaneTables[7][high >> 24];
}

// Eight steps over a word whose low 32 bits already hold the register.
uint32_t StepWord(uint64_t word)
{
    for (int k = 0; k < kWordBytes; ++k) {
        word = (word >> 8) ^ kByteTable[word & 0xFFu];
    }
    return static_cast<uint32_t>(word);
}

// Steps over `blocks` (at least 1) whole blocks.
uint32_t StepBlocks(uint32_t reg, const uint8_t* bytes, size_t blocks)
{
    uint64_t lanes[kLanes] = {reg};
    for (size_t block = 1; block < blocks; ++block, bytes += kBlockBytes) {
        uint64_t words[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            words[lane] = lanes[lane] ^ LoadWord(bytes + lane * kWordBytes);
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            lanes[lane] = StepLaneWord(words[lane]);
        }
    }
    reg = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        reg = StepWord(lanes[lane] ^ LoadWord(bytes + lane * kWordBytes) ^ reg);
    }
    return reg;
}

uint32_t UpdateByTable(uint32_t reg, const uint8_t* bytes, size_t count)
{
    // Stepping to a word boundary first keeps the word loads aligned.
    const size_t head = std::min(count, (kWordBytes - reinterpret_cast<uintptr_t>(bytes) % kWordBytes) % kWordBytes);
    reg = StepBytes(reg, bytes, head);
    bytes += head;
    count -= head;

    const size_t blocks = count / kBlockBytes;
    if (blocks > 0) {
        reg = StepBlocks(reg, bytes, blocks);
        bytes += blocks * kBlockBytes;
        count -= blocks * kBlockBytes;
    }
    return StepBytes(reg, bytes, count);
}

#if defined(__x86_64__)

// Folding with carry-less multiplication (PCLMULQDQ). The bytes form a polynomial over
// GF(2); replacing 128 bits of it by their product with x^n mod P, added n bits further on,
// keeps the remainder mod P, so eight 128-bit accumulators fold the run 128 bytes at a time,
// are folded into one, and a Barrett reduction gives the register. Everything stays in this
// CRC's reflected bit order, where each constant is its 32-bit remainder reflected and
// shifted left by one. The functions that use the instruction carry it as their target, so
// the rest of the build stays baseline x86-64; they run only where the processor has it.
constexpr uint64_t kPolynomial = 0x104C11DB7u; // P with its x^32 term, in the plain bit order
constexpr size_t kFoldBytes = 16; // one accumulator
constexpr int kAccumulators = 8;
constexpr size_t kFoldMinimum = kAccumulators * kFoldBytes; // the accumulators' first load

constexpr uint64_t Reflect(uint64_t value, int bits)
{
    uint64_t reflected = 0;
    for (int bit = 0; bit < bits; ++bit) {
        reflected |= ((value >> bit) & 1u) << (bits - 1 - bit);
    }
    return reflected;
}

// x^n mod P in the form a fold multiplies by.
constexpr uint64_t FoldConstant(int n)
{
    uint64_t remainder = 1;
    for (int i = 0; i < n; ++i) {
        remainder <<= 1;
        if ((remainder >> 32) != 0) {
            remainder ^= kPolynomial;
        }
    }
    return Reflect(remainder, 32) << 1;
}

// Barrett's mu: the quotient x^64 / P, reflected over its 33 bits.
constexpr uint64_t BarrettQuotient()
{
    uint64_t quotient = uint64_t {1} << 32;
    uint64_t rest = (kPolynomial ^ (uint64_t {1} << 32)) << 32; // x^64 less x^32 * P
    for (int bit = 31; bit >= 0; --bit) {
        if (((rest >> (bit + 32)) & 1u) != 0) {
            quotient |= uint64_t {1} << bit;
            rest ^= kPolynomial << bit;
        }
    }
    return Reflect(quotient, 33);
}

// The two constants of a fold across `bits`, for the low and the high 64 bits it moves.
struct cFoldConstants {
    uint64_t low;
    uint64_t high;
};

constexpr cFoldConstants Across(int bits)
{
    return {FoldConstant(bits + 32), FoldConstant(bits - 32)};
}

constexpr cFoldConstants kAcrossOne = Across(128);
constexpr cFoldConstants kAcrossNarrowBlock = Across(kAccumulators * 128);
constexpr uint64_t kLastFold = FoldConstant(64); // 64 bits onto the low 32
constexpr uint64_t kBarrettPolynomial = Reflect(kPolynomial, 33); // P over its 33 bits
constexpr uint64_t kBarrettQuotient = BarrettQuotient();
static_assert(kAcrossOne.low == 0x1751997D0u && kLastFold == 0x163CD6124u && kBarrettQuotient == 0x1F7011641u,
    "the folding constants of the reflected CRC-32");

__m128i Pair(uint64_t low, uint64_t high)
{
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

__m128i Pair(const cFoldConstants& constants)
{
    return Pair(constants.low, constants.high);
}

__m128i Load(const uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// accumulator's 128 bits moved onto next: low half times the low constant, high half times
// the high one.
__attribute__((target("pclmul"))) __m128i FoldOnto(__m128i accumulator, __m128i constants, __m128i next)
{
    const __m128i low = _mm_clmulepi64_si128(accumulator, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(accumulator, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Folds the rest of the run (a multiple of kFoldBytes) into one accumulator that already
// holds everything before it, then reduces it to the register.
__attribute__((target("pclmul"))) uint32_t FinishFolding(__m128i folded, const uint8_t* bytes, size_t count)
{
    for (; count >= kFoldBytes; bytes += kFoldBytes, count -= kFoldBytes) {
        folded = FoldOnto(folded, Pair(kAcrossOne), Load(bytes));
    }

    // 128 bits to 96, then to 64.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    folded = _mm_xor_si128(_mm_srli_si128(folded, 8), _mm_clmulepi64_si128(folded, Pair(kAcrossOne), 0x10));
    const __m128i lastFold = Pair(kLastFold, 0);
    folded = _mm_xor_si128(_mm_srli_si128(folded, 4), _mm_clmulepi64_si128(_mm_and_si128(folded, low32), lastFold, 0x00));

    // Barrett reduction to the 32-bit register.
    const __m128i barrett = Pair(kBarrettPolynomial, kBarrettQuotient);
    const __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(folded, low32), barrett, 0x10);
    const __m128i product = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
    folded = _mm_xor_si128(folded, product);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(folded, 4)));
}

// count is at least kFoldMinimum and a multiple of kFoldBytes.
__attribute__((target("pclmul"))) uint32_t UpdateByFolding(uint32_t reg, const uint8_t* bytes, size_t count)
{
    __m128i accumulators[kAccumulators];
    for (int i = 0; i < kAccumulators; ++i) {
        accumulators[i] = Load(bytes + i * kFoldBytes);
    }
    accumulators[0] = _mm_xor_si128(accumulators[0], _mm_cvtsi32_si128(static_cast<int>(reg)));
    bytes += kFoldMinimum;
    count -= kFoldMinimum;

    const __m128i acrossAll = Pair(kAcrossNarrowBlock);
    for (; count >= kFoldMinimum; bytes += kFoldMinimum, count -= kFoldMinimum) {
        for (int i = 0; i < kAccumulators; ++i) {
            accumulators[i] = FoldOnto(accumulators[i], acrossAll, Load(bytes + i * kFoldBytes));
        }
    }
    __m128i folded = accumulators[0];
    for (int i = 1; i < kAccumulators; ++i) {
        folded = FoldOnto(folded, Pair(kAcrossOne), accumulators[i]);
    }
    return FinishFolding(folded, bytes, count);
}

// The same folds four 128-bit lanes at a time with VPCLMULQDQ on 512-bit registers: four
// such accumulators take 256 bytes a step. The lanes of each register are consecutive
// 16-byte pieces, so the constants are the same in every lane.
constexpr int kWideLanes = 4; // 128-bit lanes of a 512-bit register
constexpr int kWideAccumulators = 4;
constexpr size_t kWideBytes = kWideLanes * kFoldBytes;
constexpr size_t kWideMinimum = kWideAccumulators * kWideBytes;
constexpr cFoldConstants kAcrossWideRegister = Across(kWideLanes * 128);
constexpr cFoldConstants kAcrossWideBlock = Across(kWideAccumulators * kWideLanes * 128);

__attribute__((target("pclmul,avx512f,vpclmulqdq"))) __m512i WideFoldOnto(__m512i accumulator, __m512i constants, __m512i next)
{
    const __m512i low = _mm512_clmulepi64_epi128(accumulator, constants, 0x00);
    const __m512i high = _mm512_clmulepi64_epi128(accumulator, constants, 0x11);
    return _mm512_xor_si512(_mm512_xor_si512(low, high), next);
}

__attribute__((target("pclmul,avx512f,vpclmulqdq"))) __m512i WideLoad(const uint8_t* bytes)
{
    return _mm512_loadu_si512(bytes);
}

__attribute__((target("pclmul,avx512f,vpclmulqdq"))) __m512i EveryLane(const cFoldConstants& constants)
{
    const long long low = static_cast<long long>(constants.low);
    const long long high = static_cast<long long>(constants.high);
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

// count is at least kWideMinimum and a multiple of kFoldBytes.
__attribute__((target("pclmul,avx512f,vpclmulqdq"))) uint32_t UpdateByWideFolding(uint32_t reg, const uint8_t* bytes, size_t count)
{
    __m512i accumulators[kWideAccumulators];
    for (int i = 0; i < kWideAccumulators; ++i) {
        accumulators[i] = WideLoad(bytes + i * kWideBytes);
    }
    accumulators[0] = _mm512_xor_si512(accumulators[0], _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(reg))));
    bytes += kWideMinimum;
    count -= kWideMinimum;

    const __m512i acrossAll = EveryLane(kAcrossWideBlock);
    for (; count >= kWideMinimum; bytes += kWideMinimum, count -= kWideMinimum) {
        for (int i = 0; i < kWideAccumulators; ++i) {
            accumulators[i] = WideFoldOnto(accumulators[i], acrossAll, WideLoad(bytes + i * kWideBytes));
        }
    }
    const __m512i acrossRegister = EveryLane(kAcrossWideRegister);
    __m512i wide = accumulators[0];
    for (int i = 1; i < kWideAccumulators; ++i) {
        wide = WideFoldOnto(wide, acrossRegister, accumulators[i]);
    }
    // The lanes in their order in the run, each folded onto the next. They go through memory:
    // g++ 12's lane extractions warn of an uninitialised operand of their own.
    alignas(64) __m128i lanes[kWideLanes];
    _mm512_store_si512(lanes, wide);
    __m128i folded = lanes[0];
    for (int i = 1; i < kWideLanes; ++i) {
        folded = FoldOnto(folded, Pair(kAcrossOne), lanes[i]);
    }
    return FinishFolding(folded, bytes, count);
}

struct cFoldSupport {
    bool narrow = false; // PCLMULQDQ
    bool wide = false; // VPCLMULQDQ on 512-bit registers
};

const cFoldSupport& GetFoldSupport()
{
    static const cFoldSupport s_support = [] {
        __builtin_cpu_init(); // Calc may run in a static constructor, before the library's own
        cFoldSupport support;
        support.narrow = __builtin_cpu_supports("pclmul") != 0;
        support.wide = support.narrow && __builtin_cpu_supports("avx512f") != 0
            && __builtin_cpu_supports("vpclmulqdq") != 0;
        return support;
    }();
    return s_support;
}

bool IsMethodAvailable(cCRC::Method method)
{
    switch (method) {
    case cCRC::kTable:
        return true;
    case cCRC::kCarrylessFold:
        return GetFoldSupport().narrow;
    case cCRC::kWideCarrylessFold:
        return GetFoldSupport().wide;
    }
    return false;
}

// An unavailable method falls back to the next narrower one.
uint32_t Update(uint32_t reg, const uint8_t* bytes, size_t count, cCRC::Method method)
{
    const size_t folded = count - count % kFoldBytes;
    if (method == cCRC::kWideCarrylessFold && count >= kWideMinimum && GetFoldSupport().wide) {
        reg = UpdateByWideFolding(reg, bytes, folded);
    } else if (method != cCRC::kTable && count >= kFoldMinimum && GetFoldSupport().narrow) {
        reg = UpdateByFolding(reg, bytes, folded);
    } else {
        return UpdateByTable(reg, bytes, count);
    }
    return UpdateByTable(reg, bytes + folded, count - folded);
}

#else

bool IsMethodAvailable(cCRC::Method method)
{
    return method == cCRC::kTable;
}

uint32_t Update(uint32_t reg, const uint8_t* bytes, size_t count, cCRC::Method /*method*/)
{
    return UpdateByTable(reg, bytes, count);
}

#endif

// The byte formed from `count` (0..8) stream bits from bit `first`, the lowest stream bit as
// bit 0 and the bits above `count` zero. Touches only the bytes that hold those bits.
uint8_t StreamBits(const uint8_t* bytes, int first, int count)
{
    if (count == 0) {
        return 0;
    }
    const int shift = first & 7;
    const uint8_t* at = bytes + (first >> 3);
    uint32_t value = static_cast<uint32_t>(at[0]) >> shift;
    if (shift + count > 8) {
        value |= static_cast<uint32_t>(at[1]) << (8 - shift);
    }
    return static_cast<uint8_t>(value & ((1u << count) - 1u));
}

void PutLittleEndian(uint32_t value, uint8_t* out)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

void cCRC::CalcBytes(const unsigned char* bytes, int count)
{
    m_nValue = Calc(bytes, count, m_nValue);
}

void cCRC::Calc(char value)
{
    const unsigned char byte = static_cast<unsigned char>(value);
    CalcBytes(&byte, 1);
}

void cCRC::Calc(short value)
{
    const uint16_t bits = static_cast<uint16_t>(value);
    const unsigned char bytes[2] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8)};
    CalcBytes(bytes, 2);
}

void cCRC::Calc(int value)
{
    unsigned char bytes[4];
    PutLittleEndian(static_cast<uint32_t>(value), bytes);
    CalcBytes(bytes, 4);
}

void cCRC::Calc(const cGUID& guid)
{
    unsigned char bytes[8];
    PutLittleEndian(guid.word0, bytes);
    PutLittleEndian(guid.word1, bytes + 4);
    CalcBytes(bytes, 8);
}

void cCRC::Calc(float value, int fracBits)
{
    Calc(static_cast<int>(cTruncateToInt(value * cFixedScale(fracBits))));
}

void cCRC::Calc(int count, const float* values, int fracBits)
{
    for (int i = 0; i < count; ++i) {
        Calc(values[i], fracBits);
    }
}

unsigned int cCRC::Calc(const void* data, int size, unsigned int seed)
{
    return Calc(data, size, seed, kWideCarrylessFold);
}

unsigned int cCRC::Calc(const void* data, int size, unsigned int seed, Method method)
{
    const size_t count = size > 0 ? static_cast<size_t>(size) : 0;
    return ~Update(seed, static_cast<const uint8_t*>(data), count, method);
}

bool cCRC::IsAvailable(Method method)
{
    return IsMethodAvailable(method);
}

unsigned int cCRC::Calc(const void* data, int startBit, int endBit, unsigned int seed)
{
    if (endBit <= startBit) {
        return seed;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const int groups = (endBit - startBit) / 8;
    uint32_t reg = seed;
    if (startBit % 8 == 0) {
        reg = Update(reg, bytes + startBit / 8, static_cast<size_t>(groups), kWideCarrylessFold);
    } else {
        for (int group = 0; group < groups; ++group) {
            reg = Step(reg, StreamBits(bytes, startBit + 8 * group, 8));
        }
    }
    const int last = startBit + 8 * groups;
    reg = Step(reg, StreamBits(bytes, last, endBit - last));
    return ~reg;
}
