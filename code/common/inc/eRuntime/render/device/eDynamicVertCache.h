#pragma once

// eDynamicVertCache: the per-frame store of vertices that the CPU computes (skinning,
// morphing, outlines). Two caches, each a pair of dynamic vertex buffers used on
// alternate frames; a caller reserves a run of vertices, fills it and keeps a handle that
// names the frame and the run's first vertex and is good until the next Flip. The
// buffers are made with the device (registered as "eDynamicVertCacheInit") and made again
// after every reinitialisation. All static; main thread only, every map and unmap under
// the device lock.

#include <cstdint>
#include <memory>

class osGpuBuffer;

class eDynamicVertCache {
public:
    enum eCache : int {
        kModels = 0, // the models' own vertices
        kDerived = 1, // vertices made this frame from those of cache 0
    };
    static constexpr int kCacheCount = 2;
    static constexpr int kBuffersPerCache = 2;
    // A handle keeps the first vertex in 16 bits, so a cache holds no more.
    static constexpr int kMaxVerts = 0x10000;
    static constexpr int kCompactVertexSize = 16; // bytes
    static constexpr int kFullVertexSize = 32;

    struct eCacheData {
        eCacheData() = default;
        ~eCacheData();
        eCacheData(const eCacheData&) = delete;
        eCacheData& operator=(const eCacheData&) = delete;

        int m_nUsed = 0; // vertices reserved this frame
        std::unique_ptr<osGpuBuffer> m_pBuffers[kBuffersPerCache]; // s_nCurBuffer is this frame's
        bool m_bLocked = false; // a map of the current buffer is open
    };

    static eCacheData s_cache[kCacheCount];
    // The buffer of each cache in use this frame, 0 or 1.
    static int s_nCurBuffer;
    // Vertices each cache holds: "Max Skinned Vertices" of the configuration when there is
    // one, at most kMaxVerts.
    static int s_nAllocatedVerts;

    // Makes the four buffers; one that cannot be made is reported and its cache reserves
    // nothing. Always true: the engine runs on without the caches.
    static bool Initialize();
    static void Uninitialize();
    static void Flip();

    static bool CanAllocate(eCache cache, int count);
    // The address to write count vertices at, with outHandle naming them; null with a zero
    // handle when the cache is full (warned) or has no buffer.
    static void* LockVertices(eCache cache, int count, unsigned int* outHandle);
    static void UnlockVertices(eCache cache, unsigned int count);
    // Vertex first of this frame's buffer, as written so far; null outside it or without
    // a buffer. The count is not used.
    static const void* LockRead(eCache cache, int first, int count);
    static void UnlockRead(eCache cache);
    static osGpuBuffer* GetCurrentVertexBuffer(eCache cache);

    // The base vertex to draw a handle's run from.
    static int GetVertexBufferStart(unsigned int handle) { return static_cast<int>(handle & 0xFFFF); }
    // Whether handle was made in this frame (in frame-number terms modulo 65,536).
    static bool IsHandleValid(unsigned int handle);
    // Bytes per vertex: the compact model vertex while vertex programs are in use.
    static int GetVertexSize();

private:
    static void Unmap(eCacheData& data);
};
