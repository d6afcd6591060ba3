// The two event holders of animation configs: type records and properties, the events' names
// and registration, emptiness, names shown, the stored blocks and the versions refused.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/entity/controller/gcAnimationEvent.h"
#include "gcKernel/entity/controller/gcAnimationEvents.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <memory>
#include <string>

namespace {

class gcAnimationEventTest : public ScriptDataTest {
protected:
    // The object comes from the fixture's pool but is deleted through the unique_ptr when its
    // scope in the test ends, which is before the fixture goes.
    template <class T>
    std::unique_ptr<T> Make()
    {
        return std::unique_ptr<T>(T::New(&m_pool, nullptr));
    }
    // The tag comes back in the action's text (7 gives "probe 7"), so a test can tell which action
    // it is looking at.
    void AddProbe(gcEvent& event, int tag) { event.GetExpressions().AddExpression(tProbe::Make(&m_pool, tag)); }
};

TEST_F(gcAnimationEventTest, TypeRecordsPropertiesAndEventNames)
{
    EXPECT_EQ(gcAnimationEvent::Type()->GetTypeId(), 377u);
    EXPECT_STREQ(gcAnimationEvent::Type()->GetFriendlyName(), "AnimationEvent");
    EXPECT_EQ(gcAnimationEvents::Type()->GetTypeId(), 419u);
    EXPECT_STREQ(gcAnimationEvents::Type()->GetFriendlyName(), "Animation Events");

    const cPropertyGroup* const general = gcAnimationEvent::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cBase::Properties());
    const cPropertyDesc* const time = general->FindProperty("Event Time");
    ASSERT_NE(time, nullptr);
    EXPECT_STREQ(time->GetDescription(), "Time during animation in seconds to apply the event.");
    ASSERT_NE(time->GetParams(), nullptr);
    // The property's range is in seconds, while cTimeValue counts 600 to the second (900 is 1.5
    // s), so the 100.0 here corresponds to 60000.
    EXPECT_EQ(time->GetParams()->minimum, 0.0);
    EXPECT_EQ(time->GetParams()->maximum, 100.0);
    ASSERT_NE(general->FindProperty("Event"), nullptr);
    EXPECT_STREQ(general->FindProperty("Event")->GetDescription(), "Script to run at the specified time.");
    EXPECT_STREQ(Make<gcAnimationEvent>()->GetEvent().GetEventName(), "Animation Event");

    const cPropertyGroup* const group = gcAnimationEvents::Properties();
    EXPECT_STREQ(group->GetName(), "Events");
    EXPECT_EQ(group->GetParent(), cBase::Properties());
    const auto events = Make<gcAnimationEvents>();
    // The rows hold references into events, so events has to outlive them. One name serves both
    // checks: the event must carry it and the property group must list a property under the same
    // text.
    const struct {
        gcEvent& event;
        const char* name;
        const char* description;
    } rows[] = {
        {events->GetOnStarted(), "OnStarted", "Called when the animation playback begins."},
        {events->GetOnUpdated(), "OnUpdated", "Called during animation playback."},
        {events->GetOnCompleted(), "OnCompleted", "Called when the animation playback completes."},
        {events->GetOnStopped(), "OnStopped", "Called when the animation playback ends or is interrupted."},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(row.event.GetEventName(), row.name);
        EXPECT_EQ(row.event.GetOwner(), events.get()) << row.name;
        const cPropertyDesc* const desc = group->FindProperty(row.name);
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetDescription(), row.description);
    }
}

TEST_F(gcAnimationEventTest, EventsAreEmptyOnlyWhileNoneOfTheFourHasAnAction)
{
    for (int which = 0; which < 4; ++which) {
        // A new holder for each pass keeps exactly one event filled. With a shared one, the action
        // added to OnStarted in pass 0 would hide an IsEmpty that forgets OnStopped in pass 3.
        const auto events = Make<gcAnimationEvents>();
        EXPECT_TRUE(events->IsEmpty());
        gcEvent* const four[] = {&events->GetOnStarted(), &events->GetOnUpdated(), &events->GetOnCompleted(),
            &events->GetOnStopped()};
        AddProbe(*four[which], which);
        EXPECT_FALSE(events->IsEmpty()) << which;
    }
}

