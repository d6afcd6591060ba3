// Timer Activate: what a start, a restart and a stop do to the timer and the events it runs,
// the answer where the timer does not resolve, where this machine may not act and where the
// list of running timers is full, its listing and when its editor offers "Reset".

#include "ScriptTestSupport.h"
#include "script/EventLogTestSupport.h"

#include "gcKernel/action/gcDoTimerActivate.h"
#include "gcKernel/net/gcNetState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class gcDoTimerActivateTest : public ScriptTest {
protected:
    gcDoTimerActivateTest() { tEventLog::s_lines.clear(); }
    ~gcDoTimerActivateTest() override
    {
        g_NetState = 0;
        gcEvent::EnableEvents(false);
        gcTimer::DeactivateAll(&m_pool);
        gcEvent::EnableEvents(true);
        for (gcTimer* timer : m_timers) {
            delete timer;
        }
        delete m_action;
    }

    // A timer of 10 ticks whose start and stop log "Started" and "Stopped".
    gcTimer* Make()
    {
        gcTimer* const timer = gcTimer::New(&m_pool, nullptr);
        timer->SetLength(10);
        tEventLog::Into(timer->GetOnStarted(), "Started");
        tEventLog::Into(timer->GetOnStopped(), "Stopped");
        m_timers.push_back(timer);
        return timer;
    }

    // The action run in a frame whose initiator is timer.
    float RunOn(gcTimer* timer)
    {
        m_params.initiator = timer;
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return m_action->Evaluate();
    }

    gcDoTimerActivate* m_action = gcDoTimerActivate::New(&m_pool, nullptr);
    std::vector<gcTimer*> m_timers;
};

TEST_F(gcDoTimerActivateTest, StartsRestartsAndStopsTheTimer)
{
    const struct {
        const char* name;
        bool running;
        bool activate;
        bool reset;
        const char* log;
        int timeAlive;
        bool active;
    } cases[] = {
        {"a start runs OnStarted", false, true, false, "Started", 5, true},
        {"a start with reset from 0", false, true, true, "Started", 0, true},
        {"a running timer starts nothing", true, true, false, "", 5, true},
        {"a restart begins at 0 and runs nothing", true, true, true, "", 0, true},
        {"a stop runs OnStopped", true, false, false, "Stopped", 5, false},
        {"a stopped timer stops silently", false, false, true, "", 5, false},
    };
    for (const auto& c : cases) {
        gcTimer* const timer = Make();
        if (c.running) {
            ASSERT_TRUE(timer->Activate(true, false));
        }
        timer->SetTimeAlive(5);
        tEventLog::s_lines.clear();
        m_action->SetActivate(c.activate);
        m_action->SetReset(c.reset);
        EXPECT_EQ(RunOn(timer), 1.0f) << c.name;
        EXPECT_EQ(tEventLog::Tags(), c.log) << c.name;
        EXPECT_EQ(static_cast<int>(timer->GetTimeAlive()), c.timeAlive) << c.name;
        EXPECT_EQ(timer->IsActive(), c.active) << c.name;
    }
}

TEST_F(gcDoTimerActivateTest, AnswersZeroAndChangesNothingWhenItCannotAct)
{
    gcTimer* const timer = Make();
    const std::unique_ptr<tConstant> notATimer(tConstant::Make(&m_pool, 1.0f));
    m_params.initiator = notATimer.get();
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no timer";
    }

    g_NetState = kNetState_Networked | kNetState_Client;
    EXPECT_EQ(RunOn(timer), 0.0f) << "a pure client";
    EXPECT_FALSE(timer->IsActive());
    g_NetState = kNetState_Networked | kNetState_Hosting;
    EXPECT_EQ(RunOn(timer), 1.0f) << "the host";
    EXPECT_TRUE(timer->IsActive());
}

// A full list of running timers refuses the start: the action says nothing was done.
TEST_F(gcDoTimerActivateTest, AFullListOfRunningTimersGivesZero)
{
    while (gcTimer::s_nActive < gcTimer::kMaxActive) {
        ASSERT_TRUE(Make()->Activate(true, false));
    }
    gcTimer* const last = Make();
    tEventLog::s_lines.clear();
    {
        const LogCapture log;
        EXPECT_EQ(RunOn(last), 0.0f);
    }
    EXPECT_FALSE(last->IsActive());
    EXPECT_FALSE(last->IsListed());
    EXPECT_EQ(tEventLog::Tags(), "");
}

TEST_F(gcDoTimerActivateTest, ListsItsChoiceAndOffersResetOnlyForAStart)
{
    const struct {
        bool activate;
        bool reset;
        const char* text;
    } cases[] = {
        {true, true, "<Initiator>.ActivateReset( )"},
        {true, false, "<Initiator>.Activate( )"},
        {false, true, "<Initiator>.Deactivate( )"},
    };
    const cPropertyDesc* const reset = gcDoTimerActivate::Properties()->FindProperty("Reset");
    ASSERT_NE(reset, nullptr);
    for (const auto& c : cases) {
        m_action->SetActivate(c.activate);
        m_action->SetReset(c.reset);
        EXPECT_EQ(TextOf(*m_action), c.text);
        EXPECT_EQ(reset->IsApplicable(*m_action), c.activate);
    }
}

} // namespace
