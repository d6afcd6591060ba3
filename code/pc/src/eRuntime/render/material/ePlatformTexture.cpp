/*
 * Keeps the device texture and sampler settings behind an engine texture and binds them to a
 * stage. Records link themselves into one static list on construction and leave it on destruction,
 * both under the device lock, so ReleaseAllTextures can reach each live one. An owner usually goes
 * through Prepare, which makes the record if needed and sets the sampler, then fills it by Upload
 * or Adopt, binds it, and ends with Free.
 */
#include "eRuntime/render/material/ePlatformTexture.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eImage.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTexture.h"

#include <utility>

namespace {
constexpr int kCreationFailed = static_cast<int>(osGpuResult_InvalidCall);

bool WrapsU(eTexture::eWrapMode mode) { return mode == eTexture::kRepeatXY || mode == eTexture::kRepeatXClampY; }
bool WrapsV(eTexture::eWrapMode mode) { return mode == eTexture::kRepeatXY || mode == eTexture::kClampXRepeatY; }
} // namespace

ePlatformTexture* ePlatformTexture::s_pFirst = nullptr;

ePlatformTexture::ePlatformTexture()
{
    // The loader thread makes records too.
    eVideoPlatform::LockDevice(true);
    m_pNext = s_pFirst;
    if (m_pNext != nullptr) {
        m_pNext->m_pPrev = this;
    }
    s_pFirst = this;
    eVideoPlatform::LockDevice(false);
}

ePlatformTexture::~ePlatformTexture()
{
    eVideoPlatform::LockDevice(true);
    (m_pPrev != nullptr ? m_pPrev->m_pNext : s_pFirst) = m_pNext;
    if (m_pNext != nullptr) {
        m_pNext->m_pPrev = m_pPrev;
    }
    // Reset by hand because members are destroyed after the destructor body, when the lock has
    // already been given back.
    m_pTexture.reset();
    eVideoPlatform::LockDevice(false);
}

// Only the device textures go; the records stay linked and keep their sampler settings, so they
// can be filled again.
void ePlatformTexture::ReleaseAllTextures()
{
    for (ePlatformTexture* record = s_pFirst; record != nullptr; record = record->m_pNext) {
        record->ReleaseTexture();
    }
}

// Falls back to the global pool when the owner's address belongs to no pool.
cMemPool* ePlatformTexture::GetPoolOf(const void* owner)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(owner);
    return pool != nullptr ? pool : cMemPool::GetGlobalPool();
}

ePlatformTexture* ePlatformTexture::Create(const void* owner)
{
    return new (GetPoolOf(owner), __FILE__, __LINE__) ePlatformTexture;
}

// An existing record is reused and its texture left alone; only the sampler settings are renewed.
// False means that no record could be made.
bool ePlatformTexture::Prepare(ePlatformTexture*& texture, const eTexture& owner, bool mipMaps)
{
    if (texture == nullptr) {
        texture = Create(&owner);
        if (texture == nullptr) {
            return false;
        }
    }
    texture->SetSampler(owner.GetWrapMode(), owner.GetFilterMode(), mipMaps);
    return true;
}

void ePlatformTexture::Free(ePlatformTexture*& texture)
{
    if (texture == nullptr) {
        return;
    }
    // The destructor takes the lock again inside this one, so LockDevice has to nest.
    eVideoPlatform::LockDevice(true);
    delete texture;
    eVideoPlatform::LockDevice(false);
    texture = nullptr;
}

void ePlatformTexture::SetSampler(eTexture::eWrapMode mode, eTexture::eFilterMode filter, bool mipMaps)
{
    m_addressU = WrapsU(mode) ? kAddressWrap : kAddressClamp;
    m_addressV = WrapsV(mode) ? kAddressWrap : kAddressClamp;
    if (filter == eTexture::kBilinear) {
        // Without mipmaps the filter does not blend between levels; with them both filter modes
        // do, and differ only within a level.
        m_filter = mipMaps ? kFilterLinear : kFilterLinearMipPoint;
    } else {
        m_filter = mipMaps ? kFilterPointMipLinear : kFilterPoint;
    }
}

// The old texture goes first, so after a failed creation the record holds none rather than
// outdated content.
bool ePlatformTexture::Upload(const eImage& image)
{
    ReleaseTexture();
    const osGpuTextureDesc desc {static_cast<uint32_t>(image.GetWidth()), static_cast<uint32_t>(image.GetHeight()),
                                 osGpuFormat::R8G8B8A8_UNORM, osGpuBind_ShaderResource};
    // The row pitch is in bytes at four per texel: an image 256 wide has rows of 1024 bytes, with
    // no padding allowed between them.
    const osGpuSubresourceData data {image.GetPixels(), desc.width * 4};
    m_pTexture = eVideoPlatform::GetDevice()->CreateTexture2D(desc, &data);
    return m_pTexture != nullptr;
}

void ePlatformTexture::Adopt(std::unique_ptr<osGpuTexture> texture) { m_pTexture = std::move(texture); }

void ePlatformTexture::ReleaseTexture() { m_pTexture.reset(); }

// Takes the texture as an argument, so the record's sampler can serve a texture other than its
// own. A stage outside the sampler slots still gets the texture call but no sampler.
void ePlatformTexture::BindWith(int stage, osGpuTexture* texture) const
{
    eVideoPlatform::BindTextureResource(stage, texture);
    if (stage < 0 || stage >= eVideoPlatform::kSamplerSlots) {
        return;
    }
    osGpuSamplerDesc& desc = eVideoPlatform::s_pSamplerDesc[stage];
    desc = osGpuSamplerDesc {.filter = static_cast<osGpuFilter>(m_filter),
                             .addressU = static_cast<osGpuAddress>(m_addressU),
                             .addressV = static_cast<osGpuAddress>(m_addressV),
                             .addressW = osGpuAddress::Clamp};
    // Equal descriptions give the device's one object for them, so an apply per draw makes
    // no new sampler.
    const osGpuSamplerState* const sampler = eVideoPlatform::GetDevice()->CreateSamplerState(&desc);
    if (sampler == nullptr) {
        cLogError_("Failed to create sampler state for texture. %d", kCreationFailed);
        return;
    }
    eVideoPlatform::s_pSamplerState[stage] = sampler;
    eVideoPlatform::GetDeviceContext()->PSSetSamplers(static_cast<uint32_t>(stage), 1, &sampler);
}

void ePlatformTexture::Apply(const ePlatformTexture* texture, int stage)
{
    if (texture == nullptr) {
        eVideoPlatform::SetNullTexture(stage);
    } else {
        texture->Bind(stage);
    }
}
