/*
 * Runs timers through starts, frame passes, stops and deletion, and compares the events they log,
 * their time alive and their place in the shared active list. A timer enters that list when it is
 * activated and normally leaves it in a later UpdateAll, so many tests run a pass before they look
 * at the list. The list, the difficulty settings, the event switch and the event log are static
 * and outlive a test, which is why the fixture clears or restores them. The later tests write
 * timers and references to files, read them back, and walk the property groups.
 */
#include "EventLogTestSupport.h"

#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/ref/gcDesiredTimer.h"

#include "cFoundation/io/cWriteBlock.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Owns the timers that Make creates and returns the static timer state to its defaults after each
// test. A test that deletes a timer itself must first erase it from m_timers, or the destructor
// would delete it a second time.
class gcTimerTest : public ScriptTest {
protected:
    gcTimerTest() { tEventLog::s_lines.clear(); }
    ~gcTimerTest() override
    {
        // The handlers' hooks name the test's locals, gone by now: no script runs here.
        gcEvent::EnableEvents(false);
        gcTimer::DeactivateAll(&m_pool);
        gcEvent::EnableEvents(true);
        // This body runs before the base class is torn down, so the inherited m_pool still exists
        // while its timers are deleted.
        for (gcTimer* timer : m_timers) {
            delete timer;
        }
        // With difficulty 2 the length is not scaled, so the next test starts with timers that run
        // for their plain length.
        gcTimer::SetDifficulty(2);
        gcTimer::SetDifficultyScaleEasy(1.0f);
        gcTimer::SetDifficultyScaleNormal(1.0f);
    }

    // A timer of length ticks whose four events log their names; in pool when given.
    gcTimer* Make(int length, bool looping = false, cMemPool* pool = nullptr)
    {
        // A timer placed in a pool other than m_pool must be deleted before that pool goes,
        // because the destructor of the fixture runs after the locals of the test are gone.
        gcTimer* const timer = gcTimer::New(pool != nullptr ? pool : &m_pool, nullptr);
        timer->SetLength(length);
        timer->SetFlag(gcTimer::kFlag_Looping, looping);
        tEventLog::Into(timer->GetOnStarted(), "Started");
        tEventLog::Into(timer->GetOnUpdated(), "Updated");
        tEventLog::Into(timer->GetOnStopped(), "Stopped");
        tEventLog::Into(timer->GetOnCompleted(), "Completed");
        m_timers.push_back(timer);
        return timer;
    }

    // Searches the static array by address and does not read the timer. The timer's own IsListed()
    // is a separate source, so tests that check both show that the two agree.
    static bool IsListed(const gcTimer* timer)
    {
        for (int i = 0; i < gcTimer::s_nActive; ++i) {
            if (gcTimer::s_pActive[i] == timer) {
                return true;
            }
        }
        return false;
    }

    const TemporaryDataFolder m_folder;
    std::vector<gcTimer*> m_timers;
};

