/*
 * Builds small grid meshes and checks how they are stored, which blocks the reader accepts and
 * what their queries answer. The fixture builds a fresh 128-triangle ground before each test.
 * Tests of the reader copy that ground's arrays, alter the copy, write it as a block by hand and
 * read it into a second shape, so the ground stays whole for comparison. Query tests either walk
 * the tree from its root or name one leaf directly through the collision info, and the last test
 * calls the support function on a bare triangle without any mesh.
 */
#include "eRuntime/collision/shape/eMeshShape.h"

#include "MeshColliderBuilder.h"
#include "ShapeTestSupport.h"
#include "TerrainRayCast.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/eContactCollector.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// Leaf queries take their leaf number from the info's primitive field, so this picks the leaf
// without a tree walk. The number is cut to 16 bits.
eCollisionInfo LeafInfo(int leaf)
{
    eCollisionInfo info;
    info.primitive = static_cast<uint16_t>(leaf);
    return info;
}

// A gently rolling 8 × 8-cell ground from (−4, −4), 128 triangles.
MeshSource Ground()
{
    // The xy term twists the surface, so neighbouring triangles lie in different planes, unlike on
    // a flat grid. At (4, 4) the height is 0.4 + 0.8 = 1.2.
    return GridMesh(8, 8, 1.0f, -4.0f, -4.0f, [](float x, float y) { return 0.1f * x + 0.05f * x * y; });
}

// The arrays of a mesh block, to spell out blocks the writer would never make.
struct MeshArrays {
    cArray<mVec3> vertices;
    cArray<mPlane> planes;
    cArray<eMeshTri> triangles;
    cArray<mBox> boxes;
    cArray<eMeshNode> nodes;
    cArray<eMeshLeaf> leaves;

    // Takes its own copies, so a test can spoil them and still build the next set from the same
    // shape.
    explicit MeshArrays(const eMeshShape& shape)
    {
        vertices = shape.GetVertices();
        planes = shape.GetPlanes();
        triangles = shape.GetTriangles();
        boxes = shape.GetNodeBoxes();
        nodes = shape.GetNodes();
        leaves = shape.GetLeaves();
    }
};

class eMeshShapeTest : public ShapeFileFixture {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs on a ground that
    // failed to build.
    void SetUp() override { ASSERT_TRUE(MeshColliderBuilder::Build(Ground(), &m_ground)); }

    // Writes a block by hand around the given arrays and returns whether the shape could read it.
    // The base part and the bounds still come from the intact ground, so the arrays and the
    // version are all that a case varies.
    bool ReadBlock(unsigned int version, const MeshArrays& arrays, eMeshShape* read)
    {
        return WriteThenRead(
            [&](cFile& file) {
                cWriteBlock block(file, version);
                // The qualified call writes just the base shape's part; a plain Write would add
                // the ground's own mesh block. The fields after it must keep this order, since the
                // reader takes them by position.
                m_ground.eShape::Write(file);
                block.Write(uint16_t {3});
                m_ground.GetBounds().Write(block);
                arrays.vertices.Write(block);
                arrays.planes.Write(block);
                arrays.triangles.Write(block);
                arrays.boxes.Write(block);
                arrays.nodes.Write(block);
                arrays.leaves.Write(block);
            },
            [&](cFile& file) { return read->Read(file, &m_pool); });
    }

    eMeshShape m_ground {nullptr};
};

TEST_F(eMeshShapeTest, NodeCodesNameChildrenOrLeaves)
{
    struct Case {
        uint16_t code;
        bool inner;
        int index;
        int children;
    };
    // The low 13 bits are the index and the top three mark children. 0xE005 has all three set and
    // index 5; 0xA005 has two set; 0x2007 has one; 0x1FFF has none, so it names leaf 8191, the
    // largest index that fits.
    const Case cases[] = {{0xE005, true, 5, 3}, {0xA005, true, 5, 2}, {0x2007, true, 7, 1}, {0x1FFF, false, 8191, 0}};
    for (const Case& c : cases) {
        eMeshNode node;
        node.code = c.code;
        EXPECT_EQ(node.IsInner(), c.inner) << c.code;
        EXPECT_EQ(node.GetIndex(), c.index) << c.code;
        if (c.inner) {
            EXPECT_EQ(node.GetChildCount(), c.children) << c.code;
        }
    }
}

