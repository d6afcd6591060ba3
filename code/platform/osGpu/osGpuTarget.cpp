#include "osGpu/osGpuTarget.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTexture.h"

osGpuTarget::osGpuTarget(osGpuDevice& device, osGpuTexture& texture, Kind kind)
    : osGpuResource(device)
    , m_texture(&texture)
    , m_kind(kind)
{
    texture.AddTarget(this);
}

osGpuTarget::~osGpuTarget()
{
    GetDevice().GetImmediateContext().Forget(this);
    if (m_texture != nullptr) {
        m_texture->RemoveTarget(this);
    }
}
