/*
 * Checks the dynamic vertex stream, the shared quad index buffer and the draws built on them, by
 * the calls a recording device logs and by pixels read back. Lock reserves vertices at the
 * stream's cursor and maps them, Unlock ends the map, SetStream binds the buffer, and a draw is
 * given the first vertex that Lock returned. Flip sends the cursor back to 0 for the next frame.
 * The cursor, the lock count and the drawing statistics are static, so tests flip or zero them
 * before measuring.
 */
#include "eRuntime/render/device/eVertexBuffer.h"

#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/VertexStreamTestSupport.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cCommandLine.h"
#include "mAlgebra/mVec4.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

TEST_F(eVertexBufferRecordingTest, InitializeMakesTheStreamAndWritesTheQuadIndices)
{
    const eVertexBuffer::eStreamRecord& stream = eVertexBuffer::GetStream(eVertexBuffer::kStream0);
    EXPECT_EQ(stream.stream, 0);
    EXPECT_EQ(stream.stride, 32);
    EXPECT_EQ(stream.capacity, kStreamCapacity);
    EXPECT_EQ(stream.cursor, 0);
    EXPECT_EQ(stream.lockCount, 0);
    // Stride times capacity: 65536 vertices of 32 bytes make 2097152 bytes.
    EXPECT_EQ(stream.buffer->GetDesc().byteWidth, 32u * kStreamCapacity);
    EXPECT_EQ(stream.buffer->GetDesc().bindFlags, uint32_t {osGpuBind_VertexBuffer});

    const osGpuBuffer* const indices = eVertexBuffer::GetQuadIndexBuffer();
    ASSERT_NE(indices, nullptr);
    // 2048 quads of six 16-bit indices: 2048 * 6 * 2 = 24576 bytes.
    EXPECT_EQ(indices->GetDesc().byteWidth, 24576u);
    EXPECT_EQ(indices->GetDesc().bindFlags, uint32_t {osGpuBind_IndexBuffer});
    std::vector<uint16_t> words(2048 * 6);
    std::memcpy(words.data(), indices->GetCopy(), words.size() * sizeof(uint16_t));
    for (int quad = 0; quad < 2048; ++quad) {
        // Four vertices give two triangles that share the edge from q + 1 to q + 2. Quad 1, for
        // example, has the indices 4 5 6 7 6 5. The largest index is 4 * 2047 + 3 = 8191, which
        // fits in 16 bits.
        const int q = 4 * quad;
        const std::vector<uint16_t> expected = {static_cast<uint16_t>(q), static_cast<uint16_t>(q + 1),
            static_cast<uint16_t>(q + 2), static_cast<uint16_t>(q + 3), static_cast<uint16_t>(q + 2),
            static_cast<uint16_t>(q + 1)};
        ASSERT_EQ(std::vector<uint16_t>(words.begin() + 6 * quad, words.begin() + 6 * quad + 6), expected) << quad;
    }

    // Made again, the indices go in through one discarding map.
    eVertexBuffer::Uninitialize();
    ASSERT_TRUE(eVertexBuffer::Initialize());
    const std::string buffer = Id(eVertexBuffer::GetQuadIndexBuffer());
    EXPECT_EQ(Records(), (std::vector<std::string> {"Map " + buffer + " 4 0 24576", "Unmap " + buffer}));
}

TEST_F(eVertexBufferRecordingTest, TheConfigurationSizesTheStreamAndAnEmptyOneFailsInitialisation)
{
    // The capacity is taken from the configuration while the stream is made, so the buffers from
    // the fixture go first and Initialize runs again after each change.
    eVertexBuffer::Uninitialize();
    cDynamicMemPool pool("eVertexBufferTest", 64 * 1024, 0);
    // The object is handed to nothing: its existence is enough for Initialize to find the property
    // set on it.
    eConfigBase* const config = eConfigBase::New(&pool, nullptr);
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(Property(*config, "Max Dynamic Vertices").SetValue(*config, int32_t {1000}));
    ASSERT_TRUE(eVertexBuffer::Initialize());
    EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).capacity, 1000);
    EXPECT_EQ(Stream0Buffer()->GetDesc().byteWidth, 32000u);

    eVertexBuffer::Uninitialize();
    // A capacity of 0 asks for a buffer of 0 * 32 = 0 bytes, and Initialize has to report that as
    // a failure.
    ASSERT_TRUE(Property(*config, "Max Dynamic Vertices").SetValue(*config, int32_t {0}));
    m_recorder.Clear();
    {
        const LogCapture log;
        EXPECT_FALSE(eVertexBuffer::Initialize());
        EXPECT_TRUE(log.Contains("Failed to create vertex buffer!"));
    }
    // Nothing half-made stays, and nothing maps or draws through what is missing.
    EXPECT_EQ(Stream0Buffer(), nullptr);
    EXPECT_EQ(eVertexBuffer::GetQuadIndexBuffer(), nullptr);
    // 7 is a marker: a refused lock must leave the caller's variable untouched.
    unsigned first = 7;
    EXPECT_EQ(eVertexBuffer::Lock(eVertexBuffer::kStream0, 4, &first), nullptr);
    EXPECT_EQ(first, 7u);
    eVertexBuffer::DrawQuads(0, 1, false);
    eVertexBuffer::Flip();
    EXPECT_EQ(Records(), std::vector<std::string> {});
    EXPECT_EQ(eVideo::s_nRenderedVerts, 0);
    // The object was made with the local pool, so it is deleted while that pool still exists.
    delete config;
}