TEST_F(gcAnimationEventTest, AnEventIsNamedByItsFirstActionCutTo80Characters)
{
    const auto event = Make<gcAnimationEvent>();
    char name[gcAnimationEvent::kNameSize + 8];
    event->GetName(name);
    EXPECT_STREQ(name, "<empty>");

    AddProbe(event->GetEvent(), 7);
    AddProbe(event->GetEvent(), 8); // only the first is shown
    event->GetName(name);
    EXPECT_STREQ(name, "probe 7");

    // A first action whose whole text runs past 80 characters.
    gcDoLog* const log = gcDoLog::New(&m_pool, nullptr);
    log->SetMessage(std::string(120, 'x').c_str());
    const auto longEvent = Make<gcAnimationEvent>();
    longEvent->GetEvent().GetExpressions().AddExpression(log);
    const std::string whole = TextOf(*log);
    // Guards the last check: with 80 characters or fewer, substr(0, 80) would be the whole text
    // and the test would pass without any cut.
    ASSERT_GT(whole.size(), 80u);
    longEvent->GetName(name);
    // Cut means exactly the first 80 characters, with no dots or other mark added at the end.
    EXPECT_EQ(std::string(name), whole.substr(0, 80));
}

TEST_F(gcAnimationEventTest, BothHoldersReadBackWhatTheyStore)
{
    const auto event = Make<gcAnimationEvent>();
    event->SetTime(cTimeValue(1234));
    AddProbe(event->GetEvent(), 5);
    const auto readEvent = Make<gcAnimationEvent>();
    ASSERT_TRUE(RoundTrip(*event, *readEvent));
    EXPECT_EQ(int {readEvent->GetTime()}, 1234);
    ASSERT_EQ(readEvent->GetEvent().GetExpressions().GetCount(), 1);
    EXPECT_EQ(TextOf(*readEvent->GetEvent().GetExpressions().GetHead()), "probe 5");

    const auto events = Make<gcAnimationEvents>();
    // Filling the second and fourth events gives the pattern empty, filled, empty, filled; reading
    // one event too early or too late would turn it round.
    AddProbe(events->GetOnUpdated(), 1);
    AddProbe(events->GetOnStopped(), 2);
    const auto readEvents = Make<gcAnimationEvents>();
    AddProbe(readEvents->GetOnStarted(), 9); // replaced by the stored, empty event
    ASSERT_TRUE(RoundTrip(*events, *readEvents));
    EXPECT_TRUE(readEvents->GetOnStarted().IsEmpty());
    EXPECT_FALSE(readEvents->GetOnUpdated().IsEmpty());
    EXPECT_TRUE(readEvents->GetOnCompleted().IsEmpty());
    EXPECT_FALSE(readEvents->GetOnStopped().IsEmpty());

    const auto copy = std::unique_ptr<cBase>(event->Copy(&m_pool, nullptr));
    const auto& copied = static_cast<const gcAnimationEvent&>(*copy);
    EXPECT_EQ(int {copied.GetTime()}, 1234);
    EXPECT_EQ(copied.GetEvent().GetExpressions().GetCount(), 1);
    // Equal count but another address: the copy has an action object of its own, so changing one
    // event's action cannot alter the other's.
    EXPECT_NE(copied.GetEvent().GetExpressions().GetHead(), event->GetEvent().GetExpressions().GetHead());
}

TEST_F(gcAnimationEventTest, ABlockOfAnotherVersionIsRefusedAndSteppedOver)
{
    const auto event = Make<gcAnimationEvent>();
    event->SetTime(cTimeValue(60));
    // 0 and 2 lie on either side of the version that is accepted, so a check that refuses only
    // older or only newer blocks would be caught.
    for (const unsigned int version : {0u, 2u}) {
        const std::string path = m_folder.Path("event.dat");
        WriteDataFile(path, [&](cFile& file) {
            {
                // The braces end this block before the good one is written, so the two follow one
                // another instead of nesting. The qualified cBase::Write stores the base level
                // alone, and 999 sits where the time belongs.
                cWriteBlock block(file, version);
                event->cBase::Write(file);
                block.Write(999);
            }
            event->Write(file);
        });
        const auto read = Make<gcAnimationEvent>();
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        // The refused read leaves the time at 0 instead of taking 999, and moves the file past the
        // whole block. If it stopped inside, the second Read would not find the block that holds
        // 60.
        EXPECT_FALSE(read->Read(file, &m_pool)) << version;
        EXPECT_EQ(int {read->GetTime()}, 0);
        EXPECT_TRUE(read->Read(file, &m_pool)) << version;
        EXPECT_EQ(int {read->GetTime()}, 60);
    }
}

} // namespace
