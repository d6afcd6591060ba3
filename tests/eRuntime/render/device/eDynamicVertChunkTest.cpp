/*
 * Checks the batches written into vertex stream 0: what each Begin reserves, how the writers fill
 * vertices, and what Draw sends to the device and adds to the statistics. A batch goes from Begin,
 * which locks the stream, through the writers to End, which unlocks it and can fill a handle; Draw
 * then works from the batch or from one rebuilt out of the handle. Batch and handle are valid only
 * in the frame they were stamped with. The recording tests compare calls and stream contents, the
 * window test reads pixels.
 */
#include "eRuntime/render/device/eDynamicVertChunk.h"

#include "eRuntime/render/device/eDynamicChunkHandle.h"
#include "eRuntime/render/device/eVertexBuffer.h"
#include "eRuntime/render/device/eVertexPCT.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/VertexStreamTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace {

using eDynamicVertChunkRecordingTest = eVertexBufferRecordingTest;
using eDynamicVertChunkDeviceTest = eVertexBufferDeviceTest;

// Sets the frame number for one test and puts the old one back.
class FrameNumber {
public:
    // Lasts for the scope of the test body, so a frame number that a flip or the test itself moves
    // on is put back too.
    explicit FrameNumber(int frame) : m_saved(eVideo::s_nCurFrame) { eVideo::s_nCurFrame = frame; }
    ~FrameNumber() { eVideo::s_nCurFrame = m_saved; }
    FrameNumber(const FrameNumber&) = delete;
    FrameNumber& operator=(const FrameNumber&) = delete;

private:
    int m_saved;
};

const mVec3& Centre() { return mVec3::Zero(); }

} // namespace

TEST(eDynamicVertChunkValueTest, ADefaultBatchIsZeroAndAHandleRebuildsItsBatch)
{
    const eDynamicVertChunk empty;
    EXPECT_EQ(empty.GetCurVert(), nullptr);
    EXPECT_EQ(empty.GetFirst(), 0u);
    EXPECT_EQ(empty.GetCount(), 0u);
    EXPECT_EQ(empty.GetKind(), eDynamicVertChunk::kQuads);
    EXPECT_EQ(empty.GetFrame(), 0u);
    static_assert(sizeof(eDynamicChunkHandle) == 8);

    // The handle's fields are kind, count, first and frame. A rebuilt batch has no write position,
    // since nothing is locked for it.
    const eDynamicVertChunk rebuilt(eDynamicChunkHandle {3, 10, 500, 77});
    EXPECT_EQ(rebuilt.GetKind(), eDynamicVertChunk::kTriList);
    EXPECT_EQ(rebuilt.GetCount(), 10u);
    EXPECT_EQ(rebuilt.GetFirst(), 500u);
    EXPECT_EQ(rebuilt.GetFrame(), 77u);
    EXPECT_EQ(rebuilt.GetCurVert(), nullptr);
}

