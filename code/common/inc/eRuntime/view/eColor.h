#pragma once

// eColor: the colour value of the whole system, one 32-bit word 0xAARRGGBB (in memory on a
// little-endian machine: blue, green, red, alpha), each channel 0 to 255. Draw records,
// fonts, sprites, materials, lights, fog and interface texts store and replicate it as that
// word. A plain value without identity: copied freely, any thread may use distinct values.
// Channels as floats are channel times 1/255 (never a division); float arguments are meant
// to lie in 0 to 1, and each stores the low 8 bits of the argument times 255, truncated.

#include <cstdint>

class cInStream;
class cOutStream;
class cReadBlock;
class cWriteBlock;

class eColor {
public:
    // 0: transparent black.
    constexpr eColor() = default;
    constexpr eColor(uint32_t color) : m_color(color) {}
    constexpr eColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
        : m_color(Pack(alpha, red, green, blue))
    {
    }

    // The word 0xAARRGGBB.
    constexpr operator uint32_t() const { return m_color; }

    // The word with red and blue exchanged, 0xAABBGGRR, and back.
    uint32_t ToABGR() const;
    void FromABGR(uint32_t value);
    eColor GetABGR() const { return eColor(ToABGR()); }
    // Bit 15 alpha ≥ 128, bits 10–14 blue, 5–9 green, 0–4 red (the top five bits of each).
    uint16_t GetABGR_1555() const;

    uint8_t GetAlpha() const { return Channel(kAlphaShift); }
    uint8_t GetRed() const { return Channel(kRedShift); }
    uint8_t GetGreen() const { return Channel(kGreenShift); }
    uint8_t GetBlue() const { return Channel(kBlueShift); }
    void Get(float* alpha, float* red, float* green, float* blue) const;
    // out[0..2] red, green, blue as floats.
    void GetRGB(float* out) const;
    // out[0..3] red, green, blue, alpha as floats, or as integers 0 to 255.
    void GetRGBA(float* out) const;
    void GetRGBA(unsigned int* out) const;

    void Set(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) { m_color = Pack(alpha, red, green, blue); }
    // Alpha unchanged.
    void Set(float red, float green, float blue);
    void Set(float alpha, float red, float green, float blue);
    // Alpha unchanged.
    void SetColor(uint8_t red, uint8_t green, uint8_t blue);
    void SetAlpha(uint8_t alpha) { SetChannel(kAlphaShift, alpha); }
    void SetRed(uint8_t red) { SetChannel(kRedShift, red); }
    void SetGreen(uint8_t green) { SetChannel(kGreenShift, green); }
    void SetBlue(uint8_t blue) { SetChannel(kBlueShift, blue); }
    void SetAlpha(float alpha);
    void SetRed(float red);
    void SetGreen(float green);
    void SetBlue(float blue);

    // Each of the four channels the sum, saturated at 255.
    void Add(eColor other);
    // Each of the four channels times other's, integer-divided by 255.
    void Modulate(eColor other);
    // The same for red, green and blue; alpha unchanged.
    void ModulateColor(eColor other);
    // Red, green and blue times factor (0 to 1); alpha unchanged.
    void ModulateColor(float factor);
    // Alpha times value, integer-divided by 255; or alpha times factor (0 to 1).
    void ModulateAlpha(uint8_t value);
    void ModulateAlpha(float factor);
    // Each channel from `from` (t 0) toward `to` (t 1), computed in float: t 1 may land one
    // below `to` in some channels through rounding and truncation.
    void Lerp(eColor from, eColor to, float t);
    // Opaque, red, green and blue scaled by alpha (0 to 1).
    void Premultiply(float alpha);

    // One channel as a float (times 1/255), and a float meant in 0 to 1 as a channel (the low
    // 8 bits of value times 255, truncated); other per-draw bytes use the same forms.
    static float ChannelToFloat(uint8_t channel);
    static uint8_t ChannelFromFloat(float value);

    // The word as one unsigned 32-bit value of the block, or a 32-bit field of the stream.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

private:
    static constexpr int kAlphaShift = 24;
    static constexpr int kRedShift = 16;
    static constexpr int kGreenShift = 8;
    static constexpr int kBlueShift = 0;

    static constexpr uint32_t Pack(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
    {
        return uint32_t(alpha) << kAlphaShift | uint32_t(red) << kRedShift | uint32_t(green) << kGreenShift |
               uint32_t(blue) << kBlueShift;
    }
    uint8_t Channel(int shift) const { return uint8_t(m_color >> shift); }
    void SetChannel(int shift, uint8_t value) { m_color = (m_color & ~(0xFFu << shift)) | uint32_t(value) << shift; }

    uint32_t m_color = 0; // 0xAARRGGBB
};

static_assert(sizeof(eColor) == 4, "eColor is stored and streamed as one 32-bit word");
