/*
 * Checks a tree that files rigid bodies by their boxes, from its node store up to queries over a
 * moving cloud. Bodies go in through AddObject and collect in the root; asking for BalancedRoot()
 * before a query is what splits a crowded node, so the tests look at the tree's shape after a
 * query, not after the adds. Query then hands the overlapping bodies to a visitor, whose list is
 * sorted and compared with one worked out by hand or by testing all bodies. The node allocator is
 * set on the tree before any body is added, and its free count shows how many nodes the tree
 * holds.
 */
#include "eRuntime/physics/eDynamicAABBTree.h"

#include "eRuntime/physics/eRigidBodyState.h"

#include "support/CountingAllocator.h"
#include "support/DataFileTestSupport.h"
#include "support/PhysicsTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

using tTree = eDynamicAABBTree<eRigidBodyState>;
using tNode = eDynamicAABBTreeNode<eRigidBodyState>;
using tAllocator = eDynamicAABBTreeAllocator<eRigidBodyState>;

class tCollect : public tTree::eVisitor {
public:
    // Appends without looking for duplicates, so a body visited twice makes the list too long and
    // fails the comparison.
    void Visit(eRigidBodyState* object) override { found.push_back(object); }
    std::vector<eRigidBodyState*> found;
};

// Sleeping balls keep their exact boxes, so every box below is worked out by hand.
class eDynamicAABBTreeTest : public ::testing::Test {
protected:
    // m_allocator is declared before m_tree, so it already exists when its address is passed on
    // here and is destroyed after the tree.
    explicit eDynamicAABBTreeTest(int nodes = 16) : m_allocator(nodes) { m_tree.SetAllocator(&m_allocator); }

    // The body is shaped and placed but not filed; the test adds it to the tree itself. The
    // returned pointer stays good while more balls are made, because emplace_back on a deque
    // leaves existing elements where they are.
    eRigidBodyState* Ball(const mVec3& at, float radius)
    {
        m_shapes.emplace_back(radius);
        m_bodies.emplace_back();
        eRigidBodyState* const body = &m_bodies.back();
        body->SetShape(&m_shapes.back());
        body->SetLocalToWorld(mOCS(at, mBasis::Identity()), false);
        return body;
    }
    std::vector<eRigidBodyState*> Query(const mBox& box, const eRigidBodyState* skip = nullptr)
    {
        tCollect collect;
        // Fetching the root through BalancedRoot() may split nodes, so calling this helper changes
        // the tree as well as reading it.
        m_tree.Query(m_tree.BalancedRoot(), box, skip, collect);
        // The order of visits depends on the tree's shape; sorting by address leaves just the set
        // of bodies to compare.
        std::sort(collect.found.begin(), collect.found.end());
        return collect.found;
    }
    // Takes the list by value, so it can sort its own copy into the same address order that Query
    // returns.
    static std::vector<eRigidBodyState*> Sorted(std::vector<eRigidBodyState*> bodies)
    {
        std::sort(bodies.begin(), bodies.end());
        return bodies;
    }
    tNode* Root() const { return m_tree.GetRootNode(); }

    tAllocator m_allocator;
    tTree m_tree;
    std::deque<tBallShape> m_shapes;
    std::deque<eRigidBodyState> m_bodies;
};

// The root uses up the single node, which leaves none for children when a split is tried.
class eDynamicAABBTreeOneNodeTest : public eDynamicAABBTreeTest {
protected:
    eDynamicAABBTreeOneNodeTest() : eDynamicAABBTreeTest(1) {}
};

} // namespace

TEST(eDynamicAABBTreeAllocatorTest, HandsOutTheLastNodeFirstAndTakesNodesBackEmpty)
{
    tAllocator allocator(3);
    tNode* const first = allocator.Take(nullptr);
    tNode* const second = allocator.Take(first);
    // Nodes come from the end of the store: with three, the first taken is the third in memory and
    // the second lies just before it.
    EXPECT_EQ(second + 1, first);
    EXPECT_EQ(second->parent, first);
    EXPECT_EQ(allocator.GetNumFree(), 1);
    // Dirty the node before giving it back, so that the zeros and the empty box read further down
    // prove that it was reset.
    second->count = 3;
    second->split = 1;
    allocator.Return(second);
    tNode* const again = allocator.Take(nullptr);
    EXPECT_EQ(again, second) << "the last returned comes back first";
    EXPECT_EQ(again->count, 0);
    EXPECT_EQ(again->split, 0);
    EXPECT_TRUE(again->box.IsEmpty());
    // Takes the third and last node, so the next call has nothing to give and returns null.
    EXPECT_NE(allocator.Take(nullptr), nullptr);
    EXPECT_EQ(allocator.Take(nullptr), nullptr) << "all in use";
}

