#pragma once

// osGpuFramebufferCache: one GL framebuffer object per (colour texture, depth texture)
// pair that was drawn into, cleared or copied, made at first use and dropped with either
// texture. Owned by osGpuDevice; used by its context and swap chain under the context.

#include <map>
#include <utility>

class osGpuFramebufferCache {
public:
    osGpuFramebufferCache() = default;
    ~osGpuFramebufferCache();
    osGpuFramebufferCache(const osGpuFramebufferCache&) = delete;
    osGpuFramebufferCache& operator=(const osGpuFramebufferCache&) = delete;

    // The framebuffer of GL textures colour and depth (0: none), left bound to
    // GL_FRAMEBUFFER when it had to be made. 0 when it cannot be made complete.
    unsigned Get(unsigned colour, unsigned depth);
    // Deletes every framebuffer that holds texture.
    void Drop(unsigned texture);

private:
    std::map<std::pair<unsigned, unsigned>, unsigned> m_framebuffers;
};
