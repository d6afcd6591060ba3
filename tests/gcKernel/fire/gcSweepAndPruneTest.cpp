/*
 * Drives gcSweepAndPrune through adds, moves, removals, heat and surface pruning, and compares the
 * pairs it stores with those expected from the boxes. The fixture owns the pool, the finder and
 * the fire objects, and keeps its own copy of each box under the index the finder returned. Its
 * Add, Move and Remove helpers change finder and copy together, so PairsMatchBruteForce can
 * recompute every overlap from the copies. A test calls Make before anything else, since the
 * finder does not exist until then. Tests that call the finder directly leave the copies as they
 * were and check results by hand instead.
 */
#include "gcKernel/fire/gcFireNode.h"
#include "gcKernel/fire/gcFireObject.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cObject.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// Used as the finder's object limit by the capacity tests; the last valid index is then 5135.
constexpr int kFireObjects = 5136;
// Counts directed entries, not pairs: each pair takes two, so 90000 entries hold 45000 pairs.
constexpr int kFirePairEntries = 90000;

// A fire object that counts the heat it is given and keeps where the last came from; its
// reflected part is a cNamed.
class tFireObject : public cNamed, public gcFireObject {
public:
    // Surfaces matter only to PruneSurfacePairs, so objects are plain by default and a surface
    // must be asked for.
    explicit tFireObject(bool surface = false) : cNamed(nullptr), m_bSurface(surface) {}

    // The finder hands out this pointer from GetOverlaps, where its reflected type is what the
    // filter tests.
    cBase* GetFireBase() override { return this; }
    void ApplyEmittedHeat(float heat, const mVec3& centre, float radius) override
    {
        // Heat adds up across calls while centre and radius are overwritten, so a second, unwanted
        // call shows as a changed sum.
        m_fHeat += heat;
        m_centre = centre;
        m_fRadius = radius;
        // The callback runs last, when this object's own record is complete, so it may change the
        // finder, even remove another object, while EmitHeat is still under way.
        if (m_onHeat) {
            m_onHeat();
        }
    }
    bool IsSurface() const override { return m_bSurface; }
    // The link is one-way: it looks only in this object's set. The set holds gcFireObject
    // pointers, the same base the argument has, so the addresses compare correctly despite the two
    // base classes.
    bool IsConnected(gcFireObject* other) override { return m_connected.count(other) != 0; }

    float m_fHeat = 0.0f;
    mVec3 m_centre {0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f; // metres
    std::function<void()> m_onHeat;
    std::set<gcFireObject*> m_connected;

private:
    bool m_bSurface;
};

mBox Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // Corners are taken as given and not sorted, so callers pass the smaller value first on each
    // axis; equal values make a flat box.
    return mBox(mVec3(x0, y0, z0), mVec3(x1, y1, z1));
}

// The box comes in by value, so the caller's box stays put; both corners get the same shift, which
// keeps the size.
mBox Shifted(mBox box, const mVec3& shift)
{
    box.min += shift;
    box.max += shift;
    return box;
}

// The reference rule for a pair. Both comparisons are strict, which makes the intervals closed: x
// ranges 0..1 and 1..2 give 1 > 1 false on either side and count as overlapping. One separated
// axis is enough to return false.
bool Overlap(const mBox& a, const mBox& b)
{
    for (int k = 0; k < 3; ++k) {
        if (a.GetMin(k) > b.GetMax(k) || a.GetMax(k) < b.GetMin(k)) {
            return false;
        }
    }
    return true;
}

// Shared state for the tests; GoogleTest builds a new fixture for each one, so indices and boxes
// do not carry over between them.
class gcSweepAndPruneTest : public ::testing::Test {
protected:
    void Make(int maxObjects, int maxPairEntries)
    {
        // The new finder is built before the assignment destroys the old one, so during a second
        // Make the pool must hold both. The held boxes and objects are not reset here.
        m_finder = std::make_unique<gcSweepAndPrune>(maxObjects, maxPairEntries, &m_pool);
    }

