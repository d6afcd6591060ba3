#pragma once

// Pixel tests of the video platform: a draw into the back buffer, cleared to black and
// depth 1 with a viewport over the whole buffer, read back as eColor words (0xAARRGGBB),
// top row first. Main test thread, with the platform open.

#include "eRuntime/render/device/eVideoPlatform.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Binds the back buffer with a viewport over all of it, cleared to colour (red, green,
// blue, alpha from 0 to 1) and depth 1. Under the device lock.
inline void ClearBackBuffer(const std::array<float, 4>& colour)
{
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    eVideoPlatform::SetDefaultRenderTarget();
    const osGpuViewport viewport {0, 0, static_cast<float>(eVideoPlatform::s_nBufferWidth),
        static_cast<float>(eVideoPlatform::s_nBufferHeight), 0, 1};
    context.RSSetViewports(1, &viewport);
    context.ClearRenderTargetView(eVideoPlatform::s_pRenderTarget.get(), colour.data());
    context.ClearDepthStencilView(eVideoPlatform::s_pDepthStencil.get(), osGpuClear_Depth, 1.0f, 0);
}

// Runs draw under the device lock, as every device call outside a frame is.
inline std::vector<uint32_t> DrawIntoBackBuffer(const std::function<void()>& draw)
{
    eVideoPlatform::LockDevice(true);
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    ClearBackBuffer({0, 0, 0, 1});
    draw();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(context.ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
    eVideoPlatform::LockDevice(false);
    return pixels;
}

inline size_t CountPixels(const std::vector<uint32_t>& pixels, uint32_t word)
{
    size_t count = 0;
    for (const uint32_t pixel : pixels) {
        count += pixel == word ? 1 : 0;
    }
    return count;
}
