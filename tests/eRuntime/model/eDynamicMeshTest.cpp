/*
 * Writes dynamic meshes to files, loads them into a second mesh and compares the results. The
 * files come from the mesh's own writer, from blocks put together by hand for older versions, and
 * from meshes damaged on purpose. The fixture fills m_mesh with the sample before each test, while
 * m_read starts empty and receives what is loaded. Refused data has to leave a log line and an
 * empty mesh. Name lookups and rest frames are checked on the built mesh directly, without a file
 * between.
 */
#include "eRuntime/model/eDynamicMesh.h"

#include "DynamicMeshTestSupport.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>

namespace {

// The sample has four nodes, two bones, four skin vertices and three rigid ones. Many expected
// values and out-of-range indices below rest on these sizes, so a change to the sample has to be
// followed here.
class eDynamicMeshTest : public ::testing::Test {
protected:
    void SetUp() override { BuildMesh(SampleMeshParts(), *m_mesh); }

    std::string Path(const char* name) const { return m_folder.Path(name); }

    // The parts of a version-7 or -6 file: what every version stores before the shapes.
    void WriteHierarchy(cWriteBlock& block)
    {
        // The qualified call writes just the base class part, which is a block of its own inside
        // the one the caller has open. It therefore takes the file and not the block.
        m_mesh->eMesh::Write(block.GetFile());
        block.Write(int16_t(m_mesh->GetFirstSkinnedNode()));
        for (int i = 0; i < eDynamicMesh::kNumReserved; ++i) {
            block.Write(m_mesh->GetReserved(i));
        }
        // Each array writes its own count before its records, so no counts are written here. The
        // order is the one Read expects.
        m_mesh->EditNodes().Write(block);
        m_mesh->EditBones().Write(block);
        m_mesh->EditLookAts().Write(block);
    }

    // Nothing beyond the nodes is left in mesh.
    static void ExpectNothingButNodes(const eDynamicMesh& mesh)
    {
        EXPECT_EQ(mesh.GetBoneCount(), 0);
        EXPECT_EQ(mesh.GetLookAtCount(), 0);
        EXPECT_EQ(mesh.GetCollisionShapeCount(), 0);
        EXPECT_EQ(mesh.GetVisData(), nullptr);
        EXPECT_EQ(mesh.GetExtrudedShadow(), nullptr);
        EXPECT_EQ(mesh.GetMorphTargetCount(), 0);
    }

    // The platform block closes a mesh and holds the visibility data. The single false says that
    // none follows. Callers still have the mesh's block open, so this one lies inside it.
    static void WriteEmptyPlatformBlock(cFile& file, unsigned int version)
    {
        cWriteBlock platform(file, version);
        platform.Write(false);
    }