TEST_F(eDynamicAABBTreeTest, ABalancedQuerySplitsACrowdedNodeAndFindsOnlyOverlappingBodies)
{
    eRigidBodyState* const farLeft = Ball(mVec3(-10.0f, 0.0f, 0.0f), 1.0f);
    eRigidBodyState* const left = Ball(mVec3(-8.0f, 0.0f, 0.0f), 1.0f);
    eRigidBodyState* const right = Ball(mVec3(8.0f, 0.0f, 0.0f), 1.0f);
    eRigidBodyState* const farRight = Ball(mVec3(10.0f, 0.0f, 0.0f), 1.0f);
    for (eRigidBodyState* body : {farLeft, left, right, farRight}) {
        m_tree.AddObject(body, true);
        // Adding does not split, even with four bodies in the node; that waits for the balanced
        // query.
        EXPECT_EQ(body->GetTreeNode(), Root()) << "an unsplit root keeps everything";
    }

    // On x the query spans -9.5..-7.5. It meets farLeft at -11..-9 and left at -9..-7, while right
    // starts at 7.
    EXPECT_EQ(Query(mBox(mVec3(-9.5f, -1.0f, -1.0f), mVec3(-7.5f, 1.0f, 1.0f))), Sorted({farLeft, left}));
    ASSERT_EQ(Root()->split, 1);
    EXPECT_EQ(Root()->splitAxis, 0);
    // The mean of the centres is (-10 - 8 + 8 + 10) / 4 = 0 and no ball reaches x = 0, so all four
    // move into children and the root keeps none.
    EXPECT_EQ(Root()->count, 0);
    EXPECT_EQ(left->GetTreeNode(), Root()->children[tNode::kBelow]);
    EXPECT_EQ(farRight->GetTreeNode(), Root()->children[tNode::kAbove]);
    // The child's box is the union of its two balls: -11..-9 and -9..-7 on x give -11..-7.
    EXPECT_EQ(Root()->children[tNode::kBelow]->box, mBox(mVec3(-11.0f, -1.0f, -1.0f), mVec3(-7.0f, 1.0f, 1.0f)));

    EXPECT_EQ(Query(mBox(mVec3(-20.0f), mVec3(20.0f)), left), Sorted({farLeft, right, farRight})) << "skips the asker";
    // The box lies at y 5..6 while the balls end at y = 1, so overlap on a single axis is not
    // enough.
    EXPECT_TRUE(Query(mBox(mVec3(0.0f, 5.0f, 0.0f), mVec3(1.0f, 6.0f, 1.0f))).empty());

    // Touching counts as overlapping.
    EXPECT_EQ(Query(mBox(mVec3(11.0f, 0.0f, 0.0f), mVec3(12.0f, 0.0f, 0.0f))), Sorted({farRight}));
}

