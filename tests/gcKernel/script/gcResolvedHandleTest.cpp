// A resolution kept beside its handle: the same answers as resolving the handle each time,
// through deletions of the object and of others, and changes of the handle asked for.

#include "ScriptDataTestSupport.h"

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcResolvedHandle.h"
#include "gcKernel/script/gcStateMachine.h"


namespace {

class gcResolvedHandleTest : public ScriptDataTest {
protected:
    gcResolvedHandle<gcStateMachine> m_kept;
};

TEST_F(gcResolvedHandleTest, AnswersWhatTheHandleNamesNow)
{
    gcStateMachine* const first = MakeLive<gcStateMachine>("First");
    gcStateMachine* const second = MakeLive<gcStateMachine>("Second");
    gcEnumeration* const other = MakeLive<gcEnumeration>("Other class");
    const cHandle handle(first);

    EXPECT_EQ(m_kept.Get(handle), first);
    EXPECT_EQ(m_kept.Get(handle), first) << "kept";
    EXPECT_EQ(m_kept.Get(cHandle(second)), second) << "another handle";
    EXPECT_EQ(m_kept.Get(cHandle(other)), nullptr) << "an object of another class";
    EXPECT_EQ(m_kept.Get(cHandle()), nullptr);
    EXPECT_EQ(m_kept.Get(handle), first);

    DestroyLive(second); // another object leaves the table
    EXPECT_EQ(m_kept.Get(handle), first);
    DestroyLive(first);
    EXPECT_EQ(m_kept.Get(handle), nullptr) << "its object left the table";
    EXPECT_EQ(m_kept.Get(handle), nullptr);
}

} // namespace
