#pragma once

// Tests of the vertex stream and its batches: the stream's vertices as written, the frame
// statistics, the platform over a recording device with the stream initialised, and the
// platform in a 64×64 window with programs that draw stream vertices in their colour.
// Main test thread.

#include "eRuntime/render/device/eVertexBuffer.h"
#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/PlaneProgramsSupport.h"

#include "cFoundation/system/cCommandLine.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuRecorder.h"
#include "osGpu/osGpuShader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr int kStreamCapacity = eVertexBuffer::kDefaultCapacity;

inline std::string Id(const osGpuResource* resource)
{
    return std::to_string(resource->GetId());
}

inline const osGpuBuffer* Stream0Buffer()
{
    return eVertexBuffer::GetStream(eVertexBuffer::kStream0).buffer.get();
}

inline void ZeroStatistics()
{
    eVideo::s_nRenderedLines = 0;
    eVideo::s_nRenderedVerts = 0;
    eVideo::s_nRenderedStaticTris = 0;
    eVideo::s_nRenderedDynamicTris = 0;
}

// What the last writes left in stream 0 from vertex first on.
inline std::vector<eVertexPCT> StreamVertices(unsigned first, int count)
{
    std::vector<eVertexPCT> vertices(static_cast<size_t>(count));
    std::memcpy(vertices.data(), Stream0Buffer()->GetCopy() + first * sizeof(eVertexPCT),
        vertices.size() * sizeof(eVertexPCT));
    return vertices;
}

// A corner of the x–z plane: position (x, 0, z), texture coordinate (u, v), the colour.
inline void ExpectCorner(const eVertexPCT& vertex, float x, float z, float u, float v, uint32_t colour)
{
    EXPECT_EQ(vertex.position.x, x);
    EXPECT_EQ(vertex.position.y, 0.0f);
    EXPECT_EQ(vertex.position.z, z);
    EXPECT_EQ(vertex.uv.x, u);
    EXPECT_EQ(vertex.uv.y, v);
    EXPECT_EQ(vertex.colour, colour);
}

// The platform over a device without GL that records its context calls, the vertex stream
// initialised on it; the platform's shut-down releases both.
class eVertexBufferRecordingTest : public testing::Test {
protected:
    void SetUp() override
    {
        eVideoPlatform::s_pD3DDevice = osGpuDevice::CreateRecording(m_recorder, 64, 64);
        ASSERT_NE(eVideoPlatform::s_pD3DDevice, nullptr);
        eVideoPlatform::s_pD3DDeviceContext = &eVideoPlatform::s_pD3DDevice->GetImmediateContext();
        eVideoPlatform::ResetStates();
        ASSERT_TRUE(eVertexBuffer::Initialize());
        m_recorder.Clear();
        ZeroStatistics();
    }

    void TearDown() override
    {
        eVideoPlatform::Uninitialize();
        EXPECT_EQ(Stream0Buffer(), nullptr);
        EXPECT_EQ(eVertexBuffer::GetQuadIndexBuffer(), nullptr);
        ZeroStatistics();
    }

    const std::vector<std::string>& Records() const { return m_recorder.GetRecords(); }

    // Locks and unlocks count vertices, which moves the cursor on.
    unsigned Fill(int count)
    {
        unsigned first = 0;
        EXPECT_NE(eVertexBuffer::Lock(eVertexBuffer::kStream0, count, &first), nullptr);
        eVertexBuffer::Unlock(eVertexBuffer::kStream0);
        return first;
    }

    osGpuRecorder m_recorder;
};



constexpr uint32_t kStreamWindowSize = 64;
constexpr uint32_t kStreamRed = 0xFFFF0000;

// The platform in a 64×64 window with the engine's registrars, and programs that draw
// stream vertices of the x–z plane in their colour, x and z taken as clip-space x and y.
class eVertexBufferDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        cSetCommandLine("game /width 64 /height 64 /windowed");
        ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
        // Device work outside a frame takes the device lock.
        eVideoPlatform::LockDevice(true);
        m_programs.Make();
        eVideoPlatform::LockDevice(false);
        ZeroStatistics();
    }

    void TearDown() override
    {
        eVideoPlatform::LockDevice(true);
        m_programs.Reset();
        eVideoPlatform::LockDevice(false);
        eVideoPlatform::Uninitialize();
        cSetCommandLine(nullptr);
        ZeroStatistics();
    }

    // Draws with the plane programs into the cleared back buffer and reads it.
    std::vector<uint32_t> DrawAndRead(const std::function<void()>& draw) const
    {
        return DrawIntoBackBuffer([&] {
            m_programs.Bind();
            draw();
        });
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, float clipX, float clipY)
    {
        const int x = static_cast<int>((clipX + 1.0f) * 0.5f * kStreamWindowSize);
        const int y = static_cast<int>((1.0f - clipY) * 0.5f * kStreamWindowSize);
        return pixels[static_cast<size_t>(y) * kStreamWindowSize + static_cast<size_t>(x)];
    }

    PlanePrograms m_programs;
};

