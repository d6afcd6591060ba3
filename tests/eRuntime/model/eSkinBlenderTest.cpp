#include "eRuntime/model/eSkinBlender.h"

#include "DynamicMeshSample.h"

#include "eRuntime/geom/eStaticMeshVisData.h"

#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kScale = 1024.0f;

// Bone 0 moves +1 in x, bone 1 turns x into y, bone 2 moves +2 in z, bone 3 moves +3 in y;
// every other entry of the table is the identity.
std::vector<mOCS> Bones()
{
    std::vector<mOCS> bones(eSkinBlender::kBoneTableSize, mOCS::Identity());
    bones[0].origin = mVec3(1, 0, 0);
    bones[1].basis = QuarterTurnZ();
    bones[2].origin = mVec3(0, 0, 2);
    bones[3].origin = mVec3(0, 3, 0);
    return bones;
}

// A vertex at x = 1 with normal +z (or +x), on the given bones and stored weights.
eDynamicMeshSkinVert SkinVert(std::initializer_list<uint8_t> bones, std::initializer_list<uint8_t> weights,
    bool normalAlongX = false)
{
    eDynamicMeshSkinVert vert;
    vert.pos[0] = int16_t(kScale);
    vert.normal[normalAlongX ? 0 : 2] = 64;
    const uint8_t* bone = bones.begin();
    vert.bone0 = bones.size() > 0 ? bone[0] : 0;
    vert.bone1 = bones.size() > 1 ? bone[1] : 0;
    vert.bone2 = bones.size() > 2 ? bone[2] : 0;
    vert.bone3 = bones.size() > 3 ? bone[3] : 0;
    int i = 0;
    for (const uint8_t w : weights) {
        vert.weights[i++] = w;
    }
    return vert;
}

struct Skinned {
    std::vector<eStaticMeshFullVertex> full;
    std::vector<eStaticMeshCompactVertex> packed;
};

Skinned Skin(const std::vector<eDynamicMeshSkinVert>& verts, std::initializer_list<int> groups)
{
    std::vector<eDynamicMeshTexCoord> texCoords(verts.size(), eDynamicMeshTexCoord {512, -256});
    eSkinBlender::eSource source;
    source.verts = verts.data();
    source.texCoords = texCoords.data();
    int g = 0;
    for (const int count : groups) {
        source.groupCounts[g++] = count;
    }
    source.invPositionScale = 1.0f / kScale;
    source.positionScale = kScale;
    const std::vector<mOCS> bones = Bones();
    Skinned out;
    out.full.resize(size_t(source.GetVertCount()));
    out.packed.resize(size_t(source.GetVertCount()));
    eSkinBlender::BlendFull(source, bones.data(), out.full.data());
    eSkinBlender::BlendPacked(source, bones.data(), out.packed.data());
    return out;
}

void ExpectVertex(const eStaticMeshFullVertex& vertex, const mVec3& position, const mVec3& normal)
{
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(vertex.position[c], position[c], 1e-5f) << "position " << c;
        EXPECT_NEAR(vertex.normal[c], normal[c], 1e-5f) << "normal " << c;
    }
}

struct BlendCase {
    const char* name;
    int group; // 0: one bone ... 3: four bones
    eDynamicMeshSkinVert vert;
    mVec3 position;
    mVec3 normal;
};

} // namespace

TEST(eSkinBlenderTest, EachGroupBlendsItsBonesByTheStoredWeights)
{
    const float w128 = 128 / 255.0f;
    const float w64 = 64 / 255.0f;
    const float w63 = 63 / 255.0f;
    const BlendCase cases[] = {
        {"one bone moves", 0, SkinVert({0}, {1, 0, 0}), mVec3(2, 0, 0), mVec3(0, 0, 1)},
        {"one bone turns the normal", 0, SkinVert({1}, {1, 0, 0}, true), mVec3(0, 1, 0), mVec3(0, 1, 0)},
        {"two bones", 1, SkinVert({0, 1}, {51, 204}), mVec3(0.4f, 0.8f, 0), mVec3(0, 0, 1)},
        // Weights are used as stored: a short sum shrinks the normal too.
        {"two bones, weights not renormalised", 1, SkinVert({0, 1}, {51, 51}), mVec3(0.4f, 0.2f, 0),
            mVec3(0, 0, 0.4f)},
        {"three bones", 2, SkinVert({0, 1, 2}, {51, 102, 102}), mVec3(0.8f, 0.4f, 0.8f), mVec3(0, 0, 1)},
        {"four bones, no weight left for the last", 3, SkinVert({0, 1, 2, 3}, {128, 64, 63}),
            mVec3(2 * w128 + w63, w64, 2 * w63), mVec3(0, 0, 1)},
        {"four bones, all weight on the last", 3, SkinVert({0, 1, 2, 3}, {0, 0, 0}), mVec3(1, 3, 0), mVec3(0, 0, 1)},
        // An index past the mesh's bones reads the table's identity, never past it.
        {"bone 255", 3, SkinVert({0, 0, 0, 255}, {0, 0, 0}), mVec3(1, 0, 0), mVec3(0, 0, 1)},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        eDynamicMeshSkinVert vert = c.vert;
        if (c.group == 0) {
            SetRunLength(vert, 1);
        }
        int groups[4] = {};
        groups[c.group] = 1;
        const Skinned out = Skin({vert}, {groups[0], groups[1], groups[2], groups[3]});
        ExpectVertex(out.full[0], c.position, c.normal);
    }
}

