// Player Warp: it answers that it did nothing, lists as a call without operands, shows no
// records of its own and stores only the action block.

#include "ScriptTestSupport.h"

#include "gcKernel/action/gcDoPlayerWarp.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

namespace {

// Checks an action that does nothing beyond its base class: it answers 0, shares the base's editor
// records, and writes a versioned block holding only the base action. The tests create and delete
// their actions themselves.
class gcDoPlayerWarpTest : public ScriptTest {};

TEST_F(gcDoPlayerWarpTest, AnswersZeroForTheWarpItDoesNotDo)
{
    gcDoPlayerWarp* const warp = gcDoPlayerWarp::New(&m_pool, nullptr);
    EXPECT_EQ(warp->Evaluate(), 0.0f);
    EXPECT_EQ(TextOf(*warp), "PlayerWarp( )");
    // The same pointer, not an equal list: the class adds no group of its own.
    EXPECT_EQ(gcDoPlayerWarp::Properties(), gcAction::Properties());
    delete warp;
}

TEST_F(gcDoPlayerWarpTest, StoresTheActionBlockAloneAndReadsOnlyVersionOne)
{
    const TemporaryDataFolder folder;
    gcDoPlayerWarp* const warp = gcDoPlayerWarp::New(&m_pool, nullptr);
    // Gives the base action a setting other than its default, so the byte comparison covers more
    // than a fresh object.
    warp->CommentOut(true);
    const Bytes written = WriteDataFile(folder.Path("warp.dat"), [&](cFile& file) { warp->Write(file); });
    const Bytes byHand = WriteDataFile(folder.Path("hand.dat"), [&](cFile& file) {
        // The block only has to be open around the base write; nothing is written through it.
        const cWriteBlock block(file, 1);
        warp->gcAction::Write(file);
    });
    EXPECT_EQ(written, byHand);

    // The versions next to 1, zero included, must fail to read.
    for (const unsigned int version : {0u, 2u}) {
        const LogCapture log;
        gcDoPlayerWarp* const read = gcDoPlayerWarp::New(&m_pool, nullptr);
        EXPECT_FALSE(WriteThenReadInOuterBlock(
            folder.Path("other.dat"),
            [&](cFile& file) {
                const cWriteBlock block(file, version);
                warp->gcAction::Write(file);
            },
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        delete read;
    }
    delete warp;
}

} // namespace