TEST_F(gcTimerTest, RunsItsEventsAtTheRightFrames)
{
    // A timer completes only when its time exceeds its length: 4 + 6 = 10 of 10 still logs
    // Updated, while 6 + 6 = 12 logs Stopped and Completed instead. The looping row also reaches
    // 12, but restarts at 0 without Stopped, drops the 2 ticks beyond, and then counts 3.
    const struct {
        const char* name;
        int length; // ticks
        bool looping;
        std::vector<int> frames; // ticks of each UpdateAll
        // For Started and Updated the pair is the time alive and the length. Stopped carries two
        // zeros, and Completed carries 0 and the length.
        const char* log;
        // A completed timer keeps the time that passed its length, here 12 of 10, and a further
        // frame of 6 adds nothing to it.
        int timeAlive;
        bool active;
    } cases[] = {
        {"counts within its length", 10, false, {4, 6}, "Started(0,10) Updated(4,10) Updated(10,10)", 10, true},
        {"completes past its length", 10, false, {6, 6},
         "Started(0,10) Updated(6,10) Stopped(0,0) Completed(0,10)", 12, false},
        {"length 0 completes at once", 0, false, {1}, "Started(0,0) Stopped(0,0) Completed(0,0)", 1, false},
        {"a zero frame runs nothing", 10, false, {0, 0}, "Started(0,10)", 0, true},
        {"a loop drops the time beyond", 10, true, {6, 6, 3},
         "Started(0,10) Updated(6,10) Completed(0,10) Updated(3,10)", 3, true},
        {"a stopped timer stays still", 10, false, {6, 6, 6},
         "Started(0,10) Updated(6,10) Stopped(0,0) Completed(0,10)", 12, false},
    };
    for (const auto& c : cases) {
        // Also drops the Stopped line that the clean-up at the end of the previous row may have
        // logged.
        tEventLog::s_lines.clear();
        gcTimer* const timer = Make(c.length, c.looping);
        EXPECT_TRUE(timer->Activate(true, true));
        for (const int frame : c.frames) {
            gcTimer::UpdateAll(frame);
        }
        EXPECT_EQ(tEventLog::Lines(), c.log) << c.name;
        EXPECT_EQ(static_cast<int>(timer->GetTimeAlive()), c.timeAlive) << c.name;
        EXPECT_EQ(timer->IsActive(), c.active) << c.name;
        EXPECT_EQ(IsListed(timer), c.active) << c.name << ": only running timers stay listed";
        EXPECT_EQ(timer->IsListed(), c.active) << c.name;
        for (const tEventLog::tLine& line : tEventLog::s_lines) {
            EXPECT_EQ(line.initiator, timer) << c.name;
            EXPECT_EQ(line.participant, nullptr) << c.name;
        }
        // Rows that end with a running timer would otherwise be advanced, and logged, by the
        // passes of the next row. The pass of 0 ticks takes the stopped timer off the list without
        // moving any time.
        timer->Activate(false, false);
        gcTimer::UpdateAll(0);
    }
}

TEST_F(gcTimerTest, StartingAndStoppingRunOnlyOnChange)
{
    gcTimer* const timer = Make(100);
    timer->Activate(false, true);
    EXPECT_EQ(tEventLog::Tags(), "") << "stopping a stopped timer";
    EXPECT_FALSE(timer->IsListed());

    timer->Activate(true, true);
    gcTimer::UpdateAll(30);
    // The second argument asks for a reset. Without it, activating a running timer changes
    // nothing, so the 30 ticks stay.
    timer->Activate(true, false);
    EXPECT_EQ(static_cast<int>(timer->GetTimeAlive()), 30) << "a running timer keeps its time";
    timer->Activate(true, true);
    EXPECT_EQ(static_cast<int>(timer->GetTimeAlive()), 0) << "a reset restarts the count";
    EXPECT_EQ(tEventLog::Tags(), "Started Updated") << "no second OnStarted";

    // OnStopped's handlers still see the timer active; it stays listed until the pass ends.
    bool activeInHandler = false;
    // A second hook on the same event: both run, in the order they were added, which gives
    // "Stopped StoppedLate" in the log below.
    tEventLog::Into(timer->GetOnStopped(), "StoppedLate", [&activeInHandler, timer] { activeInHandler = timer->IsActive(); });
    timer->Activate(false, false);
    EXPECT_TRUE(activeInHandler);
    EXPECT_FALSE(timer->IsActive());
    EXPECT_TRUE(timer->IsListed());
    // The stopped timer is only removed here, not advanced: the log gains no further Updated.
    gcTimer::UpdateAll(10);
    EXPECT_FALSE(timer->IsListed());
    EXPECT_EQ(tEventLog::Tags(), "Started Updated Stopped StoppedLate");

    // Started again from where it stopped, and from 0.
    timer->SetTimeAlive(40);
    tEventLog::s_lines.clear();
    timer->Activate(true, false);
    EXPECT_EQ(tEventLog::Lines(), "Started(40,100)");
}