    int Add(const mBox& box, tFireObject* object = nullptr)
    {
        // Without an object given, a new plain one is appended, and it stays in the deque even
        // when the finder refuses it.
        const int index = m_finder->AddObject(box, object != nullptr ? object : &m_objects.emplace_back());
        // A refusal returns -1 and must leave no box behind, or the brute-force check would expect
        // pairs for an object the finder does not hold.
        if (index >= 0) {
            m_boxes[index] = box;
        }
        return index;
    }
    // Expects an index that is held: the map's operator[] would otherwise create a box for an
    // object the finder does not have.
    void Move(int index, const mBox& box)
    {
        m_finder->UpdateObject(index, box);
        m_boxes[index] = box;
    }
    // The index is a copy, so a caller may pass the key of the very map element that the erase
    // destroys.
    void Remove(int index)
    {
        m_finder->RemoveObject(index);
        m_boxes.erase(index);
    }

    bool HasPair(int a, int b) const { return m_finder->GetPairs().HasPair(a, b); }

    // The pair store against every overlap of the held boxes: both directions, each list
    // ascending, the entry count twice the pairs.
    ::testing::AssertionResult PairsMatchBruteForce() const
    {
        const gcPairData& pairs = m_finder->GetPairs();
        // Counts each overlapping pair once, while the store holds it twice.
        int expected = 0;
        for (const auto& [i, a] : m_boxes) {
            // Starts below the lowest index, so partner 0 is accepted as the first of a list.
            int last = -1;
            for (const gcPairData::sEntry* e = pairs.GetPartners(i); e != nullptr; e = e->next) {
                // Strictly ascending order also rules out duplicates, and the map lookup catches a
                // partner that was removed but left in the list.
                if (e->partner <= last || m_boxes.count(e->partner) == 0) {
                    return ::testing::AssertionFailure() << "list of " << i << " holds " << e->partner;
                }
                last = e->partner;
            }
            for (const auto& [j, b] : m_boxes) {
                // Visits each unordered pair once and skips a box against itself; the reverse
                // direction is checked below by the second HasPair.
                if (j <= i) {
                    continue;
                }
                const bool overlap = Overlap(a, b);
                expected += overlap ? 1 : 0;
                if (pairs.HasPair(i, j) != overlap || pairs.HasPair(j, i) != overlap) {
                    return ::testing::AssertionFailure() << "pair " << i << ", " << j << " expected " << overlap;
                }
            }
        }
        // Catches what the walks above cannot, such as an entry pairing an object with itself or
        // one left in the list of a removed index. Three boxes that all overlap give 3 pairs, so
        // exactly 6 entries.
        if (pairs.GetEntryCount() != 2 * expected) {
            return ::testing::AssertionFailure() << pairs.GetEntryCount() << " entries for " << expected << " pairs";
        }
        return ::testing::AssertionSuccess();
    }

    // Declared before the finder so that it is destroyed after it, as the finder is built on this
    // pool.
    cDynamicMemPool m_pool {"gcSweepAndPruneTest", 1u << 23, 0};
    std::unique_ptr<gcSweepAndPrune> m_finder;
    // A deque, because emplace_back leaves existing elements where they are; the finder and the
    // tests keep pointers and references to them, which a growing vector would break.
    std::deque<tFireObject> m_objects;
    // Ordered by index, which lets the random test pick the n-th held box the same way in each
    // run.
    std::map<int, mBox> m_boxes;
};

