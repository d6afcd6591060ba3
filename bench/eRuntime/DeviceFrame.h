#pragma once

// The frame steps the device benchmarks share: a frame drawn under the device lock into the
// default target, and the wait for the device at the frame's end.

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eMaterial.h"

#include "osGpu/osGpuContext.h"

#include <cstdint>
#include <vector>

namespace bench {

template <class Draw>
void DrawFrameLocked(Draw&& draw)
{
    eVideoPlatform::LockDevice(true);
    eVideoPlatform::SetDefaultRenderTarget();
    eMaterial::BeginRender();
    draw();
    eMaterial::Flip();
    eVideoPlatform::LockDevice(false);
}

// Waits for the device: reading the frame back into pixels finishes every draw before it.
inline void FinishFrame(std::vector<uint32_t>* pixels)
{
    eVideoPlatform::LockDevice(true);
    eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pRenderTargetTex, pixels);
    eVideoPlatform::LockDevice(false);
}

} // namespace bench