// A request wraps to vertex 0 with a discard unless cursor + count stays below the capacity.
TEST_F(eVertexBufferRecordingTest, ALockThatDoesNotFitBeforeTheEndStartsAgainOnAFreshBuffer)
{
    struct Case {
        // Vertices taken from the stream before the lock under test.
        int filled;
        int count;
        unsigned first;
        int mode; // 4: discard, 5: no overwrite
        int cursor;
    };
    const std::string buffer = Id(Stream0Buffer());
    // 65532 + 4 = 65536 is not below the capacity, so four vertices that would just have fitted
    // wrap to 0, while 65532 + 3 = 65535 carries on in place. A request for the full capacity also
    // starts at 0 with a discard and leaves the cursor at the end, from where a lock of one vertex
    // wraps again.
    const Case cases[] = {
        {65532, 4, 0, 4, 4},
        {65532, 3, 65532, 5, 65535},
        {0, kStreamCapacity, 0, 4, kStreamCapacity},
        {kStreamCapacity, 1, 0, 4, 1},
        {10, 6, 10, 5, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filled) + " + " + std::to_string(c.count));
        // Puts the cursor back to 0, so that Fill alone decides where the lock under test begins.
        eVertexBuffer::Flip();
        if (c.filled > 0) {
            Fill(c.filled);
        }
        m_recorder.Clear();
        unsigned first = 99;
        EXPECT_NE(eVertexBuffer::Lock(eVertexBuffer::kStream0, c.count, &first), nullptr);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor, c.cursor);
        EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).lockCount, 1);
        eVertexBuffer::Unlock(eVertexBuffer::kStream0);
        EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).lockCount, 0);
        // Map takes its offset and size in bytes: the last case gives 10 * 32 = 320 and 6 * 32 =
        // 192.
        EXPECT_EQ(Records(), (std::vector<std::string> {"Map " + buffer + " " + std::to_string(c.mode) + " "
                                     + std::to_string(c.first * 32) + " " + std::to_string(c.count * 32),
                                 "Unmap " + buffer}));
    }
}

TEST_F(eVertexBufferRecordingTest, ALockBeyondTheCapacityIsRefusedAndMapsNothing)
{
    Fill(100);
    m_recorder.Clear();
    // One count is a single vertex too many. The other is negative and would slip through a check
    // of the sum alone, since 100 - 1 is below the capacity.
    for (const int count : {kStreamCapacity + 1, -1}) {
        const LogCapture log;
        unsigned first = 7;
        EXPECT_EQ(eVertexBuffer::Lock(eVertexBuffer::kStream0, count, &first), nullptr) << count;
        EXPECT_TRUE(log.Contains("eVertexBuffer: a lock of " + std::to_string(count) + " vertices")) << count;
        EXPECT_EQ(first, 7u);
    }
    EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor, 100);
    EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).lockCount, 0);
    EXPECT_EQ(Records(), std::vector<std::string> {});
}

TEST_F(eVertexBufferRecordingTest, FlipStartsTheNextFrameAtVertexZeroOnARenamedBuffer)
{
    Fill(100);
    m_recorder.Clear();
    eVertexBuffer::Flip();
    EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor, 0);
    EXPECT_FALSE(eVideoPlatform::IsDeviceLocked());
    const std::string buffer = Id(Stream0Buffer());
    // The discarding map covers 0 bytes and writes nothing. It gets the buffer fresh storage, so
    // the next frame can write from vertex 0 without overwriting vertices the GPU may still be
    // reading.
    EXPECT_EQ(Records(), (std::vector<std::string> {"Map " + buffer + " 4 0 0", "Unmap " + buffer}));
}