// The second box added against the first: a shared face pairs at either end of the new box,
// as a move that brings two boxes to touch pairs them.
TEST_F(gcSweepAndPruneTest, AddObjectPairsOverlapsAndBoxesThatTouch)
{
    struct tCase {
        const char* name;
        mBox first;
        mBox second;
        bool paired;
    };
    // The second box is the one whose insertion must find the pair, so touching is tried at its
    // minimum and at its maximum. In the z-only case x and y overlap fully and just 1 against 2 on
    // z separates, so a pair needs all three axes. The flat box has equal minimum and maximum on
    // every axis and must still pair.
    const tCase cases[] = {
        {"identical", Box(0, 0, 0, 1, 1, 1), Box(0, 0, 0, 1, 1, 1), true},
        {"inside", Box(0, 0, 0, 4, 4, 4), Box(1, 1, 1, 2, 2, 2), true},
        {"around", Box(1, 1, 1, 2, 2, 2), Box(0, 0, 0, 4, 4, 4), true},
        {"crossing on x", Box(0, 0, 0, 2, 1, 1), Box(1, 0, 0, 3, 1, 1), true},
        {"touching at the new minimum x", Box(0, 0, 0, 1, 1, 1), Box(1, 0, 0, 2, 1, 1), true},
        {"touching at the new minimum z", Box(0, 0, 0, 1, 1, 1), Box(0, 0, 1, 1, 1, 2), true},
        {"touching at the new maximum x", Box(1, 0, 0, 2, 1, 1), Box(0, 0, 0, 1, 1, 1), true},
        {"touching at the new maximum y", Box(0, 1, 0, 1, 2, 1), Box(0, 0, 0, 1, 1, 1), true},
        {"apart on z only", Box(0, 0, 0, 1, 1, 1), Box(0, 0, 2, 1, 1, 3), false},
        {"flat box inside", Box(0, 0, 0, 2, 2, 2), Box(1, 1, 1, 1, 1, 1), true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make(8, 16);
        // The finder is new for each case, so boxes held for the previous one no longer describe
        // it.
        m_boxes.clear();
        const int a = Add(c.first);
        const int b = Add(c.second);
        EXPECT_EQ(HasPair(a, b), c.paired);
        EXPECT_EQ(HasPair(b, a), c.paired);
        EXPECT_EQ(m_finder->GetPairs().GetEntryCount(), c.paired ? 2 : 0);
    }
}

TEST_F(gcSweepAndPruneTest, MovingApartAndBackRemovesAndRestoresThePair)
{
    Make(8, 16);
    const int a = Add(Box(0, 0, 0, 2, 2, 2));
    const int b = Add(Box(1, 1, 1, 3, 3, 3));
    ASSERT_TRUE(HasPair(a, b));
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        mVec3 away(0, 0, 0);
        // Shifts the 1..3 range to 6..8 on one axis, clear of the other box's 0..2, while the
        // remaining two axes still overlap. Parting on a single axis must drop the pair, and
        // returning on it must restore the pair.
        away[axis] = 5;
        Move(b, Shifted(Box(1, 1, 1, 3, 3, 3), away));
        EXPECT_FALSE(HasPair(a, b));
        Move(b, Box(1, 1, 1, 3, 3, 3));
        EXPECT_TRUE(HasPair(a, b));
        EXPECT_TRUE(PairsMatchBruteForce());
    }
    // Right across the other box in one step, and back.
    Move(b, Box(10, 1, 1, 12, 3, 3));
    EXPECT_FALSE(HasPair(a, b));
    // From 10..12 to -5..-3 the box passes the whole of 0..2 in one update. The overlap that
    // begins and ends on the way must leave no pair.
    Move(b, Box(-5, 1, 1, -3, 3, 3));
    EXPECT_FALSE(HasPair(a, b));
    // Now encloses the other box on all axes, so the pair must be found although neither end of
    // this box lies inside the other.
    Move(b, Box(-1, -1, -1, 5, 5, 5));
    EXPECT_TRUE(HasPair(a, b));
}

// Closed intervals through moves: coming to touch pairs, leaving the touch unpairs, from
// either side, for boxes added touching as well.
TEST_F(gcSweepAndPruneTest, BoxesThatComeToTouchPairAndPartWhenTheyLeave)
{
    Make(8, 16);
    const int a = Add(Box(0, 0, 0, 2, 2, 2));
    const int b = Add(Box(5, 0, 0, 7, 2, 2));
    const int c = Add(Box(2, 0, 0, 4, 2, 2)); // added touching a
    ASSERT_TRUE(HasPair(a, c));
    // Also lands exactly on c, so b and c pair as well and must part again before the final
    // brute-force check.
    Move(b, Box(2, 0, 0, 4, 2, 2)); // from the right onto a's face
    EXPECT_TRUE(HasPair(a, b));
    Move(b, Box(2.5f, 0, 0, 4.5f, 2, 2));
    EXPECT_FALSE(HasPair(a, b));
    // Carries b over a to the far side first, ending at -1, so that the next move approaches a's
    // minimum face at 0 from outside.
    Move(b, Box(-3, 0, 0, -1, 2, 2));
    Move(b, Box(-2, 0, 0, 0, 2, 2)); // from the left onto a's other face
    EXPECT_TRUE(HasPair(a, b));
    Move(b, Box(-2.5f, 0, 0, -0.5f, 2, 2));
    EXPECT_FALSE(HasPair(a, b));
    Move(c, Box(2.5f, 0, 0, 4.5f, 2, 2));
    EXPECT_FALSE(HasPair(a, c)) << "added touching, parted by a move";
    // By now a spans 0..2, b ends at -0.5 and c starts at 2.5 on x, so the store must be
    // completely empty.
    EXPECT_TRUE(PairsMatchBruteForce());
}

