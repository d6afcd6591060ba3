// The authority test of the actions that change the course of the game: every network state
// but a pure client's may act, and a pure client only while a full-screen streamed cinematic
// plays.

#include "gcKernel/action/gcCanRunSessionAction.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcRunningMap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class tCinematicMap : public gcRunningMap {
public:
    bool IsFullscreenStreamedCinematicPlaying() const override { return true; }
};

class gcCanRunSessionActionTest : public ::testing::Test {
protected:
    ~gcCanRunSessionActionTest() override
    {
        g_NetState = 0;
        gcRunningMap::Set(nullptr);
    }
};

TEST_F(gcCanRunSessionActionTest, OnlyAPureClientOutsideAFullscreenCinematicMayNotAct)
{
    struct tCase {
        uint32_t state;
        bool cinematic;
        bool expected;
    };
    const tCase cases[] = {
        {0, false, true},
        {kNetState_Hosting, false, true},
        {kNetState_Networked | kNetState_Hosting, false, true},
        {kNetState_Networked | kNetState_Hosting | kNetState_Client, false, true},
        {kNetState_Networked, false, false},
        {kNetState_Networked | kNetState_Client | kNetState_LockStep, false, false},
        {kNetState_Networked | kNetState_Client, true, true},
        {kNetState_Client, false, true},
    };
    tCinematicMap cinematic;
    for (const tCase& c : cases) {
        g_NetState = c.state;
        gcRunningMap::Set(c.cinematic ? &cinematic : nullptr);
        EXPECT_EQ(gcCanRunSessionAction(), c.expected) << c.state << " " << c.cinematic;
    }
}

} // namespace