// The builder keeps each leaf to one surface slot, the one its triangles were given, and
// stores every triangle once, however the slots interleave.
TEST_F(eMeshShapeTest, BuilderLeavesHoldTrianglesOfOneSurface)
{
    MeshSource mesh = GridMesh(4, 4, 1.0f, 0, 0, [](float, float) { return 0.0f; });
    std::map<std::array<uint16_t, 3>, uint8_t> slotOf;
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        // Of the 32 triangles, 11 get slot 1 (0, 3, … 30), number 7 alone gets slot 2 and the
        // other 20 get slot 0. Neighbours therefore mostly differ, and one slot has a single
        // triangle to fill its leaf.
        mesh.surfaces.push_back(t % 3 == 0 ? 1 : (t == 7 ? 2 : 0));
        // The key is the ordered corner triple, so the lookup below also requires the builder to
        // keep vertex numbers and the starting corner of each triangle.
        slotOf[mesh.triangles[t]] = mesh.surfaces.back();
    }
    eMeshShape shape {nullptr};
    ASSERT_TRUE(MeshColliderBuilder::Build(mesh, &shape));
    int stored = 0;
    for (int l = 0; l < shape.GetLeaves().GetSize(); ++l) {
        const eMeshLeaf& leaf = shape.GetLeaves()[l];
        for (int t = leaf.firstTri; t < leaf.firstTri + leaf.GetTriCount(); ++t) {
            const eMeshTri& triangle = shape.GetTriangles()[t];
            const std::array<uint16_t, 3> corners {triangle.vertices[0], triangle.vertices[1], triangle.vertices[2]};
            // Checked before the lookup because operator[] would insert an unknown triangle with
            // slot 0, which could then pass as a match.
            ASSERT_TRUE(slotOf.contains(corners)) << "leaf " << l;
            EXPECT_EQ(leaf.surface, slotOf[corners]) << "leaf " << l << ", triangle " << t;
            ++stored;
        }
    }
    // The sum over the leaf runs is 32 here; a triangle left out of the runs, or one counted
    // twice, would shift it.
    EXPECT_EQ(stored, int(mesh.triangles.size()));
}

TEST_F(eMeshShapeTest, BlockRoundTripsEveryArray)
{
    m_ground.SetName(cName("ground"));
    eMeshShape read(nullptr);
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { m_ground.Write(file); },
        [&](cFile& file) { return read.Read(file, &m_pool); }));
    EXPECT_EQ(read.GetName(), cName("ground"));
    EXPECT_EQ(read.GetNumSurfaces(), 1);
    ASSERT_EQ(read.GetTriangles().GetSize(), 128);
    ASSERT_EQ(read.GetLeaves().GetSize(), m_ground.GetLeaves().GetSize());
    for (int i = 0; i < 128; ++i) {
        const eMeshTri& a = read.GetTriangles()[i];
        const eMeshTri& b = m_ground.GetTriangles()[i];
        EXPECT_TRUE(a.vertices[0] == b.vertices[0] && a.vertices[2] == b.vertices[2] && a.plane == b.plane &&
            a.mask == b.mask) << i;
    }
    for (int i = 0; i < read.GetLeaves().GetSize(); ++i) {
        const eMeshLeaf& a = read.GetLeaves()[i];
        const eMeshLeaf& b = m_ground.GetLeaves()[i];
        EXPECT_TRUE(a.count == b.count && a.firstTri == b.firstTri && a.box == b.box) << i;
    }
    EXPECT_EQ(read.GetNodes().GetSize(), m_ground.GetNodes().GetSize());
    EXPECT_NEAR(read.GetBoundingRadius(), m_ground.GetBoundingRadius(), 1e-6f);
    // A ground corner is sqrt(32), about 5.66, from the origin in plan. Its height adds to that:
    // at (4, 4, 1.2) the distance is sqrt(33.44), about 5.78, so a radius that ignored z would
    // fail.
    EXPECT_GT(read.GetBoundingRadius(), std::sqrt(32.0f));
}

