#pragma once

// Interface drawing read back from the 64 x 64 back buffer: three 8 x 8 sprites in flat red,
// green and blue with their materials and textures filed, an interface camera over the whole
// buffer, and frames drawn over grey. Main test thread.

#include "eRuntime/render/device/BackBufferTestSupport.h"
#include "eRuntime/render/material/ImageDeviceTestSupport.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"
#include "eRuntime/view/eViewport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

constexpr int kSize = 64;
constexpr int kTextureSize = 32; // the smallest the device takes
constexpr float kSpriteSize = 8.0f;
using tColour = std::array<uint8_t, 3>;
constexpr tColour kRed {200, 0, 0};
constexpr tColour kGreen {0, 200, 0};
constexpr tColour kBlue {0, 0, 200};
constexpr tColour kGrey {128, 128, 128}; // the cleared back buffer

inline tColour Colour(uint32_t pixel)
{
    return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
}

class FlatSpriteDrawTest : public ImageDeviceTest {
protected:
    static constexpr int kNumColours = 3;

    void SetUp() override
    {
        ImageDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (int i = 0; i < kNumColours; ++i) {
            MakeMaterial(i, (const tColour[]) {kRed, kGreen, kBlue}[i]);
        }
        const eViewport viewport(0, 0, kSize, kSize);
        m_camera.SetViewport(&viewport, false);
        m_camera.MakeOrtho(nullptr);
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        for (int i = 0; i < kNumColours && m_textures[i] != nullptr; ++i) {
            delete m_sprites[i];
            cManager::Remove(m_materials[i]);
            delete m_materials[i];
            cManager::Remove(m_textures[i]);
            m_textures[i]->PlatformFree();
            delete m_textures[i];
        }
        ImageDeviceTest::TearDown();
    }

    // Sprite i, 8 pixels square, in one flat colour.
    void MakeMaterial(int i, const tColour& colour)
    {
        std::vector<uint8_t> pixels;
        for (int p = 0; p < kTextureSize * kTextureSize; ++p) {
            pixels.insert(pixels.end(), {colour[0], colour[1], colour[2], 255});
        }
        const std::string name = "flat" + std::to_string(i);
        ASSERT_NE(stbi_write_png(ImagePath(name.c_str()).c_str(), kTextureSize, kTextureSize, 4, pixels.data(),
                      kTextureSize * 4),
            0);
        m_textures[i] = eTextureMap::New(&m_pool, nullptr);
        Load(*m_textures[i], name.c_str());
        ASSERT_TRUE(cManager::Add(m_textures[i]));
        m_materials[i] = eStandardSpriteMtl::New(&m_pool, nullptr);
        ASSERT_TRUE(cManager::Add(m_materials[i]));
        m_materials[i]->SetTexture(0, m_textures[i]);
        m_materials[i]->CreateData();
        m_sprites[i] = eSprite::New(&m_pool, nullptr);
        m_sprites[i]->SetMaterial(m_materials[i]);
        m_sprites[i]->SetSize(mVec2(kSpriteSize, kSpriteSize));
        ASSERT_TRUE(cManager::Add(m_sprites[i]));
    }

    // The camera's whole rectangle.
    eRect Rect() const
    {
        eRect rect;
        m_camera.GetOrthoRect(&rect);
        return rect;
    }
    // draw over grey on the whole buffer; the pixels, the top row first.
    static std::vector<uint32_t> DrawOverGrey(const std::function<void()>& draw)
    {
        return DrawIntoBackBuffer([&] {
            ClearBackBuffer({0.5f, 0.5f, 0.5f, 1});
            eMaterial::BeginRender();
            eVideo::SetViewport(nullptr);
            draw();
        });
    }
    // The colour at column x, row y from the top.
    static tColour At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return Colour(pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)]);
    }

    cDynamicMemPool m_pool {"FlatSpriteDrawTest", 1u << 20, 0};
    eTextureMap* m_textures[kNumColours] = {};
    eStandardSpriteMtl* m_materials[kNumColours] = {};
    eSprite* m_sprites[kNumColours] = {};
    eCamera m_camera;
};
