// Skinning, the shadow volume and the draw of a dynamic model over a recording device: the
// vertex cache and the vertex stream keep CPU copies of what the cull wrote, and the device
// records every draw.

#include "eRuntime/model/eDynamicModel.h"

#include "DynamicModelSample.h"
#include "SkinnedModelSample.h"
#include "render/device/VertexStreamTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eDynamicChunkHandle.h"
#include "eRuntime/render/device/eDynamicVertCache.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eSilhouetteModelMtl.h"
#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const mVec3 kLight(-0.23570226f, 0.23570226f, -0.94280904f); // the light's direction of travel

class eDynamicModelSkinningTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        ASSERT_TRUE(eDynamicVertCache::Initialize());
        m_savedFrame = eVideo::s_nCurFrame;
        Build(SkinnedQuadParts());
    }
    void TearDown() override
    {
        m_scene.reset();
        eVideo::s_nCurFrame = m_savedFrame;
        eDynamicVertCache::Uninitialize();
        eVertexBufferRecordingTest::TearDown();
    }

    void Build(const MeshParts& parts)
    {
        m_scene = std::make_unique<DynamicModelScene>(0xD3B0);
        m_scene->Build(parts);
        m_scene->modelTemplate->SetShadowExtrudeDistance(3.0f);
        Model().SetLocalToWorld(mOCS(mVec3(0, 10, 0), mBasis::Identity()));
        PoseBind(Model());
    }
    eDynamicModel& Model() const { return *m_scene->model; }

    // One camera's cull into a fresh queue, as a viewport's cull does.
    void Cull(unsigned short cullFlags = eGeomMtl::kCullNormal)
    {
        m_bins = std::make_unique<eCameraBins>(cullFlags, nullptr);
        Model().Cull(++m_cullId, m_camera, m_camera.GetWorldFrustum(), m_bins.get(), 0x7F, 0, nullptr, 1.0f);
    }
    // The next frame: the caches and the stream start again.
    void NextFrame()
    {
        eDynamicVertCache::Flip();
        eVertexBuffer::Flip();
        ++eVideo::s_nCurFrame;
    }

    // The skinned vertices of material 0 as the cache holds them.
    std::vector<eStaticMeshCompactVertex> SkinnedVertices() const
    {
        const unsigned int handle = Model().GetSkinnedChunks()[0];
        EXPECT_TRUE(eDynamicVertCache::IsHandleValid(handle));
        const int start = eDynamicVertCache::GetVertexBufferStart(handle);
        const auto* const first = static_cast<const eStaticMeshCompactVertex*>(
            eDynamicVertCache::LockRead(eDynamicVertCache::kModels, start, 4));
        return {first, first + 4};
    }

    // The shadow volume's triangles as world-space corners.
    std::vector<std::array<mVec3, 3>> Volume() const
    {
        const eDynamicChunkHandle& handle = Model().GetShadowVolumeChunk();
        std::vector<std::array<mVec3, 3>> triangles;
        if (!eDynamicVertChunk::IsHandleValid(handle) || handle.count == 0) {
            return triangles;
        }
        const std::vector<eVertexPCT> vertices = StreamVertices(handle.first, handle.count);
        const mOCS& frame = Model().GetLocalToWorld();
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            std::array<mVec3, 3> triangle;
            for (size_t k = 0; k < 3; ++k) {
                triangle[k].Xform(vertices[i + k].position, frame);
            }
            triangles.push_back(triangle);
        }
        return triangles;
    }

    const LogCapture m_log;
    std::unique_ptr<DynamicModelScene> m_scene;
    eCamera m_camera;
    std::unique_ptr<eCameraBins> m_bins;
    unsigned int m_cullId = 500;
    int m_savedFrame = 0;
};

void ExpectNear(const mVec3& actual, const mVec3& expected, float tolerance = 1e-4f)
{
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual[c], expected[c], tolerance) << "component " << c;
    }
}

} // namespace

// In the bind pose a bone's matrix undoes its node's frame, so the vertices come out in
// model space where the mesh stores them, wherever the model stands; a posed node carries
// them along in model space.
TEST_F(eDynamicModelSkinningTest, SkinnedVerticesFollowTheirBoneInModelSpace)
{
    Cull();
    std::vector<eStaticMeshCompactVertex> vertices = SkinnedVertices();
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(vertices[size_t(c)].position[0], QuadCoord(c, 0));
        EXPECT_EQ(vertices[size_t(c)].position[1], 0);
        EXPECT_EQ(vertices[size_t(c)].position[2], QuadCoord(c, 1));
        EXPECT_EQ(vertices[size_t(c)].normal[1], -16384);
    }

    // The bone's node a quarter turn about z and 1 unit to +x of its bind place.
    NextFrame();
    SetNodeFrame(Model(), 1, mOCS(mVec3(1, 10, 1), QuarterTurnZ()));
    Cull();
    vertices = SkinnedVertices();
    EXPECT_EQ(vertices[1].position[0], 1024); // corner (+2, 0, -2) turned to (0, 2, -2), moved by 1 in x
    EXPECT_EQ(vertices[1].position[1], 2048);
    EXPECT_EQ(vertices[1].position[2], -2048);
    EXPECT_EQ(vertices[1].normal[0], 16384); // -y turned to +x
}

