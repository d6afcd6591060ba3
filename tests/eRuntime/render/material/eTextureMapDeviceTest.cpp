/*
 * Runs texture maps against a real device with a 64×64 back buffer and compares the pixels read
 * back with a computed pattern. Images are written as PNG files, loaded into an eTextureMap, which
 * fills an ePlatformTexture, and then drawn by TextureDrawer as a full-screen quad. Drawing and
 * reading back happen under DeviceLock, which must be declared before the drawer so that the
 * drawer is destroyed while the lock is still held. Other tests cover images that fail to load,
 * downsampling, sampler sharing and the loss of the device.
 */
#include "eRuntime/render/material/eTextureMap.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eBumpOffsetMap.h"
#include "eRuntime/render/material/eTexCoordGen.h"
#include "eRuntime/render/material/ePlatformTexture.h"
#include "eRuntime/system/eConfigBase.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/system/cSetPlatform.h"
#include "mAlgebra/mVec4.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/TexturedQuadSupport.h"
#include "render/material/ImageDeviceTestSupport.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuState.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Equal to the side of the back buffer, so a full-size image puts one texel on one pixel. It also
// keeps x * 4 at 252 or less, which fits a colour byte.
constexpr int kMapTextureSize = 64;

// Texel (x, y) of the test images: red from x, green from y, blue from both, opaque.
uint32_t Texel(int x, int y)
{
    // Packed as alpha, red, green, blue from the top byte down. Texel(9, 5) has red 36, green 20
    // and blue 9 ^ 5 = 12, which gives 0xFF24140C.
    return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x ^ y) & 0xFF);
}

// Rows of red, green, blue and alpha bytes, as a PNG holds them.
std::vector<uint8_t> Pattern(int width, int height)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Wrapping the coordinates repeats the pattern in images wider or taller than 64,
            // where x * 4 would otherwise spill into the neighbouring channel.
            const uint32_t texel = Texel(x % kMapTextureSize, y % kMapTextureSize);
            // The word is taken apart from red down to blue and alpha goes last, since PNG wants
            // RGBA bytes while the word has alpha on top.
            pixels.insert(pixels.end(), {uint8_t(texel >> 16), uint8_t(texel >> 8), uint8_t(texel), uint8_t(texel >> 24)});
        }
    }
    return pixels;
}

// Holds the device lock, and with it the device's context, while it lives.
struct DeviceLock {
    DeviceLock() { eVideoPlatform::LockDevice(true); }
    ~DeviceLock() { eVideoPlatform::LockDevice(false); }
    // A copy would unlock the device a second time when it is destroyed, so copying is ruled out.
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

// Draws the textured quad over the whole 64×64 back buffer with a texture applied to stage 0;
// made, used and destroyed under the device lock.
class TextureDrawer {
public:
    explicit TextureDrawer(const char* vertexSource = nullptr)
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. A failed Make is reported, and the test goes on.
        EXPECT_TRUE(vertexSource != nullptr ? m_quad.Make(vertexSource) : m_quad.Make());
    }

    // The back buffer's words, top row first, after drawing texture over grey; stage1, when
    // given, is applied to stage 1 after texture, which the quad does not sample.
    std::vector<uint32_t> Draw(const eTexture& texture, const eTexture* stage1 = nullptr) const
    {
        // Grey is the background so that a quad which draws nothing shows up as wrong pixels
        // instead of leaving an earlier result in place.
        ClearBackBuffer({0.5f, 0.5f, 0.5f, 1});
        texture.Apply(0, nullptr, nullptr);
        if (stage1 != nullptr) {
            // Applied last on purpose: if applying to stage 1 disturbed the sampler of stage 0,
            // the draw that follows would show it.
            stage1->Apply(1, nullptr, nullptr);
        }
        m_quad.Draw();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
        return pixels;
    }

private:
    TexturedQuad m_quad;
};