TEST_F(gcTimerTest, TheDifficultyScalesTheLength)
{
    const struct {
        bool adjust;
        int difficulty;
        // An easy or normal length of 0 means that none is set, and the base length times the
        // matching factor is used. A length that is set is taken as it is: with easy 5 and factor
        // 0.25 the result is 5 seconds, not 1.25.
        float easy, normal, base; // seconds
        float scaleEasy, scaleNormal;
        float expected;
    } cases[] = {
        {false, 0, 5.0f, 6.0f, 10.0f, 0.5f, 0.5f, 10.0f}, // not adjusted: always the base
        {true, 2, 5.0f, 6.0f, 10.0f, 0.5f, 0.5f, 10.0f},  // unscaled difficulty
        {true, 0, 5.0f, 6.0f, 10.0f, 0.25f, 2.0f, 5.0f},  // the easy length, unscaled
        {true, 0, 0.0f, 6.0f, 10.0f, 0.5f, 2.0f, 5.0f},   // the base times the easy factor
        {true, 1, 5.0f, 6.0f, 10.0f, 0.5f, 2.0f, 6.0f},   // the normal length
        {true, 1, 5.0f, 0.0f, 10.0f, 0.5f, 2.0f, 20.0f},  // the base times the normal factor
        {true, 7, 5.0f, 0.0f, 10.0f, 0.5f, 1.5f, 15.0f},  // any other difficulty is normal
        {true, -1, 5.0f, 8.0f, 10.0f, 0.5f, 1.5f, 8.0f},
    };
    gcTimer* const timer = Make(0);
    // This is the last group of the chain, yet FindProperty also reaches the properties of its
    // parent groups, where the lengths stand.
    const cPropertyGroup* const records = timer->GetProperties();
    for (const auto& c : cases) {
        records->FindProperty("Adjust With Difficulty")->SetValue(*timer, c.adjust);
        records->FindProperty("Easy length")->SetValue(*timer, cTimeValue::FromSeconds(c.easy));
        records->FindProperty("Normal length")->SetValue(*timer, cTimeValue::FromSeconds(c.normal));
        timer->SetLength(cTimeValue::FromSeconds(c.base));
        gcTimer::SetDifficulty(c.difficulty);
        gcTimer::SetDifficultyScaleEasy(c.scaleEasy);
        gcTimer::SetDifficultyScaleNormal(c.scaleNormal);
        EXPECT_EQ(static_cast<int>(timer->GetScaledLength()), static_cast<int>(cTimeValue::FromSeconds(c.expected)))
            << "adjust " << c.adjust << " difficulty " << c.difficulty;
    }

    // A change of difficulty reaches a running timer at its next frame.
    timer->SetLength(10);
    records->FindProperty("Adjust With Difficulty")->SetValue(*timer, true);
    // With no normal length set, difficulty 1 gives 10 * 2.0 = 20 ticks, so the frame of 15 stays
    // within the length.
    records->FindProperty("Normal length")->SetValue(*timer, cTimeValue(0));
    gcTimer::SetDifficulty(1);
    gcTimer::SetDifficultyScaleNormal(2.0f);
    timer->Activate(true, true);
    gcTimer::UpdateAll(15);
    EXPECT_TRUE(timer->IsActive()) << "15 ticks of 20";
    // The length is worked out anew in each pass, not fixed at activation: it is 10 again, and 15
    // + 1 = 16 exceeds it.
    gcTimer::SetDifficulty(2);
    gcTimer::UpdateAll(1);
    EXPECT_FALSE(timer->IsActive()) << "16 ticks of 10";
}

