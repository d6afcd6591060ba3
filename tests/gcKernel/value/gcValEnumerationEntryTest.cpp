// Enumeration Entry: the index of the entry its reference finds, moved by the offset; -1
// for an entry its enumeration does not hold, for a rule that finds nothing and outside a
// running script; its listing.

#include "ScriptDataTestSupport.h"

#include "gcKernel/value/gcValEnumerationEntry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Rule = gcDesiredEnumerationEntryHelper;

// Builds an enumeration of two moods and checks which index the value gives for differing rules
// and offsets. Each row of the table puts its rule and offset into the one value, and Run
// evaluates it inside a short-lived script frame. Evaluating without Run therefore means that no
// script runs.
class gcValEnumerationEntryTest : public ScriptDataTest {
protected:
    gcValEnumerationEntryTest()
    {
        gcEnumeration* const moods = MakeLive<gcEnumeration>("Moods");
        // The order of this list fixes the indices: Calm becomes 0 and Angry 1.
        for (gcEnumEntryRef* entry : {&m_calm, &m_angry}) {
            gcEnumerationEntry* const named = gcEnumerationEntry::New(&m_pool, moods);
            named->SetName(entry == &m_calm ? "Calm" : "Angry");
            moods->AddNew(named, entry);
        }
    }

    float Run() const
    {
        gcEventParams params;
        gcEventStackData data;
        // Slot 1 is the one kEnumParam2 reads, as the parameter names count from 1.
        data.enumParams[1] = m_angry;
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_value->Evaluate();
    }

    gcEnumEntryRef m_calm;
    gcEnumEntryRef m_angry;
    const std::unique_ptr<gcValEnumerationEntry> m_value {gcValEnumerationEntry::New(&m_pool, nullptr)};
};

TEST_F(gcValEnumerationEntryTest, GivesTheIndexOfTheEntryFoundOrMinusOne)
{
    // Angry is 1, so an offset of -1 gives 0, while +1 gives 2, past the last of two entries, and
    // so -1.
    const struct {
        const char* name;
        Rule rule;
        float offset; // NaN: none
        float expected;
    } cases[] = {
        {"an explicit entry", Rule(m_angry), NAN, 1.0f},
        {"the first entry", Rule(m_calm), NAN, 0.0f},
        {"an enumeration parameter", Rule(Rule::kEnumParam2, Rule::kAsFound), NAN, 1.0f},
        {"moved back by the offset", Rule(m_angry), -1.0f, 0.0f},
        {"moved past the last entry", Rule(m_angry), 1.0f, -1.0f},
        {"a rule that finds nothing", Rule(Rule::kTempObject1, Rule::kAsFound), NAN, -1.0f},
        {"no enumeration", Rule(), NAN, -1.0f},
    };
    for (const auto& c : cases) {
        m_value->GetEntry().SetHelper(c.rule);
        // A NaN row clears the offset, which would otherwise carry over from the row before.
        m_value->GetEntry().GetOffset() = std::isnan(c.offset) ? nullptr : tConstant::Make(&m_pool, c.offset);
        EXPECT_EQ(Run(), c.expected) << c.name;
    }
    // The last row left an empty rule, which gives -1 by itself. With Angry back in place, the -1
    // below can only come from the absent frame.
    m_value->GetEntry().SetHelper(Rule(m_angry));
    m_value->GetEntry().GetOffset() = nullptr;
    EXPECT_EQ(m_value->Evaluate(), -1.0f) << "no running script";
    EXPECT_EQ(TextOf(*m_value), "Moods.Angry");
}

} // namespace
