#pragma once

// ePlatformTexture: the device side of an image texture: its device texture (its own
// shader-resource view) and the sampler settings derived from the texture's wrap mode,
// filter mode and mip maps. Owned by one texture, in the pool that holds it, and never
// shared; every record is listed so that the device's teardown takes their textures with
// it. Created, listed and filled under the device lock; bound on the main thread.

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/memory/cMemPoolAllocated.h"

#include <cstdint>
#include <memory>

class cMemPool;
class osGpuTexture;
class eImage;

class ePlatformTexture : public cMemPoolAllocated {
public:
    // Direct3D's sampler values, as the device layer takes them.
    static constexpr uint32_t kAddressWrap = 1;
    static constexpr uint32_t kAddressClamp = 3;
    static constexpr uint32_t kFilterPoint = 0x00; // minification, magnification and mip
    static constexpr uint32_t kFilterPointMipLinear = 0x01;
    static constexpr uint32_t kFilterLinearMipPoint = 0x14;
    static constexpr uint32_t kFilterLinear = 0x15;

    ePlatformTexture();
    ~ePlatformTexture();
    ePlatformTexture(const ePlatformTexture&) = delete;
    ePlatformTexture& operator=(const ePlatformTexture&) = delete;

    // The pool that holds owner; the global pool for an owner outside every pool. Device
    // records live there.
    static cMemPool* GetPoolOf(const void* owner);
    // A record for owner, in the pool of GetPoolOf; null when the pool refuses.
    static ePlatformTexture* Create(const void* owner);
    // Makes the record of owner on first use and sets its sampler from owner's settings and
    // mipMaps; false, with none, when the pool refuses.
    static bool Prepare(ePlatformTexture*& texture, const eTexture& owner, bool mipMaps);
    // Deletes texture, with its device texture under the device lock, and clears it.
    static void Free(ePlatformTexture*& texture);

    // The sampler rule: wrap or clamp per direction from mode, the filter from filter and
    // whether the texture has mip maps.
    void SetSampler(eTexture::eWrapMode mode, eTexture::eFilterMode filter, bool mipMaps);
    uint32_t GetAddressU() const { return m_addressU; }
    uint32_t GetAddressV() const { return m_addressV; }
    uint32_t GetFilter() const { return m_filter; }

    // Replaces the device texture by one holding image; false, with none, when the device
    // refuses. Under the device lock.
    bool Upload(const eImage& image);
    // Takes texture, made by the owner (a render target's), in place of the device texture.
    void Adopt(std::unique_ptr<osGpuTexture> texture);
    void ReleaseTexture();
    osGpuTexture* GetTexture() const { return m_pTexture.get(); }

    // Releases the device texture of every record, before the device that made them goes;
    // a texture freed later then has none to release. Under the device lock.
    static void ReleaseAllTextures();

    // Binds the texture (none binds the empty view) and the device's sampler of the
    // settings to stage, which the platform records as the stage's sampler.
    void Bind(int stage) const { BindWith(stage, m_pTexture.get()); }
    // Bind for a texture the record does not own (the video platform's stencil texture).
    void BindWith(int stage, osGpuTexture* texture) const;
    // Bind for a texture's record; without one the null texture goes to stage.
    static void Apply(const ePlatformTexture* texture, int stage);

private:
    // The list of every record, newest first.
    static ePlatformTexture* s_pFirst;
    ePlatformTexture* m_pPrev = nullptr;
    ePlatformTexture* m_pNext = nullptr;

    std::unique_ptr<osGpuTexture> m_pTexture;
    uint32_t m_addressU = kAddressWrap;
    uint32_t m_addressV = kAddressWrap;
    uint32_t m_filter = kFilterLinear;
};