// The 64×64 device with images of the test pattern.
class eTextureMapDeviceTest : public ImageDeviceTest {
protected:
    void WritePng(const char* name, int width, int height) const
    {
        const std::vector<uint8_t> pixels = Pattern(width, height);
        // The last argument is the row stride, four bytes per pixel with no padding.
        // stbi_write_png returns 0 on failure; the ASSERT then leaves only this helper, not the
        // test that called it.
        ASSERT_NE(stbi_write_png(ImagePath(name).c_str(), width, height, 4, pixels.data(), width * 4), 0);
    }
};

} // namespace

TEST_F(eTextureMapDeviceTest, TheImageIsUploadedAndSampledTexelForTexel)
{
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    eTextureMap map(nullptr);
    Load(map, "pattern");
    EXPECT_TRUE(map.HasPlatformTexture());
    EXPECT_EQ(map.GetWidth(), kMapTextureSize);
    EXPECT_EQ(map.GetHeight(), kMapTextureSize);
    {
        const DeviceLock lock;
        const TextureDrawer quad;
        const std::vector<uint32_t> pixels = quad.Draw(map);
        // Guards the indexing below: with fewer than 4096 words the loops would read past the end
        // of the vector.
        ASSERT_EQ(pixels.size(), size_t {kMapTextureSize} * kMapTextureSize);
        for (int y = 0; y < kMapTextureSize; ++y) {
            for (int x = 0; x < kMapTextureSize; ++x) {
                // ASSERT stops at the first wrong pixel, which avoids up to 4096 failure messages
                // for one broken upload.
                ASSERT_EQ(pixels[size_t(y * kMapTextureSize + x)], Texel(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(eTextureMapDeviceTest, ATextureOnStageOneLeavesTheSamplerOfStageZero)
{
    // Half the target's size, so that each texel covers 2 × 2 pixels and a filtered sampler
    // would blend neighbours.
    constexpr int kHalf = kMapTextureSize / 2;
    WritePng("half", kHalf, kHalf);
    eTextureMap point(nullptr);
    eTextureMap bilinear(nullptr);
    Load(point, "half");
    Load(bilinear, "half");
    bilinear.SetFilterMode(eTexture::kBilinear);
    // Rebuilds the platform data so that its sampler takes up the filter mode just set; the two
    // maps must differ in filter for this test to prove anything.
    bilinear.CreateData();
    const DeviceLock lock;
    const TextureDrawer quad;
    const std::vector<uint32_t> pixels = quad.Draw(point, &bilinear);
    // Halving the pixel gives the expected texel: pixel (33, 20) shows texel (16, 10), and (62,
    // 63) shows (31, 31). A blend with a neighbour would change the colour.
    for (const auto& [x, y] : {std::pair {0, 0}, std::pair {33, 20}, std::pair {62, 63}, std::pair {7, 40}}) {
        EXPECT_EQ(pixels[size_t(y * kMapTextureSize + x)], Texel(x / 2, y / 2)) << x << ", " << y;
    }
}

TEST_F(eTextureMapDeviceTest, EveryEditRebuildsTheTextureFromTheImage)
{
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    eTextureMap map(nullptr);
    Load(map, "pattern");
    // The pointer is kept across the edits below, so a rebuild has to refill the same
    // ePlatformTexture rather than replace it.
    const ePlatformTexture* const data = map.GetPlatformData();
    ASSERT_NE(data, nullptr);
    // A fresh map defaults to bilinear, yet after Load the filter is point. The exact texel
    // comparisons in this file depend on that.
    EXPECT_EQ(data->GetFilter(), ePlatformTexture::kFilterPointMipLinear);
    // An edit takes two steps: SetValue stores the new value, and NotifyChanged makes the map act
    // on it. The new filter is checked after both.
    Property(map, "Filter Mode").SetValue(map, int8_t {eTexture::kBilinear});
    Property(map, "Filter Mode").NotifyChanged(map);
    EXPECT_EQ(data->GetFilter(), ePlatformTexture::kFilterLinear);
    // Both values are set before a single notification. Once the format is alpha, the 3 put into
    // Alpha Shades must give way to 255.
    Property(map, "Format").SetValue(map, int8_t {eTexture::kAlpha});
    Property(map, "Alpha Shades").SetValue(map, uint8_t {3});
    Property(map, "Format").NotifyChanged(map);
    EXPECT_EQ(map.GetAlphaShades(), 255);

    // A copy makes a texture of its own.
    eTextureMap copy(nullptr);
    copy = map;
    ASSERT_NE(copy.GetPlatformData(), nullptr);
    EXPECT_NE(copy.GetPlatformData(), map.GetPlatformData());
    // Different wrapper objects could still share one device texture, so the textures underneath
    // are compared as well.
    EXPECT_NE(copy.GetPlatformData()->GetTexture(), map.GetPlatformData()->GetTexture());
    EXPECT_TRUE(copy.HasPlatformTexture());
}

TEST_F(eTextureMapDeviceTest, ImagesThatCannotBeLoadedLeaveNoTextureAndASizeOfFour)
{
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    const Bytes good = ReadFileBytes(ImagePath("pattern"));
    // Cutting the file in half leaves a chunk whose stated length reaches beyond the end of the
    // data.
    Bytes truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    Bytes corrupt = good;
    // In a PNG the signature and the header chunk take bytes 0 to 32, so starting at 40 keeps the
    // size readable. Flipping bits in every seventh byte after that spoils the image data.
    for (size_t i = 40; i < corrupt.size(); i += 7) {
        corrupt[i] = uint8_t(corrupt[i] ^ 0x5A);
    }
    // The header claims 10000 × 10000 pixels.
    Bytes oversized = good;
    // Width is stored big-endian in bytes 16 to 19 and height in bytes 20 to 23. The upper two
    // bytes of each are already zero for a 64-pixel image, so 0x27, 0x10 makes 0x2710 = 10000. The
    // header's CRC is left as it was.
    oversized[18] = 0x27;
    oversized[19] = 0x10;
    oversized[22] = 0x27;
    oversized[23] = 0x10;
    Bytes notPng = good;
    // Byte 1 is the P of the signature, so the file no longer identifies itself as a PNG.
    notPng[1] = 'J';
    // An empty image-data chunk (its CRC included) before the first one.
    Bytes emptyData = good;
    const uint8_t emptyChunk[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    // The search finds the four letters of the chunk type. Stepping back 4 bytes moves over the
    // length field to the start of the chunk, where a whole chunk can be inserted without
    // splitting another.
    const auto firstData = std::search(emptyData.begin(), emptyData.end(), emptyChunk + 4, emptyChunk + 8) - 4;
    emptyData.insert(firstData, std::begin(emptyChunk), std::end(emptyChunk));
    WriteFileBytes(ImagePath("truncated"), truncated);
    WriteFileBytes(ImagePath("corrupt"), corrupt);
    WriteFileBytes(ImagePath("oversized"), oversized);
    WriteFileBytes(ImagePath("notpng"), notPng);
    WriteFileBytes(ImagePath("emptydata"), emptyData);
    // One below the minimum width of 32; the height is valid, so a single short side must be
    // enough for refusal.
    WritePng("small", 31, 64);

    struct Case {
        const char* name;
        const char* message;
    };
    // Each message is matched as a part of the last log entry, so the text around it may change.
    // No file is written for the name missing, which covers a failed read.
    for (const Case& c : {Case {"truncated", "a chunk runs past the end of the file"}, Case {"corrupt", "cannot be decoded"},
                          Case {"oversized", "too large [10000 x 10000]"}, Case {"notpng", "cannot be decoded"},
                          Case {"emptydata", "first image data chunk is empty"},
                          Case {"small", "Invalid texture size ( width/height < 32 ): small"},
                          Case {"missing", "cannot read"}}) {
        // A capture for each case keeps the messages of one image from satisfying the check of the
        // next.
        const LogCapture log;
        eTextureMap map(nullptr);
    Load(map, c.name);
        EXPECT_FALSE(map.HasPlatformTexture()) << c.name;
        EXPECT_EQ(map.GetWidth(), 4) << c.name;
        EXPECT_EQ(map.GetHeight(), 4) << c.name;
        ASSERT_FALSE(log.Messages().empty()) << c.name;
        EXPECT_NE(log.Messages().back().find(c.message), std::string::npos) << c.name << ": " << log.Messages().back();
        // A failed load still leaves a platform object, but one without a texture. Code that uses
        // a map must therefore test for the texture and not just for the platform data.
        ASSERT_NE(map.GetPlatformData(), nullptr);
        EXPECT_EQ(map.GetPlatformData()->GetTexture(), nullptr);
    }
}

TEST_F(eTextureMapDeviceTest, AnImageLargerThanThePlatformAllowsIsDownsampled)
{
    // One image for each orientation. With a limit of 512 the longer side is halved from 1024 and
    // the shorter side follows from 256 to 128, so the proportions stay.
    WritePng("wide", 1024, 256);
    WritePng("tall", 256, 1024);
    const unsigned int previous = cGetCurrentPlatform();
    cSetCurrentPlatform(1); // at most 512 a side
    const LogCapture log;
    eTextureMap wide(nullptr);
    Load(wide, "wide");
    eTextureMap tall(nullptr);
    Load(tall, "tall");
    // The platform is global state. It is put back before the checks, so an ASSERT that leaves the
    // test early cannot hand platform 1 to later tests.
    cSetCurrentPlatform(previous);
    EXPECT_TRUE(wide.HasPlatformTexture());
    EXPECT_EQ(wide.GetWidth(), 512);
    EXPECT_EQ(wide.GetHeight(), 128);
    EXPECT_EQ(tall.GetWidth(), 128);
    EXPECT_EQ(tall.GetHeight(), 512);
    // One message per image: the reduction is logged once and nothing else is.
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_NE(log.Messages()[0].find("Texture [wide] [1024 x 256] will be downsampled to [512 x 128]"), std::string::npos);
    // The device texture itself must have the reduced size, not just the numbers that the map
    // reports.
    const osGpuTextureDesc& desc = wide.GetPlatformData()->GetTexture()->GetDesc();
    EXPECT_EQ(desc.width, 512u);
    EXPECT_EQ(desc.height, 128u);
}

TEST_F(eTextureMapDeviceTest, WithoutADeviceNothingIsCreated)
{
    // The device goes before the map is loaded. Unlike an image that fails to load, this leaves no
    // platform data at all, and a width of 0 instead of 4.
    eVideoPlatform::Uninitialize();
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    eTextureMap map(nullptr);
    Load(map, "pattern");
    EXPECT_EQ(map.GetPlatformData(), nullptr);
    EXPECT_FALSE(map.HasPlatformTexture());
    EXPECT_EQ(map.GetWidth(), 0);
}

TEST_F(eTextureMapDeviceTest, ABumpOffsetMapKeepsItsSamplerButLoadsNoImage)
{
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    eBumpOffsetMap map(nullptr);
    // The settings are made before the file name, and the platform data found afterwards must
    // reflect them: clamp for U, wrap for V, and a filter without blending between mip levels.
    map.SetWrapMode(eTexture::kClampXRepeatY);
    ASSERT_TRUE(Property(map, "MipMaps").SetValue(map, false));
    map.SetFilename(cFilename("%s", ImagePath("pattern").c_str()));
    ASSERT_NE(map.GetPlatformData(), nullptr);
    EXPECT_EQ(map.GetPlatformData()->GetAddressU(), ePlatformTexture::kAddressClamp);
    EXPECT_EQ(map.GetPlatformData()->GetAddressV(), ePlatformTexture::kAddressWrap);
    EXPECT_EQ(map.GetPlatformData()->GetFilter(), ePlatformTexture::kFilterLinearMipPoint);
    EXPECT_EQ(map.GetPlatformData()->GetTexture(), nullptr);
    EXPECT_FALSE(map.HasPlatformTexture());
    // Drawing with it samples the empty view.
    const DeviceLock lock;
    const TextureDrawer quad;
    // Zero in all four channels differs from the grey of the clear, so the quad was drawn and its
    // texture read as nothing.
    EXPECT_EQ(quad.Draw(map).front(), 0u);
}

TEST_F(eTextureMapDeviceTest, AMapLoadedOnTheLoaderThreadDrawsOnTheMainThread)
{
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    eTextureMap map(nullptr);
    std::thread loader([&] { Load(map, "pattern"); });
    // The map and the fixture are captured by reference, so the thread must finish before the main
    // thread touches the map.
    loader.join();
    EXPECT_TRUE(map.HasPlatformTexture());
    const DeviceLock lock;
    const TextureDrawer quad;
    const std::vector<uint32_t> pixels = quad.Draw(map);
    // Pixel (9, 5) is word 5 * 64 + 9 = 329. One pixel off the diagonal also reveals swapped axes.
    EXPECT_EQ(pixels[size_t(5 * kMapTextureSize + 9)], Texel(9, 5));
}

// The device's sampler for a description is one object: applying textures of equal
// settings, on any stage and as often as drawing does, makes no new one.
TEST_F(eTextureMapDeviceTest, TexturesOfEqualSamplerSettingsShareTheDevicesSampler)
{
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    eTextureMap first(nullptr);
    eTextureMap second(nullptr);
    eTextureMap bilinear(nullptr);
    Load(first, "pattern");
    Load(second, "pattern");
    Load(bilinear, "pattern");
    bilinear.SetFilterMode(eTexture::kBilinear);
    bilinear.CreateData();
    const DeviceLock lock;
    first.Apply(0, nullptr, nullptr);
    // The sampler bound by the first Apply is the reference object; the later checks compare
    // pointers with it, not just settings.
    const osGpuSamplerState* const shared = eVideoPlatform::s_pSamplerState[0];
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(eVideoPlatform::s_pSamplerDesc[0].filter), first.GetPlatformData()->GetFilter());
    EXPECT_EQ(eVideoPlatform::s_pSamplerDesc[0].addressU, osGpuAddress::Clamp);
    EXPECT_EQ(eVideoPlatform::s_pSamplerDesc[0].addressW, osGpuAddress::Clamp);
    // Alternating two maps on two stages would expose a sampler made anew for each call or kept
    // separately for each stage.
    for (int draw = 0; draw < 3; ++draw) {
        first.Apply(0, nullptr, nullptr);
        second.Apply(2, nullptr, nullptr);
    }
    EXPECT_EQ(eVideoPlatform::s_pSamplerState[0], shared);
    EXPECT_EQ(eVideoPlatform::s_pSamplerState[2], shared);
    EXPECT_TRUE(eVideoPlatform::s_pSamplerDesc[2] == eVideoPlatform::s_pSamplerDesc[0]);

    bilinear.Apply(1, nullptr, nullptr);
    // Guards against sharing too much: a map with another filter must get another sampler, and
    // binding it to stage 1 must leave stage 0 alone.
    EXPECT_NE(eVideoPlatform::s_pSamplerState[1], shared);
    EXPECT_EQ(static_cast<uint32_t>(eVideoPlatform::s_pSamplerState[1]->GetDesc().filter),
        bilinear.GetPlatformData()->GetFilter());
    EXPECT_EQ(eVideoPlatform::s_pSamplerState[0], shared);
}

// A texture map may be freed after the device went, as data freed at exit is: the device
// took the map's texture with it.
TEST_F(eTextureMapDeviceTest, AMapFreedAfterTheDeviceWentReleasesNothingOfIt)
{
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    // An optional lets the test destroy the map at a chosen point, after the device is gone,
    // instead of at the end of the scope.
    std::optional<eTextureMap> map;
    map.emplace(nullptr);
    Load(*map, "pattern");
    ASSERT_NE(map->GetPlatformData()->GetTexture(), nullptr);
    eVideoPlatform::Uninitialize();
    // Shutting the device down clears the texture pointer but keeps the platform object, so the
    // destructor run by reset finds no texture to release.
    EXPECT_EQ(map->GetPlatformData()->GetTexture(), nullptr);
    map.reset();
    // A map of the next device draws as before.
    ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
    eTextureMap next(nullptr);
    Load(next, "pattern");
    const DeviceLock lock;
    const TextureDrawer quad;
    EXPECT_EQ(quad.Draw(next)[size_t(3 * kMapTextureSize + 4)], Texel(4, 3));
}

// The generator's rows drive the texture coordinates in a vertex program: half the width
// of the texture, moved on by half of it, so that pixel x shows texel 32 + x / 2.
TEST_F(eTextureMapDeviceTest, TheGeneratorsRowsMoveTheSampledTexels)
{
    // The texture coordinate is extended to (u, v, 0, 1), so x and y of a row scale it and w is
    // added as an offset. The two vec4 of the uniform block match the two rows uploaded below.
    static constexpr const char* kRowsVertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = TEXCOORD0) in vec2 inTexCoord;
layout(std140) uniform VSConstants { vec4 texMatrix0[2]; };
vec4 vsMain()
{
    vec4 uv = vec4(inTexCoord, 0.0, 1.0);
    vTexCoord0 = vec4(dot(texMatrix0[0], uv), dot(texMatrix0[1], uv), 0.0, 0.0);
    return inPosition;
}
)";
    WritePng("pattern", kMapTextureSize, kMapTextureSize);
    eTextureMap map(nullptr);
    Load(map, "pattern");
    eTexCoordGen generator(nullptr);
    generator.GetWaveGen(eTexCoordGen::kScaleU).Set(mWaveGen::mWaveFunction_Zero, 0.5f, 0.0f, 0.0f, 1.0f);
    generator.GetWaveGen(eTexCoordGen::kScaleV).Set(mWaveGen::mWaveFunction_Zero, 1.0f, 0.0f, 0.0f, 1.0f);
    // The offset is 0.25, yet w of the first row is expected to be 0.5. The row's w is therefore
    // not the bare offset, and the expectations must be worked out again when the U scale or
    // offset changes.
    generator.GetWaveGen(eTexCoordGen::kOffsetU).Set(mWaveGen::mWaveFunction_Zero, 0.25f, 0.0f, 0.0f, 1.0f);
    generator.GetWaveGen(eTexCoordGen::kOffsetV).Set(mWaveGen::mWaveFunction_Zero, 0.0f, 0.0f, 0.0f, 1.0f);
    generator.GetWaveGen(eTexCoordGen::kRotate).Set(mWaveGen::mWaveFunction_Zero, 0.0f, 0.0f, 0.0f, 1.0f);
    mVec4 rows[2];
    generator.GetTextureRows(cTimeValue::FromSeconds(3.0f), rows);
    EXPECT_FLOAT_EQ(rows[0].x, 0.5f);
    EXPECT_FLOAT_EQ(rows[0].w, 0.5f);
    EXPECT_FLOAT_EQ(rows[1].y, 1.0f);
    EXPECT_NEAR(rows[1].w, 0.0f, 1e-6f);

    const DeviceLock lock;
    // Held by a local that is declared after the lock and before the drawer. The buffer thus stays
    // alive through the draw and is released while the device is still locked.
    const std::unique_ptr<osGpuBuffer> constants =
        eVideoPlatform::GetDevice()->CreateBuffer({sizeof(rows), osGpuBind_ConstantBuffer}, rows);
    ASSERT_NE(constants, nullptr);
    osGpuBuffer* const buffers[] = {constants.get()};
    eVideoPlatform::GetDeviceContext()->VSSetConstantBuffers(0, 1, buffers);
    const TextureDrawer quad(kRowsVertexSource);
    const std::vector<uint32_t> pixels = quad.Draw(map);
    // At the centre of pixel x, u is (x + 0.5) / 64, and 0.5 * u + 0.5 lands on texel 32 + x / 2 +
    // 0.25. Pixel 30 gives 47.25, so texel 47; pixel 63 gives 63.75, so texel 63, still inside the
    // image.
    for (const auto& [x, y] : {std::pair {0, 0}, std::pair {1, 9}, std::pair {30, 20}, std::pair {63, 63}}) {
        EXPECT_EQ(pixels[size_t(y * kMapTextureSize + x)], Texel(32 + x / 2, y)) << x << ", " << y;
    }
}