// Indices that leave their arrays, trees that loop or run too deep, and unknown versions
// are refused with a log line; the shape keeps what it held.
TEST_F(eMeshShapeTest, ReadRefusesIndicesOutsideTheMesh)
{
    struct Case {
        const char* name;
        unsigned int version;
        std::function<void(MeshArrays&)> spoil;
    };
    // Some spoilt values sit just past a limit. A leaf run starting at 125 has only three
    // triangles left of 128. Code 0xC000 in node 1 puts its children at node 0, which makes a
    // loop. Three children starting at size - 2 end at index size, one past the last node.
    const Case cases[] = {
        {"a vertex index", 4,
            [](MeshArrays& a) { a.triangles[5].vertices[1] = static_cast<uint16_t>(a.vertices.GetSize()); }},
        {"a plane index", 4, [](MeshArrays& a) { a.triangles[0].plane = 0xFFFF; }},
        {"a leaf's run past the triangles", 4, [](MeshArrays& a) { a.leaves[0].firstTri = 125; }},
        {"a leaf's box", 4, [](MeshArrays& a) { a.leaves[1].box = static_cast<uint16_t>(a.boxes.GetSize()); }},
        {"a node's box", 4, [](MeshArrays& a) { a.nodes[2].box = 0xFFFF; }},
        {"children before their parent", 4, [](MeshArrays& a) { a.nodes[1].code = 0xC000; }},
        {"children past the nodes", 4,
            [](MeshArrays& a) { a.nodes[0].code = static_cast<uint16_t>(0xE000 | (a.nodes.GetSize() - 2)); }},
        {"a leaf run without its last leaf", 4,
            [](MeshArrays& a) {
                // Masking with kCountMask keeps the triangle counts but clears the bit that ends a
                // run of leaves, so no run has an end.
                for (int i = 0; i < a.leaves.GetSize(); ++i) {
                    a.leaves[i].count &= eMeshLeaf::kCountMask;
                }
            }},
        {"version 5", 5, [](MeshArrays&) {}},
        {"version 2", 2, [](MeshArrays&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshArrays arrays(m_ground);
        c.spoil(arrays);
        eMeshShape read(nullptr);
        // The target already holds a mesh of two triangles, so a refused read that had replaced
        // any of it would show up as a count other than 2.
        ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(1, 1, 1.0f, 0, 0, [](float, float) { return 0.0f; }), &read));
        // Capture begins after the build, so the messages checked below can only come from the
        // block's round trip.
        LogCapture log;
        EXPECT_FALSE(ReadBlock(c.version, arrays, &read));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(read.GetTriangles().GetSize(), 2) << "the shape keeps its mesh";
    }
    // The control case: it shows that the refusals above come from the spoilt values and not from
    // the way ReadBlock lays out a block.
    eMeshShape read(nullptr);
    EXPECT_TRUE(ReadBlock(4, MeshArrays(m_ground), &read)) << "the unspoilt block reads";
}

// A tree whose chain of single children runs deeper than the walk's stack is refused.
TEST_F(eMeshShapeTest, ReadRefusesTreesDeeperThanTheWalk)
{
    // Tests both sides of the limit: a chain of exactly kMaxTreeDepth steps must read, and one
    // step more must not.
    for (const int depth : {eMeshShape::kMaxTreeDepth, eMeshShape::kMaxTreeDepth + 1}) {
        MeshArrays arrays(m_ground);
        arrays.nodes.SetSize(depth + 1, eMeshNode {});
        for (int i = 0; i < depth; ++i) {
            // The top bits 100 mark one child, and the index points to the next node, so each node
            // leads only to its successor.
            arrays.nodes[i].code = static_cast<uint16_t>(0x8000 | (i + 1));
        }
        // With no child bits set, code 0 ends the chain at leaf 0, so depth is all that separates
        // the two cases.
        arrays.nodes[depth].code = 0;
        eMeshShape read(nullptr);
        LogCapture log;
        EXPECT_EQ(ReadBlock(4, arrays, &read), depth <= eMeshShape::kMaxTreeDepth) << depth;
    }
}

