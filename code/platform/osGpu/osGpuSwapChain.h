#pragma once

// osGpuSwapChain: the back buffer, one B8G8R8A8 texture the renderer draws into, and its
// presentation: a pass that draws it stretched over the window, flipped upright and
// through the gamma ramp, then swaps the window's own double buffer. It is also where
// device loss shows: an injected present result is returned once, and a removal or
// reset loses the device. A test may ask for one presented frame as a PNG
// (osGpuFrameCapture, read from the environment when the swap chain is made). Owned by
// osGpuDevice; used under the device's context.

#include "osGpu/osGpuFrameCapture.h"
#include "osGpu/osGpuTypes.h"

#include <cstdint>
#include <memory>

struct SDL_Window;
class osGpuDevice;
class osGpuTexture;

class osGpuSwapChain {
public:
    static constexpr uint32_t kRampSize = 256;
    static constexpr uint32_t kPoison = 0xFFFF00FF; // magenta, as an eColor word

    osGpuSwapChain(osGpuDevice& device, SDL_Window* window, uint32_t width, uint32_t height, bool poisonPresentedBuffers);
    // False when the back buffer could not be made.
    bool IsReady() const { return m_backBuffer != nullptr; }
    ~osGpuSwapChain();
    osGpuSwapChain(const osGpuSwapChain&) = delete;
    osGpuSwapChain& operator=(const osGpuSwapChain&) = delete;

    // Buffer 0 is the only one; null for another index. A resize replaces it.
    osGpuTexture* GetBuffer(uint32_t index) const;
    // Makes a new back buffer; width or height 0 keeps that side. Views of the old one must
    // be gone. When the new one cannot be made, the old one stays (osGpuResult_InvalidCall). The count and format are accepted as they are: one B8G8R8A8 buffer stays.
    osGpuResult ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, osGpuFormat format, uint32_t flags);
    // syncInterval 0 or 1. With osGpuPresent_Test nothing is shown, and such a present is
    // not counted by the frame capture. Once the window is gone (osGpuWindowWatch) nothing
    // is shown either, and the first such present asks the game to quit (an SDL_QUIT event,
    // as closing the window does).
    osGpuResult Present(uint32_t syncInterval, uint32_t flags);
    // Red, green and blue ramps of 16-bit values; identity until set.
    void SetGammaRamp(const uint16_t (&ramp)[3][kRampSize]);
    // False while the ramp leaves every 8-bit level as it is: the present then copies the
    // back buffer to the window in place of drawing it through the ramp.
    bool IsRampDrawn() const { return m_rampDrawn; }
    // The next Present returns result (removal and reset lose the device).
    void InjectPresentResult(osGpuResult result) { m_injectedResult = result; }

private:
    bool CreateBackBuffer(uint32_t width, uint32_t height);
    bool CreatePresentPass();
    void DrawPresentPass() const;
    void CopyToWindow(int width, int height) const;
    void Poison() const;
    void QuitForLostWindow();

    osGpuDevice& m_device;
    SDL_Window* const m_window;
    const bool m_poison;
    osGpuFrameCapture m_capture = osGpuFrameCapture::FromEnvironment();
    std::unique_ptr<osGpuTexture> m_backBuffer;
    osGpuResult m_injectedResult = osGpuResult_Ok;
    int m_swapInterval = -1; // as last set; -1 before the first present
    bool m_windowLost = false; // the quit for the window's loss was asked for
    unsigned m_program = 0;
    unsigned m_vertexArray = 0;
    unsigned m_sampler = 0;
    unsigned m_gammaTexture = 0;
    bool m_rampDrawn = false; // false while the ramp keeps every 8-bit level
};
