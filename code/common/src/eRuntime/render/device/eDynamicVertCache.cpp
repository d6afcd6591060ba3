/*
 * Hands out vertex ranges that live for one frame from a set of caches, each with two GPU buffers
 * used in alternate frames. LockVertices maps the next free range and returns a handle that joins
 * the frame stamp to the first vertex; UnlockVertices unmaps it, and IsHandleValid later compares
 * the stamp. All caches share s_nCurBuffer and s_nAllocatedVerts, so Flip moves them to the other
 * buffer together. Initialize has to create the buffers before a lock can succeed.
 */
#include "eRuntime/render/device/eDynamicVertCache.h"

#include "eRuntime/render/device/eStaticVideoRegisterInit.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/system/cAssert.h"
#include "cFoundation/system/cLog.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include <algorithm>

eDynamicVertCache::eCacheData eDynamicVertCache::s_cache[kCacheCount];
int eDynamicVertCache::s_nCurBuffer = 0;
int eDynamicVertCache::s_nAllocatedVerts = kMaxVerts;

namespace {

eStaticVideoRegisterInit<&eDynamicVertCache::Initialize, &eDynamicVertCache::Uninitialize, &eDynamicVertCache::Flip> s_dynamicVertCacheInit("eDynamicVertCacheInit");

} // namespace

eDynamicVertCache::eCacheData::~eCacheData()
{
    // At exit the device may have gone before this static, and its buffers with it.
    for (std::unique_ptr<osGpuBuffer>& buffer : m_pBuffers) {
        // release() gives up the pointer without deleting the buffer, where the default destructor
        // would delete it. After Uninitialize the pointers are already null and this does nothing.
        static_cast<void>(buffer.release());
    }
}

int eDynamicVertCache::GetVertexSize()
{
    return eVideoPlatform::HasVertexShaders() ? kCompactVertexSize : kFullVertexSize;
}

bool eDynamicVertCache::Initialize()
{
    // A handle's first vertex has 16 bits, so a configuration read from a file may not
    // make a cache any larger.
    if (const eConfigBase* const config = eConfigBase::Get()) {
        s_nAllocatedVerts = std::min(config->GetMaxSkinnedVertices(), kMaxVerts);
    }
    // A negative configured size becomes a buffer of 0 bytes instead of wrapping to a huge
    // unsigned one. s_nAllocatedVerts itself stays negative, so CanAllocate then refuses even a
    // count of 0.
    const int bytes = std::max(s_nAllocatedVerts, 0) * GetVertexSize();
    osGpuDevice& device = *eVideoPlatform::GetDevice();
    for (eCacheData& data : s_cache) {
        for (std::unique_ptr<osGpuBuffer>& buffer : data.m_pBuffers) {
            buffer = device.CreateBuffer({static_cast<uint32_t>(bytes), osGpuBind_VertexBuffer}, nullptr);
            if (buffer == nullptr) {
                cAssertDisplayFatal("Failed to create vertex buffer!");
            }
        }
        data.m_nUsed = 0;
        data.m_bLocked = false;
    }
    return true;
}

void eDynamicVertCache::Uninitialize()
{
    for (eCacheData& data : s_cache) {
        for (std::unique_ptr<osGpuBuffer>& buffer : data.m_pBuffers) {
            buffer.reset();
        }
        data.m_bLocked = false;
    }
}

bool eDynamicVertCache::CanAllocate(eCache cache, int count)
{
    // An exact fit is allowed: with 100 vertices allocated and 90 used, a request for 10 passes
    // and one for 11 fails.
    return s_cache[cache].m_nUsed + count <= s_nAllocatedVerts;
}