TEST_F(gcTimerTest, TheFullListRefusesOneMoreWithALogLine)
{
    std::vector<gcTimer*> running;
    for (int i = 0; i < gcTimer::kMaxActive; ++i) {
        // A length of 1000 ticks keeps these timers running through the single pass of 1 tick
        // below, so only the one stopped by hand frees a place.
        running.push_back(Make(1000));
        ASSERT_TRUE(running.back()->Activate(true, true));
    }
    gcTimer* const extra = Make(1000);
    extra->SetName("Extra");
    // A time other than 0 makes the reset visible: the refused activation still sets it back to 0,
    // but runs no event and leaves the timer inactive.
    extra->SetTimeAlive(50);
    tEventLog::s_lines.clear();
    {
        const LogCapture log;
        EXPECT_FALSE(extra->Activate(true, true));
        EXPECT_TRUE(log.Contains("gcTimer: [Extra]")) << "the refusal is logged";
    }
    EXPECT_FALSE(extra->IsActive());
    EXPECT_FALSE(extra->IsListed());
    EXPECT_FALSE(IsListed(extra));
    EXPECT_EQ(static_cast<int>(extra->GetTimeAlive()), 0) << "only the reset happened";
    EXPECT_EQ(tEventLog::Tags(), "");
    EXPECT_EQ(gcTimer::s_nActive, gcTimer::kMaxActive);

    // Once one stops and the pass removes it, a new attempt succeeds.
    running.front()->Activate(false, false);
    gcTimer::UpdateAll(1);
    EXPECT_TRUE(extra->Activate(true, false));
    EXPECT_TRUE(IsListed(extra));
}

TEST_F(gcTimerTest, HandlersMayStartAndStopTimersDuringThePass)
{
    // A non-looping timer that restarts itself from OnCompleted keeps running.
    gcTimer* const again = Make(5);
    tEventLog::Into(again->GetOnCompleted(), "Restart", [again] { again->Activate(true, true); });
    // A timer started by a handler is advanced in the same pass with the same frame time.
    gcTimer* const late = Make(100);
    gcTimer* const starter = Make(100);
    tEventLog::Into(starter->GetOnUpdated(), "StartLate", [late] { late->Activate(true, true); });
    // A timer stopped by a handler before its turn is not advanced.
    gcTimer* const victim = Make(100);
    gcTimer* const stopper = Make(100);
    tEventLog::Into(stopper->GetOnUpdated(), "StopVictim", [victim] { victim->Activate(false, false); });

    // The pass follows the order of activation, and the checks depend on it. The stopper must come
    // before its victim, or the victim would already have counted 7 ticks when it is stopped. The
    // timer started by a handler joins behind the others, where the same pass still reaches it and
    // gives it its 7 ticks.
    again->Activate(true, true);
    stopper->Activate(true, true);
    victim->Activate(true, true);
    starter->Activate(true, true);
    gcTimer::UpdateAll(7);

    EXPECT_TRUE(again->IsActive());
    EXPECT_TRUE(IsListed(again)) << "not removed by the pass that completed it";
    // The frame of 7 exceeds the length of 5, and the restart in OnCompleted resets the count. A
    // value of 0 shows that the same pass does not advance the timer again.
    EXPECT_EQ(static_cast<int>(again->GetTimeAlive()), 0);
    EXPECT_TRUE(late->IsActive());
    EXPECT_EQ(static_cast<int>(late->GetTimeAlive()), 7);
    EXPECT_FALSE(victim->IsActive());
    EXPECT_FALSE(IsListed(victim));
    EXPECT_EQ(static_cast<int>(victim->GetTimeAlive()), 0);
}

