// Entity Force Update: one extra update, movement and final update of an entity, the entities
// it refuses, and its refusal inside that entity's own update, which would otherwise run
// itself again without end.

#include "../entity/controller/ControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"

#include "gcKernel/action/gcDoEntityForceUpdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds one spawned walker and the action under test. The member initializers below run before the
// constructor's body, so the walker exists when Activate is called on it.
class gcDoEntityForceUpdateTest : public tControllerTest {
protected:
    gcDoEntityForceUpdateTest() { m_walker->Activate(true); }
    ~gcDoEntityForceUpdateTest() override { delete m_action; }

    // Evaluates the action with the walker as the script's initiator. The frame lasts only for
    // this call, so an Evaluate outside Run finds no initiator.
    float Run()
    {
        const tInitiatorFrame frame(m_walker);
        return m_action->Evaluate();
    }
    tTestController& Controller() const { return *m_walker->GetPrimaryController<tTestController>(); }

    gcEntity* m_walker = Spawn(MakeWalkerTemplate("Walker"), "Walker01");
    gcDoEntityForceUpdate* m_action = gcDoEntityForceUpdate::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityForceUpdateTest, AnEntityIsUpdatedAndMovedOnceBySixtiethOfASecond)
{
    // Drops whatever was recorded before this point, so the list compared below holds the forced
    // pass alone.
    Controller().m_calls.clear();
    const cTimeValue aliveBefore = m_walker->GetTimeAlive();
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(Controller().m_calls, (std::vector<std::string> {"Update", "Move"}));
    EXPECT_EQ(m_walker->GetTimeAlive() - aliveBefore, cTimeValue(gcDoEntityForceUpdate::kStepTicks));
    EXPECT_FALSE(m_walker->IsUpdateRunning());
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.ForceUpdate");
}

TEST_F(gcDoEntityForceUpdateTest, InsideTheEntitysOwnUpdateOrMoveItIsRefused)
{
    for (const char* inside : {"Update", "Move"}) {
        SCOPED_TRACE(inside);
        std::vector<float> answers;
        Controller().m_onCall = [&](const std::string& call) {
            // The limit of three ends the recursion if the action ever stops refusing: the test
            // then fails on the list of answers instead of overflowing the stack.
            if (call == inside && answers.size() < 3) {
                answers.push_back(Run());
            }
        };
        Controller().m_calls.clear();
        EXPECT_EQ(Run(), 1.0f);
        EXPECT_EQ(answers, (std::vector<float> {0.0f})) << "the nested run refused, once";
        EXPECT_EQ(Controller().m_calls, (std::vector<std::string> {"Update", "Move"}));
        EXPECT_FALSE(m_walker->IsUpdateRunning()) << "cleared after the pass";
        // The callback refers to the loop's local answers, so it is taken off before they go out
        // of scope.
        Controller().m_onCall = nullptr;
    }
}

// The refusal depends on the walker's own running pass. A pass running on another entity doesn't
// block it, so the forced update goes through from inside that entity's Update.
TEST_F(gcDoEntityForceUpdateTest, AnotherEntitysUpdateMayForceThisOne)
{
    gcEntity* const other = Spawn(MakeWalkerTemplate("Other"), "Other01");
    other->Activate(true);
    float answer = -1.0f;
    other->GetPrimaryController<tTestController>()->m_onCall = [&](const std::string& call) {
        if (call == "Update") {
            answer = Run();
        }
    };
    Controller().m_calls.clear();
    other->Update(cTimeValue(10));
    EXPECT_EQ(answer, 1.0f);
    EXPECT_EQ(Controller().m_calls, (std::vector<std::string> {"Update", "Move"}));
}

TEST_F(gcDoEntityForceUpdateTest, AnEntityNotFoundOrControlledElsewhereIsNotUpdated)
{
    Controller().m_calls.clear();
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    // From here the walker belongs to another client, so the action refuses even though Run
    // supplies an initiator.
    m_walker->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Run(), 0.0f);
    EXPECT_TRUE(Controller().m_calls.empty());
}

} // namespace
