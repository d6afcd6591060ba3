// The camera mode actions together: the records an editor shows (the base's three in
// "General", then each mode's own in "Mode Parameters") and what a new action holds.

#include "CameraActionTestSupport.h"

#include "gcKernel/action/gcDoCameraFollowEntity.h"
#include "gcKernel/action/gcDoCameraLookFromEntityNode.h"
#include "gcKernel/action/gcDoCameraLookFromPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using EntityHelper = gcDesiredEntityHelper;

// Follows the linked list of one group until the null that ends it, in the order the editor shows.
// Records of parent groups are not included, and an empty group gives an empty list.
Names NamesOf(const cPropertyGroup& group)
{
    Names names;
    for (const cPropertyDesc* d = group.GetFirst(); d != nullptr; d = d->GetNext()) {
        names.emplace_back(d->GetName());
    }
    return names;
}

class gcDoCameraModeTest : public CameraActionTest {};

TEST_F(gcDoCameraModeTest, EachModeShowsTheBaseRecordsThenItsOwn)
{
    struct tCase {
        const cPropertyGroup* group;
        Names own;
    };
    // Only each mode's own records are listed. The three shared ones are reached through the
    // parent group, which is checked separately below.
    const tCase cases[] = {
        {gcDoCameraFollowEntity::Properties(), {"Entity", "Mode"}},
        {gcDoCameraLookFromEntityNode::Properties(), {"Entity", "Node", "Node Index", "Position At Near"}},
        {gcDoCameraLookFromPoint::Properties(), {"Point", "At Entity"}},
    };
    for (const tCase& c : cases) {
        EXPECT_STREQ(c.group->GetName(), "Mode Parameters");
        EXPECT_EQ(NamesOf(*c.group), c.own);
        // Compares the pointers, so each mode must hang under the one shared General group, not a
        // copy with the same records.
        ASSERT_EQ(c.group->GetParent(), gcDoCameraMode::Properties());
    }
    const cPropertyGroup& general = *gcDoCameraMode::Properties();
    EXPECT_STREQ(general.GetName(), "General");
    // The parentheses around the list are needed because the preprocessor does not treat braces as
    // grouping and would split the macro's arguments at the commas.
    EXPECT_EQ(NamesOf(general), (Names {"Camera", "Blend Length", "Cinematic Channel"}));
    EXPECT_EQ(general.GetParent(), gcAction::Properties());
}

TEST_F(gcDoCameraModeTest, ANewModeCutsToItsModeOnTheInitiatorsCameraInNormalPlay)
{
    // Made with New and not with the fixture's Make, which points the action at viewport 1 and
    // would hide the default camera.
    gcDoCameraFollowEntity* const follow = gcDoCameraFollowEntity::New(&m_pool, nullptr);
    gcDoCameraLookFromEntityNode* const node = gcDoCameraLookFromEntityNode::New(&m_pool, nullptr);
    gcDoCameraLookFromPoint* const point = gcDoCameraLookFromPoint::New(&m_pool, nullptr);
    // The list type is spelled out because the three pointers have different types and no common
    // one can be deduced from them.
    for (const gcDoCameraMode* mode : std::initializer_list<const gcDoCameraMode*> {follow, node, point}) {
        EXPECT_EQ(mode->GetCamera().GetCameraType(), gcDesiredCamera::kEntity);
        EXPECT_EQ(mode->GetCamera().GetEntity().GetHelper(), EntityHelper(EntityHelper::kInitiator));
        EXPECT_EQ(mode->GetBlendTime(), cTimeValue(0));
        EXPECT_FALSE(mode->IsCinematicChannel());
    }
    EXPECT_EQ(follow->GetEntity().GetHelper(), EntityHelper(EntityHelper::kInitiator));
    EXPECT_EQ(node->GetEntity().GetHelper(), EntityHelper(EntityHelper::kInitiator));
    EXPECT_STREQ(node->GetNode().Get(), "");
    // Empty, not zero: an index of 0 would add a digit to the node name.
    EXPECT_EQ(node->GetNodeIndex().Get(), nullptr);
    EXPECT_FALSE(node->IsPositionAtNear());
    EXPECT_EQ(point->GetPoint().GetHelper(), gcDesiredPointHelper());
    // The default point is an explicit one that has not been set. It resolves to nothing, which is
    // why a new action looks from the camera's own pose.
    EXPECT_EQ(point->GetPoint().GetHelper().GetRule(), gcDesiredObjectHelper::kExplicit);
    EXPECT_EQ(point->GetAtEntity().GetHelper(), EntityHelper(EntityHelper::kNone));
    // The test deletes these objects itself because it called New directly.
    delete point;
    delete node;
    delete follow;
}

} // namespace