// Version 3 wound its triangles from another corner: each read triangle is a turn of the
// stored one, its mask turned with it.
TEST_F(eMeshShapeTest, OldVersionTurnsTrianglesWithTheirMasks)
{
    MeshArrays arrays(m_ground);
    // One lone bit makes the turning visible: a mask with equal bits looks the same after each
    // turn, so a reader that left it unturned would go unnoticed.
    arrays.triangles[0].mask = 1; // the edge from the first corner only
    eMeshShape read(nullptr);
    ASSERT_TRUE(ReadBlock(3, arrays, &read));
    for (int i = 0; i < arrays.triangles.GetSize(); ++i) {
        eMeshTri turned = arrays.triangles[i];
        bool matched = false;
        // Tries the stored triangle as it is, then turned once and twice. A mirrored triangle
        // matches none of these, so a reader that flipped the winding fails.
        for (int turn = 0; turn < 3 && !matched; ++turn) {
            const eMeshTri& got = read.GetTriangles()[i];
            matched = got.vertices[0] == turned.vertices[0] && got.vertices[1] == turned.vertices[1] &&
                got.vertices[2] == turned.vertices[2] && got.mask == turned.mask;
            const uint16_t last = turned.vertices[2];
            turned.vertices[2] = turned.vertices[1];
            turned.vertices[1] = turned.vertices[0];
            turned.vertices[0] = last;
            // Turns bits 0–2 and bits 3–5 separately, each within its own group. 27 keeps the bits
            // that moved down inside their group, and 9 picks the lowest bit of each, which wraps
            // to the top. Mask 1 becomes 4, then 2, then 1 again.
            turned.mask = static_cast<uint16_t>(((turned.mask >> 1) & 27) | ((turned.mask & 9) << 2));
        }
        EXPECT_TRUE(matched) << i;
    }
}

// The walk reaches every leaf once; a ray's walk finds the leaf it hits, front faces only.
TEST_F(eMeshShapeTest, WalkAndRayFindTheHitLeaf)
{
    std::set<int> leaves;
    // The box test answers 1 for each box, so no branch is pruned, and the set can only reach the
    // leaf count if every leaf was visited. A repeated leaf makes insert report false, which is
    // passed back to the walk.
    m_ground.VisitLeaves(1, [](const mBox&) { return 1; }, [&](int leaf, int) { return leaves.insert(leaf).second; });
    EXPECT_EQ(static_cast<int>(leaves.size()), m_ground.GetLeaves().GetSize());

    const auto cast = [&](const mRay& ray, mVec3* outPoint) {
        const TerrainRayHit hit = CastThroughMesh(m_ground, ray);
        *outPoint = hit.point;
        return hit.primitive;
    };
    mVec3 point;
    ASSERT_GE(cast(mRay(mVec3(1.3f, -2.2f, 10), mVec3(0, 0, -1), 20.0f), &point), 0);
    // The formula gives 0.13 - 0.143 = -0.013 at this spot. The mesh has flat triangles where the
    // formula curves, and over a unit cell they differ by up to 0.05 / 4 = 0.0125, hence the wide
    // tolerance.
    EXPECT_NEAR(point.z, 0.1f * 1.3f + 0.05f * 1.3f * -2.2f, 0.02f);
    EXPECT_EQ(cast(mRay(mVec3(1.3f, -2.2f, -10), mVec3(0, 0, 1), 20.0f), &point), -1) << "back faces";
    // The ground ends at 4 in both directions, so a ray down at (5, 5) passes it by.
    EXPECT_EQ(cast(mRay(mVec3(5, 5, 10), mVec3(0, 0, -1), 20.0f), &point), -1) << "beside the mesh";
}

