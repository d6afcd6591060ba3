/*
 * Checks the per-frame vertex caches on a recording device: how much they hold, what a handle
 * encodes, which map calls reach the device, and what a flip or a new initialisation changes. The
 * fixture brings the caches up through the registrars, so their capacity follows the configuration
 * object it owns. A reservation is a lock paired with an unlock, and its handle packs the frame
 * and the first vertex. Take hands over the recorded calls and empties the record, so a test
 * drains the calls of its preparation first.
 */
#include "eRuntime/render/device/eDynamicVertCache.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/system/eConfigBase.h"
#include "render/device/DeviceTestSupport.h"
#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "osGpu/osGpuBuffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kFull = "Filled Dynamic Vert Cache. Some models will not display.";

int CountLogged(const LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const std::string& message : log.Messages()) {
        count += message == text ? 1 : 0;
    }
    return count;
}

// The caches of the registrars' walk on a recording device, sized by a configuration of
// "Max Skinned Vertices" 20,000 (the default).
class eDynamicVertCacheTest : public testing::Test {
protected:
    using Cache = eDynamicVertCache;

    void SetUp() override
    {
        // Initialising sets the capacity from the configuration and a flip advances the frame
        // number; both are static and would carry over into later tests.
        m_savedFrame = eVideo::s_nCurFrame;
        m_savedCapacity = Cache::s_nAllocatedVerts;
        ASSERT_TRUE(eVideo::InitializeRegistered());
        m_device.Take();
    }
    void TearDown() override
    {
        eVideo::UninitializeRegistered();
        eVideo::s_nCurFrame = m_savedFrame;
        Cache::s_nAllocatedVerts = m_savedCapacity;
    }

    // Reserves count vertices of cache and unlocks them at once; the handle.
    unsigned int Reserve(Cache::eCache cache, int count)
    {
        unsigned int handle = 0;
        EXPECT_NE(Cache::LockVertices(cache, count, &handle), nullptr);
        Cache::UnlockVertices(cache, static_cast<unsigned int>(count));
        return handle;
    }

    static int64_t IdOf(const osGpuBuffer* buffer) { return buffer != nullptr ? buffer->GetId() : 0; }

    eConfigBase m_config {nullptr};
    RecordingDevice m_device;
    int m_savedFrame = 0;
    int m_savedCapacity = 0;
};

} // namespace

TEST_F(eDynamicVertCacheTest, ReservationsFillTheConfiguredCapacityAndNoMore)
{
    EXPECT_EQ(Cache::s_nAllocatedVerts, 20000);
    EXPECT_EQ(Cache::GetVertexSize(), 16);
    for (const Cache::eCacheData& cache : Cache::s_cache) {
        for (const std::unique_ptr<osGpuBuffer>& buffer : cache.m_pBuffers) {
            ASSERT_NE(buffer, nullptr);
            // Each buffer has room for the full capacity: 20,000 vertices of 16 bytes are 320,000
            // bytes.
            EXPECT_EQ(buffer->GetDesc().byteWidth, 20000u * 16);
            EXPECT_EQ(buffer->GetDesc().bindFlags, static_cast<uint32_t>(osGpuBind_VertexBuffer));
        }
    }

    // Leaves room for ten, so a request for 11 would end at 20,001 and is refused whole. The
    // refusal sets the handle to zero, leaves the used count at 19,990 and, over both calls, logs
    // once.
    Reserve(Cache::kModels, 19990);
    {
        const LogCapture log;
        unsigned int handle = 0xDEAD;
        EXPECT_FALSE(Cache::CanAllocate(Cache::kModels, 11));
        EXPECT_EQ(Cache::LockVertices(Cache::kModels, 11, &handle), nullptr);
        EXPECT_EQ(handle, 0u);
        EXPECT_EQ(CountLogged(log, kFull), 1);
    }
    EXPECT_EQ(Cache::s_cache[Cache::kModels].m_nUsed, 19990);
    const unsigned int last = Reserve(Cache::kModels, 10);
    EXPECT_EQ(Cache::GetVertexBufferStart(last), 19990);
    EXPECT_EQ(Cache::s_cache[Cache::kModels].m_nUsed, 20000);
    EXPECT_FALSE(Cache::CanAllocate(Cache::kModels, 1));
    // The other cache counts on its own.
    EXPECT_TRUE(Cache::CanAllocate(Cache::kDerived, 20000));
}

