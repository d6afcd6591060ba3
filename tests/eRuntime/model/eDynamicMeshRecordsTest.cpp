// The stored forms of the visibility and extruded-shadow records, and counts in them that
// no block could hold.

#include "eRuntime/model/eDynamicMeshExtrudedShadow.h"
#include "eRuntime/model/eDynamicMeshVisData.h"

#include "DynamicMeshTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace {

// Runs the record classes on their own, without a mesh around them. The layout tests compare what
// a class writes with the same bytes put down field by field. The failure tests go the other way
// and feed hand-made bytes to Read.
class eDynamicMeshRecordsTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_folder.Path(name); }

    // What read gives for the bytes write puts in an outer block; the sentinel after them
    // must be where reading ends.
    bool ReadWritten(const std::function<void(cWriteBlock&)>& write, const std::function<bool(cReadBlock&)>& read)
    {
        const std::string path = Path("records.bin");
        WriteOuterBlock(path, write);
        // Stays false unless the callback runs and its read succeeds, so a file that could not be
        // opened does not pass as a good read.
        bool result = false;
        ReadOuterBlock(path, [&](cReadBlock& outer) { result = read(outer); });
        return result;
    }

    static void WriteEmptySlots(cWriteBlock& block, int count = eDynamicMeshVisData::kNumSlots)
    {
        // Three one-byte counts for each slot, in stored order: skin lists, rigid lists, morph
        // targets. A count of zero has no records after it.
        for (int i = 0; i < 3 * count; ++i) {
            block.Write(uint8_t(0));
        }
    }

    TemporaryDataFolder m_folder;
};

TEST_F(eDynamicMeshRecordsTest, EmptyShadowStoresOnlyItsCounts)
{
    const eDynamicMeshExtrudedShadow shadow;
    const Bytes written = WriteOuterBlock(Path("shadow.bin"), [&](cWriteBlock& block) { shadow.Write(block); });
    const Bytes expected = WriteOuterBlock(Path("expected.bin"), [&](cWriteBlock& block) {
        // Five counts and the shadow material, each a 32-bit zero.
        for (int i = 0; i < 6; ++i) {
            block.Write(0);
        }
    });
    EXPECT_EQ(written, expected);

    eDynamicMeshExtrudedShadow read;
    EXPECT_EQ(ReadOuterBlock(Path("shadow.bin"), [&](cReadBlock& block) { EXPECT_TRUE(read.Read(block)); }),
        kOuterSentinel);
    EXPECT_EQ(read.GetVertCount(), 0);
    EXPECT_EQ(read.GetShadowMaterial(), 0);
}

// Records in declaration order: a one-weight vertex is position, index, reserved byte, run
// length; an edge its two vertices, then its two faces; a face its three vertices.
TEST_F(eDynamicMeshRecordsTest, ShadowRecordsAreStoredInFieldOrder)
{
    eDynamicMeshExtrudedShadowVertexOneWeight single(mVec3(1, 2, 3), 0, 1);
    // A value other than zero shows that the reserved byte is written as it stands and not
    // cleared.
    single.reserved = 0xAB;
    eDynamicMeshExtrudedShadowEdge edge(0, 0);
    // Only the first face is set. The second keeps its default of no face, which is the -1 in the
    // expected bytes.
    edge.face0 = 0;
    eDynamicMeshExtrudedShadow shadow;
    shadow.Set(1, ArrayOf<eDynamicMeshExtrudedShadowVertexOneWeight>({single}),
        ArrayOf<eDynamicMeshExtrudedShadowVertex>({}), ArrayOf<eDynamicMeshExtrudedShadowEdge>({edge}),
        ArrayOf<eDynamicMeshExtrudedShadowFace>({{0, 0, 0}}), 7);
    const Bytes written = WriteOuterBlock(Path("shadow.bin"), [&](cWriteBlock& block) { shadow.Write(block); });
    const Bytes expected = WriteOuterBlock(Path("expected.bin"), [&](cWriteBlock& block) {
        // Vertices on nodes, on bones and blended, then edges, faces and the material. The first
        // argument of Set says how many of the one-weight vertices belong to nodes; here it is the
        // whole array of one, which leaves zero for bones.
        for (const int count : {1, 0, 0, 1, 1, 7}) {
            block.Write(count);
        }
        block.Write(3, std::array<float, 3> {1, 2, 3}.data());
        block.Write(uint8_t(0));
        block.Write(uint8_t(0xAB));
        block.Write(uint16_t(1));
        block.Write(uint16_t(0));
        block.Write(uint16_t(0));
        block.Write(int16_t(0));
        block.Write(int16_t(-1));
        block.Write(3, std::array<uint16_t, 3> {}.data());
    });
    EXPECT_EQ(written, expected);
}