// A last leaf without triangles answers nothing; a leaf number outside the mesh neither.
TEST_F(eMeshShapeTest, EmptyAndMissingLeavesAnswerNothing)
{
    MeshArrays arrays(m_ground);
    // The leaf has no triangles but still carries the bit that ends its run, so the reader accepts
    // the block and the queries have to cope with the empty leaf.
    arrays.leaves[0].count = eMeshLeaf::kLastBit;
    eMeshShape empty(nullptr);
    ASSERT_TRUE(ReadBlock(4, arrays, &empty));
    const mSphere sphere(mVec3(0, 0, 0), 5.0f);
    const mCollideInfo sweep(mVec3(0, 0, 10), mVec3(0, 0, -10));
    // The second number is the leaf count itself, the first index past the end.
    for (const int leaf : {0, empty.GetLeaves().GetSize()}) {
        SCOPED_TRACE(leaf);
        mVec3 point;
        mVec3 normal;
        float distance = 0.0f;
        EXPECT_FALSE(empty.CastRay(mRay(mVec3(0, 0, 10), mVec3(0, 0, -1), 20), LeafInfo(leaf), &point, &normal,
            &distance));
        EXPECT_FALSE(empty.CastSphere(sphere, sweep, LeafInfo(leaf), &point, &normal, &distance));
        eContactCollector collector;
        EXPECT_FALSE(empty.GetSweptContacts(1, &sphere, &sweep, LeafInfo(leaf), &collector));
        EXPECT_FALSE(empty.GetEmbedContacts(1, &sphere, LeafInfo(leaf), &collector));
    }
}

// The sphere's sweep and rest honour the triangle masks: the seams of flat ground give no
// edge contacts, the open rim of the ground does.
TEST_F(eMeshShapeTest, SphereQueriesHonourTheMasks)
{
    eMeshShape flat(nullptr);
    ASSERT_TRUE(MeshColliderBuilder::Build(GridMesh(2, 1, 1.0f, 0, 0, [](float, float) { return 0.0f; }), &flat, 8));
    // The queries below name leaf 0 alone, so all four triangles have to be in it; otherwise
    // contacts from the other leaf would be missed.
    ASSERT_EQ(flat.GetLeaves().GetSize(), 1);
    eContactCollector collector;
    collector.SetFrame(mOCS::Identity());
    // Resting across the seam between the two cells at x = 1, centre 0.3 above the ground.
    const mSphere seam(mVec3(1.0f, 0.5f, 0.3f), 0.5f);
    ASSERT_TRUE(flat.GetEmbedContacts(1, &seam, LeafInfo(0), &collector));
    const int count = collector.GetCount(eContactCollector::eList_Normals);
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(VecNear(collector.GetContacts(eContactCollector::eList_Normals)[i].normal, mVec3(0, 0, 1))) << i;
    }
    // Just beyond the rim at x = 2, below the ground's plane's reach but over its edge.
    const mSphere rim(mVec3(2.3f, 0.5f, 0.1f), 0.5f);
    // Without the reset, contact 0 would still be the one from the seam.
    collector.ResetCounts();
    ASSERT_TRUE(flat.GetEmbedContacts(1, &rim, LeafInfo(0), &collector));
    EXPECT_GT(collector.GetContacts(eContactCollector::eList_Normals)[0].normal.x, 0.5f) << "the open edge";

    mVec3 centre;
    mVec3 normal;
    float distance = 0.0f;
    const mSphere falling(mVec3(0.5f, 0.5f, 3), 0.25f);
    ASSERT_TRUE(flat.CastSphere(falling, mCollideInfo(mVec3(0.5f, 0.5f, 3), mVec3(0.5f, 0.5f, -3)), LeafInfo(0),
        &centre, &normal, &distance));
    // The centre stops one radius above the ground, so it travels from 3 to 0.25.
    EXPECT_NEAR(distance, 2.75f, 1e-4f);
    EXPECT_TRUE(VecNear(normal, mVec3(0, 0, 1)));
}