void* eDynamicVertCache::LockVertices(eCache cache, int count, unsigned int* outHandle)
{
    *outHandle = 0;
    if (!CanAllocate(cache, count)) {
        cLogWarn_("Filled Dynamic Vert Cache. Some models will not display.");
        return nullptr;
    }
    eCacheData& data = s_cache[cache];
    osGpuBuffer* const buffer = data.m_pBuffers[s_nCurBuffer].get();
    // The buffers are null before Initialize and after Uninitialize; the caller then gets null and
    // a handle of 0.
    if (buffer == nullptr) {
        return nullptr;
    }
    const int size = GetVertexSize();
    eVideoPlatform::LockDevice(true);
    // WriteNoOverwrite promises that vertices the GPU may be reading are left alone. That holds
    // because m_nUsed only grows between flips, so each range starts behind the earlier ones.
    void* const address = eVideoPlatform::GetDeviceContext()->Map(buffer, osGpuMap::WriteNoOverwrite,
        static_cast<uint32_t>(data.m_nUsed * size), static_cast<uint32_t>(count * size));
    eVideoPlatform::LockDevice(false);
    if (address == nullptr) {
        return nullptr;
    }
    *outHandle = (static_cast<unsigned int>(eVideo::GetFrameStamp()) << 16) | static_cast<unsigned int>(data.m_nUsed & 0xFFFF);
    // The range is taken at lock time by the full count, whatever the caller goes on to write.
    // With 300 vertices used in frame 5, the handle is 0x0005012C, and a lock of 20 makes the next
    // range start at 320.
    data.m_nUsed += count;
    data.m_bLocked = true;
    return address;
}

void eDynamicVertCache::Unmap(eCacheData& data)
{
    // Read locks map nothing and leave m_bLocked alone, so UnlockRead gets here with nothing to
    // unmap unless a write lock is still open.
    if (data.m_bLocked) {
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::GetDeviceContext()->Unmap(data.m_pBuffers[s_nCurBuffer].get());
        eVideoPlatform::LockDevice(false);
    }
    data.m_bLocked = false;
}

void eDynamicVertCache::UnlockVertices(eCache cache, unsigned int /*count*/)
{
    Unmap(s_cache[cache]);
}

const void* eDynamicVertCache::LockRead(eCache cache, int first, int /*count*/)
{
    // The layer keeps a CPU copy of every buffer, which holds what this frame wrote; no
    // map is needed to read it.
    const osGpuBuffer* const buffer = s_cache[cache].m_pBuffers[s_nCurBuffer].get();
    if (buffer == nullptr || first < 0 || first >= s_nAllocatedVerts) {
        return nullptr;
    }
    // The copy is addressed in bytes, so the vertex index is scaled by the same size that
    // LockVertices used for its offset.
    return buffer->GetCopy() + first * GetVertexSize();
}

void eDynamicVertCache::UnlockRead(eCache cache)
{
    Unmap(s_cache[cache]);
}

osGpuBuffer* eDynamicVertCache::GetCurrentVertexBuffer(eCache cache)
{
    return s_cache[cache].m_pBuffers[s_nCurBuffer].get();
}

bool eDynamicVertCache::IsHandleValid(unsigned int handle)
{
    return (handle >> 16) == static_cast<unsigned int>(eVideo::GetFrameStamp());
}

void eDynamicVertCache::Flip()
{
    for (eCacheData& data : s_cache) {
        osGpuBuffer* const buffer = data.m_pBuffers[s_nCurBuffer].get();
        if (data.m_nUsed > 0 && buffer != nullptr) {
            // The discard gives the buffer fresh storage while the GPU still draws from the
            // old; one vertex is enough to ask for it, as every vertex is written again
            // before it is drawn.
            eVideoPlatform::LockDevice(true);
            osGpuContext& context = *eVideoPlatform::GetDeviceContext();
            if (context.Map(buffer, osGpuMap::WriteDiscard, 0, static_cast<uint32_t>(GetVertexSize())) != nullptr) {
                context.Unmap(buffer);
            }
            eVideoPlatform::LockDevice(false);
        }
        // Emptying the cache lets the next frame start at vertex 0 again. Handles of the old frame
        // are told apart by their stamp, not by this count.
        data.m_nUsed = 0;
    }
    // Swaps between 0 and 1. It comes after the loop because the discards above must reach the
    // buffers this frame wrote.
    s_nCurBuffer = 1 - s_nCurBuffer;
}