TEST_F(gcSweepAndPruneTest, RemovingOneOfAPairFreesItsIndexForTheNextAdd)
{
    Make(8, 16);
    EXPECT_EQ(Add(Box(0, 0, 0, 1, 1, 1)), 0);
    EXPECT_EQ(Add(Box(0, 0, 0, 1, 1, 1)), 1);
    EXPECT_EQ(Add(Box(5, 5, 5, 6, 6, 6)), 2);
    // Must delete both directions of the pair 0, 1; the third box overlapped neither, which is why
    // no entries remain.
    Remove(0);
    EXPECT_FALSE(HasPair(1, 0));
    EXPECT_EQ(m_finder->GetPairs().GetEntryCount(), 0);
    EXPECT_EQ(m_finder->GetObjectCount(), 2);
    // The freed index 0 is reused ahead of the unused 3, and its new box must pair by its new
    // place, with 2 and not with its old partner 1.
    EXPECT_EQ(Add(Box(5, 5, 5, 6, 6, 6)), 0);
    EXPECT_TRUE(HasPair(0, 2));
    EXPECT_TRUE(PairsMatchBruteForce());
    // Index 7 lies within the capacity of 8 but holds nothing, so this tests an empty slot and not
    // an out-of-range index.
    m_finder->RemoveObject(7); // never added: nothing changes
    EXPECT_EQ(m_finder->GetObjectCount(), 3);
}

// Adds, moves and removes of random boxes, the pairs checked against every overlap after
// each step.
TEST_F(gcSweepAndPruneTest, PairsEqualBruteForceOverRandomAddsMovesAndRemoves)
{
    constexpr int kCapacity = 120;
    // 120 boxes have at most 120 * 119 = 14280 directed pairs, and the store takes 14400. It can
    // never refuse a pair, which brute force would report as an error.
    Make(kCapacity, kCapacity * kCapacity);
    // A fixed seed makes a failing step come back on the next run of the same build.
    std::mt19937 random(20261219u);
    std::uniform_real_distribution<float> position(0.0f, 40.0f);
    std::uniform_real_distribution<float> size(0.5f, 8.0f);
    std::uniform_real_distribution<float> step(-3.0f, 3.0f);
    const auto randomBox = [&] {
        const mVec3 min(position(random), position(random), position(random));
        const mVec3 extent(size(random), size(random), size(random));
        // Built at the origin with its size and then shifted, so the minimum is below the maximum
        // on each axis because sizes start at 0.5.
        return Shifted(mBox(mVec3(0, 0, 0), extent), min);
    };
    for (int i = 0; i < 2000; ++i) {
        const int action = int(random() % 10);
        // With fewer than 10 boxes the step always adds, so the branches below never take a
        // remainder by zero. At 120 boxes a draw of 0 to 2 fails this test and falls into the
        // removal branch, which makes room again.
        if ((action < 3 || m_boxes.size() < 10) && int(m_boxes.size()) < kCapacity) {
            Add(randomBox());
        } else if (action < 4) {
            auto it = m_boxes.begin();
            std::advance(it, random() % m_boxes.size());
            Remove(it->first);
        } else {
            auto it = m_boxes.begin();
            std::advance(it, random() % m_boxes.size());
            const mVec3 shift(step(random), step(random), step(random));
            // Draws 4 to 8 nudge the box by up to 3 per axis, and 9 throws it to an unrelated
            // place, so both small and large reorderings occur.
            const mBox moved = action < 9 ? Shifted(it->second, shift) : randomBox();
            Move(it->first, moved);
        }
        // Stops at the first bad step, since later steps would only build on the damaged pairs.
        ASSERT_TRUE(PairsMatchBruteForce()) << "after step " << i;
    }
}

