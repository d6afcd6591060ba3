// Room instances: binding a room to its environment and back, the flag word, the copy, the
// stored form and the records the editor shows.

#include "ScriptDataTestSupport.h"

#include "gcKernel/map/gcRoomInstance.h"

#include <string>

namespace {

// Holds one live room and one live environment for a test. The instances themselves come from the
// pool through NewInstance, and the test that asks for one deletes it.
class gcRoomInstanceTest : public ScriptDataTest {
protected:
    // Sets only the two handles. The room learns of the instance at Reset, so a test can look at
    // an instance before and after it binds. A null room gives an instance that has nothing to
    // bind.
    gcRoomInstance* NewInstance(eRoom* room, eRoomEnvironment* environment)
    {
        gcRoomInstance* const instance = gcRoomInstance::New(&m_pool, nullptr);
        instance->SetRoom(cHandleT<eRoom>(room));
        instance->SetRoomEnvironment(cHandleT<eRoomEnvironment>(environment));
        return instance;
    }

    eRoom* m_room = MakeLive<eRoom>("Kitchen");
    eRoomEnvironment* m_environment = MakeLive<eRoomEnvironment>("Smoky");
};

TEST_F(gcRoomInstanceTest, AResetBindsTheRoomToTheEnvironmentAndBackUntilTheInstanceGoes)
{
    // Both kinds of reset must bind alike. Each pass deletes its own instance, so the second
    // starts with a room whose user object is null again.
    for (const bool full : {false, true}) {
        gcRoomInstance* const instance = NewInstance(m_room, m_environment);
        instance->Reset(&m_pool, full);
        EXPECT_EQ(m_room->GetEnvironmentHandle().Get(), m_environment) << full;
        EXPECT_EQ(m_room->GetUserObject(), instance) << full;
        delete instance;
        EXPECT_EQ(m_room->GetUserObject(), nullptr) << "the room forgets a deleted instance";
    }
}

TEST_F(gcRoomInstanceTest, AnInstanceWhoseRoomDoesNotResolveBindsNothing)
{
    gcRoomInstance* const bound = NewInstance(m_room, m_environment);
    bound->Reset(&m_pool, false);
    eRoomEnvironment* const other = MakeLive<eRoomEnvironment>("Clear");
    gcRoomInstance* const stray = NewInstance(nullptr, other);
    // The stray carries the other environment, so a reset that reached the room without resolving
    // the handle would show as a changed environment in the checks below.
    stray->Reset(&m_pool, false);
    delete stray;
    EXPECT_EQ(m_room->GetEnvironmentHandle().Get(), m_environment);
    EXPECT_EQ(m_room->GetUserObject(), bound);

    // An instance the room no longer refers to leaves the room's binding alone when it goes.
    gcRoomInstance* const earlier = NewInstance(m_room, other);
    // The last reset wins: earlier takes the room over, then bound takes it back. When earlier
    // goes, the room's user object is no longer earlier, and its destructor must notice that
    // before it clears anything.
    earlier->Reset(&m_pool, false);
    bound->Reset(&m_pool, false);
    delete earlier;
    EXPECT_EQ(m_room->GetUserObject(), bound);
    delete bound;
}

TEST_F(gcRoomInstanceTest, TheFlagsDropOffThenTakeOn)
{
    // The off bits go first, then the on bits. With start 0x7 and off 0x2 the word becomes 0x5.
    // With start 0x3 and bit 0 in both masks it drops to 0x2 and returns to 0x3, so on wins over
    // off.
    const struct {
        unsigned int start, on, off, result;
    } cases[] = {
        {0x0, 0x5, 0x0, 0x5}, {0x7, 0x0, 0x2, 0x5}, {0x1, 0x2, 0x1, 0x2}, {0x3, 0x1, 0x1, 0x3},
        {0xFFFFFFFF, 0x0, 0x80000001, 0x7FFFFFFE},
    };
    gcRoomInstance instance(nullptr);
    for (const auto& c : cases) {
        // Taking every bit off before c.start goes on makes the word exactly c.start, whatever the
        // previous case left behind.
        instance.SetFlagsOnOff(c.start, ~0u);
        instance.SetFlagsOnOff(c.on, c.off);
        EXPECT_EQ(instance.GetFlags(), c.result) << std::hex << c.start << " " << c.on << " " << c.off;
    }
}

TEST_F(gcRoomInstanceTest, ACopyHoldsBothHandlesBothEventsAndTheFlags)
{
    gcRoomInstance* const source = NewInstance(m_room, m_environment);
    source->SetFlagsOnOff(0x24, 0);
    // Only the exit event gets an expression. The copy's enter event must then stay empty, which
    // would catch a copy that mixed up the two events.
    source->GetOnRoomExit().GetExpressions().AddExpression(tProbe::Make(&m_pool, 3, tProbe::kLog, &source->GetOnRoomExit()));
    gcRoomInstance* const copy = gcRoomInstance::New(&m_pool, nullptr);
    *copy = *source;
    EXPECT_EQ(copy->GetRoom().Get(), m_room);
    EXPECT_EQ(copy->GetRoomEnvironment().Get(), m_environment);
    EXPECT_EQ(copy->GetFlags(), 0x24u);
    const gcExpression* const copied = copy->GetOnRoomExit().GetExpressions().GetHead();
    ASSERT_NE(copied, nullptr);
    // The copy needs an expression of its own with the same text, because both instances are
    // deleted below and each takes its events with it.
    EXPECT_NE(copied, source->GetOnRoomExit().GetExpressions().GetHead());
    EXPECT_EQ(TextOf(*copied), TextOf(*source->GetOnRoomExit().GetExpressions().GetHead()));
    EXPECT_EQ(copy->GetOnRoomEnter().GetExpressions().GetHead(), nullptr);
    delete copy;
    delete source;
}

TEST_F(gcRoomInstanceTest, AReadInstanceBindsItsRoomAndKeepsNoFlags)
{
    gcRoomInstance* const source = NewInstance(m_room, m_environment);
    source->SetFlagsOnOff(0x8, 0);
    gcRoomInstance* const read = gcRoomInstance::New(&m_pool, nullptr);
    // The source is never reset, so it has not bound the room. The user object checked below can
    // only come from the read, which binds without a separate call to Reset.
    ASSERT_TRUE(RoundTrip(*source, *read));
    EXPECT_EQ(read->GetRoom().Get(), m_room);
    EXPECT_EQ(read->GetRoomEnvironment().Get(), m_environment);
    EXPECT_EQ(read->GetFlags(), 0u) << "the flags are not stored";
    EXPECT_EQ(m_room->GetUserObject(), read);
    delete read;
    delete source;
}

TEST_F(gcRoomInstanceTest, TheEditorShowsFiveRecordsAndOffersNeitherNameNorRoom)
{
    gcRoomInstance instance(nullptr);
    const struct {
        const char* name;
        const char* description;
        bool offered;
    } cases[] = {
        {"Name", "Name of the object", false},
        {"Room", "Room this instance represents", false},
        {"Room Environment", "Room environment that this room uses", true},
        {"OnRoomEnter", "Applied when an entity moves into the room", true},
        {"OnRoomExit", "Applied when an entity leaves the room", true},
    };
    // The records are walked in list order, so the table's order counts too. The null check after
    // the loop proves that no sixth record follows.
    const cPropertyDesc* record = instance.GetProperties()->GetFirst();
    for (const auto& c : cases) {
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_STREQ(record->GetName(), c.name);
        EXPECT_STREQ(record->GetDescription(), c.description);
        EXPECT_EQ(record->IsApplicable(instance), c.offered) << c.name;
        record = record->GetNext();
    }
    EXPECT_EQ(record, nullptr);
}

} // namespace
