#include "eRuntime/collision/query/eCollisionQuery.h"

#include "QueryTestRooms.h"
#include "QueryTestWorld.h"
#include "geom/FlatStaticModel.h"
#include "support/PoseTestSupport.h"
#include "support/RoomWorldBuilder.h"

#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/query/eRayHit.h"
#include "eRuntime/collision/shape/eColliderTree.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The colliders of the dynamic list, as (geometry, collider) pairs.
std::vector<std::pair<const eGeom*, int>> DynamicEntries(const eCollisionCullBins& bins)
{
    std::vector<std::pair<const eGeom*, int>> entries;
    for (int i = 0; i < bins.dynamicCount; ++i) {
        entries.emplace_back(bins.dynamicEntries[i].geom, bins.dynamicEntries[i].collider);
    }
    return entries;
}

// A tree of boxes as a mesh shape would read it from its file, with every index as given.
class tTree : public eColliderTree {
public:
    struct Leaf {
        uint8_t countByte;
        uint8_t surface;
        uint16_t box;
    };

    int GetNumNodes() const override { return int(codes.size()); }
    uint16_t GetNodeCode(int node) const override { return codes[size_t(node)]; }
    uint16_t GetNodeBoxIndex(int node) const override { return nodeBoxes[size_t(node)]; }
    int GetNumLeaves() const override { return int(leaves.size()); }
    uint8_t GetLeafCountByte(int leaf) const override { return leaves[size_t(leaf)].countByte; }
    uint8_t GetLeafSurface(int leaf) const override { return leaves[size_t(leaf)].surface; }
    uint16_t GetLeafBoxIndex(int leaf) const override { return leaves[size_t(leaf)].box; }
    int GetNumBoxes() const override { return int(boxes.size()); }
    const mBox& GetBox(int box) const override { return boxes[size_t(box)]; }

    void AddNode(uint16_t code, uint16_t box = 0)
    {
        codes.push_back(code);
        nodeBoxes.push_back(box);
    }

    std::vector<uint16_t> codes;
    std::vector<uint16_t> nodeBoxes;
    std::vector<Leaf> leaves;
    std::vector<mBox> boxes {mBox(mVec3(-1.0f), mVec3(1.0f))};
};

// Geometry whose every surface slot is one hard surface of mask 1.
class tSurfaceGeom : public eGeom {
public:
    tSurfaceGeom() : eGeom(nullptr)
    {
        m_surface.SetGUID(cGUID(0x51A7, 1));
        cManager::Add(&m_surface);
    }
    ~tSurfaceGeom() override { cManager::Remove(&m_surface); }

    void Cull(unsigned int, const eCamera&, const mFrustum&, eCameraBins*, unsigned int, int,
              const cHandleT<eMaterial>*, float) const override
    {
    }
    void Draw(const eDrawInfo&) const override {}
    cHandleT<eSurface> GetSurface(int /*index*/) override { return cHandleT<eSurface>(&m_surface); }

private:
    tQuerySurface m_surface {false};
};

class eCollisionQueryTreeTest : public testing::Test {
protected:
    // Walks tree as a collider of the geometry at the origin, from classification.
    void Walk(const tTree& tree, int classification, bool isStatic = true)
    {
        eCullBoxQuery query(&world, nullptr, QueryModel::kMask, 0, bins.get(), box);
        query.TraverseColliderTree(&geom, nullptr, tree, mOCS::Identity(), classification, 0, isStatic);
    }
    std::vector<int> Primitives() const
    {
        std::vector<int> primitives;
        for (int i = 0; i < bins->staticCount; ++i) {
            primitives.push_back(bins->staticEntries[i].primitive);
        }
        return primitives;
    }

    eWorld world;
    tSurfaceGeom geom;
    std::unique_ptr<eCollisionCullBins> bins = std::make_unique<eCollisionCullBins>();
    mBox box {mVec3(-0.5f), mVec3(0.5f)}; // overlaps the unit boxes without holding them
};