    TemporaryDataFolder m_folder;
    PooledMesh m_mesh;
    PooledMesh m_read;
};

TEST_F(eDynamicMeshTest, TypeRecordAndDefaults)
{
    const cType* const type = eDynamicMesh::Type();
    EXPECT_EQ(cType::GetTypeFromId(28), type);
    EXPECT_STREQ(type->GetName(), "eDynamicMesh");
    EXPECT_STREQ(type->GetFriendlyName(), "Dynamic Mesh");
    EXPECT_EQ(type->GetParentType(), eMesh::Type());
    EXPECT_FALSE(type->IsAbstract());
    EXPECT_STREQ(type->GetDataDirectory(), "Meshes");
    EXPECT_STREQ(type->GetFileExtension(), "msh");
    // The mesh adds no properties of its own and shares the group of its base class.
    EXPECT_EQ(m_read->GetProperties(), eMesh::Properties());

    EXPECT_EQ(m_read->GetPositionScale(), 1024.0f);
    // Exactly 1/1024. Both scales are powers of two, so the floats can be compared without a
    // tolerance.
    EXPECT_EQ(m_read->GetInvPositionScale(), 0.0009765625f);
    EXPECT_EQ(m_read->GetNodeCount(), 0);
    EXPECT_EQ(m_read->GetBoneCount(), 0);
    EXPECT_EQ(m_read->GetLookAtCount(), 0);
    EXPECT_EQ(m_read->GetCollisionShapeCount(), 0);
    EXPECT_EQ(m_read->GetMorphTargetCount(), 0);
    EXPECT_EQ(m_read->GetVisData(), nullptr);
    EXPECT_EQ(m_read->GetExtrudedShadow(), nullptr);
    EXPECT_FALSE(m_read->HasSkin());
}

// Everything the sample holds comes back, and writing what was read gives the same bytes.
TEST_F(eDynamicMeshTest, SampleRoundTripsByteForByte)
{
    const Bytes written = WriteMesh(Path("mesh.msh"), *m_mesh);
    ASSERT_TRUE(ReadMesh(Path("mesh.msh"), *m_read));
    // Comparing the second file with the first covers the fields not checked one by one below: a
    // value lost or changed in reading would be written differently.
    EXPECT_EQ(WriteMesh(Path("again.msh"), *m_read), written);

    EXPECT_EQ(m_read->GetNumMaterials(), 3);
    EXPECT_EQ(m_read->GetFirstSkinnedNode(), 1);
    // The lowest 16-bit value, which shows that the reserved words keep their sign.
    EXPECT_EQ(m_read->GetReserved(3), -32768);
    ASSERT_EQ(m_read->GetNodeCount(), 4);
    EXPECT_EQ(m_read->GetNode(2).name, "Head");
    EXPECT_EQ(m_read->GetNode(1).restBasis, QuarterTurnZ());
    EXPECT_EQ(m_read->GetBone(1).pos, mVec3(-3, 0, -3));
    ASSERT_EQ(m_read->GetLookAtCount(), 1);
    EXPECT_EQ(m_read->GetLookAt(0).lookBasis, QuarterTurnZ());
    EXPECT_EQ(m_read->GetCollisionShapeCount(), 2);
    // The shape must point to the mesh it was loaded into, not to the one it was written from.
    EXPECT_EQ(m_read->GetCollisionShape(0)->GetOwner(), &*m_read);
    EXPECT_TRUE(m_read->HasSkin());
    // The mesh's count is that of its largest slot, not the sum of 10.
    EXPECT_EQ(m_read->GetMorphTargetCount(), 5); // slots of 2, 5 and 3 targets

    const eDynamicMeshVisData& vis = *m_read->GetVisData();
    EXPECT_EQ(vis.GetNumSkinVerts(), 4);
    EXPECT_EQ(vis.GetSkinVerts()[0].GetRunLength(), 2u);
    EXPECT_EQ(vis.GetNumRigidVerts(), 3);
    EXPECT_EQ(vis.GetRigidVerts()[2].position[0], 200);
    EXPECT_EQ(vis.GetSlot(0).morphTargets[0].verts[0].Get(2.0f), mVec3(2, 4, 6));
    EXPECT_EQ(vis.GetReserved(), 42);
    EXPECT_EQ(vis.GetName(), "vis");

    const eDynamicMeshExtrudedShadow& shadow = *m_read->GetExtrudedShadow();
    // Two vertices on nodes, one on a bone and one blended make four in all. Shadow edges and
    // faces index them as one range, so 3 is the last valid vertex.
    EXPECT_EQ(shadow.GetNodeVertCount(), 2);
    EXPECT_EQ(shadow.GetBoneVertCount(), 1);
    EXPECT_EQ(shadow.GetBlendedVertCount(), 1);
    EXPECT_EQ(shadow.GetShadowMaterial(), 3);
    EXPECT_EQ(shadow.GetBlendedVert(0).weight0, 200);
    // An edge on the border keeps its missing face.
    EXPECT_EQ(shadow.GetEdge(0).face1, eDynamicMeshExtrudedShadowEdge::kNoFace);
}

// The mesh's own fields in the order they are stored: after the mesh block, the first
// skinned node and the reserved words, then the node count and the first node's parent,
// position, basis and name.
TEST_F(eDynamicMeshTest, NodesAreStoredParentPositionBasisName)
{
    eDynamicMesh mesh(nullptr);
    Fill(mesh.EditNodes(), {MakeNode(-1, "N", mVec3(1, 2, 3), QuarterTurnZ())});
    // The two bytes differ, as do those of the reserved word, so swapped fields would show.
    mesh.SetFirstSkinnedNode(0x0102);
    mesh.SetReserved(0, 0x0304);
    const Bytes written = WriteMesh(Path("mesh.msh"), mesh);
    const Bytes expected = WriteDataFile(Path("expected.msh"), [&](cFile& file) {
        cWriteBlock block(file, 8);
        mesh.eMesh::Write(file);
        block.Write(int16_t(0x0102));
        block.Write(int16_t(0x0304));
        // The other three reserved words, left at zero.
        block.Write(3, std::array<int16_t, 3> {}.data());
        block.Write(1);
        // The parent is stored as a 32-bit value, unlike the 16-bit first skinned node. A root has
        // -1.
        block.Write(-1);
        block.Write(3, std::array<float, 3> {1, 2, 3}.data());
        // The quarter turn about z as three axes in a row: x goes to y, y to -x, and z stays.
        block.Write(9, std::array<float, 9> {0, 1, 0, -1, 0, 0, 0, 0, 1}.data());
        cName("N").Write(block);
        block.Write(0); // bones
        block.Write(0); // look-ats
        block.Write(0); // shapes
        // No extruded shadow follows.
        block.Write(false);
        WriteEmptyPlatformBlock(file, 6);
    });
    EXPECT_EQ(written, expected);
}

TEST_F(eDynamicMeshTest, Version7HasNoExtrudedShadow)
{
    WriteDataFile(Path("v7.msh"), [&](cFile& file) {
        cWriteBlock block(file, 7);
        WriteHierarchy(block);
        // Version 7 already has the present shape list, but not the flag for a shadow. The
        // platform block comes straight after the shapes, and a reader looking for the flag would
        // take its first byte from that block.
        m_mesh->EditCollisionShapes().Write(block);
        WriteEmptyPlatformBlock(file, 6);
    });
    ASSERT_TRUE(ReadMesh(Path("v7.msh"), *m_read));
    EXPECT_EQ(m_read->GetNodeCount(), 4);
    EXPECT_EQ(m_read->GetCollisionShapeIndex(cName("Head")), 1);
    EXPECT_EQ(m_read->GetExtrudedShadow(), nullptr);
    EXPECT_EQ(m_read->GetVisData(), nullptr);
}

// Version 6 keeps an older shape list that is read and dropped: entries of kind 3 carry a
// nested block, then come points with values. Reading must end where the mesh does.
TEST_F(eDynamicMeshTest, Version6DropsItsOldShapeList)
{
    const auto writeV6 = [&](cFile& file) {
        cWriteBlock block(file, 6);
        WriteHierarchy(block);
        block.Write(2);
        // One entry with the nested block and one without, so the reader has to decide from the
        // kind whether there is a block to step over.
        for (const int16_t kind : {int16_t(3), int16_t(1)}) {
            block.Write(11);
            block.Write(15, std::array<float, 15> {1, 2, 3}.data());
            block.Write(kind);
            block.Write(int16_t(4));
            if (kind == 3) {
                // The values inside mean nothing to the reader. They are there to be skipped,
                // whatever the block's length.
                cWriteBlock nested(file, 4);
                nested.Write(0xDEADBEEF);
                nested.Write(12345.0f);
            }
        }
        // One point: three floats and its value.
        block.Write(1);
        block.Write(3, std::array<float, 3> {4, 5, 6}.data());
        block.Write(77);
        WriteEmptyPlatformBlock(file, 6);
    };
    // The outer block shows where reading stopped. A list skipped by the wrong number of bytes
    // would also put the platform block in the wrong place.
    EXPECT_TRUE(WriteThenReadInOuterBlock(Path("v6.msh"), writeV6, [&](cFile& file) { return m_read->Read(file, m_read.GetPool()); }));
    EXPECT_EQ(m_read->GetNodeCount(), 4);
    // The old entries are not turned into collision shapes.
    EXPECT_EQ(m_read->GetCollisionShapeCount(), 0);
    EXPECT_EQ(m_read->GetExtrudedShadow(), nullptr);
}

// A platform block older than version 6 is stepped over: the mesh loads without visibility data.
TEST_F(eDynamicMeshTest, OlderPlatformBlockLeavesNoVisibilityData)
{
    const auto write = [&](cFile& file) {
        cWriteBlock block(file, 8);
        WriteHierarchy(block);
        block.Write(0); // shapes
        block.Write(false);
        // Version 5 with a true flag and a value behind it. If the reader looked inside, it would
        // take these bytes for visibility data. The load still succeeds, since an old platform
        // block is no error.
        cWriteBlock platform(file, 5);
        platform.Write(true);
        platform.Write(0x12345678);
    };
    EXPECT_TRUE(WriteThenReadInOuterBlock(Path("old.msh"), write, [&](cFile& file) { return m_read->Read(file, m_read.GetPool()); }));
    EXPECT_EQ(m_read->GetNodeCount(), 4);
    EXPECT_EQ(m_read->GetVisData(), nullptr);
}

TEST_F(eDynamicMeshTest, WithoutVisibilityDataThereIsNoSkin)
{
    MeshParts parts = SampleMeshParts();
    // HasSkin and the morph target count depend on the visibility data and must cope with its
    // absence.
    parts.hasVisData = false;
    BuildMesh(parts, *m_mesh);
    WriteMesh(Path("mesh.msh"), *m_mesh);
    ASSERT_TRUE(ReadMesh(Path("mesh.msh"), *m_read));
    EXPECT_EQ(m_read->GetVisData(), nullptr);
    EXPECT_FALSE(m_read->HasSkin());
    EXPECT_EQ(m_read->GetMorphTargetCount(), 0);
}

TEST_F(eDynamicMeshTest, UnacceptedVersionsAreSkipped)
{
    // The nearest versions on either side of the accepted range of 6 to 8.
    for (const unsigned int version : {5u, 9u}) {
        SCOPED_TRACE(version);
        const auto write = [&](cFile& file) {
            cWriteBlock block(file, version);
            WriteHierarchy(block);
        };
        LogCapture log;
        EXPECT_FALSE(
            WriteThenReadInOuterBlock(Path("mesh.msh"), write, [&](cFile& file) { return m_read->Read(file, m_read.GetPool()); }));
        // The file does contain four nodes, so a count of zero shows that the refusal came before
        // the hierarchy was taken over.
        EXPECT_EQ(m_read->GetNodeCount(), 0);
        EXPECT_FALSE(log.Messages().empty());
    }
}

TEST_F(eDynamicMeshTest, NodeIndexByName)
{
    // The search includes its start: Head is node 2, found from 2 but not from 3. A start outside
    // the nodes, such as -1 or the count of 4, finds nothing and must not index the array.
    for (const auto& [name, start, expected] : {
             std::tuple {"Head", 0, 2},
             std::tuple {"Head", 2, 2},
             std::tuple {"Head", 3, -1},
             std::tuple {"Root", 4, -1}, // start at the count
             std::tuple {"Root", -1, -1},
             std::tuple {"Tail", 0, -1},
             std::tuple {"", 0, -1}, // even though node 3 has an empty name
         }) {
        SCOPED_TRACE(std::string(name) + " from " + std::to_string(start));
        EXPECT_EQ(m_mesh->GetNodeIndex(cName(name), start), expected);
    }
}

TEST_F(eDynamicMeshTest, CollisionShapeIndexByName)
{
    EXPECT_EQ(m_mesh->GetCollisionShapeIndex(cName("Body")), 0);
    EXPECT_EQ(m_mesh->GetCollisionShapeIndex(cName("Head")), 1);
    EXPECT_EQ(m_mesh->GetCollisionShapeIndex(cName("Tail")), -1);
    EXPECT_EQ(m_mesh->GetCollisionShapeIndex(cName("")), -1);
    // A mesh without shapes gives -1 as well.
    EXPECT_EQ(m_read->GetCollisionShapeIndex(cName("Body")), -1);
}

// Node 3 sits 4 up from the head, turned a quarter; the head 3 along x from the spine, which
// is turned a quarter and sits 2 along y from the root.
TEST_F(eDynamicMeshTest, NodeToParentComposesRestFrames)
{
    struct Case {
        int node;
        int ancestor;
        bool found;
        mOCS frame;
    };
    // Two quarter turns about z, the spine's and that of node 3; the head adds none. For node 3 in
    // the root: (0, 0, 4) in the head is (3, 0, 4) in the spine, the spine's turn makes that (0,
    // 3, 4), and its position (0, 2, 0) gives (0, 5, 4).
    const mBasis half(mVec3(-1, 0, 0), mVec3(0, -1, 0), mVec3(0, 0, 1));
    for (const Case& c : {
             Case {3, 2, true, mOCS(mVec3(0, 0, 4), QuarterTurnZ())}, // its own parent: its rest frame
             Case {3, 1, true, mOCS(mVec3(3, 0, 4), QuarterTurnZ())},
             Case {3, 0, true, mOCS(mVec3(0, 5, 4), half)},
             Case {2, 0, true, mOCS(mVec3(0, 5, 0), QuarterTurnZ())},
             Case {3, -1, false, {}},
             Case {0, 1, false, {}}, // a root
             Case {1, 2, false, {}}, // a child is no ancestor
         }) {
        SCOPED_TRACE(std::to_string(c.node) + " in " + std::to_string(c.ancestor));
        mOCS frame;
        EXPECT_EQ(m_mesh->GetNodeToParent(c.node, c.ancestor, &frame), c.found);
        // The frame is compared just when the ancestor was found. Callers should go by the result
        // and not rely on the frame after a false.
        if (c.found) {
            EXPECT_TRUE(frame.ApproxEqual(c.frame, 1e-6f));
        }
    }
}

// A copy owns data of its own: it outlives its source, and each frees only what it holds.
TEST_F(eDynamicMeshTest, CopyOwnsItsOwnData)
{
    const Bytes written = WriteMesh(Path("mesh.msh"), *m_mesh);
    // Made through New and deleted below, so the test itself decides when the copy ends.
    eDynamicMesh* const copy = eDynamicMesh::New(m_mesh.GetPool(), nullptr);
    ASSERT_NE(copy, nullptr);
    *copy = *m_mesh;
    // Different pointers show a deep copy: shared data would be freed twice or change along with
    // the source.
    EXPECT_NE(copy->GetVisData(), m_mesh->GetVisData());
    EXPECT_NE(copy->GetExtrudedShadow(), m_mesh->GetExtrudedShadow());
    EXPECT_NE(copy->GetCollisionShape(0), m_mesh->GetCollisionShape(0));
    BuildMesh(MeshParts {}, *m_mesh); // the source lets go of everything it held
    // Written after the source was emptied, so each byte has to come from data the copy holds
    // itself.
    EXPECT_EQ(WriteMesh(Path("copy.msh"), *copy), written);
    delete copy;
}

TEST_F(eDynamicMeshTest, ReadingAgainReplacesWhatTheMeshHeld)
{
    WriteMesh(Path("mesh.msh"), *m_mesh);
    // One node and nothing else, so that whatever is left over from the sample stands out.
    MeshParts small;
    small.nodes = {MakeNode(-1, "Only", mVec3(0, 0, 0), mBasis::Identity())};
    small.firstSkinned = 0;
    small.hasVisData = false;
    small.hasShadow = false;
    // m_read first serves to write the small file. It then loads the sample and, over that, the
    // small mesh.
    BuildMesh(small, *m_read);
    WriteMesh(Path("small.msh"), *m_read);

    ASSERT_TRUE(ReadMesh(Path("mesh.msh"), *m_read));
    ASSERT_TRUE(ReadMesh(Path("small.msh"), *m_read));
    EXPECT_EQ(m_read->GetNodeCount(), 1);
    ExpectNothingButNodes(*m_read);
}

// Data whose counts or indices leave the arrays they name is refused as a whole: the read
// fails with a log line and the mesh holds nothing of it, nor of what it held before.
TEST_F(eDynamicMeshTest, DataThatDoesNotFitIsRefused)
{
    using Damage = std::function<void(MeshParts&)>;
    // The return type is spelled out because a deduced one would be a copy, and the damage would
    // then miss the parts.
    const auto skinList = [](MeshParts& p) -> eDynamicMeshVisSkinTriList& { return p.slots[0].skinLists[0]; };
    // Each case breaks one rule in an otherwise sound sample, mostly by an index one past the end:
    // 4 for nodes and vertices, 2 for bones and shadow faces. Bones take consecutive nodes from
    // the first skinned one, so with two bones a start of 3 would need node 4, which does not
    // exist.
    const std::tuple<const char*, Damage> cases[] = {
        // The hierarchy.
        {"parent after its child", [](MeshParts& p) { p.nodes[1].parent = 2; }},
        {"parent is the node", [](MeshParts& p) { p.nodes[2].parent = 2; }},
        {"parent below -1", [](MeshParts& p) { p.nodes[1].parent = -2; }},
        {"bones beyond the nodes", [](MeshParts& p) { p.firstSkinned = 3; }},
        {"negative first skinned node", [](MeshParts& p) { p.firstSkinned = -1; }},
        {"more bones than the skinning holds",
            [](MeshParts& p) {
                // Starting at node 0 with as many nodes as bones keeps the bones within the nodes,
                // so that only the limit on bones is broken.
                p.firstSkinned = 0;
                p.nodes.resize(256, MakeNode(-1, "", mVec3(0, 0, 0), mBasis::Identity()));
                p.bones.resize(256);
            }},
        {"look-at beyond the nodes", [](MeshParts& p) { p.lookAts[0].node = 4; }},
        {"negative look-at node", [](MeshParts& p) { p.lookAts[0].node = -1; }},
        // The visibility data.
        {"skin list beyond the skin vertices", [&](MeshParts& p) { skinList(p).firstVert = 1; }},
        {"bone groups that do not add up", [&](MeshParts& p) { skinList(p).groupCounts[2] = 0; }},
        {"one-bone run beyond its group", [](MeshParts& p) { SetRunLength(p.skinVerts[0], 3); }},
        {"one-bone run of no vertices", [](MeshParts& p) { SetRunLength(p.skinVerts[0], 0); }},
        {"skin list beyond the indices", [&](MeshParts& p) { skinList(p).startIndex = 4; }},
        {"index beyond the skin list", [](MeshParts& p) { p.indices[1] = 4; }},
        {"strip cut in a triangle list", [](MeshParts& p) { p.indices[1] = 0xFFFF; }},
        {"rigid list beyond the rigid vertices", [](MeshParts& p) { p.slots[1].triLists[0].firstVert = 1; }},
        {"index beyond the rigid list", [](MeshParts& p) { p.indices[8] = 3; }},
        {"rigid list on a missing node", [](MeshParts& p) { p.slots[1].triLists[0].node = 4; }},
        {"run on a missing bone", [](MeshParts& p) { p.skinVerts[0].bone0 = 2; }},
        {"blended vertex on a missing bone", [](MeshParts& p) { p.skinVerts[3].bone2 = 2; }},
        {"more morph targets than a model's mask", [](MeshParts& p) { p.slots[2].morphTargets.resize(33); }},
        {"morph vertex beyond the skinned vertices", [](MeshParts& p) { p.slots[0].morphTargets[0].verts[0].vert = 4; }},
        {"morph target in a slot without skin", [](MeshParts& p) { p.slots[1].morphTargets[0].verts = {{{1, 1, 1}, 0}}; }},
        {"morphed slot larger than the working copy",
            [&](MeshParts& p) {
                // One vertex more than the working copy holds. Slot 0 still has its morph targets,
                // which is what makes the limit apply to it.
                const int verts = eDynamicMeshVisData::kMaxMorphVerts + 1;
                p.skinVerts.assign(size_t(verts), SkinVert(1, 0, 0, 0, 0, 0));
                // A single run covers all the vertices, and the group count below agrees with it.
                SetRunLength(p.skinVerts[0], verts);
                // Clearing the list drops its triangles and the old group counts, so nothing but
                // its size is left to refuse.
                skinList(p) = {};
                skinList(p).numVerts = uint16_t(verts);
                skinList(p).groupCounts[0] = uint16_t(verts);
            }},
        // The extruded shadow.
        {"shadow vertices beyond the working storage",
            [](MeshParts& p) { p.shadowBlended.resize(eDynamicMeshExtrudedShadow::kMaxVerts); }},
        {"shadow faces beyond the working storage",
            [](MeshParts& p) { p.shadowFaces.resize(eDynamicMeshExtrudedShadow::kMaxFaces + 1); }},
        {"shadow edges beyond the working storage",
            [](MeshParts& p) { p.shadowEdges.resize(eDynamicMeshExtrudedShadow::kMaxEdges + 1); }},
        {"shadow edge on a missing vertex", [](MeshParts& p) { p.shadowEdges[2].vert1 = 4; }},
        {"shadow edge on a missing face", [](MeshParts& p) { p.shadowEdges[1].face1 = 2; }},
        {"shadow edge face below -1", [](MeshParts& p) { p.shadowEdges[1].face1 = -2; }},
        {"shadow face on a missing vertex", [](MeshParts& p) { p.shadowFaces[1].verts[2] = 4; }},
        {"node run beyond its group", [](MeshParts& p) { p.shadowSingles[0].runLength = 3; }},
        {"node run of no vertices", [](MeshParts& p) { p.shadowSingles[0].runLength = 0; }},
        {"node run on a missing node", [](MeshParts& p) { p.shadowSingles[0].index = 4; }},
        {"bone run on a missing bone", [](MeshParts& p) { p.shadowSingles[2].index = 2; }},
        {"shadow blended vertex on a missing bone", [](MeshParts& p) { p.shadowBlended[0].bone1 = 2; }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        MeshParts parts = SampleMeshParts();
        damage(parts);
        const PooledMesh damaged;
        // Building and writing do not check the data, so the damage reaches the file and it is the
        // read that must find it.
        BuildMesh(parts, *damaged);
        WriteMesh(Path("damaged.msh"), *damaged);
        // The mesh is filled before the read, so the checks below also show that a refused load
        // drops the earlier contents.
        BuildMesh(SampleMeshParts(), *m_read);

        // Capturing starts after the building and writing, so a message found here comes from the
        // read.
        LogCapture log;
        EXPECT_FALSE(ReadMesh(Path("damaged.msh"), *m_read));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(m_read->GetNodeCount(), 0);
        ExpectNothingButNodes(*m_read);
    }
}

// The limits themselves are accepted.
TEST_F(eDynamicMeshTest, DataAtTheLimitsLoads)
{
    MeshParts parts = SampleMeshParts();
    // The added targets are empty, which is allowed. Slot 2 now has the most targets and so sets
    // the mesh's count.
    parts.slots[2].morphTargets.resize(eDynamicMeshVisData::kMaxMorphTargets);
    // The limit covers all shadow vertices together, so the one-weight ones are taken off to
    // arrive exactly at it.
    parts.shadowBlended.resize(eDynamicMeshExtrudedShadow::kMaxVerts - parts.shadowSingles.size());
    parts.shadowFaces.resize(eDynamicMeshExtrudedShadow::kMaxFaces);
    parts.shadowEdges.resize(eDynamicMeshExtrudedShadow::kMaxEdges);
    parts.strips = true;
    // The same value at the same place is refused in a triangle list. With strips on, it ends a
    // strip and is not checked as a vertex index.
    parts.indices[1] = 0xFFFF; // a strip cut
    BuildMesh(parts, *m_mesh);
    WriteMesh(Path("mesh.msh"), *m_mesh);
    ASSERT_TRUE(ReadMesh(Path("mesh.msh"), *m_read));
    EXPECT_EQ(m_read->GetMorphTargetCount(), eDynamicMeshVisData::kMaxMorphTargets);
    EXPECT_EQ(m_read->GetExtrudedShadow()->GetVertCount(), eDynamicMeshExtrudedShadow::kMaxVerts);
}

} // namespace