TEST_F(gcSweepAndPruneTest, BulkObjectsHaveNoPairsAmongThemselvesButPairWithLaterOnes)
{
    Make(16, 64);
    const int single = Add(Box(20, 20, 20, 21, 21, 21));
    // The last member of each element is an output: AddObjects writes the index given to that
    // object there.
    gcSweepAndPrune::sNewObject bulk[] = {
        {Box(0, 0, 0, 2, 2, 2), &m_objects.emplace_back(), 0},
        {Box(1, 1, 1, 3, 3, 3), &m_objects.emplace_back(), 0},
        {Box(2, 0, 0, 2, 2, 2), &m_objects.emplace_back(), 0}, // flat on x
        {Box(-4, 0, 0, -3, 1, 1), &m_objects.emplace_back(), 0},
    };
    m_finder->AddObjects(bulk, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bulk[i].index, i + 1);
        EXPECT_EQ(m_finder->GetObject(bulk[i].index), bulk[i].object);
    }
    // The first three boxes do overlap, yet adding in bulk records no pairs among them. For the
    // same reason the brute-force check has no place in this test.
    EXPECT_EQ(m_finder->GetPairs().GetEntryCount(), 0);
    EXPECT_EQ(m_finder->GetObjectCount(), 5);

    // A new object overlaps the first three, one moving in overlaps the fourth.
    const int added = Add(Box(1.5f, 1.5f, 1.5f, 5, 5, 5));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(HasPair(added, bulk[i].index)) << i;
    }
    EXPECT_FALSE(HasPair(added, bulk[3].index));
    // Spans x from -3.5 to 0: it enters the fourth box, which ends at -3, and just touches the
    // first at 0.
    Move(single, Box(-3.5f, 0.5f, 0.5f, 0, 0.9f, 0.9f));
    EXPECT_TRUE(HasPair(single, bulk[3].index));
    EXPECT_TRUE(HasPair(single, bulk[0].index));
}

// Beyond the object slots and the pair entries the finder refuses with a log line and
// keeps what it holds whole.
TEST_F(gcSweepAndPruneTest, ObjectsBeyondTheCapacityAreRefused)
{
    Make(kFireObjects, kFirePairEntries);
    for (int i = 0; i < kFireObjects; ++i) {
        // Box i spans 2i to 2i + 1 on x, leaving a gap of 1 to the next, so no pairs arise and
        // only the object limit is tested.
        ASSERT_EQ(Add(Box(float(2 * i), 0, 0, float(2 * i + 1), 1, 1)), i);
    }
    EXPECT_EQ(m_finder->AddObject(Box(0, 0, 0, 1, 1, 1), &m_objects.emplace_back()), -1);
    // The index starts as 7 so that the -1 expected below can only come from AddObjects writing
    // it.
    gcSweepAndPrune::sNewObject late[] = {{Box(0, 0, 0, 1, 1, 1), &m_objects.emplace_back(), 7}};
    m_finder->AddObjects(late, 1);
    EXPECT_EQ(late[0].index, -1);
    EXPECT_EQ(m_finder->GetObjectCount(), kFireObjects);

    // With every endpoint in use the boxes still move.
    Move(0, Box(2.5f, 0, 0, 4.5f, 1, 1));
    // Takes the last box from the far end of x to the front. It then overlaps box 0 at 2.5..4.5
    // and box 1 at 2..3, but stops short of box 2 at 4.
    Move(kFireObjects - 1, Box(-1, 0, 0, 2.6f, 1, 1));
    EXPECT_TRUE(HasPair(0, 1));
    EXPECT_TRUE(HasPair(0, 2));
    EXPECT_TRUE(HasPair(kFireObjects - 1, 0));
    EXPECT_TRUE(HasPair(kFireObjects - 1, 1));
    // Four pairs in all: 0 with 1 and 2, and the last box with 0 and 1, at two entries each.
    EXPECT_EQ(m_finder->GetPairs().GetEntryCount(), 8);
}

