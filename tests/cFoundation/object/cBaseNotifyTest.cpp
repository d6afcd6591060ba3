/*
 * Checks that observers hear of objects being made and deleted, in which order, and that an
 * observer may leave while a notification is under way. tWatched and tObserver append to one
 * shared list, g_events, so the order of a destructor and of several observers reads as a single
 * sequence. Events come either from making and deleting a real object or from calling Notify
 * directly, where the object named stays alive.
 */
#include "cFoundation/object/cBaseNotify.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Test class, id 705: tWatched : cObject, which logs its own destruction.

namespace {

std::vector<std::string> g_events;

class tWatched : public cReflected<tWatched, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tWatched", .friendlyName = "Watched", .id = 705};

    explicit tWatched(cBase* owner) : cReflected(owner) {}
    ~tWatched() override { g_events.push_back("~tWatched"); }
};

// Logs what it is told under its name; can be told to destroy itself when told.
class tObserver : public cBaseNotify {
public:
    explicit tObserver(std::string name) : m_name(std::move(name)) {}

    void OnObjectCreated(cObject* object) override
    {
        g_events.push_back(m_name + " created");
        created.push_back(object);
    }
    void OnBaseDeleted(cBase* object) override
    {
        g_events.push_back(m_name + " deleted");
        deleted.push_back(object);
        // Comes last, since no member may be touched once the observer is gone; it needs an
        // observer made with new.
        if (destroySelf) {
            delete this;
        }
    }

    std::vector<cObject*> created;
    std::vector<cBase*> deleted;
    bool destroySelf = false;

private:
    std::string m_name;
};

class cBaseNotifyTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    cDynamicMemPool m_pool {"cBaseNotifyTest", 16 * 1024, 0};
};

} // namespace

// Compiles the template's members, also those no test calls. It stands outside the unnamed
// namespace because an explicit instantiation must be in a namespace that encloses the template.
template class cReflected<tWatched, cObject>;

TEST_F(cBaseNotifyTest, DeletionIsToldAfterEveryDerivedDestructorRan)
{
    tObserver observer("a");
    cBase* const object = tWatched::New(&m_pool, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(observer.created, std::vector<cObject*> {static_cast<cObject*>(object)});
    g_events.clear();
    delete object;
    // The notice follows the destructor of the derived class, so what an observer is handed is no
    // longer a whole tWatched.
    EXPECT_EQ(g_events, (std::vector<std::string> {"~tWatched", "a deleted"}));
    EXPECT_EQ(observer.deleted, std::vector<cBase*> {object});
}

TEST_F(cBaseNotifyTest, ObserversAreToldInTheOrderTheyWereMadeAndFilterOnTheirTarget)
{
    // Declared before the observers, the two objects are made before any of them listens and
    // destroyed after the last has gone, so only the Notify calls below are logged.
    tWatched watched(nullptr);
    tWatched other(nullptr);
    tObserver all("all");
    tObserver onlyWatched("watched");
    tObserver disabled("disabled");
    onlyWatched.SetTarget(&watched);
    disabled.SetEnabled(false);
    EXPECT_TRUE(all.IsEnabled());
    EXPECT_EQ(all.GetTarget(), nullptr);

    cBaseNotify::Notify(cBaseNotify::kBaseDeleted, &other);
    cBaseNotify::Notify(cBaseNotify::kBaseDeleted, &watched);
    cBaseNotify::Notify(cBaseNotify::kObjectCreated, &watched);
    cBaseNotify::Notify(static_cast<cBaseNotify::cEventType>(2), &watched); // tells no one
    // The call for other reaches just all; each of the next two, for watched, reaches all and then
    // the observer that targets it.
    EXPECT_EQ(g_events, (std::vector<std::string> {"all deleted", "all deleted", "watched deleted", "all created",
                            "watched created"}));
    ASSERT_EQ(all.created.size(), 1u);
    EXPECT_EQ(static_cast<void*>(all.created[0]), static_cast<void*>(&watched));
    EXPECT_TRUE(disabled.deleted.empty());
}

TEST_F(cBaseNotifyTest, AnObserverThatDestroysItselfDoesNotStopTheOthers)
{
    tWatched object(nullptr);
    // Each position of the ring in turn destroys itself: first (the head), middle, last.
    for (int destroyed = 0; destroyed < 3; ++destroyed) {
        g_events.clear();
        tObserver* observers[3];
        for (int i = 0; i < 3; ++i) {
            observers[i] = new tObserver(std::to_string(i));
        }
        observers[destroyed]->destroySelf = true;
        cBaseNotify::Notify(cBaseNotify::kBaseDeleted, &object);
        // The leaving observer logs before it deletes itself, so three entries mean that the walk
        // went on past it.
        EXPECT_EQ(g_events, (std::vector<std::string> {"0 deleted", "1 deleted", "2 deleted"})) << destroyed;

        // The ring holds the two survivors, each once.
        g_events.clear();
        cBaseNotify::Notify(cBaseNotify::kBaseDeleted, &object);
        EXPECT_EQ(g_events.size(), 2u) << destroyed;
        for (int i = 0; i < 3; ++i) {
            // The one at destroyed has deleted itself already, so its pointer dangles.
            if (i != destroyed) {
                delete observers[i];
            }
        }
    }
    g_events.clear();
    cBaseNotify::Notify(cBaseNotify::kBaseDeleted, &object); // an empty ring
    EXPECT_TRUE(g_events.empty());
}

TEST_F(cBaseNotifyTest, EveryObserverCanLeaveDuringOneNotification)
{
    tWatched object(nullptr);
    // No pointer is kept: each observer frees itself when told, so the ring shrinks from three to
    // none during a single walk.
    for (int i = 0; i < 3; ++i) {
        (new tObserver(std::to_string(i)))->destroySelf = true;
    }
    cBaseNotify::Notify(cBaseNotify::kBaseDeleted, &object);
    EXPECT_EQ(g_events, (std::vector<std::string> {"0 deleted", "1 deleted", "2 deleted"}));
    g_events.clear();
    cBaseNotify::Notify(cBaseNotify::kBaseDeleted, &object);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(cBaseNotifyTest, DestroyedObserverIsNoLongerTold)
{
    tWatched object(nullptr);
    tObserver kept("kept");
    {
        tObserver gone("gone");
    }
    cBaseNotify::Notify(cBaseNotify::kBaseDeleted, &object);
    EXPECT_EQ(g_events, std::vector<std::string> {"kept deleted"});
}