// Each kind reserves its vertices for n primitives and draws them with its topology and
// statistics; a fan is drawn as a fan, as a list of the same vertices would leave all but
// its first triangle out.
TEST_F(eDynamicVertChunkRecordingTest, EachKindReservesItsVerticesAndDrawsThemWithItsTopology)
{
    struct Case {
        const char* name;
        bool (eDynamicVertChunk::*begin)(int, float, const mVec3&);
        int n;
        eDynamicVertChunk::eKind kind;
        unsigned vertices;
        std::vector<std::string> draw; // after the stream's binding, the last ending in first
        int lines, verts, dynamicTris;
    };
    const std::string indices = Id(eVertexBuffer::GetQuadIndexBuffer());
    // How n becomes vertices depends on the kind: 3 quads take 12 vertices and 18 indices for 6
    // triangles, a fan of 3 triangles takes 5 vertices, 2 listed triangles take 6 and 4 lines take
    // 8. For a strip n is the vertex count itself, and 6 vertices make 4 triangles.
    const Case cases[] = {
        {"quads", &eDynamicVertChunk::BeginQuads, 3, eDynamicVertChunk::kQuads, 12,
            {"IASetPrimitiveTopology 4", "IASetIndexBuffer " + indices + " 57 0", "DrawIndexed 18 0 "}, 0, 12, 6},
        {"strip", &eDynamicVertChunk::BeginStrip, 6, eDynamicVertChunk::kStrip, 6,
            {"IASetPrimitiveTopology 5", "Draw 6 "}, 0, 6, 4},
        {"fan", &eDynamicVertChunk::BeginFan, 3, eDynamicVertChunk::kFan, 5, {"IASetPrimitiveTopology 6", "Draw 5 "},
            0, 5, 3},
        {"triangle list", &eDynamicVertChunk::BeginTriList, 2, eDynamicVertChunk::kTriList, 6,
            {"IASetPrimitiveTopology 4", "Draw 6 "}, 0, 6, 2},
        {"position triangle list", &eDynamicVertChunk::BeginPositionTriList, 1, eDynamicVertChunk::kTriList, 3,
            {"IASetPrimitiveTopology 4", "Draw 3 "}, 0, 3, 1},
        {"line list", &eDynamicVertChunk::BeginLineList, 4, eDynamicVertChunk::kLineList, 8,
            {"IASetPrimitiveTopology 2", "Draw 8 "}, 4, 8, 0},
    };
    // Moves the cursor off zero, so a batch that drew from the start of the stream would be
    // caught.
    Fill(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeroStatistics();
        const unsigned first = static_cast<unsigned>(eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor);
        eDynamicVertChunk chunk;
        ASSERT_TRUE((chunk.*c.begin)(c.n, 1.0f, Centre()));
        EXPECT_EQ(chunk.GetKind(), c.kind);
        EXPECT_EQ(chunk.GetCount(), c.vertices);
        EXPECT_EQ(chunk.GetFirst(), first);
        EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).lockCount, 1);
        chunk.End(nullptr);
        EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).lockCount, 0);
        // Drops what filling the batch recorded, so that the comparison sees Draw alone.
        m_recorder.Clear();
        chunk.Draw();
        std::vector<std::string> expected {"IASetVertexBuffers 0 2 " + Id(Stream0Buffer()) + " 0"};
        expected.insert(expected.end(), c.draw.begin(), c.draw.end());
        // The first vertex is known only now; for the quads, at vertex 7, the last call becomes
        // "DrawIndexed 18 0 7".
        expected.back() += std::to_string(first);
        EXPECT_EQ(Records(), expected);
        EXPECT_EQ(eVideo::s_nRenderedLines, c.lines);
        EXPECT_EQ(eVideo::s_nRenderedVerts, c.verts);
        EXPECT_EQ(eVideo::s_nRenderedDynamicTris, c.dynamicTris);
        EXPECT_EQ(eVideo::s_nRenderedStaticTris, 0);
    }
}

// Only whole triangles are drawn, and a kind outside the table draws nothing.
TEST_F(eDynamicVertChunkRecordingTest, ATriangleListOfTenVerticesDrawsNineAndAnUnknownKindNothing)
{
    // Ten vertices hold three triangles and one vertex over, so nine are drawn from vertex 20 and
    // nine are counted.
    eDynamicVertChunk(eDynamicChunkHandle {eDynamicVertChunk::kTriList, 10, 20, 0}).Draw();
    EXPECT_EQ(Records().back(), "Draw 9 20");
    EXPECT_EQ(eVideo::s_nRenderedVerts, 9);
    EXPECT_EQ(eVideo::s_nRenderedDynamicTris, 3);

    m_recorder.Clear();
    // The stream is still bound for kind 5, but no topology and no draw follow.
    eDynamicVertChunk(eDynamicChunkHandle {5, 4, 0, 0}).Draw();
    EXPECT_EQ(Records(), std::vector<std::string> {"IASetVertexBuffers 0 2 " + Id(Stream0Buffer()) + " 0"});
}