TEST_F(eVertexBufferRecordingTest, SetStreamBindsStreamZeroAloneWithItsStride)
{
    eVertexBuffer::SetStream(eVertexBuffer::kStream0);
    EXPECT_EQ(Records(), std::vector<std::string> {"IASetVertexBuffers 0 2 " + Id(Stream0Buffer()) + " 0"});
}

// Fans are drawn as fans: a list of the same vertices would leave all but the first
// triangle out.
TEST_F(eVertexBufferRecordingTest, EachDrawKindHasItsTopologyAndStatistics)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<std::string> records;
        int lines, verts, staticTris, dynamicTris;
    };
    const std::string indices = Id(eVertexBuffer::GetQuadIndexBuffer());
    // Three lines take 3 * 2 = 6 vertices. 2048 quads take 2048 * 6 = 12288 indices and count as
    // 8192 vertices and 4096 triangles; their first vertex, 8, goes in as the base vertex, because
    // the indices start at 0. A fan or strip of n vertices has n - 2 triangles, so 5 give 3 and 6
    // give 4. The last argument chooses between the static and the dynamic triangle count.
    const Case cases[] = {
        {"lines", [] { eVertexBuffer::DrawLines(10, 3); }, {"IASetPrimitiveTopology 2", "Draw 6 10"}, 3, 6, 0, 0},
        {"quads", [] { eVertexBuffer::DrawQuads(8, 2048, true); },
            {"IASetPrimitiveTopology 4", "IASetIndexBuffer " + indices + " 57 0", "DrawIndexed 12288 0 8"}, 0, 8192,
            4096, 0},
        {"fan", [] { eVertexBuffer::DrawTriangleFan(5, 5, false); }, {"IASetPrimitiveTopology 6", "Draw 5 5"}, 0, 5, 0,
            3},
        {"strip", [] { eVertexBuffer::DrawTriangleStrip(0, 6, true); }, {"IASetPrimitiveTopology 5", "Draw 6 0"}, 0, 6,
            4, 0},
        {"tris", [] { eVertexBuffer::DrawTris(3, 2, false); }, {"IASetPrimitiveTopology 4", "Draw 6 3"}, 0, 6, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder.Clear();
        // The draws add to shared counters, so each case starts them from zero.
        ZeroStatistics();
        c.draw();
        EXPECT_EQ(Records(), c.records);
        EXPECT_EQ(eVideo::s_nRenderedLines, c.lines);
        EXPECT_EQ(eVideo::s_nRenderedVerts, c.verts);
        EXPECT_EQ(eVideo::s_nRenderedStaticTris, c.staticTris);
        EXPECT_EQ(eVideo::s_nRenderedDynamicTris, c.dynamicTris);
    }
}

TEST_F(eVertexBufferRecordingTest, MoreQuadsThanTheIndexBufferHoldsDrawNothing)
{
    const LogCapture log;
    // One quad more than the 2048 in the index buffer: the draw is refused as a whole, not cut
    // down to what fits.
    eVertexBuffer::DrawQuads(0, 2049, false);
    EXPECT_TRUE(log.Contains("eVertexBuffer: a draw of 2049 quads"));
    EXPECT_EQ(Records(), std::vector<std::string> {});
    EXPECT_EQ(eVideo::s_nRenderedVerts, 0);
    EXPECT_EQ(eVideo::s_nRenderedDynamicTris, 0);
}

