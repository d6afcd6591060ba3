/*
 * Stores a colour as four 8-bit channels in one 32-bit word and converts it to and from floats,
 * other channel orders and streams. Float setters go through ChannelFromFloat, which scales by 255
 * and truncates, so float input is expected in 0 to 1. Add saturates, whereas the float paths keep
 * just the low byte of their result.
 */
#include "eRuntime/view/eColor.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cFloatToInt.h"

namespace {

constexpr float kByteToFloat = 0.003921569f; // 1/255, multiplied, never divided

// The low 8 bits of value truncated toward zero into 32 bits.
uint8_t LowByte(float value)
{
    return uint8_t(uint32_t(cTruncateToInt32(value)) & 0xFFu);
}

} // namespace

float eColor::ChannelToFloat(uint8_t channel)
{
    return float(channel) * kByteToFloat;
}

uint8_t eColor::ChannelFromFloat(float value)
{
    // 0.5 becomes 127.5 and is cut to 127. A value of 1.1 becomes 280, whose low byte is 24.
    return LowByte(value * 255.0f);
}

uint32_t eColor::ToABGR() const
{
    return Pack(GetAlpha(), GetBlue(), GetGreen(), GetRed());
}

void eColor::FromABGR(uint32_t value)
{
    // Swapping red and blue twice restores the word, so the same conversion serves both
    // directions.
    m_color = eColor(value).ToABGR();
}

uint16_t eColor::GetABGR_1555() const
{
    // Alpha shrinks to one bit, set from 128 up, and the other channels lose their low three bits.
    // Opaque pure red gives 0x801F.
    return uint16_t((GetAlpha() >= 128 ? 0x8000u : 0u) | unsigned(GetBlue() >> 3) << 10 |
                    unsigned(GetGreen() >> 3) << 5 | unsigned(GetRed() >> 3));
}

void eColor::Get(float* alpha, float* red, float* green, float* blue) const
{
    *alpha = ChannelToFloat(GetAlpha());
    *red = ChannelToFloat(GetRed());
    *green = ChannelToFloat(GetGreen());
    *blue = ChannelToFloat(GetBlue());
}

void eColor::GetRGB(float* out) const
{
    out[0] = ChannelToFloat(GetRed());
    out[1] = ChannelToFloat(GetGreen());
    out[2] = ChannelToFloat(GetBlue());
}

void eColor::GetRGBA(float* out) const
{
    GetRGB(out);
    // Alpha comes last here, but first in Get and in the four-argument Set.
    out[3] = ChannelToFloat(GetAlpha());
}

void eColor::GetRGBA(unsigned int* out) const
{
    out[0] = GetRed();
    out[1] = GetGreen();
    out[2] = GetBlue();
    out[3] = GetAlpha();
}

void eColor::Set(float red, float green, float blue)
{
    SetColor(ChannelFromFloat(red), ChannelFromFloat(green), ChannelFromFloat(blue));
}

void eColor::Set(float alpha, float red, float green, float blue)
{
    Set(ChannelFromFloat(alpha), ChannelFromFloat(red), ChannelFromFloat(green), ChannelFromFloat(blue));
}

void eColor::SetColor(uint8_t red, uint8_t green, uint8_t blue)
{
    // Passes the present alpha back in, so the three-channel setters leave it unchanged.
    Set(GetAlpha(), red, green, blue);
}

void eColor::SetAlpha(float alpha)
{
    SetAlpha(ChannelFromFloat(alpha));
}

void eColor::SetRed(float red)
{
    SetRed(ChannelFromFloat(red));
}

void eColor::SetGreen(float green)
{
    SetGreen(ChannelFromFloat(green));
}

void eColor::SetBlue(float blue)
{
    SetBlue(ChannelFromFloat(blue));
}

void eColor::Add(eColor other)
{
    // The sum is formed in unsigned int, so 200 + 100 reaches 300 and is capped at 255 before the
    // narrowing.
    const auto sum = [](unsigned a, unsigned b) { return uint8_t(a + b > 255 ? 255 : a + b); };
    Set(sum(GetAlpha(), other.GetAlpha()), sum(GetRed(), other.GetRed()), sum(GetGreen(), other.GetGreen()),
        sum(GetBlue(), other.GetBlue()));
}

void eColor::Modulate(eColor other)
{
    ModulateColor(other);
    ModulateAlpha(other.GetAlpha());
}

void eColor::ModulateColor(eColor other)
{
    // 255 acts as one: it leaves a channel as it is, and 128 by 128 gives 16384 / 255 = 64.
    const auto product = [](unsigned a, unsigned b) { return uint8_t(a * b / 255); };
    SetColor(product(GetRed(), other.GetRed()), product(GetGreen(), other.GetGreen()),
             product(GetBlue(), other.GetBlue()));
}

void eColor::ModulateColor(float factor)
{
    // Works on the 0 to 255 scale directly. A product above 255 wraps: 200 * 1.5 = 300 becomes 44.
    SetColor(LowByte(float(GetRed()) * factor), LowByte(float(GetGreen()) * factor),
             LowByte(float(GetBlue()) * factor));
}

void eColor::ModulateAlpha(uint8_t value)
{
    SetAlpha(uint8_t(unsigned(GetAlpha()) * value / 255));
}

void eColor::ModulateAlpha(float factor)
{
    SetAlpha(ChannelFromFloat(ChannelToFloat(GetAlpha()) * factor));
}

void eColor::Lerp(eColor from, eColor to, float t)
{
    // Halfway from 0 to 255 gives 127, since the fraction is cut. A t outside 0 to 1 can carry a
    // channel out of range.
    const auto mix = [t](uint8_t a, uint8_t b) { return ChannelFromFloat((ChannelToFloat(b) - ChannelToFloat(a)) * t + ChannelToFloat(a)); };
    Set(mix(from.GetAlpha(), to.GetAlpha()), mix(from.GetRed(), to.GetRed()), mix(from.GetGreen(), to.GetGreen()),
        mix(from.GetBlue(), to.GetBlue()));
}

void eColor::Premultiply(float alpha)
{
    const auto scaled = [alpha](uint8_t channel) { return ChannelFromFloat(ChannelToFloat(channel) * alpha); };
    // The scale comes from the argument, not from the stored alpha, which is replaced by 255.
    Set(uint8_t(255), scaled(GetRed()), scaled(GetGreen()), scaled(GetBlue()));
}

void eColor::Write(cWriteBlock& block) const
{
    block.Write(static_cast<unsigned int>(m_color));
}

void eColor::Read(cReadBlock& block)
{
    unsigned int word = 0;
    block.Read(word);
    m_color = word;
}

void eColor::Write(cOutStream& stream) const
{
    // 32 bits carry the whole word, and Read has to ask for the same count.
    stream.Write(static_cast<unsigned int>(m_color), 32, true);
}

void eColor::Read(cInStream& stream)
{
    unsigned int word = 0;
    stream.Read(word, 32, true);
    m_color = word;
}