TEST_F(eDynamicAABBTreeTest, BigBodiesAndBodiesOnThePlaneStayHighInTheTree)
{
    // Split point x = 0, the mean of the centres; the root spans -5.5..5.5 on x.
    eRigidBodyState* const onPlane = Ball(mVec3(-0.5f, 0.0f, 0.0f), 0.5f); // max x is 0
    eRigidBodyState* const below = Ball(mVec3(-5.0f, 0.0f, 0.0f), 0.5f);
    eRigidBodyState* const above = Ball(mVec3(5.0f, 0.0f, 0.0f), 0.5f);
    eRigidBodyState* const tail = Ball(mVec3(0.5f, 0.0f, 0.0f), 0.5f); // min x is 0
    for (eRigidBodyState* body : {onPlane, below, above, tail}) {
        m_tree.AddObject(body, true);
    }
    Query(mBox(mVec3(-1.0f), mVec3(1.0f)));
    ASSERT_EQ(Root()->split, 1);
    EXPECT_EQ(Root()->splitPoint.x, 0.0f);
    // onPlane spans -1..0 and tail 0..1. Both merely touch the plane at x = 0, and that already
    // counts as straddling.
    EXPECT_EQ(onPlane->GetTreeNode(), Root()->children[tNode::kStraddling]);
    EXPECT_EQ(tail->GetTreeNode(), Root()->children[tNode::kStraddling]);
    EXPECT_EQ(below->GetTreeNode(), Root()->children[tNode::kBelow]);
    EXPECT_EQ(above->GetTreeNode(), Root()->children[tNode::kAbove]);

    // More than an eighth of the root's volume: it stays in the root.
    eRigidBodyState* const big = Ball(mVec3(3.0f, 0.0f, 0.0f), 2.0f);
    m_tree.AddObject(big, true);
    // The ball's box has a volume of 4 × 4 × 4 = 64. The root's is 11 × 1 × 1 before it grows and
    // 11 × 4 × 4 = 176 after, so the limit is at most 22 either way.
    EXPECT_EQ(big->GetTreeNode(), Root());
    // A small one descends into the child below.
    eRigidBodyState* const small = Ball(mVec3(-4.0f, 0.0f, 0.0f), 0.25f);
    m_tree.AddObject(small, true);
    // Its box measures 0.5 a side, a volume of 0.125, and spans -4.25..-3.75, wholly below the
    // plane.
    EXPECT_EQ(small->GetTreeNode(), Root()->children[tNode::kBelow]);
}

// The centres average (100 - 1 + 0 + 1) / 4 = 25. The huge ball fills well over an eighth of the
// root's volume and the three small ones all lie below 25, so the split would separate nothing.
TEST_F(eDynamicAABBTreeTest, ASplitWithEverythingOnOneSideKeepsTheBodiesInTheNode)
{
    eRigidBodyState* const huge = Ball(mVec3(100.0f, 0.0f, 0.0f), 50.0f);
    for (eRigidBodyState* body : {huge, Ball(mVec3(-1.0f, 0.0f, 0.0f), 0.5f), Ball(mVec3(0.0f), 0.5f), Ball(mVec3(1.0f, 0.0f, 0.0f), 0.5f)}) {
        m_tree.AddObject(body, true);
    }
    // The result is dropped; the call is there for the balancing that comes with it.
    Query(mBox(mVec3(0.0f), mVec3(0.0f)));
    // The node is marked as split although it has no children, so split alone does not tell that
    // children exist.
    EXPECT_EQ(Root()->split, 1);
    EXPECT_EQ(Root()->count, 4);
    EXPECT_EQ(Root()->CountChildren(), 0);
    EXPECT_EQ(m_allocator.GetNumFree(), m_allocator.GetNumNodes() - 1);
}

TEST_F(eDynamicAABBTreeTest, RemovingTheLastBodiesReturnsEmptyNodesButNeverTheRoot)
{
    std::vector<eRigidBodyState*> bodies;
    for (float x : {-10.0f, -8.0f, 8.0f, 10.0f}) {
        bodies.push_back(Ball(mVec3(x, 0.0f, 0.0f), 1.0f));
        m_tree.AddObject(bodies.back(), true);
    }
    Query(mBox(mVec3(0.0f), mVec3(0.0f)));
    // Three nodes are in use: the root and one child on either side of x = 0.
    ASSERT_EQ(m_allocator.GetNumFree(), m_allocator.GetNumNodes() - 3);
    m_tree.RemoveObject(bodies[0], true);
    m_tree.RemoveObject(bodies[1], true);
    // The emptied child goes back to the allocator and the root's link to it is cleared, so no
    // walk can reach a returned node.
    EXPECT_EQ(Root()->children[tNode::kBelow], nullptr);
    EXPECT_EQ(m_allocator.GetNumFree(), m_allocator.GetNumNodes() - 2);
    m_tree.RemoveObject(bodies[2], true);
    m_tree.RemoveObject(bodies[3], true);
    EXPECT_EQ(m_allocator.GetNumFree(), m_allocator.GetNumNodes() - 1);
    // The root stays as the one node in use, but its split mark is cleared, so it can take bodies
    // as an unsplit node again.
    EXPECT_EQ(Root()->split, 0);
    EXPECT_EQ(bodies[3]->GetTreeNode(), nullptr);
    EXPECT_EQ(bodies[3]->GetTreeNext(), nullptr);
}