TEST_F(eDynamicMeshRecordsTest, ShadowCountsThatDoNotFitFail)
{
    // Each case gives the five counts of the header with no records behind them. In the overflow
    // case 0x7FFFFFFF + 0x7FFFFFFF + 2 is 0x100000000, which is 0 in 32 bits, so a check on a
    // plain 32-bit sum would take the shadow for an empty one.
    for (const auto& [name, counts] : {
             std::tuple {"a negative count", std::array<int, 5> {-1, 0, 0, 0, 0}},
             std::tuple {"more vertices than the block holds", std::array<int, 5> {0, 0, 100, 0, 0}},
             std::tuple {"counts that overflow when added", std::array<int, 5> {0x7FFFFFFF, 0x7FFFFFFF, 2, 0, 0}},
             std::tuple {"more faces than the block holds", std::array<int, 5> {0, 0, 0, 0, 900}},
         }) {
        SCOPED_TRACE(name);
        eDynamicMeshExtrudedShadow shadow;
        LogCapture log;
        EXPECT_FALSE(ReadWritten(
            [&](cWriteBlock& block) {
                for (const int count : counts) {
                    block.Write(count);
                }
                // The material completes the header, so the read fails on the counts and not on a
                // missing field.
                block.Write(0);
            },
            [&](cReadBlock& block) { return shadow.Read(block); }));
        EXPECT_FALSE(log.Messages().empty());
        // A failed read must leave no counts behind, since callers would index arrays by them.
        EXPECT_EQ(shadow.GetVertCount(), 0);
        EXPECT_EQ(shadow.GetFaceCount(), 0);
    }
}

// A slot with nothing in it is three zero bytes; a skin list is stored as first vertex,
// vertex count, start index, triangle count, reserved and the four group counts.
TEST_F(eDynamicMeshRecordsTest, VisibilityRecordsAreStoredInFileOrder)
{
    eDynamicMeshVisData vis;
    eDynamicMeshVisSkinTriList list;
    // Each byte of these fields differs, so two swapped fields or a wrong width change the result.
    list.firstVert = 0x0102;
    list.numVerts = 0x0304;
    list.startIndex = 0x05060708;
    list.numTris = 0x090A;
    list.reserved = 0x0B0C;
    list.groupCounts[3] = 4;
    vis.EditSlot(1).skinLists = ArrayOf<eDynamicMeshVisSkinTriList>({list});
    eDynamicMeshVisTriList rigid;
    rigid.firstVert = 1;
    rigid.numVerts = 2;
    rigid.startIndex = 3;
    rigid.numTris = 4;
    rigid.node = 5;
    vis.EditSlot(1).triLists = ArrayOf<eDynamicMeshVisTriList>({rigid});
    vis.SetStrips(true);
    const Bytes written = WriteOuterBlock(Path("vis.bin"), [&](cWriteBlock& block) { vis.Write(block); });
    const Bytes expected = WriteOuterBlock(Path("expected.bin"), [&](cWriteBlock& block) {
        // Slot 0 was not touched, so it comes first as an empty slot.
        WriteEmptySlots(block, 1);
        block.Write(uint8_t(1));
        // The 32-bit start index 0x05060708 appears as two words with the low one first: 0x0708,
        // then 0x0506. The last four words are the group counts, of which just the fourth was set.
        for (const uint16_t word : {0x0102, 0x0304, 0x0708, 0x0506, 0x090A, 0x0B0C, 0, 0, 0, 4}) {
            block.Write(uint16_t(word));
        }
        block.Write(uint8_t(1));
        // The rigid list has the same split: start index 3 is the words 3 and 0. The node comes
        // last.
        for (const uint16_t word : {1, 2, 3, 0, 4, 5}) {
            block.Write(uint16_t(word));
        }
        block.Write(uint8_t(0));
        // Slots 0 and 1 are already written, which leaves two fewer than the full number.
        WriteEmptySlots(block, eDynamicMeshVisData::kNumSlots - 2);
        block.Write(0); // skin vertices
        block.Write(0); // rigid vertices
        { cWriteBlock compact(block.GetFile(), 1); }
        { cWriteBlock full(block.GetFile(), 1); }
        block.Write(0); // indices
        block.Write(0); // reserved word
        // The strips flag set above.
        block.Write(true);
        cName().Write(block);
    });
    EXPECT_EQ(written, expected);
}

