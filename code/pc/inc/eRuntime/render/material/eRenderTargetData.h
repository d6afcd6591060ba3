#pragma once

// eRenderTargetData: the device side of one render target: its colour texture (its own
// shader-resource view) with the sampler settings, the views drawing goes into, the
// viewport over them, and what was bound when the target was selected. A stencil target
// owns no texture and no view: it draws into and samples the video platform's stencil
// texture, so a resized stencil texture leaves nothing stale here. Owned by its
// eRenderTarget, in the pool that holds it, never shared. Made and released under the
// device lock.

#include "eRuntime/render/material/ePlatformTexture.h"

#include "cFoundation/memory/cMemPoolAllocated.h"

#include "osGpu/osGpuTypes.h"

#include <memory>

class osGpuTarget;
class osGpuTexture;

class eRenderTargetData : public cMemPoolAllocated {
public:
    eRenderTargetData();
    ~eRenderTargetData();

    // A record for owner, in the pool that holds owner; null when the pool refuses.
    static eRenderTargetData* Create(const void* owner);
    // Deletes data under the device lock and clears it.
    static void Free(eRenderTargetData*& data);

    // The views, then the textures they view. The viewports and saved bindings stay.
    void ReleaseDeviceObjects();

    // Declared before the views of them, so that the views go first.
    ePlatformTexture colour; // texture and sampler; no texture for a stencil target
    std::unique_ptr<osGpuTexture> depthTexture;
    std::unique_ptr<osGpuTarget> targetView;
    std::unique_ptr<osGpuTarget> depthView;
    osGpuViewport viewport {0, 0, 0, 0, 0, 1}; // over the whole target
    // Bound when Select ran; bound again by Unselect. Not owned.
    osGpuTarget* savedTargetView = nullptr;
    osGpuTarget* savedDepthView = nullptr;
    osGpuViewport savedViewport;
};