TEST_F(eDynamicAABBTreeTest, AMovedBodyIsRefiledAndFlatteningGathersEveryBodyInTheRoot)
{
    std::vector<eRigidBodyState*> bodies;
    for (float x : {-10.0f, -8.0f, 8.0f, 10.0f}) {
        bodies.push_back(Ball(mVec3(x, 0.0f, 0.0f), 1.0f));
        m_tree.AddObject(bodies.back(), true);
    }
    Query(mBox(mVec3(0.0f), mVec3(0.0f)));
    eRigidBodyState* const moved = bodies[0];
    // The body jumps from the far left to x = 9, across the split plane. The tree learns of it
    // through UpdateObject, called once the new frame is set.
    moved->SetLocalToWorld(mOCS(mVec3(9.0f, 0.0f, 0.0f), mBasis::Identity()), false);
    moved->InvalidatePairs();
    m_tree.UpdateObject(moved);
    EXPECT_EQ(moved->GetTreeNode(), Root()->children[tNode::kAbove]);
    // The query spans 8.5..9.5 and meets the balls at 7..9, 8..10 and 9..11.
    EXPECT_EQ(Query(mBox(mVec3(8.5f, 0.0f, 0.0f), mVec3(9.5f, 0.0f, 0.0f))), Sorted({bodies[2], moved, bodies[3]}));

    m_tree.Flatten();
    EXPECT_EQ(Root()->count, 4);
    EXPECT_EQ(Root()->CountChildren(), 0);
    EXPECT_EQ(Root()->split, 0);
    // The children's nodes have gone back to the store, leaving just the root's in use.
    EXPECT_EQ(m_allocator.GetNumFree(), m_allocator.GetNumNodes() - 1);
    for (eRigidBodyState* body : bodies) {
        EXPECT_EQ(body->GetTreeNode(), Root());
    }
}

// A tree whose walk stack cannot be allocated keeps no allocator: it files nothing, so no
// walk can run past the stack.
TEST(eDynamicAABBTreeStackTest, WithoutItsWalkStackTheTreeFilesNothing)
{
    constexpr int kNodes = 1 << 16;
    // The node store is made before the refusal starts, so the allocation that fails is the tree's
    // own, inside SetAllocator.
    tAllocator allocator(kNodes);
    tTree tree;
    {
        const LogCapture log;
        const RefuseAllocations refuse(kNodes * sizeof(tNode*)); // an entry holds a node at least
        tree.SetAllocator(&allocator);
        EXPECT_EQ(log.Messages().size(), 1u);
    }
    EXPECT_FALSE(tree.HasAllocator());
    tBallShape ball(1.0f);
    eRigidBodyState body;
    body.SetShape(&ball);
    body.SetLocalToWorld(mOCS(mVec3(0.0f), mBasis::Identity()), false);
    tree.AddObject(&body, true);
    EXPECT_FALSE(body.IsInBroadphase());
    tCollect collect;
    // Balancing and querying must still be callable on a tree without an allocator; they visit
    // nothing.
    tree.Query(tree.BalancedRoot(), mBox(mVec3(-2.0f), mVec3(2.0f)), nullptr, collect);
    EXPECT_TRUE(collect.found.empty());
    // Not even a root was taken from the store.
    EXPECT_EQ(allocator.GetNumFree(), kNodes);
}

TEST_F(eDynamicAABBTreeOneNodeTest, WithNoNodesLeftBodiesStayWhereTheyAreAndAreStillFound)
{
    std::vector<eRigidBodyState*> bodies;
    for (float x : {-10.0f, -8.0f, 8.0f, 10.0f}) {
        bodies.push_back(Ball(mVec3(x, 0.0f, 0.0f), 1.0f));
        m_tree.AddObject(bodies.back(), true);
    }
    EXPECT_EQ(Query(mBox(mVec3(7.0f, 0.0f, 0.0f), mVec3(8.0f, 0.0f, 0.0f))), Sorted({bodies[2]}));
    // The split found no node for a child, so the four bodies stay in the root, where the query
    // still tests them.
    EXPECT_EQ(Root()->count, 4);
    EXPECT_EQ(m_allocator.GetNumFree(), 0);
}

