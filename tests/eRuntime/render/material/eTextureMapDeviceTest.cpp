#include "eRuntime/render/material/eTextureMap.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eBumpOffsetMap.h"
#include "eRuntime/render/material/ePlatformTexture.h"
#include "eRuntime/system/eConfigBase.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/platform/cSetPlatform.h"
#include "cFoundation/system/cCommandLine.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 64;

// Texel (x, y) of the test images: red from x, green from y, blue from both, opaque.
uint32_t Texel(int x, int y)
{
    return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x ^ y) & 0xFF);
}

// Rows of red, green, blue and alpha bytes, as a PNG holds them.
std::vector<uint8_t> Pattern(int width, int height)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t texel = Texel(x % kSize, y % kSize);
            pixels.insert(pixels.end(), {uint8_t(texel >> 16), uint8_t(texel >> 8), uint8_t(texel), uint8_t(texel >> 24)});
        }
    }
    return pixels;
}

// Holds the device lock, and with it the device's context, while it lives.
struct DeviceLock {
    DeviceLock() { eVideoPlatform::LockDevice(true); }
    ~DeviceLock() { eVideoPlatform::LockDevice(false); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

// A quad over the whole 64×64 back buffer that samples stage 0 at texture coordinates 0 to 1;
// made, drawn and destroyed under the device lock.
class TexturedQuad {
public:
    TexturedQuad()
    {
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        m_vertexShader = device.CreateShader({"TexturedQuadVertex", osGpuStage::Vertex, "", kVertexSource, {}});
        m_pixelShader =
            device.CreateShader({"TexturedQuadPixel", osGpuStage::Pixel, "", kPixelSource, {{"image", 0, 0}}});
        const osGpuInputElementDesc elements[] = {
            {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
            {"TEXCOORD", 0, osGpuFormat::R32G32_FLOAT, 0, 16},
        };
        m_layout = device.CreateInputLayout(elements, 2, *m_vertexShader);
        const float vertices[] = {
            -1, 1, 0.5f, 1, 0, 0, //
            1, 1, 0.5f, 1, 1, 0, //
            1, -1, 0.5f, 1, 1, 1, //
            -1, -1, 0.5f, 1, 0, 1, //
        };
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        m_vertices = device.CreateBuffer({sizeof(vertices), osGpuBind_VertexBuffer}, vertices);
        m_indices = device.CreateBuffer({sizeof(indices), osGpuBind_IndexBuffer}, indices);
    }

    // Applies texture to stage 0, draws, and returns the back buffer's words, top row first.
    std::vector<uint32_t> Draw(const eTexture& texture) const
    {
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        eVideoPlatform::SetDefaultRenderTarget();
        const osGpuViewport viewport {0, 0, kSize, kSize, 0, 1};
        context.RSSetViewports(1, &viewport);
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        context.ClearRenderTargetView(eVideoPlatform::s_pRenderTarget.get(), grey);
        context.ClearDepthStencilView(eVideoPlatform::s_pDepthStencil.get(), osGpuClear_Depth, 1.0f, 0);
        context.IASetInputLayout(m_layout.get());
        osGpuBuffer* const buffers[] = {m_vertices.get()};
        const uint32_t strides[] = {24};
        const uint32_t offsets[] = {0};
        context.IASetVertexBuffers(0, 1, buffers, strides, offsets);
        context.IASetIndexBuffer(m_indices.get(), osGpuFormat::R16_UINT, 0);
        context.VSSetShader(m_vertexShader.get());
        context.PSSetShader(m_pixelShader.get());
        texture.Apply(0, nullptr, nullptr);
        eVideoPlatform::DrawIndexedPrimitive(osGpuTopology::TriangleList, 0, 6, 0, 2, true);
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(context.ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
        return pixels;
    }

private:
    static constexpr const char* kVertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = TEXCOORD0) in vec2 inTexCoord;
vec4 vsMain()
{
    vTexCoord0 = vec4(inTexCoord, 0.0, 0.0);
    return inPosition;
}
)";
    static constexpr const char* kPixelSource = R"(uniform sampler2D image;
vec4 psMain()
{
    return texture(image, vTexCoord0.xy);
}
)";

    std::unique_ptr<osGpuShader> m_vertexShader;
    std::unique_ptr<osGpuShader> m_pixelShader;
    std::unique_ptr<osGpuInputLayout> m_layout;
    std::unique_ptr<osGpuBuffer> m_vertices;
    std::unique_ptr<osGpuBuffer> m_indices;
};

// The 64×64 device, PNG as the image format, and a data folder with a PNGs folder.
class eTextureMapDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Property(m_config, "Image File Format").SetValue(m_config, int32_t {eConfigBase::kPNG}));
        std::filesystem::create_directories(m_folder.Path("PNGs"));
        cSetCommandLine("game /width 64 /height 64 /windowed");
        ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
    }

    void TearDown() override
    {
        eVideoPlatform::Uninitialize();
        cSetCommandLine(nullptr);
    }

    std::string ImagePath(const char* name) const { return m_folder.Path(std::string("PNGs/") + name + ".png"); }

    void WritePng(const char* name, int width, int height) const
    {
        const std::vector<uint8_t> pixels = Pattern(width, height);
        ASSERT_NE(stbi_write_png(ImagePath(name).c_str(), width, height, 4, pixels.data(), width * 4), 0);
    }

    // Makes map a point-sampled, clamped texture map of the image called name, loaded at once.
    void Load(eTextureMap& map, const char* name) const
    {
        map.SetFilterMode(eTexture::kPoint);
        map.SetWrapMode(eTexture::kClampXY);
        map.SetFilename(cFilename("%s", ImagePath(name).c_str()));
    }

    TemporaryDataFolder m_folder;
    eConfigBase m_config {nullptr};
};

} // namespace

