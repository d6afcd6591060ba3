/*
 * Exercises a light grid, a tree of split and leaf nodes over fixed-point colour samples, through
 * its packed fields, its stored block and its nearest-sample lookup. Grids are filled in memory or
 * read from hand-spelled words that pass through a real file in a temporary folder. A read of
 * another version or of an unsound tree must fail, log and leave the grid as it was. Lookup takes
 * the room's frame and box with a world position, and a miss returns false without touching the
 * output colour.
 */
#include "eRuntime/world/eLightGrid.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Fixed point in sevenths of a unit.
int16_t Steps(float units) { return int16_t(units * 7.0f); }

// Positions are truncated toward zero to sevenths, so whole-number coordinates survive exactly.
// The int16_t range limits a coordinate to about 4681 units either way (32767 / 7).
eLightGridSample Sample(float x, float y, float z, uint16_t colour)
{
    eLightGridSample sample;
    sample.pos[0] = Steps(x);
    sample.pos[1] = Steps(y);
    sample.pos[2] = Steps(z);
    sample.colour = colour;
    return sample;
}

// Both counts are set before the first write through GetNode or GetSample, so each index written
// lies below its count. A grid that was already filled is overwritten by the new contents.
void Fill(eLightGrid& grid, const std::vector<eLightGridNode>& nodes, const std::vector<eLightGridSample>& samples)
{
    grid.SetNumNodes(int(nodes.size()));
    grid.SetNumSamples(int(samples.size()));
    for (size_t i = 0; i < nodes.size(); ++i) {
        *grid.GetNode(int(i)) = nodes[i];
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        *grid.GetSample(int(i)) = samples[i];
    }
}

// A root split at x = 0: the first child (x < 0) holds sample 0, the second holds samples 1
// and 2, the same distance from the plane point (0, 0, 0) as sample 0 is.
void FillSplitGrid(eLightGrid& grid)
{
    // MakeSplit takes the axis, the first child and the plane in sevenths; the second child is the
    // node after the first, here node 2. MakeLeaf takes the sample count, then the first sample,
    // so MakeLeaf(2, 1) covers samples 1 and 2.
    Fill(grid,
         {eLightGridNode::MakeSplit(0, 1, 0), eLightGridNode::MakeLeaf(1, 0), eLightGridNode::MakeLeaf(2, 1)},
         {Sample(-2.0f, 0.0f, 0.0f, 0x001F), Sample(2.0f, 0.0f, 0.0f, 0x07E0), Sample(0.0f, 2.0f, 0.0f, 0xF800)});
}

const mBox kRoomBox(mVec3(-100.0f), mVec3(100.0f));

// Offers two ways into Read: a grid that writes itself, and raw words under a chosen version,
// which can spell out blocks that a sound grid would not write.
class eLightGridTest : public testing::Test {
protected:
    // Writes the grid, then reads it into `into`.
    bool RoundTrip(const eLightGrid& grid, eLightGrid& into)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("grid.dat"), [&](cFile& file) { grid.Write(file); },
                                         [&](cFile& file) { return into.Read(file, nullptr); });
    }

    // A grid block of `version` holding the given payload words.
    bool ReadWords(unsigned int version, const Bytes& payload, eLightGrid& into)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("grid.dat"),
            [&](cFile& file) {
                // The payload goes in as raw bytes, so a case can claim counts that the block does
                // not hold.
                cWriteBlock block(file, version);
                block.WriteRaw(int(payload.size()), payload.data());
            },
            [&](cFile& file) { return into.Read(file, nullptr); });
    }

    TemporaryDataFolder m_folder;
};

} // namespace

TEST_F(eLightGridTest, TypeRecord)
{
    EXPECT_EQ(cType::GetTypeFromId(442), eLightGrid::Type());
    EXPECT_STREQ(eLightGrid::Type()->GetFriendlyName(), "LightGrid");
    EXPECT_EQ(eLightGrid::Type()->GetParentType(), cBase::Type());
}