TEST_F(gcSweepAndPruneTest, AddObjectsTakesOnlyTheFreeSlots)
{
    Make(3, 16);
    Add(Box(0, 0, 0, 1, 1, 1));
    gcSweepAndPrune::sNewObject bulk[3];
    for (int i = 0; i < 3; ++i) {
        bulk[i] = {Box(float(i), 0, 0, float(i) + 1, 1, 1), &m_objects.emplace_back(), 0};
    }
    m_finder->AddObjects(bulk, 3);
    // One of three slots is taken, so the first two elements get indices 1 and 2 in array order;
    // the third is marked -1 and does not undo the others.
    EXPECT_EQ(bulk[0].index, 1);
    EXPECT_EQ(bulk[1].index, 2);
    EXPECT_EQ(bulk[2].index, -1);
    EXPECT_EQ(m_finder->GetObjectCount(), 3);
}

TEST_F(gcSweepAndPruneTest, PairsBeyondTheEntryStoreAreRefusedInBothDirections)
{
    // 301 identical boxes make 45,150 pairs, 150 more than the store holds.
    Make(kFireObjects, kFirePairEntries);
    // The first 300 boxes make 44850 pairs, or 89700 entries. The last box finds 300 partners but
    // only 300 free entries, room for 150 pairs, so every refused pair involves index 300.
    for (int i = 0; i < 301; ++i) {
        Add(Box(0, 0, 0, 1, 1, 1));
    }
    const gcPairData& pairs = m_finder->GetPairs();
    EXPECT_EQ(pairs.GetEntryCount(), kFirePairEntries);
    for (int i = 0; i < 301; ++i) {
        for (int j = i + 1; j < 301; ++j) {
            // A refused pair must be absent both ways; a one-sided entry would show up here.
            ASSERT_EQ(pairs.HasPair(i, j), pairs.HasPair(j, i)) << i << ", " << j;
        }
    }
    EXPECT_FALSE(pairs.HasPair(300, 299));

    // Room made by a removal takes the next pair.
    Remove(0);
    Move(300, Box(0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f));
    // Leaves all the others, which end at 1, so that the next move starts each overlap anew.
    // Coming back needs 299 pairs, and with the 44551 among the others that makes 89700 entries,
    // which fit.
    Move(300, Box(2, 2, 2, 3, 3, 3));
    Move(300, Box(0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f));
    EXPECT_TRUE(pairs.HasPair(300, 299));
}

TEST_F(gcSweepAndPruneTest, AnOddEntryStoreNeverHoldsHalfAPair)
{
    // Three identical boxes want 3 pairs, or 6 entries. Two pairs use 4, and the fifth entry must
    // stay unused because it could hold only one direction of the third pair.
    Make(8, 5);
    for (int i = 0; i < 3; ++i) {
        Add(Box(0, 0, 0, 1, 1, 1));
    }
    EXPECT_EQ(m_finder->GetPairs().GetEntryCount(), 4);
    EXPECT_FALSE(HasPair(1, 2));
    EXPECT_FALSE(HasPair(2, 1));
}

TEST_F(gcSweepAndPruneTest, GetOverlapsFiltersByTypeAndStopsAtTheMaximum)
{
    Make(8, 64);
    const int centre = Add(Box(0, 0, 0, 10, 10, 10));
    for (int i = 0; i < 5; ++i) {
        Add(Box(float(i), 0, 0, float(i) + 1, 1, 1));
    }
    cBase* out[8] = {};
    // Five partners match but the limit is 3, so the three lowest indices come back, as the
    // partner list is ascending.
    ASSERT_EQ(m_finder->GetOverlaps(centre, out, 3, cNamed::Type()), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i], m_finder->GetObject(i + 1)->GetFireBase()) << i;
    }
    // The filter accepts derived types: a cNamed counts as a cBase. It is not a cObject, so the
    // next call finds none.
    EXPECT_EQ(m_finder->GetOverlaps(centre, out, 8, cBase::Type()), 5);
    EXPECT_EQ(m_finder->GetOverlaps(centre, out, 8, cObject::Type()), 0);
    // Indices 0 to 5 are in use; 6 is an empty slot and yields no overlaps.
    EXPECT_EQ(m_finder->GetOverlaps(6, out, 8, cBase::Type()), 0);
}