TEST_F(eVertexBufferRecordingTest, DrawQuadWritesTheRectangleAndSwitchesCullingOff)
{
    // Moves the cursor off 0 so that the offsets show in the records: the quad's map starts at 8 *
    // 32 = 256, covers 4 * 32 = 128 bytes, and the draw has base vertex 8.
    Fill(8);
    m_recorder.Clear();
    // Culling must be on beforehand, or the None checked below would prove nothing.
    EXPECT_EQ(eVideoPlatform::s_pRasterizerDesc.cullMode, osGpuCull::Back);
    eVertexBuffer::DrawQuad(mVec2(1, 2), mVec2(3, 4), mVec2(0.25f, 0.5f), mVec2(0.75f, 1), 0xFF112233);

    const std::vector<eVertexPCT> corners = StreamVertices(8, 4);
    // The corners run along y first. With the indices 0 1 2 and 3 2 1 the rectangle is split along
    // the diagonal between corners 1 and 2.
    ExpectCorner(corners[0], 1, 2, 0.25f, 0.5f, 0xFF112233);
    ExpectCorner(corners[1], 1, 4, 0.25f, 1, 0xFF112233);
    ExpectCorner(corners[2], 3, 2, 0.75f, 0.5f, 0xFF112233);
    ExpectCorner(corners[3], 3, 4, 0.75f, 1, 0xFF112233);
    EXPECT_EQ(eVideoPlatform::s_pRasterizerDesc.cullMode, osGpuCull::None);
    EXPECT_EQ(eVideoPlatform::s_pRasterizerState->GetDesc().cullMode, osGpuCull::None);
    const std::string buffer = Id(Stream0Buffer());
    EXPECT_EQ(Records(), (std::vector<std::string> {
                             "RSSetState " + Id(eVideoPlatform::s_pRasterizerState),
                             "Map " + buffer + " 5 256 128",
                             "Unmap " + buffer,
                             "IASetVertexBuffers 0 2 " + buffer + " 0",
                             "IASetPrimitiveTopology 4",
                             "IASetIndexBuffer " + Id(eVertexBuffer::GetQuadIndexBuffer()) + " 57 0",
                             "DrawIndexed 6 0 8",
                         }));
    EXPECT_EQ(eVideo::s_nRenderedDynamicTris, 2);
    EXPECT_EQ(eVideo::s_nRenderedVerts, 4);
}

TEST_F(eVertexBufferRecordingTest, TheScreenQuadOfTheVideoInterfaceLeavesCullingAsItIs)
{
    const osGpuRasterizerState* const culling = eVideoPlatform::s_pRasterizerState;
    eVideo::DrawQuad(-1, -2, 3, 4, mVec4(0.1f, 0.2f, 0.3f, 0.4f), 0x80FFFFFF);

    const std::vector<eVertexPCT> corners = StreamVertices(0, 4);
    // Here the corners run along x first, unlike those of eVertexBuffer::DrawQuad, and v runs
    // against y: the edge at y = -2 gets 0.4 and the one at y = 4 gets 0.2.
    ExpectCorner(corners[0], -1, -2, 0.1f, 0.4f, 0x80FFFFFF);
    ExpectCorner(corners[1], 3, -2, 0.3f, 0.4f, 0x80FFFFFF);
    ExpectCorner(corners[2], -1, 4, 0.1f, 0.2f, 0x80FFFFFF);
    ExpectCorner(corners[3], 3, 4, 0.3f, 0.2f, 0x80FFFFFF);
    EXPECT_EQ(eVideoPlatform::s_pRasterizerState, culling);
    EXPECT_EQ(culling->GetDesc().cullMode, osGpuCull::Back);
    EXPECT_EQ(Records().back(), "DrawIndexed 6 0 0");
    for (const std::string& record : Records()) {
        // Searching backwards from position 0 can match only at the start, so the result is 0
        // exactly when the record begins with RSSetState.
        EXPECT_NE(record.rfind("RSSetState", 0), 0u) << record;
    }
}


TEST(eVertexBufferRegistrationTest, TheStreamIsMadeWithTheDeviceRemadeByARebuildAndReleasedWithIt)
{
    // The window options travel through the command line, so it is set before Initialize and
    // cleared again at the end.
    cSetCommandLine("game /width 64 /height 64 /windowed");
    ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
    ASSERT_NE(Stream0Buffer(), nullptr);
    ASSERT_NE(eVertexBuffer::GetQuadIndexBuffer(), nullptr);
    // Ids are kept instead of pointers, because a rebuilt buffer could be given the address of the
    // one it replaces.
    const uint32_t stream = Stream0Buffer()->GetId();
    const uint32_t indices = eVertexBuffer::GetQuadIndexBuffer()->GetId();
    EXPECT_TRUE(eVideoPlatform::Reinitialize(eVideoPlatform::GetHWnd(), 64, 64, false, true, false));
    ASSERT_NE(Stream0Buffer(), nullptr);
    EXPECT_NE(Stream0Buffer()->GetId(), stream);
    EXPECT_NE(eVertexBuffer::GetQuadIndexBuffer()->GetId(), indices);
    EXPECT_TRUE(Stream0Buffer()->IsCurrent());
    eVideoPlatform::Uninitialize();
    EXPECT_EQ(Stream0Buffer(), nullptr);
    EXPECT_EQ(eVertexBuffer::GetQuadIndexBuffer(), nullptr);
    cSetCommandLine(nullptr);
}

