// Trigger Activate: it switches the trigger and the entities hear of a change only, and it
// answers 0 without a trigger or where this machine may not act; its listing.

#include "ScriptTestSupport.h"

#include "gcKernel/action/gcDoTriggerActivate.h"
#include "gcKernel/net/gcNetState.h"

#include <gtest/gtest.h>

namespace {

class gcDoTriggerActivateTest : public ScriptTest {
protected:
    gcDoTriggerActivateTest()
    {
        s_switches = 0;
        gcTrigger::SetActivationHandler([](gcTrigger&, bool) { ++s_switches; });
    }
    ~gcDoTriggerActivateTest() override
    {
        g_NetState = 0;
        gcTrigger::SetActivationHandler(nullptr);
        delete m_action;
        delete m_trigger;
    }

    // The action run with activate in a frame whose initiator is initiator.
    float Run(bool activate, cBase* initiator)
    {
        m_action->SetActivate(activate);
        m_params.initiator = initiator;
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return m_action->Evaluate();
    }

    gcDoTriggerActivate* m_action = gcDoTriggerActivate::New(&m_pool, nullptr);
    gcTrigger* m_trigger = gcTrigger::New(&m_pool, nullptr);
    static inline int s_switches = 0;
};

TEST_F(gcDoTriggerActivateTest, SwitchesTheTriggerAndTellsTheEntitiesOfAChangeOnly)
{
    const struct {
        bool activate;
        bool active;
        int switches;
    } steps[] = {{true, true, 1}, {true, true, 1}, {false, false, 2}, {false, false, 2}};
    for (const auto& s : steps) {
        EXPECT_EQ(Run(s.activate, m_trigger), 1.0f);
        EXPECT_EQ(m_trigger->IsActive(), s.active);
        EXPECT_EQ(s_switches, s.switches);
    }
    EXPECT_EQ(TextOf(*m_action), "<Initiator>.Deactivate( )");
    m_action->SetActivate(true);
    EXPECT_EQ(TextOf(*m_action), "<Initiator>.Activate( )");
}

TEST_F(gcDoTriggerActivateTest, AnswersZeroAndSwitchesNothingWhenItCannotAct)
{
    EXPECT_EQ(Run(true, nullptr), 0.0f) << "no trigger";
    g_NetState = kNetState_Networked;
    EXPECT_EQ(Run(true, m_trigger), 0.0f) << "a pure client";
    EXPECT_FALSE(m_trigger->IsActive());
    EXPECT_EQ(s_switches, 0);
}

} // namespace
