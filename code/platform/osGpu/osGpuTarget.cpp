/*
 * Ties a view to its texture: the constructor enters it in the texture's list, and the destructor
 * takes it out unless the texture went first.
 */
#include "osGpu/osGpuTarget.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTexture.h"

osGpuTarget::osGpuTarget(osGpuDevice& device, osGpuTexture& texture, Kind kind, bool readOnlyDepth)
    : osGpuResource(device)
    , m_texture(&texture)
    , m_kind(kind)
    , m_readOnlyDepth(readOnlyDepth)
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