TEST_F(eLightGridTest, NodeAndSampleFieldsKeepTheirWidths)
{
    // 0x3FFF fills the 14 bits of the child index, and a plane of -7 sevenths reads back as -1.0.
    const eLightGridNode split = eLightGridNode::MakeSplit(2, 0x3FFF, -7);
    EXPECT_EQ(split.GetKind(), 2u);
    EXPECT_EQ(split.GetFirstChild(), 0x3FFFu);
    EXPECT_EQ(split.GetSplitPlane(), -1.0f);
    // These are the largest values a leaf can hold: 6 bits of sample count and 24 bits of first
    // sample, which with the 2-bit kind fill one 32-bit word.
    const eLightGridNode leaf = eLightGridNode::MakeLeaf(63, 0xFFFFFF);
    EXPECT_TRUE(leaf.IsLeaf());
    EXPECT_EQ(leaf.GetNumSamples(), 63u);
    EXPECT_EQ(leaf.GetFirstSample(), 0xFFFFFFu);

    const eLightGridSample white = Sample(1.0f, -2.0f, 3.0f, 0xFFFF);
    EXPECT_EQ(white.GetPos(), mVec3(1.0f, -2.0f, 3.0f));
    const eColor colour = white.GetColor();
    // Channels are shifted up without filling the low bits, so full red and blue give 31 * 8 = 248
    // and full green gives 63 * 4 = 252, not 255.
    EXPECT_EQ(colour, eColor(255, 248, 252, 248));
}

TEST_F(eLightGridTest, WritesVersionTwoWithEveryFieldApartAndReadsItBack)
{
    eLightGrid grid(nullptr);
    Fill(grid, {eLightGridNode::MakeSplit(1, 1, -14), eLightGridNode::MakeLeaf(1, 0), eLightGridNode::MakeLeaf(0, 0)},
         {Sample(1.0f, 2.0f, -3.0f, 0x8421)});
    const Bytes file = WriteDataFile(m_folder.Path("grid.dat"), [&](cFile& out) { grid.Write(out); });
    // Guards the index below: the version word takes up bytes 16 to 19.
    ASSERT_GE(file.size(), 20u);
    EXPECT_EQ(file[16], 2u); // the block's version word
    // Positions are little-endian sevenths: 1 is 7, 2 is 14 and -3 is -21, stored as EB FF. Each
    // colour channel takes a 16-bit value of its own.
    const Bytes sample = {7, 0, 14, 0, 0xEB, 0xFF, 1, 0, 33, 0, 16, 0}; // 0x8421: red 1, green 33, blue 16
    // The node count comes first, then three words a node (kind, child or sample count, plane or
    // first sample), then the sample count. Kind 3 marks a leaf.
    const Bytes expected = Concat({Words({3, 1, 1, uint32_t(-14), 3, 1, 0, 3, 0, 0, 1}), sample});
    const Bytes payload = PayloadOfSingleBlock(file);
    // Just the leading bytes are pinned, so the payload may be longer; this check keeps the range
    // taken below inside it.
    ASSERT_GE(payload.size(), expected.size());
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + long(expected.size())), expected);

    eLightGrid copy(nullptr);
    ASSERT_TRUE(RoundTrip(grid, copy));
    ASSERT_EQ(copy.GetNumNodes(), 3);
    ASSERT_EQ(copy.GetNumSamples(), 1);
    EXPECT_EQ(copy.GetNode(0)->word, grid.GetNode(0)->word);
    EXPECT_EQ(copy.GetSample(0)->colour, 0x8421);
    EXPECT_EQ(copy.GetSample(0)->GetPos(), mVec3(1.0f, 2.0f, -3.0f));
}

