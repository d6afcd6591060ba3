// Set Event Enum Param: the entry it stores into the running event's enumeration parameter
// (the empty pair for one that does not resolve), nothing without a running event, its
// listing, the old block without a slot, and the refusal of a stored slot outside the two.

#include "ScriptDataTestSupport.h"
#include "action/ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoSetEventEnumParam.h"

#include <gtest/gtest.h>

namespace {

using Rule = gcDesiredEnumerationEntryHelper;

class gcDoSetEventEnumParamTest : public ScriptDataTest {
protected:
    // Calm is added first and Angry second, so an offset of 1 from Calm leads to Angry. AddNew
    // fills in m_calm and m_angry through the pointers in the loop, and the tests compare against
    // these. The action targets the second slot, which is index 1 of enumParams.
    gcDoSetEventEnumParamTest()
    {
        gcEnumeration* const moods = MakeLive<gcEnumeration>("Moods");
        for (gcEnumEntryRef* entry : {&m_calm, &m_angry}) {
            gcEnumerationEntry* const named = gcEnumerationEntry::New(&m_pool, moods);
            named->SetName(entry == &m_calm ? "Calm" : "Angry");
            moods->AddNew(named, entry);
        }
        m_action->SetParam(gcEventStackData::kEnumParam2);
    }
    ~gcDoSetEventEnumParamTest() override { delete m_action; }

    // The frame makes m_data the running event for as long as it is in scope, so it has to be a
    // named local that lasts through the evaluation. Calling Evaluate directly, without Run, is
    // how a test gets the case with no running event.
    float Run()
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return m_action->Evaluate();
    }

    gcEnumEntryRef m_calm;
    gcEnumEntryRef m_angry;
    gcDoSetEventEnumParam* m_action = gcDoSetEventEnumParam::New(&m_pool, nullptr);
};

TEST_F(gcDoSetEventEnumParamTest, StoresTheEntryFoundOrTheEmptyPair)
{
    m_action->GetEntry().SetHelper(Rule(m_angry));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(m_data.enumParams[1], m_angry);
    EXPECT_EQ(TextOf(*m_action), "<EnumParam2> = Moods.Angry");

    // The entry now comes from the event's first parameter: Calm, moved on by the offset of 1,
    // gives Angry in the second.
    m_data.enumParams[0] = m_calm;
    m_action->GetEntry().SetHelper(Rule(Rule::kEnumParam1, Rule::kAsFound));
    m_action->GetEntry().GetOffset() = tConstant::Make(&m_pool, 1.0f);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(m_data.enumParams[1], m_angry) << "moved by the offset";

    // The first temporary object was never set, so the rule has nothing to find. The action still
    // answers 1.0, so its result does not tell a cleared slot from a filled one.
    m_action->GetEntry().SetHelper(Rule(Rule::kTempObject1, Rule::kAsFound));
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(m_data.enumParams[1], gcEnumEntryRef()) << "a rule that finds nothing clears the slot";

    EXPECT_EQ(m_action->Evaluate(), 1.0f) << "no running event: nothing to write";
}

TEST_F(gcDoSetEventEnumParamTest, AnOldBlockWritesTheFirstSlotAndABadSlotIsRefused)
{
    m_action->GetEntry().SetHelper(Rule(m_angry));
    // Writes the action as version 1, which carries no slot. The source is set to the second slot,
    // yet the copy lists the first, so the slot is a default and not something read from the
    // block.
    auto* const old = Own(new (&m_pool, __FILE__, __LINE__) tScriptClassOfVersion<gcDoSetEventEnumParam>(nullptr, 1));
    old->SetParam(gcEventStackData::kEnumParam2);
    old->GetEntry().SetHelper(Rule(m_angry));
    gcDoSetEventEnumParam* const read = Own(gcDoSetEventEnumParam::New(&m_pool, nullptr));
    ASSERT_TRUE(RoundTrip(*old, *read));
    EXPECT_EQ(TextOf(*read), "<EnumParam1> = Moods.Angry");

    // The valid slots are 0 and 1, so these are the nearest values outside. The cast is needed to
    // store them, since no enumerator has them.
    for (const int slot : {-1, 2}) {
        m_action->SetParam(static_cast<gcEventStackData::gcEnumParam>(slot));
        gcDoSetEventEnumParam* const refused = Own(gcDoSetEventEnumParam::New(&m_pool, nullptr));
        const LogCapture log;
        EXPECT_FALSE(RoundTrip(*m_action, *refused)) << slot;
        // A search backwards that may start no later than position 0 can match nowhere but there,
        // so this checks how the text begins and ignores the entry after it.
        EXPECT_EQ(TextOf(*refused).rfind("<EnumParam1> = ", 0), 0u) << "the slot is put back";
    }
}

} // namespace
