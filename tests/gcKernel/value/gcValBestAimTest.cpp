// Player Best Aim Heading and Pitch: the turn toward targets ahead, aside and far, in the
// player's own frame; the correction held to 90 degrees for a target within the muzzle's
// reach; the pitch class giving the heading's turn; the unused source node; what does not
// resolve; the text.

#include "EntityValueTestSupport.h"

#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/value/gcValBestAimHeading.h"
#include "gcKernel/value/gcValBestAimPitch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The correction of a target distance away, in degrees.
float Correction(float distance)
{
    return static_cast<float>(std::asin(std::sin(0.4433136) * (0.3077 / distance)) * 57.29578);
}

// Player 1's entity (its model has no "mh_sp1": the model's own frame is the reference) at
// the origin, and a target.
class gcValBestAimTest : public testing::Test {
protected:
    gcValBestAimTest()
    {
        gcPlayer::Get(0)->SetEntity(cHandle(m_player));
        m_heading.GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_player)));
        m_heading.GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_target)));
        m_pitch.GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_player)));
        m_pitch.GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_target)));
    }
    ~gcValBestAimTest() override { *gcPlayer::Get(0) = gcPlayer(nullptr, 0); }

    void Place(float playerHeading, const mVec3& target)
    {
        m_player->GetModel().SetLocalToWorld(PlacedFrame(mVec3(0.0f, 0.0f, 0.0f), playerHeading));
        m_target->GetModel().SetLocalToWorld(PlacedFrame(target));
    }

    tEntitiesInWorld m_entities;
    gcEntity* const m_player = m_entities.Add("Firefighter", "Player01");
    gcEntity* const m_target = m_entities.Add("Hydrant", "Hydrant01");
    gcValBestAimHeading m_heading {nullptr};
    gcValBestAimPitch m_pitch {nullptr};
    const tInitiatorFrame m_frame {nullptr}; // a script runs
};

TEST_F(gcValBestAimTest, TheTurnIsTheHeadingDifferencePlusTheMuzzleCorrection)
{
    const struct {
        float playerHeading;
        mVec3 target;
        float expected;
    } cases[] = {
        {0.0f, {0.0f, 10.0f, 0.0f}, Correction(10.0f)}, // about 0.756
        {0.0f, {0.0f, 1.0f, 0.0f}, Correction(1.0f)}, // about 7.58
        {0.0f, {0.0f, 10.0f, 5.0f}, Correction(10.0f)}, // height plays no part
        {0.0f, {-10.0f, 0.0f, 0.0f}, 90.0f + Correction(10.0f)},
        {0.0f, {0.0f, -10.0f, 0.0f}, 180.0f + Correction(10.0f)}, // never -180
        {90.0f, {-10.0f, 0.0f, 0.0f}, Correction(10.0f)}, // ahead of a player facing -x
        {0.0f, {1000.0f, 1000.0f, 0.0f}, -45.0f + Correction(1000.0f * std::sqrt(2.0f))},
    };
    for (const auto& c : cases) {
        Place(c.playerHeading, c.target);
        EXPECT_NEAR(m_heading.Evaluate(), c.expected, 1e-3f) << c.target.x << " " << c.target.y;
        EXPECT_EQ(m_pitch.Evaluate(), m_heading.Evaluate()) << "the pitch class gives the heading's turn";
    }
    EXPECT_NEAR(Correction(10.0f), 0.756f, 1e-3f);
    EXPECT_NEAR(Correction(1.0f), 7.58f, 1e-2f);
}

TEST_F(gcValBestAimTest, ATargetWithinTheMuzzlesReachTurnsByAtMostNinetyDegrees)
{
    for (const float distance : {0.13f, 0.05f, 0.0f}) {
        Place(0.0f, mVec3(0.0f, distance, 0.0f));
        EXPECT_EQ(m_heading.Evaluate(), 90.0f) << distance;
    }
    Place(0.0f, mVec3(0.1f, 0.0f, 0.0f));
    EXPECT_EQ(m_heading.Evaluate(), 0.0f) << "a near target to the right: -90 and the most correction";
}

TEST_F(gcValBestAimTest, TheSourceMustResolveButItsNodePlaysNoPart)
{
    Place(0.0f, mVec3(3.0f, 4.0f, 0.0f));
    const float turn = m_heading.Evaluate();
    m_heading.SetFromNode(cName("Muzzle"));
    m_heading.GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_target)));
    EXPECT_EQ(m_heading.Evaluate(), turn);

    m_heading.GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_EQ(m_heading.Evaluate(), 0.0f) << "no source";
    m_heading.GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_player)));
    m_heading.GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_EQ(m_heading.Evaluate(), 0.0f) << "no target";
    m_heading.GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_target)));
    *gcPlayer::Get(0) = gcPlayer(nullptr, 0);
    EXPECT_EQ(m_heading.Evaluate(), 0.0f) << "no player 1";
}

TEST_F(gcValBestAimTest, TheTextIsTheQueryAlone)
{
    EXPECT_EQ(ValueText(m_heading), "BestAimHeading");
    EXPECT_EQ(ValueText(m_pitch), "BestAimPitch");
}

} // namespace
