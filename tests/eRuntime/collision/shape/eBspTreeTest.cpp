/*
 * Checks the tree's point, segment and shape queries, and its two stored forms, on trees small
 * enough to work out by hand. StoredTree writes raw node and plane arrays without asking the tree
 * whether they are sound, so a broken tree can reach the reader just as a good one does. The
 * fixture sends it through the current form or the old one, and the tests look at what the tree
 * then holds and answers. HalfSpaceTree is the usual starting point: with one plane at z = 0, the
 * expected answers follow from the sign of z.
 */
#include "eRuntime/collision/shape/eBspTree.h"

#include "eRuntime/collision/shape/eSphereShape.h"

#include "world/RoomTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// A tree's current block spelled out, sound or not: nodes, planes, then a platform block of
// platformVersion holding the hull when given.
struct StoredTree {
    cArray<eBspNode> nodes;
    cArray<mPlane> planes;
    unsigned int platformVersion = eBspTree::kPlatformVersion;
    std::vector<mVec3> hullVertices;
    std::vector<uint16_t> hullIndices;

    // Writes into a block the caller has already opened. The order, nodes before planes, is shared
    // by both forms, since Write starts its own block with this call.
    void WriteOld(cWriteBlock& block) const
    {
        nodes.Write(block);
        planes.Write(block);
    }

    void Write(cFile& file) const
    {
        cWriteBlock block(file, eBspTree::kVersion);
        WriteOld(block);
        // Declared after block and so destroyed before it, which keeps the platform block nested
        // inside the tree's block.
        cWriteBlock platform(file, platformVersion);
        // The flag depends on the vertices alone: indices set without vertices are not written.
        platform.Write(!hullVertices.empty());
        if (!hullVertices.empty()) {
            // The cast settles the stored width of the count; a bare size() would pass a size_t to
            // Write instead.
            platform.Write(int(hullVertices.size()));
            for (const mVec3& v : hullVertices) {
                v.Write(platform);
            }
            platform.Write(int(hullIndices.size()));
            for (const uint16_t i : hullIndices) {
                platform.Write(i);
            }
            platform.Write(0x80FF0000u);
        }
    }
};

// The plane z = 0 with solid below: one node.
StoredTree HalfSpaceTree()
{
    StoredTree tree;
    // A node lists its plane, then its back child, then its front child. Both children here are
    // leaves, so a walk ends after one test.
    tree.nodes = Nodes({{0, eBspNode::kBackLeaf, eBspNode::kFrontLeaf}});
    tree.planes = Planes({mPlane(0, 0, 1, 0)});
    return tree;
}

class eBspTreeTest : public RoomFixture {
protected:
    bool ReadCurrent(eBspTree& tree, const StoredTree& stored)
    {
        return WriteThenRead([&](cFile& file) { stored.Write(file); },
                             [&](cFile& file) { return tree.Read(file, &m_pool); });
    }
    bool ReadOld(eBspTree& tree, const StoredTree& stored)
    {
        const std::string path = m_folder.Path("old.bin");
        WriteOuterBlock(path, [&](cWriteBlock& outer) { stored.WriteOld(outer); });
        // Stays false if the callback is never run, so a block that could not be opened counts as
        // a refused read.
        bool read = false;
        ReadOuterBlock(path, [&](cReadBlock& outer) { read = tree.ReadOld(outer); });
        return read;
    }
};

// A point at distance 0 goes to the front, so z = 0 gives the same answers as z = 1: Contains is
// true and IsInSolid false. Only z = -1 falls into the back leaf.
TEST_F(eBspTreeTest, PointsGoFrontOnThePlaneAndTheTwoReadingsAreOpposite)
{
    eBspTree tree(nullptr);
    const StoredTree stored = HalfSpaceTree();
    ASSERT_TRUE(tree.SetNodes(stored.nodes, stored.planes));
    struct Case {
        mVec3 point;
        bool open;
    };
    for (const Case& c : {Case {{0, 0, 1}, true}, Case {{0, 0, 0}, true}, Case {{0, 0, -1}, false}}) {
        EXPECT_EQ(tree.Contains(c.point), c.open) << c.point.z;
        EXPECT_EQ(tree.IsInSolid(c.point), !c.open) << c.point.z;
    }
    // The two readings are opposite only when there are nodes to walk. With none, both answer
    // false.
    const eBspTree empty(nullptr);
    EXPECT_FALSE(empty.Contains(mVec3(0, 0, 0)));
    EXPECT_FALSE(empty.IsInSolid(mVec3(0, 0, 0)));
}