namespace {

// Every body whose box overlaps or touches box, other than skip, by testing them all.
std::vector<eRigidBodyState*> TreeTestOverlapsByHand(std::deque<eRigidBodyState>* bodies, const mBox& box,
                                                     const eRigidBodyState* skip)
{
    std::vector<eRigidBodyState*> found;
    for (eRigidBodyState& body : *bodies) {
        mBox other;
        body.GetAABB(&other);
        // The comparisons are strict, so boxes that share just a face, edge or corner are not
        // apart, which matches the tree's rule for touching.
        const bool apart = box.min.x > other.max.x || box.min.y > other.max.y || box.min.z > other.max.z ||
                           other.min.x > box.max.x || other.min.y > box.max.y || other.min.z > box.max.z;
        if (&body != skip && !apart) {
            found.push_back(&body);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

// A cloud of balls that drifts through a tree, with node stores from one that runs out
// at once to one that never does: every query, of a body's box, of a box around part of the
// cloud or of one beside it, finds each overlapping body once and nothing else, however deep
// the walk's stack fills.
TEST(eDynamicAABBTreeCloudTest, QueriesFindExactlyTheOverlapsWhileTheCloudMoves)
{
    // One node holds the root alone, three allow a single split into two children, and 512
    // outnumber the 150 bodies.
    for (const int nodes : {1, 3, 8, 64, 512}) {
        SCOPED_TRACE(nodes);
        tAllocator allocator(nodes);
        tTree tree;
        tree.SetAllocator(&allocator);
        std::deque<tBallShape> shapes;
        std::deque<eRigidBodyState> bodies;
        // Balls start on a grid of seven by seven per layer, 1.5 apart: i = 149 sits in column 2,
        // row 0, layer 3. With each step the columns slide along x at three different speeds, so
        // neighbours change.
        const auto place = [](eRigidBodyState* body, int i, int step) {
            const float drift = 0.37f * static_cast<float>(step);
            const mVec3 at(static_cast<float>(i % 7) * 1.5f + drift * static_cast<float>(i % 3),
                           static_cast<float>(i / 7 % 7) * 1.5f - drift, static_cast<float>(i / 49) * 1.5f);
            body->SetLocalToWorld(mOCS(at, mBasis::Identity()), false);
            body->InvalidatePairs();
        };
        for (int i = 0; i < 150; ++i) {
            // The radii run through 0.5, 0.75, 1 and 1.25, so with 1.5 between centres many
            // neighbours overlap.
            shapes.emplace_back(0.5f + 0.25f * static_cast<float>(i % 4));
            bodies.emplace_back();
            bodies.back().SetShape(&shapes.back());
            place(&bodies.back(), i, 0);
            tree.AddObject(&bodies.back(), true);
        }
        for (int step = 0; step < 6; ++step) {
            const mBox around(mVec3(2.0f, 2.0f, -1.0f), mVec3(6.0f, 5.0f, 2.0f));
            const mBox beside(mVec3(-50.0f), mVec3(-40.0f));
            const mBox everything(mVec3(-100.0f), mVec3(100.0f));
            for (const mBox& box : {around, beside, everything}) {
                tCollect collect;
                tree.Query(tree.BalancedRoot(), box, nullptr, collect);
                std::sort(collect.found.begin(), collect.found.end());
                EXPECT_EQ(collect.found, TreeTestOverlapsByHand(&bodies, box, nullptr)) << "step " << step;
            }
            for (eRigidBodyState& body : bodies) {
                mBox box;
                body.GetAABB(&box);
                tCollect collect;
                tree.Query(tree.BalancedRoot(), box, &body, collect);
                std::sort(collect.found.begin(), collect.found.end());
                // Stops the test at the first mismatch, as one damaged tree would otherwise fail
                // for many bodies in a row.
                ASSERT_EQ(collect.found, TreeTestOverlapsByHand(&bodies, box, &body)) << "step " << step;
            }
            int i = 0;
            for (eRigidBodyState& body : bodies) {
                // Moves each body to its place for the next step and refiles it at once, so the
                // next round of queries sees a tree that was updated body by body and not rebuilt.
                place(&body, i++, step + 1);
                tree.UpdateObject(&body);
            }
        }
        // A higher count would mean that more nodes were handed back than were taken.
        EXPECT_LE(allocator.GetNumFree(), nodes);
    }
}