// Five corners of a pentagon: the fan covers all of it, where a list of the same five
// vertices would cover only the first of its three triangles.
TEST_F(eVertexBufferDeviceTest, AFanOfFiveVerticesCoversThePentagon)
{
    constexpr float kRadius = 0.9f;
    float x[5];
    float y[5];
    for (int corner = 0; corner < 5; ++corner) {
        // Starts at the top, pi / 2, and goes on by 2 * pi / 5 for each corner.
        const float angle = 1.5707963f + corner * 1.2566371f;
        x[corner] = kRadius * std::cos(angle);
        y[corner] = kRadius * std::sin(angle);
    }
    const std::vector<uint32_t> pixels = DrawAndRead([&] {
        eVideoPlatform::SetBFCMode(0);
        unsigned first = 0;
        eVertexPCT* const vertices = eVertexBuffer::Lock(eVertexBuffer::kStream0, 5, &first);
        ASSERT_NE(vertices, nullptr);
        for (int corner = 0; corner < 5; ++corner) {
            // The picture's vertical coordinate goes into the third component of the position, and
            // the second stays 0.
            vertices[corner] = {mVec3(x[corner], 0.0f, y[corner]), kStreamRed, mVec2(0, 0), 0};
        }
        eVertexBuffer::Unlock(eVertexBuffer::kStream0);
        eVertexBuffer::SetStream(eVertexBuffer::kStream0);
        eVertexBuffer::DrawTriangleFan(first, 5, false);
    });
    // The first two points are the centres of the fan's first and last triangles, 0-1-2 and 0-3-4.
    // The origin lies in the middle one, 0-2-3, and the last point is outside the pentagon and
    // keeps the clear colour.
    EXPECT_EQ(At(pixels, (x[0] + x[1] + x[2]) / 3, (y[0] + y[1] + y[2]) / 3), kStreamRed);
    EXPECT_EQ(At(pixels, (x[0] + x[3] + x[4]) / 3, (y[0] + y[3] + y[4]) / 3), kStreamRed);
    EXPECT_EQ(At(pixels, 0.0f, 0.0f), kStreamRed);
    EXPECT_EQ(At(pixels, -0.95f, 0.95f), 0xFF000000u);
    // The pentagon's area, 5/2 r² sin 72°, of the 2 × 2 clip square.
    const double area = 2.5 * kRadius * kRadius * std::sin(1.2566371) / 4.0 * kStreamWindowSize * kStreamWindowSize;
    // With a radius of 0.9 the pentagon covers about 1.926 / 4 = 48 percent of the window. The
    // margin of 3 percent allows for pixels cut by its edges.
    EXPECT_NEAR(static_cast<double>(CountPixels(pixels, kStreamRed)), area, 0.03 * area);
    EXPECT_EQ(eVideo::s_nRenderedDynamicTris, 3);
    EXPECT_EQ(eVideo::s_nRenderedVerts, 5);
    EXPECT_EQ(eVideoPlatform::GetDevice()->GetStaleUses(), 0u);
}

// Culling is on before the pass: the quad is drawn whatever its winding.
TEST_F(eVertexBufferDeviceTest, DrawQuadCoversTheWholeTargetWithCullingOn)
{
    for (const unsigned culling : {1u, 2u}) {
        SCOPED_TRACE(culling);
        const std::vector<uint32_t> pixels = DrawAndRead([&] {
            // Set right before the draw, so the target comes out fully red only if DrawQuad
            // switches culling off itself.
            eVideoPlatform::SetBFCMode(culling);
            eVertexBuffer::DrawQuad(mVec2(-1, -1), mVec2(1, 1), mVec2(0, 0), mVec2(1, 1), kStreamRed);
        });
        EXPECT_EQ(CountPixels(pixels, kStreamRed), size_t {kStreamWindowSize} * kStreamWindowSize);
    }
    // A presented frame gives the stream its flip, and the next frame draws again.
    eVideoPlatform::Present(nullptr, nullptr, nullptr);
    EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor, 0);
    // This quad spans x from -1 to 0, half the target, so red left over from the full-size draws
    // would push the count too high.
    const std::vector<uint32_t> pixels = DrawAndRead(
        [] { eVertexBuffer::DrawQuad(mVec2(-1, -1), mVec2(0, 1), mVec2(0, 0), mVec2(1, 1), kStreamRed); });
    EXPECT_EQ(CountPixels(pixels, kStreamRed), size_t {kStreamWindowSize} * kStreamWindowSize / 2);
    EXPECT_EQ(eVideoPlatform::GetDevice()->GetStaleUses(), 0u);
}
