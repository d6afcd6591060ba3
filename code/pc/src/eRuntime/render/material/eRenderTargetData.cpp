/*
 * Owns the device objects of a render target: the two views, the colour record and the depth
 * texture.
 */
#include "eRuntime/render/material/eRenderTargetData.h"

#include "eRuntime/render/device/eVideoPlatform.h"

#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

eRenderTargetData::eRenderTargetData() = default;
eRenderTargetData::~eRenderTargetData() { ReleaseDeviceObjects(); }

eRenderTargetData* eRenderTargetData::Create(const void* owner)
{
    return new (ePlatformTexture::GetPoolOf(owner), __FILE__, __LINE__) eRenderTargetData;
}

void eRenderTargetData::Free(eRenderTargetData*& data)
{
    if (data == nullptr) {
        return;
    }
    eVideoPlatform::LockDevice(true);
    delete data;
    eVideoPlatform::LockDevice(false);
    data = nullptr;
}

// Leaves the object itself alive and can be called repeatedly, since resetting an empty pointer
// does nothing. The views go before the textures they look into.
void eRenderTargetData::ReleaseDeviceObjects()
{
    targetView.reset();
    depthView.reset();
    colour.ReleaseTexture();
    depthTexture.reset();
}
