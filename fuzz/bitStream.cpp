// Bit streams through cInStream: every read of every width and form from a buffer of
// outside data, driven by the input's own first bytes, with arbitrary offsets. Reads past
// the end must give zeroes and mark the overflow, never touch memory outside the buffer.

#include "support/FuzzSupport.h"

#include "cFoundation/io/cInStream.h"

#include <climits>

namespace {

// The input's leading bytes choose the reads; the rest is the buffer they read from.
constexpr size_t kScriptBytes = 16;

void ReadOne(cInStream& in, uint8_t op)
{
    const int bits = (op >> 3) % 33; // 0..32
    const bool compact = (op & 0x80) != 0;
    switch (op & 7) {
    case 0: { bool v; in.Read(v); break; }
    case 1: { int v; in.Read(v, bits, compact); unsigned int u; in.Read(u, bits, compact); break; }
    case 2: { char c; in.Read(c, bits % 9, compact); unsigned char u; in.Read(u, bits % 9, compact); break; }
    case 3: { short s; in.Read(s, bits % 17, compact); unsigned short u; in.Read(u, bits % 17, compact); break; }
    case 4: { float f[3]; in.Read(3, f, bits % 17, bits / 2, compact); in.Read(f[0], compact); break; }
    case 5: { char text[32]; in.Read(text, bits); char16_t wide[32]; in.Read(wide, bits); break; }
    case 6: { uint8_t raw[8]; in.ReadRaw(bits % 9, raw); break; }
    default: in.SetCurrentOffset(in.GetCurrentOffset() / 2 + bits); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kScriptBytes || size - kScriptBytes > INT_MAX / 8) {
        return 0;
    }
    const uint8_t* const buffer = data + kScriptBytes;
    const int bufferSize = static_cast<int>(size - kScriptBytes);
    cInStream in(buffer, bufferSize);
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < kScriptBytes; ++i) {
            ReadOne(in, data[i]);
        }
    }
    // A read that ends past the buffer marks the stream, whatever came before it.
    bool last = false;
    in.Read(last);
    if (in.GetCurrentOffset() > bufferSize * 8 && !in.HasBufferOverflowed()) {
        __builtin_trap();
    }
    return 0;
}
