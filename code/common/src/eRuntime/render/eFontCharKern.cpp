/*
 * Loads and saves the texel box and spacings of one glyph across several block versions. Read
 * branches on the block's version, narrows older layouts into the current fields, and logs and
 * returns false when a value cannot fit. Write knows only one layout, the one Read expects from
 * version 8 on, so the order and byte widths of the two must change together.
 */
#include "eRuntime/render/eFontCharKern.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cLog.h"

#include <cmath>
#include <limits>

namespace {

// A float spacing of the old form truncated toward zero into the byte of its field; false
// when its value has no such byte (NaN included).
template <class T>
bool ToSpacing(float value, T* out)
{
    // Truncation comes before the range test, so for an unsigned byte 255.9 passes as 255 and -0.5
    // passes as 0.
    const float truncated = std::trunc(value);
    // Converting a float outside T's range is undefined, so the test must precede the cast; its
    // negated form also catches NaN, for which both comparisons are false.
    if (!(truncated >= float(std::numeric_limits<T>::min()) && truncated <= float(std::numeric_limits<T>::max()))) {
        return false;
    }
    *out = static_cast<T>(truncated);
    return true;
}

template <class T>
T ReadByte(cReadBlock& block)
{
    char value = 0;
    block.Read(value);
    return static_cast<T>(value);
}

} // namespace

eFontCharKern& eFontCharKern::operator=(eFontCharKern&& source)
{
    character = source.character;
    x = source.x;
    y = source.y;
    w = source.w;
    h = source.h;
    yOffset = source.yOffset;
    a = source.a;
    b = source.b;
    c = source.c;
    material = source.material;
    return *this;
}

bool eFontCharKern::Read(cReadBlock& block)
{
    const unsigned int version = block.GetVersion();
    if (version >= 8) {
        block.Read(character);
    }
    // Blocks below version 7 carry no box and those below 8 no character, so these fields keep
    // whatever they held before the call.
    if (version >= 7) {
        uint16_t left = 0;
        uint16_t top = 0;
        block.Read(left);
        block.Read(top);
        // Tested while still 16 bits wide, before x and y are assigned.
        if (left > kMaxTexel || top > kMaxTexel) {
            cLogError_("eFontCharKern: glyph [%u] at [%u, %u] lies outside 12-bit texels in [%s].", unsigned(character),
                       unsigned(left), unsigned(top), block.GetFile().GetFilename());
            return false;
        }
        x = left;
        y = top;
        w = ReadByte<uint8_t>(block);
        h = ReadByte<uint8_t>(block);
    }
    if (version == 6) {
        float spacing[4] = {};
        block.Read(4, spacing);
        // The chain stops at the first spacing that does not fit, so a failed read may leave
        // earlier fields already overwritten.
        if (!ToSpacing(spacing[0], &yOffset) || !ToSpacing(spacing[1], &a) || !ToSpacing(spacing[2], &b) ||
            !ToSpacing(spacing[3], &c)) {
            cLogError_("eFontCharKern: a spacing of glyph [%u] does not fit a byte in [%s].", unsigned(character),
                       block.GetFile().GetFilename());
            return false;
        }
    } else {
        yOffset = ReadByte<int8_t>(block);
        a = ReadByte<int8_t>(block);
        b = ReadByte<uint8_t>(block);
        c = ReadByte<int8_t>(block);
    }
    material = version >= 8 ? ReadByte<uint8_t>(block) : 0;
    return true;
}

void eFontCharKern::Write(cWriteBlock& block) const
{
    block.Write(character);
    block.Write(static_cast<unsigned short>(x));
    block.Write(static_cast<unsigned short>(y));
    block.Write(static_cast<unsigned char>(w));
    block.Write(static_cast<unsigned char>(h));
    block.Write(static_cast<char>(yOffset));
    block.Write(static_cast<char>(a));
    block.Write(static_cast<unsigned char>(b));
    block.Write(static_cast<char>(c));
    block.Write(static_cast<unsigned char>(material));
}