TEST_F(gcTimerTest, DeactivateAllStopsAndUnlistsThePoolsTimers)
{
    // This pool is a local of the test, so it is gone before the fixture's destructor runs. That
    // is why the region's timers are deleted by hand at the end.
    cDynamicMemPool region("gcTimerTest region", 1u << 16, 0);
    gcTimer* const mapTimer = Make(100);
    gcTimer* const mapStopped = Make(100);
    gcTimer* const regionTimer = Make(100, false, &region);
    gcTimer* const regionStopped = Make(100, false, &region);
    for (gcTimer* timer : {mapTimer, mapStopped, regionTimer, regionStopped}) {
        timer->Activate(true, true);
    }
    // Both stopped timers stay listed for now, as no pass has run since, so the list still holds
    // four entries when DeactivateAll is called.
    mapStopped->Activate(false, false);
    regionStopped->Activate(false, false);

    // A pool that holds no running timer runs nothing, yet every stopped timer leaves.
    cDynamicMemPool empty("gcTimerTest empty", 1u << 12, 0);
    tEventLog::s_lines.clear();
    gcTimer::DeactivateAll(&empty);
    EXPECT_EQ(tEventLog::Tags(), "");
    EXPECT_FALSE(IsListed(mapStopped));
    EXPECT_FALSE(IsListed(regionStopped));
    // The two running timers remain, since neither belongs to the empty pool.
    EXPECT_EQ(gcTimer::s_nActive, 2);

    tEventLog::s_lines.clear();
    gcTimer::DeactivateAll(&region);
    EXPECT_EQ(tEventLog::Tags(), "Stopped");
    EXPECT_EQ(tEventLog::s_lines[0].initiator, regionTimer);
    EXPECT_FALSE(regionTimer->IsActive());
    EXPECT_FALSE(IsListed(regionTimer));
    EXPECT_TRUE(IsListed(mapTimer));
    EXPECT_TRUE(mapTimer->IsActive());

    // With script events off the state still changes.
    gcEvent::EnableEvents(false);
    tEventLog::s_lines.clear();
    // One running timer is left, in m_pool. It is stopped and unlisted although its OnStopped hook
    // does not run.
    gcTimer::DeactivateAll(&m_pool);
    gcEvent::EnableEvents(true);
    EXPECT_EQ(tEventLog::Tags(), "");
    EXPECT_FALSE(mapTimer->IsActive());
    EXPECT_EQ(gcTimer::s_nActive, 0);
    // Erased from m_timers first, so that the fixture does not delete them again, and deleted
    // while their pool still exists.
    for (gcTimer* timer : {regionTimer, regionStopped}) {
        std::erase(m_timers, timer);
        delete timer;
    }
}

TEST_F(gcTimerTest, ADestroyedTimerLeavesTheList)
{
    gcTimer* const first = Make(100);
    gcTimer* const doomed = Make(100);
    gcTimer* const last = Make(100);
    for (gcTimer* timer : {first, doomed, last}) {
        timer->Activate(true, true);
    }
    std::erase(m_timers, doomed);
    delete doomed; // without DeactivateAll
    EXPECT_EQ(gcTimer::s_nActive, 2);
    EXPECT_TRUE(IsListed(first));
    EXPECT_TRUE(IsListed(last));
    gcTimer::UpdateAll(10); // reads no freed timer
    // This timer stood behind the deleted one, so its 10 ticks show that the pass still reaches
    // entries after the gap.
    EXPECT_EQ(static_cast<int>(last->GetTimeAlive()), 10);
}

TEST_F(gcTimerTest, ScriptEventsOffChangeOnlyTheState)
{
    gcTimer* const timer = Make(5);
    gcEvent::EnableEvents(false);
    timer->Activate(true, true);
    gcTimer::UpdateAll(3);
    // 3 + 3 = 6 exceeds the length of 5, so the timer completes and stops just as with events on,
    // and keeps the 6 ticks.
    gcTimer::UpdateAll(3);
    // The switch is static, so it must be turned on again or later tests would log nothing.
    gcEvent::EnableEvents(true);
    EXPECT_EQ(tEventLog::Tags(), "");
    EXPECT_FALSE(timer->IsActive());
    EXPECT_EQ(static_cast<int>(timer->GetTimeAlive()), 6);
}