TEST_F(eDynamicModelSkinningTest, TheFirstCullOfAFrameSkinsAndLaterOnesDoNot)
{
    Cull();
    const int used = eDynamicVertCache::s_cache[eDynamicVertCache::kModels].m_nUsed;
    EXPECT_EQ(used, 4);
    const unsigned int handle = Model().GetSkinnedChunks()[0];
    Cull(); // a second camera in the same frame
    EXPECT_EQ(eDynamicVertCache::s_cache[eDynamicVertCache::kModels].m_nUsed, used);
    EXPECT_EQ(Model().GetSkinnedChunks()[0], handle);
    NextFrame();
    Cull();
    EXPECT_EQ(eDynamicVertCache::s_cache[eDynamicVertCache::kModels].m_nUsed, 4);
    EXPECT_TRUE(eDynamicVertCache::IsHandleValid(Model().GetSkinnedChunks()[0]));
}

// A full cache leaves last frame's handle, so the draw leaves the skinned part out and
// draws the rigid part alone.
TEST_F(eDynamicModelSkinningTest, WhenTheCacheIsFullOnlyTheRigidPartDraws)
{
    Cull();
    NextFrame();
    unsigned int filler = 0;
    ASSERT_NE(eDynamicVertCache::LockVertices(eDynamicVertCache::kModels, eDynamicVertCache::s_nAllocatedVerts - 2,
                  &filler),
        nullptr);
    eDynamicVertCache::UnlockVertices(eDynamicVertCache::kModels, 0);
    Cull();
    EXPECT_FALSE(eDynamicVertCache::IsHandleValid(Model().GetSkinnedChunks()[0]));
    m_recorder.Clear();
    eDrawInfo record = m_bins->GetDrawInfo(0);
    for (const int material : {0, 1}) {
        record.subObject = uint16_t(material);
        Model().Draw(record);
    }
    const std::vector<std::string>& calls = Records();
    const auto draws = std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("DrawIndexed", 0) == 0;
    });
    EXPECT_EQ(draws, 1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DrawIndexed 4 0 0"), calls.end());
}

TEST_F(eDynamicModelSkinningTest, OnlyMorphTargetsInTheMaskMoveTheVertices)
{
    MeshParts parts = SkinnedQuadParts();
    parts.slots[0].morphTargets = {{2.0f, {{{1, 0, 0}, 1}}}, {1.0f, {{{0, 0, 1}, 2}}}};
    Build(parts);
    eModelMorphState& morph = Model().GetMorphState();
    ASSERT_EQ(morph.weights.GetSize(), 2);
    morph.weights[0] = 0.25f; // 0.5 units along x at scale 2
    morph.weights[1] = 1.0f; // weighted, but not in the mask
    morph.setMask = 1;
    Cull();
    const std::vector<eStaticMeshCompactVertex> vertices = SkinnedVertices();
    EXPECT_EQ(vertices[1].position[0], QuadCoord(1, 0) + 512);
    EXPECT_EQ(vertices[2].position[2], QuadCoord(2, 1));
    EXPECT_EQ(vertices[0].position[0], QuadCoord(0, 0));
}

// The square's two faces point down, away from the light: both are back faces and their
// shared edge is no silhouette, so the volume is the two caps of each.
TEST_F(eDynamicModelSkinningTest, BackFacesGiveTheCapsAndFarCapsLieAlongTheLight)
{
    struct Case {
        const char* name;
        mBasis basis;
    };
    const mBasis halfTurn(mVec3(-1, 0, 0), mVec3(0, -1, 0), mVec3(0, 0, 1));
    for (const Case& c : {Case {"unturned", mBasis::Identity()}, Case {"half a turn about z", halfTurn}}) {
        SCOPED_TRACE(c.name);
        NextFrame();
        Model().SetLocalToWorld(mOCS(mVec3(0, 10, 0), c.basis));
        PoseBind(Model());
        Cull();
        const std::vector<std::array<mVec3, 3>> volume = Volume();
        ASSERT_EQ(volume.size(), 4u);
        for (size_t f = 0; f < 2; ++f) {
            const std::array<mVec3, 3>& nearCap = volume[2 * f];
            const std::array<mVec3, 3>& farCap = volume[2 * f + 1];
            // The near cap is wound the other way: (v2, v1, v0) against (v0, v1, v2).
            for (size_t k = 0; k < 3; ++k) {
                mVec3 pushed;
                pushed.Scale(kLight, 3.0f);
                pushed.Add(nearCap[2 - k]);
                ExpectNear(farCap[k], pushed);
            }
        }
    }
}

TEST_F(eDynamicModelSkinningTest, FacesTurnedToTheLightCastNothing)
{
    MeshParts parts = SkinnedQuadParts();
    parts.shadowFaces = {{0, 1, 2}, {1, 3, 2}};
    Build(parts);
    Cull();
    EXPECT_TRUE(eDynamicVertChunk::IsHandleValid(Model().GetShadowVolumeChunk()));
    EXPECT_TRUE(Volume().empty());
}

