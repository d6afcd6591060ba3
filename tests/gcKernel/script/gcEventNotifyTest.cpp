/*
 * Checks how gcEventNotify passes event hooks to its observers. An observer joins a shared list
 * when it is constructed and leaves when destroyed, and the static Notify walks that list from
 * s_pFirstNotify. The test observer logs what it hears into one vector, so the order across
 * observers can be compared, and can change the list from inside a hook.
 */
#include "ScriptTestSupport.h"

#include "gcKernel/script/gcEventNotify.h"

#include <functional>
#include <memory>

namespace {

// Records the hooks it hears as "<name>:<hook>" and runs an optional step inside them.
class tObserver : public gcEventNotify {
public:
    tObserver(std::vector<std::string>& heard, const char* name) : m_heard(heard), m_name(name) {}

    void OnEventCreated(gcEvent*) override { Hear("created"); }
    void OnEventDeleted(gcEvent*) override { Hear("deleted"); }
    void OnEventChanged(gcEvent*) override { Hear("changed"); }
    void OnEventFinished(gcEvent*) override { Hear("finished"); }
    void OnExpression(gcEvent*, gcExpression*) override { Hear("expression"); }
    void OnDebugBreak() override { Hear("break"); }

    std::function<void()> inside;

private:
    void Hear(const char* hook)
    {
        // Logged before the step runs, because the step may destroy this observer.
        m_heard.push_back(m_name + ":" + hook);
        if (inside) {
            // Moved into a local so that the function outlives the observer if the step destroys
            // it. No member may be touched after the call.
            auto step = std::move(inside);
            step();
        }
    }

    // Refers to the fixture's vector, so the record survives the observer.
    std::vector<std::string>& m_heard;
    std::string m_name;
};

class gcEventNotifyTest : public ScriptTest {
protected:
    std::vector<std::string> m_heard;
};

TEST_F(gcEventNotifyTest, ObserversHearAnEventsLifeInTheOrderTheyWereMade)
{
    tObserver a(m_heard, "a");
    tObserver b(m_heard, "b");
    {
        const TemporaryDataFolder folder;
        gcEvent* const event = gcEvent::New(&m_pool, nullptr);
        event->GetExpressions().AddExpression(tProbe::Make(&m_pool, 1, tProbe::kLog, event));
        event->Apply(m_params, m_data);
        gcEvent* const read = gcEvent::New(&m_pool, nullptr);
        StoreAndRead(folder.Path("e.dat"), *event, *read);
        delete read;
        delete event;
    }
    // In pairs: New, the expression and the end of Apply, New for the second event, its read as
    // "changed", then the two deletes.
    EXPECT_EQ(m_heard, (std::vector<std::string> {"a:created", "b:created", "a:expression", "b:expression",
                                                  "a:finished", "b:finished", "a:created", "b:created", "a:changed",
                                                  "b:changed", "a:deleted", "b:deleted", "a:deleted",
                                                  "b:deleted"}));
    m_heard.clear();
    // The value 6 matches no hook, so nobody is called.
    gcEventNotify::Notify(static_cast<gcEventNotify::gcEventType>(6), nullptr, nullptr);
    EXPECT_TRUE(m_heard.empty());
}

TEST_F(gcEventNotifyTest, AnObserverMadeInsideAWalkIsReachedUnlessTheLastOneMadeIt)
{
    std::unique_ptr<tObserver> added;
    tObserver a(m_heard, "a");
    tObserver b(m_heard, "b");
    // The walk is still at a when c joins behind b, so c is reached in the same walk.
    a.inside = [&] { added = std::make_unique<tObserver>(m_heard, "c"); };
    gcEventNotify::Notify(gcEventNotify::DebugBreak, nullptr, nullptr);
    EXPECT_EQ(m_heard, (std::vector<std::string> {"a:break", "b:break", "c:break"}));

    m_heard.clear();
    std::unique_ptr<tObserver> late;
    // Here c is the last member when d joins, and the walk ends without calling d.
    added->inside = [&] { late = std::make_unique<tObserver>(m_heard, "d"); };
    gcEventNotify::Notify(gcEventNotify::DebugBreak, nullptr, nullptr);
    EXPECT_EQ(m_heard, (std::vector<std::string> {"a:break", "b:break", "c:break"}));
}

TEST_F(gcEventNotifyTest, AnObserverMayDestroyItselfInsideItsHook)
{
    auto a = std::make_unique<tObserver>(m_heard, "a");
    auto b = std::make_unique<tObserver>(m_heard, "b");
    auto c = std::make_unique<tObserver>(m_heard, "c");
    // Destroys b in the middle of the list; the walk must still go on to c.
    b->inside = [&] { b.reset(); };
    gcEventNotify::Notify(gcEventNotify::DebugBreak, nullptr, nullptr);
    EXPECT_EQ(m_heard, (std::vector<std::string> {"a:break", "b:break", "c:break"}));

    // The first member leaving ends the walk at the new first member.
    m_heard.clear();
    // With b gone the list is a, c. Once a leaves, c is the first member, so it is not called.
    a->inside = [&] { a.reset(); };
    gcEventNotify::Notify(gcEventNotify::DebugBreak, nullptr, nullptr);
    EXPECT_EQ(m_heard, (std::vector<std::string> {"a:break"}));
    EXPECT_EQ(gcEventNotify::s_pFirstNotify, c.get());
    c.reset();
    // A null head also shows that no observer from an earlier test is still linked.
    EXPECT_EQ(gcEventNotify::s_pFirstNotify, nullptr);
}

} // namespace