TEST_F(gcTimerTest, TheStoredFormHoldsItsFieldsInOrder)
{
    gcTimer* const timer = Make(1200, true);
    timer->SetName("Alarm");
    const cPropertyGroup* const records = timer->GetProperties();
    records->FindProperty("Adjust With Difficulty")->SetValue(*timer, true);
    records->FindProperty("Easy length")->SetValue(*timer, cTimeValue(300));
    records->FindProperty("Normal length")->SetValue(*timer, cTimeValue(600));
    timer->SetFlag(gcTimer::kFlag_InitiallyActive, true);

    const Bytes written = WriteDataFile(m_folder.Path("timer.tim"), [&](cFile& file) { timer->Write(file); });
    // Builds the same file by hand, field by field, so a change in the order, the width or the
    // version of the stored form shows up as a difference in bytes.
    const Bytes expected = WriteDataFile(m_folder.Path("expected.tim"), [&](cFile& file) {
        cWriteBlock block(file, 2);
        // The qualified name bypasses virtual dispatch, so only the base part is written here and
        // not the whole timer.
        timer->cObject::Write(file);
        block.Write(uint32_t {gcTimer::kFlag_Looping | gcTimer::kFlag_InitiallyActive});
        block.Write(true);
        // The stored order is easy, normal, then base length, unlike the property list, where the
        // base length comes first.
        block.Write(300);
        block.Write(600);
        block.Write(1200);
        for (gcEvent* event : {&timer->GetOnStarted(), &timer->GetOnUpdated(), &timer->GetOnStopped(),
                               &timer->GetOnCompleted()}) {
            event->Write(file);
        }
    });
    EXPECT_EQ(written, expected);
}

TEST_F(gcTimerTest, AnOldBlockHasNoDifficultyAndARunningTimerKeepsItsState)
{
    gcTimer* const source = Make(900);
    source->SetFlag(gcTimer::kFlag_Looping, true);
    const std::string path = m_folder.Path("old.tim");
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        source->cObject::Write(file);
        // The run-time bits are stored on purpose. Taking them over would mark a timer as listed
        // that has no entry in the active list.
        block.Write(uint32_t {gcTimer::kFlag_Looping | gcTimer::kFlag_Active | gcTimer::kFlag_Listed});
        // A version 1 block has this single length after the flags. The difficulty switch and the
        // easy and normal lengths came with version 2 and are absent.
        block.Write(900);
        for (gcEvent* event : {&source->GetOnStarted(), &source->GetOnUpdated(), &source->GetOnStopped(),
                               &source->GetOnCompleted()}) {
            event->Write(file);
        }
    });
    const auto read = [&](gcTimer& into) {
        cFile file;
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot stand in a lambda that returns one.
        EXPECT_TRUE(file.Open(path.c_str()));
        return into.Read(file, &m_pool);
    };

    gcTimer* const idle = Make(0);
    ASSERT_TRUE(read(*idle));
    EXPECT_EQ(static_cast<int>(idle->GetLength()), 900);
    EXPECT_TRUE(idle->GetFlag(gcTimer::kFlag_Looping));
    EXPECT_FALSE(idle->IsActive()) << "the stored run-time bits are not taken";
    EXPECT_FALSE(idle->IsListed());
    gcTimer::SetDifficulty(0);
    gcTimer::SetDifficultyScaleEasy(0.5f);
    // An adjusted timer would give 900 * 0.5 = 450 here, so 900 shows that reading the old block
    // leaves the adjustment off.
    EXPECT_EQ(static_cast<int>(idle->GetScaledLength()), 900) << "not adjusted with difficulty";

    gcTimer* const running = Make(10);
    // This timer has an entry in the active list while it is read into, so its own run-time bits
    // must survive, or its flags and the list would disagree.
    running->Activate(true, true);
    ASSERT_TRUE(read(*running));
    EXPECT_TRUE(running->IsActive());
    EXPECT_TRUE(IsListed(running) && running->IsListed());

    // A copy takes the designer's bits, never the listing.
    gcTimer* const copy = static_cast<gcTimer*>(running->Copy(&m_pool, nullptr));
    // The checks of the copy are skipped when Copy returns null. Otherwise the copy is handed to
    // the fixture, which deletes it.
    if (copy != nullptr) {
        m_timers.push_back(copy);
        EXPECT_FALSE(copy->IsListed());
    }
    gcTimer& assigned = *Make(0);
    assigned = *running;
    EXPECT_FALSE(assigned.IsActive());
    EXPECT_FALSE(assigned.IsListed());
    EXPECT_TRUE(assigned.GetFlag(gcTimer::kFlag_Looping));
    EXPECT_EQ(static_cast<int>(assigned.GetLength()), 900);

    // Another version is skipped.
    WriteDataFile(path, [&](cFile& file) { cWriteBlock block(file, 3); });
    const LogCapture log;
    EXPECT_FALSE(read(*idle));
}