// Kind keeps 2 bits, so 0xFFFFFFFC becomes 0; the child keeps 14, so 0xFFFFC001 becomes 1; the
// plane keeps 16, so 0x7FFF0007 becomes 7 sevenths, or 1.0. In a leaf, 0xFFFFFFC1 becomes a count
// of 1, 0xFF000000 a first sample of 0 and 0x40 a count of 0.
TEST_F(eLightGridTest, ReadingMasksEveryValueToItsField)
{
    // A split on x whose child and split words carry high bits, a leaf and an empty leaf
    // whose kind words do too, and one sample with every channel bit set.
    const Bytes nodes = Words({3, 0xFFFFFFFCu, 0xFFFFC001u, 0x7FFF0007u, 0xFFFFFFFFu, 0xFFFFFFC1u, 0xFF000000u, 7u,
                               0x40u, 0u});
    const Bytes sample = {7, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    eLightGrid grid(nullptr);
    // Success also shows that the soundness checks see the masked values: unmasked, the child
    // index and the sample run would lie far outside three nodes and one sample.
    ASSERT_TRUE(ReadWords(2, Concat({nodes, Words({1}), sample}), grid));
    ASSERT_EQ(grid.GetNumNodes(), 3);
    EXPECT_EQ(grid.GetNode(0)->GetKind(), 0u);
    EXPECT_EQ(grid.GetNode(0)->GetFirstChild(), 1u);
    EXPECT_EQ(grid.GetNode(0)->GetSplitPlane(), 1.0f);
    EXPECT_EQ(grid.GetNode(1)->GetNumSamples(), 1u);
    EXPECT_EQ(grid.GetNode(1)->GetFirstSample(), 0u);
    EXPECT_TRUE(grid.GetNode(2)->IsLeaf());
    EXPECT_EQ(grid.GetNode(2)->GetNumSamples(), 0u);
    EXPECT_EQ(grid.GetSample(0)->colour, 0xFFFF);
}

TEST_F(eLightGridTest, RefusesOtherVersionsAndUnsoundTreesKeepingWhatItHad)
{
    struct Case {
        const char* what;
        unsigned int version;
        Bytes payload;
    };
    // A sample count of 1 followed by that sample's 12 bytes, all zero.
    const Bytes oneSample = Concat({Words({1}), Bytes(12, 0)});
    // The two version cases carry a tree that is sound under version 2, so the version alone is
    // refused. In the loop below the root, node 2 is a split whose first child is 2, itself. The
    // last case claims 1000 nodes but holds the words of one.
    const std::vector<Case> cases = {
        {"version 1", 1, Concat({Words({1, 3, 1, 0}), oneSample})},
        {"version 3", 3, Concat({Words({1, 3, 1, 0}), oneSample})},
        {"split's second child past the nodes", 2, Concat({Words({2, 0, 1, 0, 3, 1, 0}), oneSample})},
        {"leaf's run past the samples", 2, Concat({Words({1, 3, 2, 0}), oneSample})},
        {"leaf's first sample past the samples", 2, Concat({Words({1, 3, 1, 1}), oneSample})},
        {"child leading back to the root", 2, Concat({Words({2, 0, 0, 0, 3, 1, 0}), oneSample})},
        {"loop below the root", 2, Concat({Words({4, 0, 1, 0, 3, 0, 0, 1, 2, 0, 3, 1, 0}), oneSample})},
        {"node count beyond the block", 2, Words({1000, 3, 1, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eLightGrid grid(nullptr);
        // The grid starts with 3 nodes and 3 samples, counts that no payload here uses, so a read
        // that changed either count before refusing would show.
        FillSplitGrid(grid);
        LogCapture log;
        EXPECT_FALSE(ReadWords(c.version, c.payload, grid));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(grid.GetNumNodes(), 3);
        EXPECT_EQ(grid.GetNumSamples(), 3);
    }
}

TEST_F(eLightGridTest, ANodeTwoSplitsShareIsNoLoop)
{
    // Both splits below the root lead to the leaves 3 and 4.
    eLightGrid grid(nullptr);
    // A loop check that refused any node reached twice would reject this tree; what matters is
    // whether a node can be reached from itself.
    Fill(grid,
         {eLightGridNode::MakeSplit(0, 1, 0), eLightGridNode::MakeSplit(1, 3, 0), eLightGridNode::MakeSplit(1, 3, 0),
          eLightGridNode::MakeLeaf(1, 0), eLightGridNode::MakeLeaf(0, 0)},
         {Sample(0.0f, 0.0f, 0.0f, 1)});
    eLightGrid copy(nullptr);
    EXPECT_TRUE(RoundTrip(grid, copy));
}

TEST_F(eLightGridTest, LooksUpTheNearestSampleInTheRoomFrame)
{
    eLightGrid grid(nullptr);
    FillSplitGrid(grid);
    struct Case {
        const char* what;
        mVec3 position;
        bool found;
        uint32_t colour;
    };
    // From (-0.5, 1.9, 0) the near side's sample 0 has squared distance 5.86 and the far side's
    // sample 2 has 0.26, so the search must cross the plane. The limit of 32 units is exclusive:
    // from x = -34 sample 0 is exactly 32 away and is missed, from -33.99 it is found.
    const std::vector<Case> cases = {
        {"near side only", mVec3(-3.0f, 0.0f, 0.0f), true, eColor(255, 248, 0, 0)},
        {"far side nearer", mVec3(-0.5f, 1.9f, 0.0f), true, eColor(255, 0, 0, 248)},
        // (0,0,0) lies as far from samples 0, 1 and 2: on the plane the second child goes
        // first and, within it, sample 1 comes first.
        {"on the split plane", mVec3(0.0f, 0.0f, 0.0f), true, eColor(255, 0, 252, 0)},
        {"a sample 32 units away", mVec3(-34.0f, 0.0f, 0.0f), false, 0},
        {"just within 32 units", mVec3(-33.99f, 0.0f, 0.0f), true, eColor(255, 248, 0, 0)},
        {"just outside the box", mVec3(100.01f, 0.0f, 0.0f), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker colour, which must still be there after a miss.
        eColor out(0x12345678u);
        EXPECT_EQ(grid.Lookup(mOCS::Identity(), kRoomBox, c.position, &out), c.found);
        EXPECT_EQ(uint32_t(out), c.found ? c.colour : 0x12345678u);
    }

    // A box boundary point counts as inside: a sample there is found.
    const mBox tight(mVec3(-2.0f, 0.0f, 0.0f), mVec3(2.0f, 2.0f, 0.0f));
    eColor out;
    // The box has no thickness in z, and the point lies on its lower x and y faces as well.
    EXPECT_TRUE(grid.Lookup(mOCS::Identity(), tight, mVec3(-2.0f, 0.0f, 0.0f), &out));
    EXPECT_EQ(uint32_t(out), uint32_t(eColor(255, 248, 0, 0)));
}

TEST_F(eLightGridTest, TakesThePositionIntoTheRoomFrame)
{
    eLightGrid grid(nullptr);
    FillSplitGrid(grid);
    // The room turned a quarter about z and moved: local +x is world +y.
    mOCS room;
    room.basis.Set(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));
    room.origin = mVec3(10.0f, 0.0f, 0.0f);
    eColor out;
    // Taken without the room's frame, (10, -2, 0) would be nearest to sample 1 and give green, so
    // the red below proves the conversion.
    ASSERT_TRUE(grid.Lookup(room, kRoomBox, mVec3(10.0f, -2.0f, 0.0f), &out)); // local (-2, 0, 0)
    EXPECT_EQ(uint32_t(out), uint32_t(eColor(255, 248, 0, 0)));
}

TEST_F(eLightGridTest, AnEmptyGridFindsNothingAndACopyOwnsItsArrays)
{
    eLightGrid grid(nullptr);
    eColor out;
    EXPECT_FALSE(grid.Lookup(mOCS::Identity(), kRoomBox, mVec3(0.0f), &out));
    // Now there is a root to visit, but its leaf is empty.
    grid.SetNumNodes(1);
    *grid.GetNode(0) = eLightGridNode::MakeLeaf(0, 0);
    EXPECT_FALSE(grid.Lookup(mOCS::Identity(), kRoomBox, mVec3(0.0f), &out)); // no samples

    FillSplitGrid(grid);
    // Must outlive the copy made in it, which is why the copy is deleted before the end of the
    // test.
    cDynamicMemPool pool {"eLightGridTest", 64 * 1024, 0};
    cBase* const copied = grid.Copy(&pool, nullptr);
    ASSERT_TRUE(copied != nullptr && copied->IsA(eLightGrid::Type()));
    const auto& copy = static_cast<const eLightGrid&>(*copied);
    // Changing a sample and dropping the nodes of the source would show in the copy if the two
    // shared an array.
    grid.GetSample(0)->colour = 0;
    grid.SetNumNodes(0);
    ASSERT_EQ(copy.GetNumNodes(), 3);
    EXPECT_EQ(copy.GetSample(0)->colour, 0x001F);
    EXPECT_TRUE(copy.Lookup(mOCS::Identity(), kRoomBox, mVec3(-3.0f, 0.0f, 0.0f), &out));
    delete copied;
}