TEST_F(gcSweepAndPruneTest, EmitHeatReachesThePartnersStillThere)
{
    Make(8, 64);
    tFireObject& near = m_objects.emplace_back();
    tFireObject& doomed = m_objects.emplace_back();
    tFireObject& far = m_objects.emplace_back();
    const int source = Add(Box(0, 0, 0, 4, 4, 4));
    // Added before the doomed object so that it has the lower index and is heated first; the
    // callback depends on that order.
    const int nearIndex = Add(Box(1, 1, 1, 2, 2, 2), &near);
    const int doomedIndex = Add(Box(2, 2, 2, 3, 3, 3), &doomed);
    Add(Box(8, 8, 8, 9, 9, 9), &far);
    // The node's heat rate over the period, from its position with its radius.
    gcFireNode node;
    node.m_nSweepAndPruneIdx = source;
    node.m_fHeatRate = 5.0f;
    node.m_fRadius = 1.5f;
    node.m_localToWorld.origin = mVec3(2, 2, 3);
    // The first partner's heat destroys the second, which then gets nothing.
    near.m_onHeat = [&] { m_finder->RemoveObject(doomedIndex); };
    m_finder->EmitHeat(&node, 0.5f);
    // 5.0 * 0.5 = 2.5 is exact in binary floating point, so an equality check is sound.
    EXPECT_EQ(near.m_fHeat, 2.5f);
    EXPECT_EQ(near.m_centre, mVec3(2, 2, 3));
    EXPECT_EQ(near.m_fRadius, 1.5f);
    EXPECT_EQ(doomed.m_fHeat, 0.0f);
    EXPECT_EQ(far.m_fHeat, 0.0f);
    // Cleared so that the later calls cannot run the removal again.
    near.m_onHeat = nullptr;
    node.m_nSweepAndPruneIdx = -1;
    m_finder->EmitHeat(&node, 1.0f);
    // Emits from the near object's own box. An object is not its own partner, so its sum must stay
    // at 2.5, as it must for index -1 before.
    node.m_nSweepAndPruneIdx = nearIndex;
    m_finder->EmitHeat(&node, 1.0f);
    EXPECT_EQ(near.m_fHeat, 2.5f);
}

TEST_F(gcSweepAndPruneTest, AnObjectThatIsNoFireObjectIsRefused)
{
    Make(4, 16);
    cNamed plain(nullptr);
    // Must exist before AddObject runs, so that the refusal's log line is captured.
    const LogCapture log;
    EXPECT_EQ(m_finder->AddObject(Box(0, 0, 0, 1, 1, 1), &plain), -1);
    EXPECT_TRUE(log.Contains("a [cNamed] is not a fire object"));
    EXPECT_EQ(m_finder->GetObjectCount(), 0);
}

TEST_F(gcSweepAndPruneTest, PruneSurfacePairsDropsOnlyUnconnectedSurfaces)
{
    Make(8, 64);
    tFireObject& wall = m_objects.emplace_back(true);
    tFireObject& floor = m_objects.emplace_back(true);
    tFireObject& joined = m_objects.emplace_back(true);
    tFireObject& crate = m_objects.emplace_back();
    const int wallIndex = Add(Box(0, 0, 0, 2, 2, 2), &wall);
    const int floorIndex = Add(Box(1, 1, 1, 3, 3, 3), &floor);
    const int joinedIndex = Add(Box(1, 0, 0, 2, 1, 1), &joined);
    const int crateIndex = Add(Box(1, 1, 1, 2, 2, 2), &crate);
    // Only the wall names the joined surface, not the reverse, and this one-sided link must be
    // enough to keep their pair.
    wall.m_connected = {&joined};
    m_finder->PruneSurfacePairs();
    EXPECT_FALSE(HasPair(wallIndex, floorIndex));
    EXPECT_FALSE(HasPair(floorIndex, wallIndex));
    EXPECT_TRUE(HasPair(wallIndex, joinedIndex));
    // The crate is not a surface, so its pairs stay although nothing connects it to any of the
    // three.
    for (const int surface : {wallIndex, floorIndex, joinedIndex}) {
        EXPECT_TRUE(HasPair(surface, crateIndex)) << surface;
    }
}

} // namespace