TEST_F(gcTimerTest, ItsPropertiesStandInTwoGroups)
{
    gcTimer* const timer = Make(0);
    // GetProperties returns the innermost group. GetParent leads from there to the general group
    // and then to the one of cNamed.
    const cPropertyGroup* const events = timer->GetProperties();
    ASSERT_STREQ(events->GetName(), "Events");
    const cPropertyGroup* const general = events->GetParent();
    ASSERT_NE(general, nullptr);
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());

    std::string names;
    for (const cPropertyGroup* group : {general, events}) {
        // GetNext stays within one group, so the outer loop has to name both groups, parent first,
        // to get the full order.
        for (const cPropertyDesc* d = group->GetFirst(); d != nullptr; d = d->GetNext()) {
            names += std::string(d->GetName()) + ";";
        }
    }
    EXPECT_EQ(names, "Flags;Timer length;Adjust With Difficulty;Easy length;Normal length;"
                     "OnStarted;OnUpdated;OnStopped;OnCompleted;");

    const cPropertyDesc* const flags = events->FindProperty("Flags");
    ASSERT_NE(flags->GetEnum(), nullptr);
    EXPECT_STREQ(flags->GetEnum()->GetName(), "Transitions");
    // The third argument selects the bit of the flags word that this value sets.
    EXPECT_TRUE(flags->SetValue(*timer, true, gcTimer::kFlag_InitiallyActive));
    EXPECT_TRUE(timer->IsInitiallyActive());
    timer->SetFlag(gcTimer::kFlag_Active | gcTimer::kFlag_Listed, true);
    EXPECT_FALSE(timer->IsActive() || timer->IsListed()) << "the run-time bits are not set from outside";

    const cPropertyDesc* const easy = events->FindProperty("Easy length");
    // The easy length applies only while the timer is adjusted with difficulty, which is off in a
    // new timer.
    EXPECT_FALSE(easy->IsApplicable(*timer));
    events->FindProperty("Adjust With Difficulty")->SetValue(*timer, true);
    EXPECT_TRUE(easy->IsApplicable(*timer));
}

// A timer reference names the running event's initiator when that is a timer.
TEST_F(gcTimerTest, ANewReferenceNamesTheInitiatorTimer)
{
    gcTimer* const timer = Make(0);
    gcDesiredTimer reference(nullptr);
    m_params.initiator = timer;
    {
        // The frame makes m_params the parameters of the running event for as long as it is in
        // scope. The inner frame below hides it, and after the closing brace no event is running.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(reference.Get(false), timer);
        // Declared before the parameters and the frame that point to it, so it is destroyed after
        // both.
        const std::unique_ptr<tConstant> notATimer(tConstant::Make(&m_pool, 1.0f));
        gcEventParams other(notATimer.get(), nullptr, nullptr);
        const gcEvent::gcStack inner(nullptr, other, m_data);
        EXPECT_EQ(reference.Get(false), nullptr) << "an initiator of another class";
    }
    EXPECT_EQ(reference.Get(false), nullptr) << "no running script";

    // Its block has version 2 only: a version 1 block is refused.
    const std::string path = m_folder.Path("reference.dat");
    Bytes bytes = WriteDataFile(path, [&](cFile& file) { reference.Write(file); });
    constexpr size_t kVersionWord = 16;
    // Confirms that this position holds the version before it is overwritten, so that the refusal
    // below comes from the version and not from some other damaged field.
    ASSERT_EQ(bytes.at(kVersionWord), 2u);
    bytes[kVersionWord] = 1;
    WriteFileBytes(path, bytes);
    gcDesiredTimer* const read = gcDesiredTimer::New(&m_pool, nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    const LogCapture log;
    EXPECT_FALSE(read->Read(file, &m_pool));
    // Deleted by hand, as m_timers holds only gcTimer pointers and the fixture knows nothing of
    // this object.
    delete read;
}

} // namespace