// A spine of inner nodes, each with two terminal children pushed before the next spine
// node, so a depth-first walk keeps two pending entries per level.
tTree DeepTree(int depth)
{
    tTree tree;
    int leaf = 0;
    // Node 0 is the root spine node; spine node k sits at 3k, its children at 3k+1..3k+3.
    for (int level = 0; level < depth; ++level) {
        const int spine = 3 * level;
        tree.codes.resize(size_t(spine + 4), 0);
        tree.nodeBoxes.resize(size_t(spine + 4), 0);
        tree.codes[size_t(spine)] = uint16_t(0xE000 | (spine + 1));
        for (int child = 1; child <= 2; ++child) {
            tree.codes[size_t(spine + child)] = uint16_t(leaf);
            tree.leaves.push_back({0x81, 0, 0});
            ++leaf;
        }
    }
    tree.codes[size_t(3 * depth)] = uint16_t(leaf);
    tree.leaves.push_back({0x81, 0, 0});
    return tree;
}

} // namespace

TEST_F(eCollisionQueryTreeTest, NodeCodesNameChildrenAndLeafRuns)
{
    // Node 0 has children 1 and 2 (bits 15 and 13 set, so two of them); node 1's run is
    // leaves 0 and 1 (the second ends it), node 2's is leaf 3 alone.
    tTree tree;
    tree.AddNode(0xA001);
    tree.AddNode(0);
    tree.AddNode(3);
    tree.leaves = {{0x01, 0, 0}, {0x81, 0, 0}, {0x81, 0, 0}, {0x82, 0, 0}};
    Walk(tree, eCollisionQuery::kOverlapping);
    EXPECT_EQ(Primitives(), (std::vector<int> {3, 0, 1})) << "the last child pushed is walked first";
}

TEST_F(eCollisionQueryTreeTest, AContainedColliderTakesEveryLeafUntested)
{
    tTree tree;
    tree.AddNode(0, 7); // a box index past the boxes: never read
    tree.boxes = {mBox(mVec3(100.0f), mVec3(101.0f))};
    tree.leaves = {{0x01, 0, 9}, {0x01, 0, 0}, {0x81, 0, 0}};
    Walk(tree, eCollisionQuery::kContained);
    EXPECT_EQ(Primitives(), (std::vector<int> {0, 1, 2}));
}

// The tree is file data: indices out of range, cycles and trees deeper than the walk's
// fixed stack end the walk without reading or writing outside any array.
TEST_F(eCollisionQueryTreeTest, DamagedTreesEndTheWalkInsideTheirArrays)
{
    {
        SCOPED_TRACE("children, leaves and boxes out of range");
        tTree tree;
        tree.AddNode(0xE001);
        tree.AddNode(0, 5); // no box 5
        tree.AddNode(40); // no leaf 40
        tree.AddNode(0); // leaf 0, whose box is missing
        tree.leaves = {{0x81, 0, 3}};
        bins->Clear();
        Walk(tree, eCollisionQuery::kOverlapping);
        EXPECT_EQ(bins->staticCount, 0);
    }
    {
        SCOPED_TRACE("a cycle back to the root");
        tTree tree;
        tree.AddNode(0xC001);
        tree.AddNode(0);
        tree.AddNode(0x8000); // one child: node 0
        tree.leaves = {{0x81, 0, 0}};
        bins->Clear();
        Walk(tree, eCollisionQuery::kOverlapping);
        EXPECT_LE(bins->staticCount, 1);
    }
    {
        SCOPED_TRACE("deeper than the stack");
        const tTree tree = DeepTree(24); // 2 pending per level: 48 > 32
        bins->Clear();
        Walk(tree, eCollisionQuery::kOverlapping);
        EXPECT_GE(bins->staticCount, eCollisionQuery::kColliderStackSize - 2);
        EXPECT_LE(bins->staticCount, int(tree.leaves.size()));
    }
}

TEST_F(eCollisionQueryTreeTest, FullBinsDropFurtherCandidatesAndTheWalkGoesOn)
{
    tTree tree;
    tree.AddNode(0);
    tree.leaves.assign(700, {0x01, 0, 0});
    tree.leaves.back().countByte = 0x81;
    Walk(tree, eCollisionQuery::kContained, true);
    EXPECT_EQ(bins->staticCount, eCollisionCullBins::kMaxStatic);
    EXPECT_EQ(bins->staticEntries[599].primitive, 599) << "the 601st and later are dropped";
    Walk(tree, eCollisionQuery::kContained, false);
    EXPECT_EQ(bins->dynamicCount, eCollisionCullBins::kMaxDynamic);
}

// ---- Walks over a world of rooms ----

class eCollisionQueryWorldTest : public testing::Test {
protected:
    eWorld world;
    QueryTestRooms rooms {&world, 3};
    std::unique_ptr<eCollisionCullBins> bins = std::make_unique<eCollisionCullBins>();
};