// The corners (1, 2, 3) and (-1, -2, 0) each lie on three faces at once and still count as inside,
// while a step of 0.01 past a single face is enough to be outside.
TEST_F(eBspTreeTest, ABoxTreeHoldsItsInsideWithItsFacesAndNothingBeyond)
{
    eBspTree tree(nullptr);
    MakeBoxTree(tree, mVec3(-1, -2, 0), mVec3(1, 2, 3));
    struct Case {
        mVec3 point;
        bool inside;
    };
    for (const Case& c : {Case {{0, 0, 1}, true}, Case {{1, 2, 3}, true}, Case {{-1, -2, 0}, true},
                          Case {{1.01f, 0, 1}, false}, Case {{0, -2.01f, 1}, false}, Case {{0, 0, 3.01f}, false}}) {
        EXPECT_EQ(tree.Contains(c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
    }
}

TEST_F(eBspTreeTest, BothFormsReadBackWhatTheTreeHolds)
{
    eBspTree source(nullptr);
    MakeBoxTree(source, mVec3(0, 0, 0), mVec3(4, 4, 4));
    const mVec3 vertices[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    const uint16_t indices[3] = {0, 1, 2};
    // The hull is independent of the nodes: one triangle, given as three indices, goes with a tree
    // of six planes. It is there to show that the platform block is carried too.
    source.SetHullData(3, vertices, 3, indices, 0x80FF0000u);

    eBspTree current(nullptr);
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source.Write(file); },
                              [&](cFile& file) { return current.Read(file, &m_pool); }));
    // One node and one plane for each face of the box.
    ASSERT_EQ(current.GetNumNodes(), 6);
    ASSERT_EQ(current.GetNumPlanes(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(current.GetNode(i), source.GetNode(i));
        // Compared exactly and not within a tolerance, because storing a plane must not change its
        // floats.
        EXPECT_EQ(current.GetPlane(i).GetNormal(), source.GetPlane(i).GetNormal());
        EXPECT_EQ(current.GetPlane(i).GetOffset(), source.GetPlane(i).GetOffset());
    }
    int triangles = 0;
    const mVec3* hullVertices = nullptr;
    const uint16_t* hullIndices = nullptr;
    uint32_t colour = 0;
    current.GetHullData(&triangles, &hullVertices, &hullIndices, &colour);
    ASSERT_EQ(triangles, 1);
    EXPECT_EQ(hullVertices[1], vertices[1]);
    EXPECT_EQ(hullIndices[2], 2);
    EXPECT_EQ(colour, 0x80FF0000u);

    StoredTree stored = HalfSpaceTree();
    eBspTree fromOld(nullptr);
    // The old form ends after the planes, so the tree read from it has nodes but no hull.
    ASSERT_TRUE(ReadOld(fromOld, stored));
    EXPECT_EQ(fromOld.GetNumNodes(), 1);
    EXPECT_TRUE(fromOld.Contains(mVec3(0, 0, 1)));
    EXPECT_FALSE(fromOld.HasHullData());
}

TEST_F(eBspTreeTest, AHullIsNeverSharedByACopyAndATreeWithoutOneReportsNone)
{
    eBspTree source(nullptr);
    const mVec3 vertex[1] = {{1, 2, 3}};
    const uint16_t index[3] = {0, 0, 0};
    source.SetHullData(1, vertex, 3, index, 7);
    eBspTree copy(nullptr);
    copy = source;
    // Each output starts with a value other than the one expected, -1 or a valid pointer for
    // instance, so the checks pass only if GetHullData writes all four even when there is no hull.
    int triangles = -1;
    const mVec3* vertices = vertex;
    const uint16_t* indices = index;
    uint32_t colour = 0;
    copy.GetHullData(&triangles, &vertices, &indices, &colour);
    EXPECT_EQ(triangles, 0);
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(indices, nullptr);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
}

TEST_F(eBspTreeTest, APlatformBlockOfVersionZeroIsSkippedAndLeavesNoHull)
{
    StoredTree stored = HalfSpaceTree();
    // The block still carries a complete hull of one vertex and three indices, so its absence
    // afterwards comes from the version alone. The nodes before it are kept and the read succeeds.
    stored.platformVersion = 0;
    stored.hullVertices = {{0, 0, 0}};
    stored.hullIndices = {0, 0, 0};
    eBspTree tree(nullptr);
    EXPECT_TRUE(ReadCurrent(tree, stored));
    EXPECT_EQ(tree.GetNumNodes(), 1);
    EXPECT_FALSE(tree.HasHullData());
}

// Trees a walk could not finish or that index past their arrays: each form refuses them,
// logs, and keeps the tree it held.
TEST_F(eBspTreeTest, UnsoundTreesAreRefusedByBothForms)
{
    struct Case {
        const char* what;
        StoredTree stored;
    };
    std::vector<Case> cases;
    StoredTree cycle;
    // Node 0 leads to node 1 in front, and node 1 leads back to node 0. Both indices are within
    // the array, so a range check alone would let this through and a walk could go 0, 1, 0 without
    // end.
    cycle.nodes = Nodes({{0, eBspNode::kBackLeaf, 1}, {0, 0, eBspNode::kFrontLeaf}});
    cycle.planes = Planes({mPlane(0, 0, 1, 0)});
    cases.push_back({"a back child leading to the root", cycle});
    StoredTree selfLoop = HalfSpaceTree();
    selfLoop.nodes[0].front = 0;
    cases.push_back({"a node that is its own child", selfLoop});
    StoredTree pastNodes = HalfSpaceTree();
    // The tree has a single node, so 0 is the only index that exists.
    pastNodes.nodes[0].back = 3;
    cases.push_back({"a child past the nodes", pastNodes});
    StoredTree wrongLeaf = HalfSpaceTree();
    // The value is a real leaf but on the wrong side: a front child may only name the front leaf.
    wrongLeaf.nodes[0].front = eBspNode::kBackLeaf;
    cases.push_back({"a back leaf on the front side", wrongLeaf});
    StoredTree pastPlanes = HalfSpaceTree();
    // With one plane stored, index 1 is the first one past the end.
    pastPlanes.nodes[0].plane = 1;
    cases.push_back({"a plane past the planes", pastPlanes});
    StoredTree tooMany;
    tooMany.nodes.SetSize(eBspNode::kMaxNodes + 1, eBspNode());
    tooMany.planes = Planes({mPlane(0, 0, 1, 0)});
    cases.push_back({"more nodes than a byte names", tooMany});

    for (const Case& c : cases) {
        // A new tree for each form, so one refusal cannot hide the effect of the other.
        for (const bool old : {false, true}) {
            eBspTree tree(nullptr);
            const StoredTree before = HalfSpaceTree();
            ASSERT_TRUE(tree.SetNodes(before.nodes, before.planes));
            // Created after SetNodes, so the messages counted belong to the refused read.
            LogCapture log;
            EXPECT_FALSE(old ? ReadOld(tree, c.stored) : ReadCurrent(tree, c.stored)) << c.what;
            EXPECT_FALSE(log.Messages().empty()) << c.what;
            // The single node and the open point above z = 0 are those of the tree set before the
            // read, so a refusal has replaced nothing.
            EXPECT_EQ(tree.GetNumNodes(), 1) << c.what;
            EXPECT_TRUE(tree.Contains(mVec3(0, 0, 1))) << c.what;
        }
    }
}

TEST_F(eBspTreeTest, HullCountsAndIndicesMustFitTheirBlock)
{
    StoredTree badIndex = HalfSpaceTree();
    badIndex.hullVertices = {{0, 0, 0}, {1, 0, 0}};
    // Two vertices allow indices 0 and 1; the third index, 2, is the first that names nothing.
    badIndex.hullIndices = {0, 1, 2};
    eBspTree tree(nullptr);
    LogCapture log;
    EXPECT_FALSE(ReadCurrent(tree, badIndex));
    EXPECT_TRUE(log.Contains("names vertex 2"));
    EXPECT_FALSE(tree.HasHullData());
    // The nodes in this block are sound, yet a bad hull refuses the whole tree, which stays as
    // empty as it began.
    EXPECT_EQ(tree.GetNumNodes(), 0);
}

TEST_F(eBspTreeTest, TheSegmentQueryFindsTheBoundaryNearestItsOrigin)
{
    // A floor at z = 0 (solid below) and a wall at x = 2 (solid beyond), as a two-node tree:
    // the root's front side is split by the wall.
    eBspTree tree(nullptr);
    // The front of a plane is where normal · p is at least the offset. For the wall that is -x >=
    // -2, so x <= 2 is open and everything beyond falls into its back leaf.
    ASSERT_TRUE(tree.SetNodes(Nodes({{0, eBspNode::kBackLeaf, 1}, {1, eBspNode::kBackLeaf, eBspNode::kFrontLeaf}}),
                              Planes({mPlane(0, 0, 1, 0), mPlane(-1, 0, 0, -2)})));
    struct Case {
        const char* what;
        mVec3 a;
        mVec3 b;
        bool hit;
        float distSq;
        float planeZ; // normal z of the plane found
    };
    // The distance is squared and measured from a: the floor lies 5 below z = 5, giving 25, and
    // the wall 2 away from x = 0, giving 4. A segment that begins in the solid and stays there
    // crosses no boundary and finds nothing.
    for (const Case& c : {Case {"down through the floor", {0, 0, 5}, {0, 0, -5}, true, 25.0f, 1.0f},
                          Case {"above the floor only", {0, 0, 5}, {0, 0, 1}, false, FLT_MAX, 0.0f},
                          Case {"starting below", {0, 0, -1}, {0, 0, -5}, false, FLT_MAX, 0.0f},
                          Case {"into the wall", {0, 0, 1}, {4, 0, 1}, true, 4.0f, 0.0f}}) {
        bool hit = false;
        // A miss is expected to leave FLT_MAX here and a zero normal in the plane. The wall's
        // normal also has z = 0, so hit is what tells these two apart.
        float best = FLT_MAX;
        mPlane plane(0, 0, 0, 0);
        tree.Intersect(0, c.a, c.a, c.b, -1, -1, &hit, &best, &plane);
        EXPECT_EQ(hit, c.hit) << c.what;
        EXPECT_FLOAT_EQ(best, c.distSq) << c.what;
        EXPECT_EQ(plane.GetNormal().z, c.planeZ) << c.what;
    }
}

// The fluid's reading of a shape: its projection on each plane sends it to one side or both.
TEST_F(eBspTreeTest, ShapesAreInsideTheSolidIntersectingOrOutside)
{
    eBspTree tree(nullptr);
    const StoredTree stored = HalfSpaceTree();
    ASSERT_TRUE(tree.SetNodes(stored.nodes, stored.planes));
    eSphereShape ball(nullptr);
    ball.SetRadius(1.0f);
    struct Case {
        float z;
        mVolume::mContainment expected;
    };
    // The ball covers z - 1 to z + 1. At z = 1 that is 0 to 2, which only touches the plane and is
    // outside; at z = -1 it is -2 to 0, wholly in the solid. Inside here means inside the solid,
    // the reverse of Contains for a point, which is true in the open.
    for (const Case& c : {Case {5.0f, mVolume::mContainment_Outside}, Case {-5.0f, mVolume::mContainment_Inside},
                          Case {0.0f, mVolume::mContainment_Intersecting},
                          Case {1.0f, mVolume::mContainment_Outside}, // touching from the front
                          Case {-1.0f, mVolume::mContainment_Inside}}) {
        const mOCS frame(mVec3(0.0f, 0.0f, c.z), mBasis::Identity());
        EXPECT_EQ(tree.Contains(&ball, frame), c.expected) << c.z;
    }
    EXPECT_EQ(eBspTree(nullptr).Contains(&ball, mOCS::Identity()), mVolume::mContainment_Outside);

    // A box of water: a ball straddling two of its walls at once is still only intersecting.
    eBspTree box(nullptr);
    MakeBoxTree(box, mVec3(-1, -1, -1), mVec3(1, 1, 1));
    // The ball reaches from 0 to 2 in both x and y, so the walls at x = 1 and y = 1 each send it
    // to both sides.
    const mOCS corner(mVec3(1.0f, 1.0f, 0.0f), mBasis::Identity());
    EXPECT_EQ(box.Contains(&ball, corner), mVolume::mContainment_Intersecting);
}

// Water whose tree sits at z = 10 in the world: the surface is found from above and below.
TEST_F(eBspTreeTest, TheSurfaceAboveOrBelowAShapeComesBackInWorldSpace)
{
    eBspTree tree(nullptr);
    const StoredTree stored = HalfSpaceTree();
    ASSERT_TRUE(tree.SetNodes(stored.nodes, stored.planes));
    mBasis turned;
    turned.SetHPR(30.0f, 0.0f, 0.0f);
    // The heading and the shift in x must not show in a level surface. Only the height matters,
    // moving the plane's offset from 0 to 10.
    const mOCS treeFrame(mVec3(5.0f, 0.0f, 10.0f), turned);
    eSphereShape ball(nullptr);
    ball.SetRadius(1.0f);
    struct Case {
        float z;
        mVolume::mContainment expected;
    };
    // At 9.5 the ball spans 8.5 to 10.5 and cuts the surface; at 2 it spans 1 to 3 and is wholly
    // under it. The surface is reported in both cases.
    for (const Case& c : {Case {9.5f, mVolume::mContainment_Intersecting}, Case {2.0f, mVolume::mContainment_Inside}}) {
        mPlane surface(0, 0, 0, 0);
        EXPECT_EQ(tree.Contains(treeFrame, &ball, mOCS(mVec3(3.0f, 4.0f, c.z), mBasis::Identity()), &surface),
                  c.expected)
            << c.z;
        EXPECT_TRUE(surface.GetNormal().ApproxEqual(mVec3(0.0f, 0.0f, 1.0f), 1e-5f)) << c.z;
        EXPECT_NEAR(surface.GetOffset(), 10.0f, 1e-4f) << c.z;
    }
    // Outside, no surface is written, so a caller must check the result before using the plane.
    mPlane untouched(1, 2, 3, 4);
    EXPECT_EQ(tree.Contains(treeFrame, &ball, mOCS(mVec3(3.0f, 4.0f, 20.0f), mBasis::Identity()), &untouched),
              mVolume::mContainment_Outside);
    EXPECT_EQ(untouched.GetOffset(), 4.0f);
}

} // namespace
