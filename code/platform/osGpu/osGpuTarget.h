#pragma once

// osGpuTarget: a render-target or depth-stencil view of a texture. Drawing binds the
// framebuffer object of the bound (colour, depth) pair from the device's cache. Made by
// osGpuDevice; it must go before its texture, which otherwise cuts it loose (it then
// views nothing and binding it binds nothing).

#include "osGpu/osGpuResource.h"

class osGpuTexture;

class osGpuTarget : public osGpuResource {
public:
    enum class Kind {
        Colour,
        Depth,
    };

    osGpuTarget(osGpuDevice& device, osGpuTexture& texture, Kind kind, bool readOnlyDepth = false);
    ~osGpuTarget();

    Kind GetKind() const { return m_kind; }
    // A depth view that draws test against and never write to.
    bool IsReadOnlyDepth() const { return m_readOnlyDepth; }
    // Null once the texture went first.
    osGpuTexture* GetTexture() const { return m_texture; }
    void CutLoose() { m_texture = nullptr; }

private:
    osGpuTexture* m_texture;
    const Kind m_kind;
    const bool m_readOnlyDepth;
};