TEST_F(eMeshShapeTest, BoundsComeFromTheRootBoxPlacedByTheFrame)
{
    const mBox& root = m_ground.GetNodeBoxes()[m_ground.GetNodes()[0].box];
    mBox box;
    // The turn sends (x, y, z) to (x, -z, y). The lowest y of the placed box thus comes from the
    // root's greatest z, and its z range is the root's y range.
    const mOCS frame = QuarterAboutX(mVec3(10, 0, 0));
    m_ground.GetAABB(&box, frame);
    EXPECT_TRUE(VecNear(box.min, mVec3(10 + root.min.x, -root.max.z, root.min.y)));
    EXPECT_TRUE(VecNear(box.max, mVec3(10 + root.max.x, -root.min.z, root.max.y)));
    float low = 0.0f;
    float high = 0.0f;
    m_ground.GetProjectedMinMax(mVec3(0, 0, 1), frame, &low, &high);
    EXPECT_NEAR(low, root.min.y, kShapeTolerance);
    EXPECT_NEAR(high, root.max.y, kShapeTolerance);
    // Starts at 1 so that the zeros checked below must have been written by the call.
    mVec3 inertia(1.0f);
    m_ground.GetInertialTensor(3.0f, &inertia);
    EXPECT_TRUE(VecNear(inertia, mVec3(0.0f)));
    EXPECT_EQ(m_ground.GetVolume(), 0.0f);
    EXPECT_FALSE(m_ground.CanSweep());

    // The caller owns the copy, so the unique_ptr deletes it when the test ends.
    std::unique_ptr<cBase> copy(m_ground.Copy(&m_pool, nullptr));
    ASSERT_NE(copy, nullptr);
    const auto& copied = static_cast<const eMeshShape&>(*copy);
    EXPECT_EQ(copied.GetTriangles().GetSize(), 128);
    EXPECT_EQ(copied.GetBoundingRadius(), m_ground.GetBoundingRadius());
}

// The world's walk reads the same tree through its own view of it.
TEST_F(eMeshShapeTest, WorldWalkReadsTheSameTree)
{
    const eShape* const shape = &m_ground;
    // The cast goes through the runtime type and gives null if the mesh no longer offers the tree
    // view, so it is checked before use.
    const auto* const tree = dynamic_cast<const eColliderTree*>(shape);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetNumNodes(), m_ground.GetNodes().GetSize());
    EXPECT_EQ(tree->GetNodeCode(0), m_ground.GetNodes()[0].code);
    EXPECT_EQ(tree->GetNumLeaves(), m_ground.GetLeaves().GetSize());
    // The whole count field is compared, including the bit that marks the end of a run.
    EXPECT_EQ(tree->GetLeafCountByte(1), m_ground.GetLeaves()[1].count);
    EXPECT_EQ(tree->GetLeafBoxIndex(1), m_ground.GetLeaves()[1].box);
    EXPECT_EQ(tree->GetNumBoxes(), m_ground.GetNodeBoxes().GetSize());
    // Comparing addresses shows that the view hands out the stored box itself and not a copy.
    EXPECT_EQ(&tree->GetBox(2), &m_ground.GetNodeBoxes()[2]);
}

// Facing the triangle, the triangle; square to an edge, that edge with its own mask bit;
// otherwise the lowest corner.
TEST_F(eMeshShapeTest, LocalSupportIsTriangleEdgeOrCorner)
{
    const mVec3 corners[3] = {mVec3(0, 0, 0), mVec3(2, 0, 0), mVec3(0, 2, 0)};
    const float s = std::sqrt(0.5f);
    // Unit directions running round the triangle: corner 0 to 1, 1 to 2, and 2 back to 0.
    const mVec3 edges[3] = {mVec3(1, 0, 0), mVec3(-s, s, 0), mVec3(0, -1, 0)};
    struct Case {
        mVec3 direction;
        int kind;
        uint32_t flags;
    };
    // With mask 0xFD the low three bits are 101, so edge 1 is off and the whole triangle reports
    // 5. (0, 0.6, 0.8) is square to edge 0 and gives bit 1; (0.6, 0, 0.8) is square to edge 2 and
    // gives bit 4. The last direction is square to none of the edges.
    const Case cases[] = {
        {mVec3(0, 0, -1), eCollisionSupport::kTriangle, 5},
        {mVec3(0, 0.6f, 0.8f), eCollisionSupport::kEdge, 1},
        {mVec3(0.6f, 0, 0.8f), eCollisionSupport::kEdge, 4},
        {mVec3(0.48f, 0.64f, 0.6f), eCollisionSupport::kPoint, eCollisionSupport::kAllEdges},
    };
    for (const Case& c : cases) {
        eCollisionSupport feature;
        eMeshShape::GetLocalSupport(corners, edges, mVec3(0, 0, 1), 0xFD, c.direction, &feature);
        EXPECT_EQ(feature.kind, c.kind);
        if (c.kind != eCollisionSupport::kPoint) {
            EXPECT_EQ(feature.edgeFlags, c.flags);
        }
    }
}

} // namespace