TEST_F(eDynamicMeshRecordsTest, VisibilityCountsThatDoNotFitFail)
{
    using Writer = std::function<void(cWriteBlock&)>;
    // Writes the two vertex blocks that follow the vertex counts, the compact one holding
    // compactBytes zero bytes and the full one empty. The inner braces end the first block before
    // the second begins, so that they lie side by side and not one within the other.
    const auto vertexBlocks = [](cWriteBlock& block, int compactBytes) {
        {
            cWriteBlock compact(block.GetFile(), 1);
            for (int i = 0; i < compactBytes; ++i) {
                compact.Write(uint8_t(0));
            }
        }
        cWriteBlock full(block.GetFile(), 1);
    };
    // Slot 0 with one morph target of count vertices.
    const auto morphTarget = [](int count) -> Writer {
        // The count is captured by value because the returned writer runs after this call has
        // ended.
        return [count](cWriteBlock& block) {
            block.Write(uint8_t(0));
            block.Write(uint8_t(0));
            block.Write(uint8_t(1));
            block.Write(count);
            block.Write(1.0f);
        };
    };
    // Each writer is sound up to the one count or version it is named for, and the data stops soon
    // after. The count 0x10000000 is 2 to the 28th: multiplied by a record size of 16 it gives 2
    // to the 32nd, which is 0 in 32 bits, so a size check has to survive that product.
    const std::tuple<const char*, Writer> cases[] = {
        {"skin lists beyond the block",
            [](cWriteBlock& block) {
                // The largest count one byte can hold, with four bytes behind it.
                block.Write(uint8_t(255));
                block.Write(0);
            }},
        {"morph vertices beyond the block", morphTarget(0x10000000)},
        {"negative morph vertices", morphTarget(-1)},
        {"skin vertices beyond the block",
            [](cWriteBlock& block) {
                WriteEmptySlots(block);
                block.Write(0x10000000);
            }},
        {"negative skin vertices",
            [](cWriteBlock& block) {
                WriteEmptySlots(block);
                block.Write(-4);
            }},
        {"rigid vertices beyond their block",
            [&](cWriteBlock& block) {
                WriteEmptySlots(block);
                block.Write(0);
                // Two rigid vertices are promised, but their block holds 16 bytes. The limit is
                // that inner block, not the outer one.
                block.Write(2);
                vertexBlocks(block, 16);
            }},
        {"rigid vertices in a block of another version",
            [](cWriteBlock& block) {
                WriteEmptySlots(block);
                block.Write(0);
                // Both vertex counts are zero, so nothing but the block's version 2 can make this
                // read fail.
                block.Write(0);
                { cWriteBlock compact(block.GetFile(), 2); }
                cWriteBlock full(block.GetFile(), 1);
            }},
        {"indices beyond the block",
            [&](cWriteBlock& block) {
                WriteEmptySlots(block);
                block.Write(0);
                block.Write(0);
                vertexBlocks(block, 0);
                // At two bytes an index this is 0xFFFFFFFE bytes, which is -2 as a signed 32-bit
                // number and would slip past a signed comparison.
                block.Write(0x7FFFFFFF);
            }},
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        eDynamicMeshVisData vis;
        LogCapture log;
        EXPECT_FALSE(ReadWritten(write, [&](cReadBlock& block) { return vis.Read(block); }));
        EXPECT_FALSE(log.Messages().empty());
    }
}

} // namespace