TEST_F(eCollisionQueryWorldTest, ACullSphereFindsEachColliderOnceAndHonoursTheIgnoreList)
{
    // Across the doorway of rooms 0 and 1, so linked into both.
    QueryModel model(0xC0A1);
    for (int i = 0; i < 4; ++i) {
        model.AddSphere(mVec3(float(i) - 1.5f, 0.0f, 0.0f), 0.4f);
    }
    model.Place(&world, AtPoint(0.0f, 10.0f, 0.0f), 2.0f);
    const eGeom* const geom = model.Model();

    struct Case {
        const char* what;
        int collider; // ignore entry's collider; -2: no entry
        bool includeAttached;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"no ignore entry", -2, true, {0, 1, 2, 3}},
        {"collider 3 of the model", 3, true, {0, 1, 2}},
        {"the whole model", -1, true, {}},
        {"an entry for the model alone names no collider", 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bins->Clear();
        eCullSphereQuery query(&world, nullptr, QueryModel::kMask, 0, bins.get(), mSphere(mVec3(0.0f, 8.0f, 0.0f), 3.0f));
        if (c.collider != -2) {
            query.GetIgnore().AddIgnore(geom, c.collider, c.includeAttached);
        }
        query.Traverse();
        std::vector<std::pair<const eGeom*, int>> expected;
        for (const int collider : c.expected) {
            expected.emplace_back(geom, collider);
        }
        EXPECT_EQ(DynamicEntries(*bins), expected);
        EXPECT_FALSE(world.IsLocked());
    }
}

TEST_F(eCollisionQueryWorldTest, VolumeTestsOfEachKindSelectColliders)
{
    QueryModel model(0xC0A2);
    model.AddSphere(mVec3(0.0f, 0.0f, 0.0f), 0.5f); // at (0, 25, 0)
    model.AddBox(AtPoint(3.0f, 0.0f, 0.0f), mVec3(0.5f)); // around (3, 25, 0)
    model.Place(&world, AtPoint(0.0f, 25.0f, 0.0f), 4.0f);

    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"a box around the sphere",
         [&] { eCullBoxQuery(&world, nullptr, 1, 0, bins.get(), mBox(mVec3(-1, 24, -1), mVec3(1, 26, 1))).Traverse(); },
         {0, 1}}, // both colliders are candidates of a box that reaches the model's sphere
        {"a sphere beyond both",
         [&] { eCullSphereQuery(&world, nullptr, 1, 0, bins.get(), mSphere(mVec3(0, 15, 0), 1.0f)).Traverse(); },
         {}},
        {"a sphere reaching the model",
         [&] { eCullSphereQuery(&world, nullptr, 1, 0, bins.get(), mSphere(mVec3(0, 22, 0), 2.0f)).Traverse(); },
         {0, 1}},
        {"a mask sharing nothing",
         [&] { eCullSphereQuery(&world, nullptr, 2, 0, bins.get(), mSphere(mVec3(0, 25, 0), 2.0f)).Traverse(); },
         {}},
        {"dynamic models skipped",
         [&] {
             eCullSphereQuery(&world, nullptr, 1, eCollisionQuery::kQuerySkipDynamic, bins.get(),
                              mSphere(mVec3(0, 25, 0), 2.0f))
                 .Traverse();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bins->Clear();
        c.run();
        std::vector<std::pair<const eGeom*, int>> expected;
        for (const int collider : c.expected) {
            expected.emplace_back(model.Model(), collider);
        }
        EXPECT_EQ(DynamicEntries(*bins), expected);
    }
}

TEST_F(eCollisionQueryWorldTest, ACullSphereIgnoresGeometryOfRadiusZero)
{
    QueryModel model(0xC0A3);
    model.AddSphere(mVec3(0.0f, 0.0f, 0.0f), 0.5f);
    model.Place(&world, AtPoint(0.0f, 5.0f, 0.0f), 0.0f);
    eCullSphereQuery(&world, nullptr, 1, 0, bins.get(), mSphere(mVec3(0, 5, 0), 3.0f)).Traverse();
    EXPECT_EQ(bins->dynamicCount, 0);
}

// ---- Static geometry among dynamic models ----

