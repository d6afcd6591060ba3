#include "cFoundation/object/cReflected.h"

#include "support/DataFileTestSupport.h"
#include "object/NozzleTestSupport.h"

#include "cFoundation/memory/cDynamicMemAllocator.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/text/cName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The stored form of a class through its base: a block of the class's own around the
// base's block, then the class's fields. tNozzle reads version 1 around cNamed's version 1.
TEST(cReflectedTest, ReadBlockTakesTheAcceptedVersionsAndSkipsTheRestWholly)
{
    struct Case {
        const char* what;
        unsigned int version; // of the nozzle's block
        unsigned int namedVersion; // of cNamed's block inside it
        bool accepted;
        const char* logged; // the start of the one message, or null for none
    };
    const Case cases[] = {
        {"the version written", 1, 1, true, nullptr},
        {"a newer version", 2, 1, false, "tNozzle: skipped a block of version 2 in ["},
        {"version 0", 0, 1, false, "tNozzle: skipped a block of version 0 in ["},
        {"a base that refuses its block", 1, 3, false, "cNamed: skipped a block of version 3 in ["},
    };
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("nozzle.dat");
    for (const Case& c : cases) {
        WriteOuterBlock(path, [&](cWriteBlock& block) {
            cWriteBlock nozzle(block.GetFile(), c.version);
            {
                cWriteBlock named(block.GetFile(), c.namedVersion);
                cName("Spray").Write(named);
            }
            nozzle.Write(2.5f);
        });
        tNozzle read(nullptr);
        read.flow = -1.0f;
        const LogCapture log;
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& block) {
            EXPECT_EQ(read.Read(block.GetFile(), nullptr), c.accepted) << c.what;
        }), kOuterSentinel) << c.what << ": the reader ends after the block";
        EXPECT_EQ(read.flow, c.accepted ? 2.5f : -1.0f) << c.what << ": no field of a refused block is read";
        if (c.logged == nullptr) {
            EXPECT_TRUE(log.Messages().empty()) << c.what;
        } else {
            ASSERT_EQ(log.Messages().size(), 1u) << c.what;
            EXPECT_EQ(log.Messages()[0].rfind(c.logged, 0), 0u) << log.Messages()[0];
        }
    }
}

// A block whose frame does not fit is reported where it is opened, once.
TEST(cReflectedTest, BadBlockIsRefusedWithTheBlocksOwnMessageOnly)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("nozzle.dat");
    WriteOuterBlock(path, [](cWriteBlock& block) {
        block.Write(cWriteBlock::kStartMarker);
        block.Write(0xFFFFFFF0u); // an end far beyond the file
        block.Write(1u);
    });
    tNozzle read(nullptr);
    const LogCapture log;
    ReadOuterBlock(path, [&](cReadBlock& block) { EXPECT_FALSE(read.Read(block.GetFile(), nullptr)); });
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].rfind("cReadBlock: bad block at offset", 0), 0u) << log.Messages()[0];
}

// A platform block read with oldest 2: older blocks are stepped over and the read goes on,
// the rest are read in the newest form known, and whatever a block holds past what its
// reader takes is stepped over too, so the word after the block is read in step.
TEST(cReflectedTest, PlatformBlockVersionRule)
{
    struct Case {
        const char* what;
        unsigned int version;
        bool fieldsRead; // readFields is called
        bool fieldsAccept; // what readFields returns
        bool result;
    };
    const Case cases[] = {
        {"version 0", 0, false, true, true},
        {"older than the oldest read", 1, false, true, true},
        {"the oldest read", 2, true, true, true},
        {"newer, with an appended field", 3, true, true, true},
        {"fields that fail", 2, true, false, false},
    };
    constexpr unsigned int kOldest = 2;
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("platform.dat");
    for (const Case& c : cases) {
        WriteOuterBlock(path, [&](cWriteBlock& outer) {
            cWriteBlock platform(outer.GetFile(), c.version);
            platform.Write(41);
            platform.Write(42); // what no reader of these versions takes
        });
        int field = 0;
        bool called = false;
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) {
            EXPECT_EQ(cReadPlatformBlock(outer.GetFile(), nullptr, kOldest, [&](cReadBlock& block) {
                called = true;
                block.Read(field);
                return c.fieldsAccept;
            }), c.result) << c.what;
        }), kOuterSentinel) << c.what << ": the read ends after the block";
        EXPECT_EQ(called, c.fieldsRead) << c.what;
        EXPECT_EQ(field, c.fieldsRead ? 41 : 0) << c.what;
    }

    // A block whose frame does not fit is refused without its fields.
    WriteOuterBlock(path, [](cWriteBlock& outer) {
        outer.Write(cWriteBlock::kStartMarker);
        outer.Write(0xFFFFFFF0u);
        outer.Write(kOldest);
    });
    const LogCapture quiet;
    bool called = false;
    ReadOuterBlock(path, [&](cReadBlock& outer) {
        EXPECT_FALSE(cReadPlatformBlock(outer.GetFile(), nullptr, kOldest, [&](cReadBlock& /*block*/) {
            called = true;
            return true;
        }));
    });
    EXPECT_FALSE(called);
}

// What the fields allocate in the loading pool lies outside its current block, so that it
// can be freed on its own; the block takes allocations again afterwards.
TEST(cReflectedTest, PlatformBlockAllocatesOutsideTheLoadingBlock)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("platform.dat");
    WriteOuterBlock(path, [](cWriteBlock& outer) { const cWriteBlock platform(outer.GetFile(), 1); });
    cDynamicMemPool pool {"PlatformBlock", 64 * 1024, cMemAllocator::kFlag_Quiet};
    cMemAllocator* const allocator = pool.GetAllocator();
    void* chunk = nullptr;
    {
        const cMemBlockAllocation loading(&pool, 1024, true);
        ASSERT_TRUE(loading);
        chunk = loading.GeData();
        void* inside = nullptr;
        ReadOuterBlock(path, [&](cReadBlock& outer) {
            EXPECT_TRUE(cReadPlatformBlock(outer.GetFile(), &pool, 1, [&](cReadBlock& /*block*/) {
                void* const platformData = allocator->Malloc(16, 16, __FILE__, __LINE__);
                EXPECT_FALSE(cDynamicMemAllocator::BlockContains(&loading, platformData));
                allocator->Free(platformData);
                return true;
            }));
            inside = allocator->Malloc(16, 16, __FILE__, __LINE__);
        });
        EXPECT_TRUE(cDynamicMemAllocator::BlockContains(&loading, inside));
    }
    {
        const cMemBlockAllocation adopted(chunk, true);
    }
    EXPECT_EQ(allocator->GetUsedSize(), 0u);
}

} // namespace