TEST_F(eDynamicVertChunkRecordingTest, TheWritersFillTheVertexLayoutThroughTheirCursors)
{
    // Puts the batch at vertices 3 to 6, the range read back below.
    Fill(3);
    eDynamicVertChunk chunk;
    ASSERT_TRUE(chunk.BeginQuads(1, 0.0f, Centre()));
    eVertexPCT* const first = chunk.GetCurVert();
    chunk.SetQuad0(mVec3(1, 2, 3), 0xFF102030, mVec2(0.25f, 0.5f));
    EXPECT_EQ(chunk.GetCurVert(), first + 1);
    const eVertexPCT copied[2] = {
        {mVec3(4, 5, 6), 0x11223344, mVec2(1, 2), 0},
        {mVec3(7, 8, 9), 0x55667788, mVec2(3, 4), 0},
    };
    chunk.AddVerts(copied, 2);
    EXPECT_EQ(chunk.GetCurVert(), first + 3);
    // The position alone moves on; the colour and texture cursors still point at vertex 3.
    chunk.SetNextPosition(mVec3(-1, -2, -3));
    chunk.SetNext(mVec3(10, 11, 12), 0xAABBCCDD, mVec2(5, 6));
    EXPECT_EQ(chunk.GetCurVert(), first + 5);
    chunk.End(nullptr);
    // End takes the write position away, as the vertices are no longer locked.
    EXPECT_EQ(chunk.GetCurVert(), nullptr);

    const std::vector<eVertexPCT> vertices = StreamVertices(3, 4);
    const struct {
        mVec3 position;
        uint32_t colour;
        mVec2 uv;
    } expected[] = {
        {mVec3(1, 2, 3), 0xFF102030, mVec2(0.25f, 0.5f)},
        {mVec3(4, 5, 6), 0x11223344, mVec2(1, 2)},
        {mVec3(7, 8, 9), 0x55667788, mVec2(3, 4)},
        {mVec3(-1, -2, -3), 0xAABBCCDD, mVec2(5, 6)},
    };
    // The last expected vertex has its position from SetNextPosition but its colour and texture
    // coordinate from SetNext, because the cursors had parted.
    for (size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(vertices[index].position.x, expected[index].position.x);
        EXPECT_EQ(vertices[index].position.y, expected[index].position.y);
        EXPECT_EQ(vertices[index].position.z, expected[index].position.z);
        EXPECT_EQ(vertices[index].colour, expected[index].colour);
        EXPECT_EQ(vertices[index].uv.x, expected[index].uv.x);
        EXPECT_EQ(vertices[index].uv.y, expected[index].uv.y);
    }
}

TEST_F(eDynamicVertChunkRecordingTest, BatchesAndHandlesAreStampedWithTheFrameModuloSixteenBits)
{
    const FrameNumber frame(70000);
    Fill(9);
    eDynamicVertChunk chunk;
    ASSERT_TRUE(chunk.BeginStrip(4, 0.0f, Centre()));
    // The stamp keeps sixteen bits of the frame: 70,000 less 65,536 is 4,464. Valid means equal to
    // the current frame cut the same way.
    EXPECT_EQ(chunk.GetFrame(), 4464u);
    EXPECT_TRUE(chunk.IsValid());
    eDynamicChunkHandle handle;
    chunk.End(&handle);
    EXPECT_EQ(handle.kind, eDynamicVertChunk::kStrip);
    EXPECT_EQ(handle.count, 4);
    EXPECT_EQ(handle.first, 9);
    EXPECT_EQ(handle.frame, 4464);
    EXPECT_TRUE(eDynamicVertChunk::IsHandleValid(handle));
    EXPECT_TRUE(eDynamicVertChunk(handle).IsValid());

    // One frame on gives 4,465, which no longer matches the stamp, although no flip ran and the
    // stream was not started again.
    eVideo::s_nCurFrame = 70001;
    EXPECT_FALSE(eDynamicVertChunk::IsHandleValid(handle));
    EXPECT_FALSE(chunk.IsValid());
}

