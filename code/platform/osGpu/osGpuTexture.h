#pragma once

// osGpuTexture: a 2D texture of one mip level and one sample, in a colour format
// (R8G8B8A8 or B8G8R8A8, both stored as RGBA8) or a depth format (D24S8). It is its own
// shader-resource view. Render-target and depth views (osGpuTarget) of it must go
// before it; one that does not is cut loose and counted by the device. Made by
// osGpuDevice; destroyed by its maker.

#include "osGpu/osGpuResource.h"
#include "osGpu/osGpuTypes.h"

#include <vector>

class osGpuTarget;

class osGpuTexture : public osGpuResource {
public:
    osGpuTexture(osGpuDevice& device, const osGpuTextureDesc& desc, const osGpuSubresourceData* initialData);
    ~osGpuTexture();

    const osGpuTextureDesc& GetDesc() const { return m_desc; }
    bool IsDepth() const;
    unsigned GetGlName() const { return m_texture; }

    // For osGpuTarget, which views the texture.
    void AddTarget(osGpuTarget* target) { m_targets.push_back(target); }
    void RemoveTarget(const osGpuTarget* target);

private:
    const osGpuTextureDesc m_desc;
    unsigned m_texture = 0;
    std::vector<osGpuTarget*> m_targets;
};