// The open border of a back face is a silhouette: the missing face counts as lit, so the
// volume closes with a quad on every border edge, facing out.
TEST_F(eDynamicModelSkinningTest, BorderEdgesOfAnOpenShadowMeshCloseTheVolume)
{
    MeshParts parts = SkinnedQuadParts();
    parts.shadowFaces = {{0, 2, 1}};
    parts.shadowEdges = {{0, 2}, {2, 1}, {1, 0}};
    for (eDynamicMeshExtrudedShadowEdge& edge : parts.shadowEdges) {
        edge.face0 = 0; // the face in which the edge runs from its first vertex to its second
    }
    Build(parts);
    Cull();
    const std::vector<std::array<mVec3, 3>> volume = Volume();
    ASSERT_EQ(volume.size(), 2u + 2u * 3u);
    // Edge (0, 2) of the back face: from v0 to v2, pushed along the light.
    const std::array<mVec3, 3>& side = volume[2];
    ExpectNear(side[0], mVec3(-1, 9, 0));
    ExpectNear(side[1], mVec3(-1, 11, 0));
}

// A cull whose queue takes no material skins nothing and so computes no bone matrices for
// the skinning; the shadow volume still follows the posed bones.
TEST_F(eDynamicModelSkinningTest, TheShadowFollowsTheBonesWhenNothingWasSkinned)
{
    MeshParts parts = SkinnedQuadParts();
    parts.shadowNodeVerts = 0; // the square follows bone 0
    Build(parts);
    SetNodeFrame(Model(), 1, mOCS(mVec3(0, 10, 3), mBasis::Identity()));
    Cull(eGeomMtl::kCullReceiveDynamicLight);
    ASSERT_EQ(m_bins->GetDrawInfoCount(), 0);
    const std::vector<std::array<mVec3, 3>> volume = Volume();
    ASSERT_EQ(volume.size(), 4u);
    // Bone 0's node 2 units above its bind place lifts the square from z = 0 to 2.
    ExpectNear(volume[0][2], mVec3(-1, 9, 2));
}

TEST_F(eDynamicModelSkinningTest, AShadowMeshPastTheWorkingLimitsCastsNothing)
{
    MeshParts parts = SkinnedQuadParts();
    parts.shadowFaces.resize(eDynamicMeshExtrudedShadow::kMaxFaces + 1, {0, 2, 1});
    Build(parts);
    Cull();
    EXPECT_FALSE(eDynamicVertChunk::IsHandleValid(Model().GetShadowVolumeChunk()));
    EXPECT_TRUE(m_log.Contains("casts no volume"));
}

// Without vertex programs the cache holds full vertices, and a silhouette material draws an
// outline copy of them in cache 1, each position pushed out along its normal.
TEST_F(eDynamicModelSkinningTest, ASilhouetteWithoutVertexProgramsDrawsAnOffsetCopy)
{
    eDynamicVertCache::Uninitialize();
    const uint32_t savedCaps = eVideoPlatform::s_nCapFlags;
    eVideoPlatform::s_nCapFlags &= ~eVideoPlatform::kCapVertexShaders;
    ASSERT_TRUE(eDynamicVertCache::Initialize());
    eSilhouetteModelMtl* const outline = eSilhouetteModelMtl::New(&m_scene->pool, nullptr);
    m_scene->Register(outline);
    outline->SetDistances(0.0f, 0.5f, 100.0f, 0.5f);
    outline->SetGeometryCullFlag(eSilhouetteModelMtl::kCull_Silhouette, true);
    Cull();
    const unsigned int handle = Model().GetSkinnedChunks()[0];
    const auto* const skinned = static_cast<const eStaticMeshFullVertex*>(
        eDynamicVertCache::LockRead(eDynamicVertCache::kModels, eDynamicVertCache::GetVertexBufferStart(handle), 4));
    ASSERT_NE(skinned, nullptr);
    EXPECT_FLOAT_EQ(skinned[1].position[0], kQuadHalf);
    EXPECT_FLOAT_EQ(skinned[1].normal[1], -1.0f);

    eDrawInfo record = m_bins->GetDrawInfo(0);
    record.material = outline;
    m_recorder.Clear();
    Model().Draw(record);
    ASSERT_EQ(eDynamicVertCache::s_cache[eDynamicVertCache::kDerived].m_nUsed, 4);
    const auto* const copy = static_cast<const eStaticMeshFullVertex*>(
        eDynamicVertCache::LockRead(eDynamicVertCache::kDerived, 0, 4));
    EXPECT_FLOAT_EQ(copy[1].position[0], kQuadHalf);
    EXPECT_FLOAT_EQ(copy[1].position[1], -0.5f);
    EXPECT_FLOAT_EQ(copy[1].normal[1], -1.0f);
    const std::vector<std::string>& calls = Records();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DrawIndexed 4 0 0"), calls.end());

    delete outline;
    eDynamicVertCache::Uninitialize();
    eVideoPlatform::s_nCapFlags = savedCaps;
}