TEST_F(eDynamicVertCacheTest, AHandleNamesTheFrameAndFirstVertexUntilTheNextFlip)
{
    eVideo::s_nCurFrame = 0x12345;
    const int64_t first = IdOf(Cache::GetCurrentVertexBuffer(Cache::kModels));
    // Moves the next reservation off vertex 0, so that the first vertex shows in both the handle
    // and the map offset.
    Reserve(Cache::kModels, 100);
    m_device.Take();

    unsigned int handle = 0;
    uint8_t* const written = static_cast<uint8_t*>(Cache::LockVertices(Cache::kModels, 5, &handle));
    ASSERT_NE(written, nullptr);
    // The upper half is the low sixteen bits of the frame, 0x12345 giving 0x2345; the lower half
    // is the first vertex, 100 or 0x64.
    EXPECT_EQ(handle, 0x23450064u);
    EXPECT_EQ(Cache::GetVertexBufferStart(handle), 100);
    EXPECT_TRUE(Cache::IsHandleValid(handle));
    for (int byte = 0; byte < 5 * 16; ++byte) {
        written[byte] = static_cast<uint8_t>(byte + 1);
    }
    Cache::UnlockVertices(Cache::kModels, 5);
    // The range is in bytes: vertex 100 times 16 is offset 1600, and five vertices are 80 bytes.
    EXPECT_THAT(m_device.Take(), ElementsAre(Call("Map", {first, 5, 1600, 80}), Call("Unmap", {first})));
    // A pass of the same frame reads them back.
    const void* const read = Cache::LockRead(Cache::kModels, 100, 5);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::memcmp(read, written, 5 * 16), 0);
    Cache::UnlockRead(Cache::kModels);
    EXPECT_THAT(m_device.Take(), IsEmpty());

    // Only the cache that was used is discarded; then both move to their other buffer.
    eVideo::FlipRegistered(cTimeValue());
    EXPECT_THAT(m_device.Take(), ElementsAre(Call("Map", {first, 4, 0, 16}), Call("Unmap", {first})));
    EXPECT_FALSE(Cache::IsHandleValid(handle));
    const int64_t second = IdOf(Cache::GetCurrentVertexBuffer(Cache::kModels));
    EXPECT_NE(second, first);
    EXPECT_EQ(Cache::s_cache[Cache::kModels].m_nUsed, 0);
    const unsigned int next = Reserve(Cache::kModels, 3);
    // The flip advanced the frame to 0x12346 and set the used count to zero, so the handle is
    // 0x2346 above first vertex 0.
    EXPECT_EQ(next, 0x23460000u);
    EXPECT_THAT(m_device.Take(), ElementsAre(Call("Map", {second, 5, 0, 48}), Call("Unmap", {second})));

    // Sixteen bits of the frame number: the handle compares equal again 65,536 frames on.
    eVideo::s_nCurFrame = 0x12345 + 0x10000;
    EXPECT_TRUE(Cache::IsHandleValid(handle));
    // With two buffers per cache, the second flip comes back to the first one.
    eVideo::FlipRegistered(cTimeValue());
    EXPECT_EQ(IdOf(Cache::GetCurrentVertexBuffer(Cache::kModels)), first);
}