TEST_F(eTextureMapDeviceTest, TheImageIsUploadedAndSampledTexelForTexel)
{
    WritePng("pattern", kSize, kSize);
    eTextureMap map(nullptr);
    Load(map, "pattern");
    EXPECT_TRUE(map.HasPlatformTexture());
    EXPECT_EQ(map.GetWidth(), kSize);
    EXPECT_EQ(map.GetHeight(), kSize);
    {
        const DeviceLock lock;
        const TexturedQuad quad;
        const std::vector<uint32_t> pixels = quad.Draw(map);
        ASSERT_EQ(pixels.size(), size_t {kSize} * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                ASSERT_EQ(pixels[size_t(y * kSize + x)], Texel(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(eTextureMapDeviceTest, EveryEditRebuildsTheTextureFromTheImage)
{
    WritePng("pattern", kSize, kSize);
    eTextureMap map(nullptr);
    Load(map, "pattern");
    const ePlatformTexture* const data = map.GetPlatformData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetFilter(), ePlatformTexture::kFilterPointMipLinear);
    Property(map, "Filter Mode").SetValue(map, int8_t {eTexture::kBilinear});
    Property(map, "Filter Mode").NotifyChanged(map);
    EXPECT_EQ(data->GetFilter(), ePlatformTexture::kFilterLinear);
    Property(map, "Format").SetValue(map, int8_t {eTexture::kAlpha});
    Property(map, "Alpha Shades").SetValue(map, uint8_t {3});
    Property(map, "Format").NotifyChanged(map);
    EXPECT_EQ(map.GetAlphaShades(), 255);

    // A copy makes a texture of its own.
    eTextureMap copy(nullptr);
    copy = map;
    ASSERT_NE(copy.GetPlatformData(), nullptr);
    EXPECT_NE(copy.GetPlatformData(), map.GetPlatformData());
    EXPECT_NE(copy.GetPlatformData()->GetTexture(), map.GetPlatformData()->GetTexture());
    EXPECT_TRUE(copy.HasPlatformTexture());
}

TEST_F(eTextureMapDeviceTest, ImagesThatCannotBeLoadedLeaveNoTextureAndASizeOfFour)
{
    WritePng("pattern", kSize, kSize);
    const Bytes good = ReadFileBytes(ImagePath("pattern"));
    Bytes truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    Bytes corrupt = good;
    for (size_t i = 40; i < corrupt.size(); i += 7) {
        corrupt[i] = uint8_t(corrupt[i] ^ 0x5A);
    }
    // The header claims 10000 × 10000 pixels.
    Bytes oversized = good;
    oversized[18] = 0x27;
    oversized[19] = 0x10;
    oversized[22] = 0x27;
    oversized[23] = 0x10;
    Bytes notPng = good;
    notPng[1] = 'J';
    WriteFileBytes(ImagePath("truncated"), truncated);
    WriteFileBytes(ImagePath("corrupt"), corrupt);
    WriteFileBytes(ImagePath("oversized"), oversized);
    WriteFileBytes(ImagePath("notpng"), notPng);
    WritePng("small", 31, 64);

    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c : {Case {"truncated", "cannot be decoded"}, Case {"corrupt", "cannot be decoded"},
                          Case {"oversized", "too large [10000 x 10000]"}, Case {"notpng", "cannot be decoded"},
                          Case {"small", "Invalid texture size ( width/height < 32 ): small"},
                          Case {"missing", "cannot read"}}) {
        const LogCapture log;
        eTextureMap map(nullptr);
    Load(map, c.name);
        EXPECT_FALSE(map.HasPlatformTexture()) << c.name;
        EXPECT_EQ(map.GetWidth(), 4) << c.name;
        EXPECT_EQ(map.GetHeight(), 4) << c.name;
        ASSERT_FALSE(log.Messages().empty()) << c.name;
        EXPECT_NE(log.Messages().back().find(c.message), std::string::npos) << c.name << ": " << log.Messages().back();
        ASSERT_NE(map.GetPlatformData(), nullptr);
        EXPECT_EQ(map.GetPlatformData()->GetTexture(), nullptr);
    }
}

TEST_F(eTextureMapDeviceTest, AnImageLargerThanThePlatformAllowsIsDownsampled)
{
    WritePng("wide", 1024, 256);
    WritePng("tall", 256, 1024);
    const unsigned int previous = cGetCurrentPlatform();
    cSetCurrentPlatform(1); // at most 512 a side
    const LogCapture log;
    eTextureMap wide(nullptr);
    Load(wide, "wide");
    eTextureMap tall(nullptr);
    Load(tall, "tall");
    cSetCurrentPlatform(previous);
    EXPECT_TRUE(wide.HasPlatformTexture());
    EXPECT_EQ(wide.GetWidth(), 512);
    EXPECT_EQ(wide.GetHeight(), 128);
    EXPECT_EQ(tall.GetWidth(), 128);
    EXPECT_EQ(tall.GetHeight(), 512);
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_NE(log.Messages()[0].find("Texture [wide] [1024 x 256] will be downsampled to [512 x 128]"), std::string::npos);
    const osGpuTextureDesc& desc = wide.GetPlatformData()->GetTexture()->GetDesc();
    EXPECT_EQ(desc.width, 512u);
    EXPECT_EQ(desc.height, 128u);
}

TEST_F(eTextureMapDeviceTest, WithoutADeviceNothingIsCreated)
{
    eVideoPlatform::Uninitialize();
    WritePng("pattern", kSize, kSize);
    eTextureMap map(nullptr);
    Load(map, "pattern");
    EXPECT_EQ(map.GetPlatformData(), nullptr);
    EXPECT_FALSE(map.HasPlatformTexture());
    EXPECT_EQ(map.GetWidth(), 0);
}

TEST_F(eTextureMapDeviceTest, ABumpOffsetMapKeepsItsSamplerButLoadsNoImage)
{
    WritePng("pattern", kSize, kSize);
    eBumpOffsetMap map(nullptr);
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
    const TexturedQuad quad;
    EXPECT_EQ(quad.Draw(map).front(), 0u);
}
