#include "cFoundation/object/cReflected.h"

#include "io/DataFileTestSupport.h"
#include "object/NozzleTestSupport.h"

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

} // namespace