TEST_F(eDynamicVertCacheTest, AnOpenReservationIsNotMappedTwice)
{
    unsigned int handle = 0;
    // This lock stays open while the next is tried. The refused one clears its handle and reserves
    // nothing; the used count is already 4 because vertices are counted at the lock, not at the
    // unlock.
    ASSERT_NE(Cache::LockVertices(Cache::kDerived, 4, &handle), nullptr);
    unsigned int again = 0xDEAD;
    {
        const LogCapture log;
        EXPECT_EQ(Cache::LockVertices(Cache::kDerived, 4, &again), nullptr);
    }
    EXPECT_EQ(again, 0u);
    EXPECT_EQ(Cache::s_cache[Cache::kDerived].m_nUsed, 4);
    Cache::UnlockVertices(Cache::kDerived, 4);
    EXPECT_EQ(Cache::GetVertexBufferStart(Reserve(Cache::kDerived, 4)), 4);
}

TEST_F(eDynamicVertCacheTest, TheBuffersAreMadeAgainByEveryReinitialisation)
{
    Reserve(Cache::kModels, 10);
    const int64_t before = IdOf(Cache::GetCurrentVertexBuffer(Cache::kModels));
    eVideo::UninitializeRegistered();
    for (const Cache::eCacheData& cache : Cache::s_cache) {
        EXPECT_EQ(cache.m_pBuffers[0], nullptr);
        EXPECT_EQ(cache.m_pBuffers[1], nullptr);
    }
    ASSERT_TRUE(eVideo::InitializeRegistered());
    // A greater id shows a newly created buffer, not the old one kept.
    EXPECT_GT(IdOf(Cache::GetCurrentVertexBuffer(Cache::kModels)), before);
    EXPECT_EQ(Cache::s_cache[Cache::kModels].m_nUsed, 0);
    EXPECT_EQ(Cache::GetVertexBufferStart(Reserve(Cache::kModels, 1)), 0);
}

TEST_F(eDynamicVertCacheTest, ACacheWithoutBuffersReservesAndMapsNothing)
{
    eVideo::UninitializeRegistered();
    ASSERT_TRUE(Property(m_config, "Max Skinned Vertices").SetValue(m_config, 0));
    {
        const LogCapture log;
        EXPECT_TRUE(eVideo::InitializeRegistered());
        // Two caches with two buffers each make four failures, and initialisation still succeeds.
        EXPECT_EQ(CountLogged(log, "Failed to create vertex buffer!"), 4);
    }
    m_device.Take();
    unsigned int handle = 0xDEAD;
    // Zero vertices would fit a capacity of zero, so lack of room cannot be what refuses this
    // lock.
    EXPECT_EQ(Cache::LockVertices(Cache::kModels, 0, &handle), nullptr);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(Cache::LockRead(Cache::kModels, 0, 1), nullptr);
    Cache::UnlockVertices(Cache::kModels, 0);
    EXPECT_EQ(Cache::GetCurrentVertexBuffer(Cache::kModels), nullptr);
    eVideo::FlipRegistered(cTimeValue());
    EXPECT_THAT(m_device.Take(), IsEmpty());
}

TEST_F(eDynamicVertCacheTest, AConfiguredCapacityPastSixteenBitsOfFirstVertexIsCut)
{
    // A configuration read from a file may hold any count; a first vertex past 65,535
    // would not fit its handle.
    eVideo::UninitializeRegistered();
    // The capacity is read at initialisation, so the caches go down before the property changes
    // and come up after it.
    ASSERT_TRUE(Property(m_config, "Max Skinned Vertices").SetValue(m_config, 100000));
    ASSERT_EQ(m_config.GetMaxSkinnedVertices(), 100000);
    ASSERT_TRUE(eVideo::InitializeRegistered());
    EXPECT_EQ(Cache::s_nAllocatedVerts, Cache::kMaxVerts);
    Reserve(Cache::kModels, Cache::kMaxVerts - 1);
    // The one vertex left is number 65,535, the highest the lower sixteen bits of a handle can
    // hold, which makes kMaxVerts 65,536.
    EXPECT_EQ(Cache::GetVertexBufferStart(Reserve(Cache::kModels, 1)), 0xFFFF);
    EXPECT_FALSE(Cache::CanAllocate(Cache::kModels, 1));
}