// The frame's registrars turn it over: the handle goes stale and the stream starts again.
TEST_F(eDynamicVertChunkRecordingTest, AFlipMakesTheBatchesOfTheFrameStale)
{
    const FrameNumber frame(41);
    eDynamicVertChunk chunk;
    ASSERT_TRUE(chunk.BeginQuads(2, 0.0f, Centre()));
    eDynamicChunkHandle handle;
    chunk.End(&handle);
    ASSERT_TRUE(eDynamicVertChunk::IsHandleValid(handle));
    // The flip advances the frame number from 41 and returns the stream's cursor to zero, so later
    // batches can overwrite these vertices; the old stamp is how a holder of the handle can tell.
    eVideo::FlipRegistered(cTimeValue());
    EXPECT_FALSE(eDynamicVertChunk::IsHandleValid(handle));
    EXPECT_FALSE(chunk.IsValid());
    EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor, 0);
}

TEST_F(eDynamicVertChunkRecordingTest, ABeginTheStreamCannotHoldFailsWithFrameAndFirstZero)
{
    // A batch that succeeded at vertex 5 comes first, so the zero afterwards shows that a failed
    // Begin clears what the object held.
    Fill(5);
    eDynamicVertChunk chunk;
    ASSERT_TRUE(chunk.BeginQuads(1, 0.0f, Centre()));
    chunk.End(nullptr);
    m_recorder.Clear();
    const LogCapture log;
    // As many quads as the stream has vertices need four times its room. The call fails before
    // anything is recorded on the device and leaves no lock to release.
    EXPECT_FALSE(chunk.BeginQuads(kStreamCapacity, 0.0f, Centre()));
    EXPECT_TRUE(log.Contains("does not fit stream 0"));
    EXPECT_EQ(chunk.GetFrame(), 0u);
    EXPECT_EQ(chunk.GetFirst(), 0u);
    EXPECT_FALSE(chunk.IsValid());
    EXPECT_EQ(Records(), std::vector<std::string> {});
    EXPECT_EQ(eVertexBuffer::GetStream(eVertexBuffer::kStream0).lockCount, 0);
}

// Two quads written in one batch, the right one green, drawn later in the frame from the
// handle, as models draw their outlines.
TEST_F(eDynamicVertChunkDeviceTest, AQuadsBatchDrawnFromItsHandleCoversItsRectangles)
{
    constexpr uint32_t kGreen = 0xFF00FF00;
    const std::vector<uint32_t> pixels = DrawAndRead([] {
        eVideoPlatform::SetBFCMode(0);
        eDynamicVertChunk chunk;
        // A failed ASSERT returns from this lambda only; the pixel checks below still run.
        ASSERT_TRUE(chunk.BeginQuads(2, 0.0f, Centre()));
        // Each quad is one unit wide and two high in clip space, which fills half of the window.
        for (const float left : {-1.0f, 0.0f}) {
            const uint32_t colour = left < 0.0f ? kStreamRed : kGreen;
            // The corners go lower left, upper left, lower right, upper right, since the plane
            // program takes z as clip-space y.
            chunk.SetQuad0(mVec3(left, 0, -1), colour, mVec2(0, 0));
            chunk.SetQuad1(mVec3(left, 0, 1), colour, mVec2(0, 1));
            chunk.SetQuad2(mVec3(left + 1, 0, -1), colour, mVec2(1, 0));
            chunk.SetQuad3(mVec3(left + 1, 0, 1), colour, mVec2(1, 1));
        }
        eDynamicChunkHandle handle;
        chunk.End(&handle);
        ASSERT_TRUE(eDynamicVertChunk::IsHandleValid(handle));
        eDynamicVertChunk(handle).Draw();
    });
    EXPECT_EQ(At(pixels, -0.5f, 0.5f), kStreamRed);
    EXPECT_EQ(At(pixels, 0.5f, -0.5f), kGreen);
    // Half of 64 × 64 is 2,048 pixels for each colour, so the quads meet with no gap or overlap.
    EXPECT_EQ(CountPixels(pixels, kStreamRed), size_t {kStreamWindowSize} * kStreamWindowSize / 2);
    EXPECT_EQ(CountPixels(pixels, kGreen), size_t {kStreamWindowSize} * kStreamWindowSize / 2);
    EXPECT_EQ(eVideo::s_nRenderedDynamicTris, 4);
    EXPECT_EQ(eVideoPlatform::GetDevice()->GetStaleUses(), 0u);
}
