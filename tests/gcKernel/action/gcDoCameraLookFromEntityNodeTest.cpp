// Camera Look From Entity Node: the node name it builds, the mode it pushes and what it
// leaves alone, its text, and its stored forms old and new.

#include "CameraActionOldBlocks.h"
#include "CameraActionTestSupport.h"

#include "gcKernel/action/gcDoCameraLookFromEntityNode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using CameraLookFromEntityNode = gcDoCameraLookFromEntityNode;
using EntityHelper = gcDesiredEntityHelper;

class gcDoCameraLookFromEntityNodeTest : public CameraActionTest {};

TEST_F(gcDoCameraLookFromEntityNodeTest, AppendsTheIndexCutTowardZeroToTheNodeName)
{
    struct tCase {
        const char* node;
        std::optional<float> index;
        const char* name;
    };
    // The fraction is dropped, not rounded down: 2.7 gives 2 and -1.5 gives -1, where rounding
    // down would give -2. An index of 0 is still appended, so only an empty index expression
    // leaves the name as it is.
    const tCase cases[] = {
        {"Head", std::nullopt, "Head"},
        {"Head", 1.0f, "Head1"},
        {"Hand", 2.7f, "Hand2"},
        {"Hand", -1.5f, "Hand-1"},
        {"Hand", 1e20f, "Hand2147483647"}, // saturated, not an undefined conversion
        {"", 0.0f, "0"},
        {"", std::nullopt, ""},
    };
    for (const tCase& c : cases) {
        CameraLookFromEntityNode* const action = Make<CameraLookFromEntityNode>();
        action->SetNode(cName(c.node));
        if (c.index) {
            action->GetNodeIndex() = Number(*c.index);
        }
        // Starts with other text so that the result has to replace it. In the last case, with no
        // node and no index, the name must come back empty.
        cName name("stale");
        action->BuildNodeName(name);
        EXPECT_STREQ(name.Get(), c.name) << c.node;
    }
}

TEST_F(gcDoCameraLookFromEntityNodeTest, PushesTheNodeModeOnItsEntity)
{
    // Both values are run because the flag has to reach the pushed record as offsetByNear, and a
    // single pass could match a fixed value.
    for (const bool atNear : {false, true}) {
        gcViewport::ResetAll();
        CameraLookFromEntityNode* const action = Make<CameraLookFromEntityNode>();
        action->SetNode(cName("Head"));
        action->SetPositionAtNear(atNear);
        action->GetBlendLength() = Number(1.0f);
        EXPECT_EQ(Run(*action), 1.0f);
        const gcCameraModeRecord& top = Camera().GetTopMode();
        EXPECT_EQ(top.type, kCameraMode_LookFromEntityNode);
        EXPECT_EQ(top.follow.target.Get(), m_hero);
        EXPECT_EQ(top.offsetByNear, atNear);
        // One second of blend is 600 ticks.
        EXPECT_EQ(top.blendLength, cTimeValue(600));
    }
}

TEST_F(gcDoCameraLookFromEntityNodeTest, LeavesTheCameraAloneWithoutItsEntityOrOnTheOtherChannel)
{
    struct tCase {
        EntityHelper entity;
        bool cinematic;
    };
    // The first case is on the camera's channel but its entity names nobody. The second has an
    // entity that resolves, but it is a cinematic action on a camera in normal play. Either
    // condition alone is enough to stop the push.
    for (const tCase& c : {tCase {EntityHelper(EntityHelper::kParticipant3), false},
             tCase {EntityHelper(EntityHelper::kInitiator), true}}) {
        gcViewport::ResetAll();
        const int modes = Camera().GetModeCount();
        CameraLookFromEntityNode* const action = Make<CameraLookFromEntityNode>();
        action->GetEntity().SetHelper(c.entity);
        action->SetCinematicChannel(c.cinematic);
        EXPECT_EQ(Run(*action), 0.0f);
        EXPECT_EQ(Camera().GetModeCount(), modes);
        // Look From Point is the mode on top after a reset, so seeing it here together with the
        // same count means the stack was not touched.
        EXPECT_EQ(Camera().GetTopMode().type, kCameraMode_LookFromPoint);
    }
}

TEST_F(gcDoCameraLookFromEntityNodeTest, TextQuotesTheNodeWithTheIndexExpression)
{
    CameraLookFromEntityNode* const action = Make<CameraLookFromEntityNode>();
    const std::string camera = CameraText(action->GetCamera());
    action->SetNode(cName("Head"));
    EXPECT_EQ(Text(*action), camera + ".LookFromEntityNode( <Initiator>, 'Head' )");
    action->GetNodeIndex() = Number(2.0f);
    // The text prints the index expression as a number with three decimals, so it reads
    // 'Head2.000', while BuildNodeName would cut the same index to an integer and give Head2.
    EXPECT_EQ(Text(*action), camera + ".LookFromEntityNode( <Initiator>, 'Head2.000' )");
}

TEST_F(gcDoCameraLookFromEntityNodeTest, OlderBlocksKeepTheDefaultsOfWhatTheyDoNotStore)
{
    struct tCase {
        unsigned int version;
        bool positionAtNear;
        bool hasIndex;
    };
    // Position At Near is stored from version 2 on and Node Index from version 3 on. Each written
    // action has both set, so a false here means the block did not carry the value and the reader
    // kept its default.
    const tCase cases[] = {
        {1, false, false},
        {2, true, false},
        {3, true, true},
    };
    const TemporaryDataFolder folder;
    for (const tCase& c : cases) {
        tCameraActionOfVersion<CameraLookFromEntityNode> written(nullptr, c.version);
        written.GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
        written.GetBlendLength() = Number(0.5f);
        written.GetEntity().SetHelper(EntityHelper(EntityHelper::kPlayer1));
        written.SetNode(cName("Hand"));
        written.GetNodeIndex() = Number(4.0f);
        // Set to the opposite of the default, which is false. Otherwise a version 1 block, which
        // lacks the flag, would read the same as a version 2 block.
        written.SetPositionAtNear(true);
        CameraLookFromEntityNode* const read = Make<CameraLookFromEntityNode>();
        ASSERT_TRUE(StoreAndRead(folder.Path("node.dat"), written, *read)) << c.version;
        EXPECT_EQ(read->GetCamera().GetCameraType(), gcDesiredCamera::kViewport2) << c.version;
        // Half a second is 300 ticks.
        EXPECT_EQ(read->GetBlendTime(), cTimeValue(300)) << c.version;
        EXPECT_EQ(read->GetEntity().GetHelper(), EntityHelper(EntityHelper::kPlayer1)) << c.version;
        EXPECT_STREQ(read->GetNode().Get(), "Hand") << c.version;
        EXPECT_EQ(read->IsPositionAtNear(), c.positionAtNear) << c.version;
        // An index that was not stored must stay an empty expression, not turn into 0, because 0
        // would be appended to the node name.
        EXPECT_EQ(read->GetNodeIndex().Get() != nullptr, c.hasIndex) << c.version;
    }
}

} // namespace