// A query that skips dynamic models walks only the static geometry of each room and of the
// world's list outside rooms, which those keep apart: whatever placed, moved or removed the
// geometry, it must find what a walk of every geometry finds, in the same order.
TEST(eCollisionQueryStaticGeometryTest, SkippingDynamicModelsFindsWhatAFullWalkFindsOfStaticGeometry)
{
    eWorld world;
    RoomWorldBuilder rooms;
    rooms.AddRoom(mVec3(-10.0f, 0.0f, -5.0f), mVec3(10.0f, 10.0f, 5.0f));
    rooms.AddRoom(mVec3(-10.0f, 10.0f, -5.0f), mVec3(10.0f, 20.0f, 5.0f));
    rooms.Join(rooms.Room(1), rooms.Room(0), mOCS(mVec3(-4.0f, 10.0f, -4.0f), mBasis::Identity()), 8.0f, 8.0f);
    rooms.AddToWorld(&world);
    RoomWorldBuilder later; // a room over everything, entered once the first rooms left

    // Placed in turns, so that the rooms' lists mix static and dynamic geometry.
    tQuerySurface surface(false);
    surface.SetGUID(cGUID(0x57AF, 1));
    ASSERT_TRUE(cManager::Add(&surface));
    std::vector<std::unique_ptr<FlatStaticModel>> statics;
    std::vector<std::unique_ptr<QueryModel>> dynamics;
    const mVec3 spots[] = {mVec3(-6.0f, 5.0f, 0.0f), mVec3(6.0f, 15.0f, 0.0f), mVec3(6.0f, 5.0f, 0.0f)};
    for (int i = 0; i < 3; ++i) {
        statics.push_back(std::make_unique<FlatStaticModel>(0x57A0 + uint32_t(i), 2, &surface));
        statics.back()->Place(&world, spots[i]);
        dynamics.push_back(std::make_unique<QueryModel>(0x57B0 + uint32_t(i)));
        dynamics.back()->AddBox(mOCS::Identity(), mVec3(0.5f));
        mVec3 beside = spots[i];
        beside.y += 1.0f;
        dynamics.back()->Place(&world, mOCS(beside, mBasis::Identity()), 1.0f);
    }

    // The static entries of a cull over everything, as (geometry, primitive).
    auto bins = std::make_unique<eCollisionCullBins>();
    const auto staticEntries = [&](unsigned int flags) {
        bins->Clear();
        eCullBoxQuery(&world, nullptr, QueryModel::kMask, flags, bins.get(), mBox(mVec3(-50.0f), mVec3(50.0f)))
            .Traverse();
        std::vector<std::pair<const eGeom*, int>> entries;
        for (int i = 0; i < bins->staticCount; ++i) {
            entries.emplace_back(bins->staticEntries[i].geom, bins->staticEntries[i].primitive);
        }
        return entries;
    };
    const auto expectAlike = [&](std::vector<const eGeom*> present) {
        const auto full = staticEntries(0);
        EXPECT_EQ(staticEntries(eCollisionQuery::kQuerySkipDynamic), full);
        std::vector<const eGeom*> found;
        for (const auto& [geom, primitive] : full) {
            found.push_back(geom);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::sort(present.begin(), present.end());
        EXPECT_EQ(found, present);
    };

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<int> present; // of statics
    };
    const std::vector<Step> steps = {
        {"placed among dynamic models", [] {}, {0, 1, 2}},
        {"a static model moved into the other room",
         [&] { statics[0]->Model()->SetLocalToWorld(mOCS(mVec3(-6.0f, 15.0f, 0.0f), mBasis::Identity())); }, {0, 1, 2}},
        {"a static model out of placement", [&] { statics[1]->Model()->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced); },
         {0, 2}},
        {"placed again, now last", [&] { statics[1]->Model()->SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0); }, {0, 1, 2}},
        {"the rooms left the world: everything is outside rooms", [&] { rooms.RemoveFromWorld(); }, {0, 1, 2}},
        {"a dynamic model destroyed outside rooms", [&] { dynamics[0].reset(); }, {0, 1, 2}},
        {"new rooms took everything in",
         [&] {
             later.AddRoom(mVec3(-30.0f), mVec3(30.0f));
             later.AddToWorld(&world);
         },
         {0, 1, 2}},
        {"a static model destroyed in its room", [&] { statics[2].reset(); }, {0, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        std::vector<const eGeom*> present;
        for (const int i : step.present) {
            present.push_back(statics[size_t(i)]->Model());
        }
        expectAlike(present);
    }
}
