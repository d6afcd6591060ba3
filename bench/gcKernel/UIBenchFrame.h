#pragma once

// The frames the interface benchmarks share, in the program's back buffer: cleared once
// before a side's frames, then each frame drawn under the device lock with the back buffer
// bound and a viewport over it, ending with glFinish so that every side's frame has its GL
// work done and queued work never piles up. The frames draw over what is there, as an
// interface draws over the game's frame: clearing 1280 x 720 pixels would cost llvmpipe
// more than either side's drawing.

#include "eRuntime/render/device/eVideoPlatform.h"

#include "osGpu/osGpuContext.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace bench {

constexpr int kScreenWidth = 1280; // pixels of the program's back buffer
constexpr int kScreenHeight = 720;
constexpr uint32_t kClearPixel = 0xFF808080; // the cleared back buffer, 0xAARRGGBB

// Binds the back buffer in GL as well, for a peer drawing with GL calls of its own.
inline void ClearScreen()
{
    eVideoPlatform::LockDevice(true);
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    eVideoPlatform::SetDefaultRenderTarget();
    constexpr float kGrey[4] = {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};
    // The colour last: its clear leaves GL bound to the colour target.
    context.ClearDepthStencilView(eVideoPlatform::s_pDepthStencil.get(), osGpuClear_Depth, 1.0f, 0);
    context.ClearRenderTargetView(eVideoPlatform::s_pRenderTarget.get(), kGrey);
    eVideoPlatform::LockDevice(false);
}

template <class Draw>
void DrawFinishedFrame(Draw&& draw)
{
    eVideoPlatform::LockDevice(true);
    eVideoPlatform::SetDefaultRenderTarget();
    const osGpuViewport viewport {0, 0, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight), 0, 1};
    eVideoPlatform::GetDeviceContext()->RSSetViewports(1, &viewport);
    draw();
    glFinish();
    eVideoPlatform::LockDevice(false);
}

// The pixels of the back buffer that are no longer the cleared grey: 0 when a side drew
// nothing there.
inline int CountDrawnPixels()
{
    std::vector<uint32_t> pixels;
    eVideoPlatform::LockDevice(true);
    eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels);
    eVideoPlatform::LockDevice(false);
    int drawn = 0;
    for (const uint32_t pixel : pixels) {
        drawn += pixel != kClearPixel ? 1 : 0;
    }
    return drawn;
}

} // namespace bench