// The groups follow one another in storage order, each with its own bone count.
TEST(eSkinBlenderTest, GroupsFollowInStorageOrder)
{
    std::vector<eDynamicMeshSkinVert> verts = {
        SkinVert({0}, {}), SkinVert({0, 1}, {0, 255}), SkinVert({0, 1, 2}, {0, 0, 255}), SkinVert({0, 1, 2, 3}, {0, 0, 0})};
    SetRunLength(verts[0], 1);
    const Skinned out = Skin(verts, {1, 1, 1, 1});
    ExpectVertex(out.full[0], mVec3(2, 0, 0), mVec3(0, 0, 1));
    ExpectVertex(out.full[1], mVec3(0, 1, 0), mVec3(0, 0, 1));
    ExpectVertex(out.full[2], mVec3(1, 0, 2), mVec3(0, 0, 1));
    ExpectVertex(out.full[3], mVec3(1, 3, 0), mVec3(0, 0, 1));
}

TEST(eSkinBlenderTest, OneBoneRunsShareTheirFirstVertexsBone)
{
    struct RunCase {
        const char* name;
        std::vector<uint32_t> runLengths; // of the vertices that start a run, 0 for none
        std::vector<mVec3> positions;
    };
    // Vertex i names bone i % 2; a run uses the bone of its first vertex.
    const RunCase cases[] = {
        {"runs of two and one", {2, 0, 1}, {mVec3(2, 0, 0), mVec3(2, 0, 0), mVec3(2, 0, 0)}},
        {"runs of one", {1, 1, 1}, {mVec3(2, 0, 0), mVec3(0, 1, 0), mVec3(2, 0, 0)}},
        // Lengths the reader refuses stay inside the group: too long ends with the group,
        // zero counts as one.
        {"a run past the group", {7, 0, 0}, {mVec3(2, 0, 0), mVec3(2, 0, 0), mVec3(2, 0, 0)}},
        {"a run of zero", {0, 0, 0}, {mVec3(2, 0, 0), mVec3(0, 1, 0), mVec3(2, 0, 0)}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<eDynamicMeshSkinVert> verts;
        for (size_t i = 0; i < c.runLengths.size(); ++i) {
            verts.push_back(SkinVert({uint8_t(i % 2)}, {}));
            SetRunLength(verts.back(), c.runLengths[i]);
        }
        // A two-bone vertex after the group shows where the one-bone group ended.
        verts.push_back(SkinVert({3, 3}, {255, 0}));
        const Skinned out = Skin(verts, {3, 1, 0, 0});
        for (size_t i = 0; i < c.positions.size(); ++i) {
            ExpectVertex(out.full[i], c.positions[i], mVec3(0, 0, 1));
        }
        ExpectVertex(out.full[3], mVec3(1, 3, 0), mVec3(0, 0, 1));
    }
}

TEST(eSkinBlenderTest, PackedVerticesHoldScaledPositionsNormalsAndTheStoredTexCoords)
{
    std::vector<eDynamicMeshSkinVert> verts = {SkinVert({0, 0, 0, 2}, {0, 0, 0})};
    verts[0].pos[1] = int16_t(-0.5f * kScale);
    const Skinned out = Skin(verts, {0, 0, 0, 1});
    const eStaticMeshCompactVertex& packed = out.packed[0];
    EXPECT_EQ(packed.position[0], 1024);
    EXPECT_EQ(packed.position[1], -512);
    EXPECT_EQ(packed.position[2], 2048);
    EXPECT_EQ(packed.normal[0], 0);
    EXPECT_EQ(packed.normal[2], 16384);
    EXPECT_EQ(packed.u, 512); // 0.5
    EXPECT_EQ(packed.v, -256);
    EXPECT_FLOAT_EQ(out.full[0].uv[0], 0.5f);
    EXPECT_FLOAT_EQ(out.full[0].uv[1], -0.25f);
}

// A pose that carries a vertex beyond what 16 bits hold must not wrap it to the far side.
TEST(eSkinBlenderTest, PackedPositionsBeyondSixteenBitsSaturate)
{
    std::vector<eDynamicMeshSkinVert> verts = {SkinVert({3}, {}), SkinVert({3}, {})};
    verts[0].pos[1] = 32000; // 31.25 + 3 units
    verts[1].pos[1] = -32000;
    SetRunLength(verts[0], 1);
    SetRunLength(verts[1], 1);
    const Skinned out = Skin(verts, {2, 0, 0, 0});
    EXPECT_EQ(out.packed[0].position[1], 32767);
    EXPECT_EQ(out.packed[1].position[1], int16_t(-28928)); // -31.25 + 3 units
    EXPECT_NEAR(out.full[0].position[1], 34.25f, 1e-4f);
}

TEST(eSkinBlenderTest, MorphMovesTheNamedVerticesInModelUnits)
{
    eDynamicMeshMorphTarget target;
    target.scale = 2.0f;
    Fill(target.verts, {{{10, 0, -5}, 0}, {{-100, 1, 0}, 1}, {{1, 1, 1}, 2}});
    std::vector<eDynamicMeshSkinVert> work(2);
    work[0].pos[0] = 1024;
    work[0].pos[2] = -1024;
    work[1].pos[0] = -1024;
    eSkinBlender::Morph(target, 0.5f, 1.0f / kScale, kScale, work.data(), 2);
    EXPECT_EQ(work[0].pos[0], 6144); // (1 + 10 × 0.5) units
    EXPECT_EQ(work[0].pos[1], 0);
    EXPECT_EQ(work[0].pos[2], -3584); // (-1 - 5 × 0.5) units
    // Past 16 bits the position saturates; the offset naming vertex 2 of 2 is left out.
    EXPECT_EQ(work[1].pos[0], -32768);
    EXPECT_EQ(work[1].pos[1], 512);
}
