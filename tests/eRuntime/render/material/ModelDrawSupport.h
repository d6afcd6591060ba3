#pragma once

// For drawing model materials into the 64×64 back buffer:
//   tSolidTexture (621) : eTexture   a 2×2 device texture of one colour, bound as it is
//   tQuadMesh : tTestGeom            a model quad without a colour stream that fills the
//                                    view of a default camera from 10 units along +y
// and what the lit programs make of a channel (Lighting), with colour helpers. Device
// objects are made and released under the device lock, on the test's thread.

#include "render/material/ModelMtlTestSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eTexture.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// A texture of one colour, bound as it is on the device.
class tSolidTexture : public cReflected<tSolidTexture, eTexture> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tSolidTexture", .friendlyName = "Solid Texture", .id = 621};

    explicit tSolidTexture(cBase* owner) : cReflected(owner) {}

    // colour: 0xAARRGGBB. Under the device lock.
    void Make(uint32_t colour) { Make({colour, colour, colour, colour}); }
    // Four texels of 2×2, top row first.
    void Make(const std::array<uint32_t, 4>& texels)
    {
        const osGpuSubresourceData data {texels.data(), 2 * 4};
        m_texture = eVideoPlatform::GetDevice()->CreateTexture2D(
            {2, 2, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &data);
    }
    void Release() { m_texture.reset(); }

    void Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        eVideoPlatform::BindTextureResource(stage, m_texture.get());
    }

private:
    std::shared_ptr<osGpuTexture> m_texture;
};

inline constexpr float kPositionScale = 0.1f; // of tQuadMesh's vertex units

// A model quad of ±100 vertex units across x and z at the geometry's origin, facing -y
// (towards a camera at the world origin), without a colour stream.
class tQuadMesh : public tTestGeom {
public:
    void Make()
    {
        std::vector<int16_t> vertices;
        for (const int16_t z : {-100, 100}) {
            for (const int16_t x : {-100, 100}) {
                vertices.insert(vertices.end(), {x, 0, z, 0, 0, -16384, 0, 0});
            }
        }
        const uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(int16_t));
        m_buffer = eVideoPlatform::GetDevice()->CreateBuffer({bytes, osGpuBind_VertexBuffer}, vertices.data());
    }
    void Release() { m_buffer.reset(); }

    void Draw(const eDrawInfo& /*drawInfo*/) const override
    {
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        osGpuBuffer* const buffers[] = {m_buffer.get()};
        const uint32_t strides[] = {16};
        const uint32_t offsets[] = {0};
        context.IASetVertexBuffers(0, 1, buffers, strides, offsets);
        context.IASetPrimitiveTopology(osGpuTopology::TriangleStrip);
        context.Draw(4, 0);
    }

private:
    std::unique_ptr<osGpuBuffer> m_buffer;
};

// What the lit programs make of one channel: the light at the geometry split 40 %
// directional (the quad's normal meets the fixed light at cos = 0.57735) and 60 % ambient.
struct Lighting {
    uint32_t light = 0xFF808080u;
    uint32_t cameraAmbient = 0x00202020u;
    uint32_t emissive = 0x00100800u;
    uint32_t tint = 0xFFFFFFFFu; // the record's colour

    float Channel(int shift) const
    {
        const auto c = [shift](uint32_t word) { return static_cast<float>((word >> shift) & 0xFF) / 255.0f; };
        const float ambient = std::clamp(c(cameraAmbient) + c(emissive) + 0.6f * c(light), 0.0f, 1.0f) * c(tint);
        return std::clamp(0.57735f * 0.4f * c(light) + ambient, 0.0f, 1.0f);
    }
};

inline float Unit(uint32_t word, int shift)
{
    return static_cast<float>((word >> shift) & 0xFF) / 255.0f;
}

inline uint32_t Pack(const std::array<float, 3>& rgb)
{
    uint32_t word = 0;
    for (int i = 0; i < 3; ++i) {
        const float v = std::clamp(rgb[static_cast<size_t>(i)], 0.0f, 1.0f);
        word |= static_cast<uint32_t>(std::lround(v * 255.0f)) << (16 - 8 * i);
    }
    return word;
}

// Red, green and blue within tolerance.
inline bool NearRGB(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
            tolerance) {
            return false;
        }
    }
    return true;
}

// The pixels whose red, green and blue are near expected's.
inline size_t CountNear(const std::vector<uint32_t>& pixels, uint32_t expected)
{
    size_t count = 0;
    for (const uint32_t pixel : pixels) {
        count += NearRGB(pixel, expected) ? 1 : 0;
    }
    return count;
}

extern template class cReflected<tSolidTexture, eTexture>;
