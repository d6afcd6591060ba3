// Set Event Object and Set Event Object Array: what they store into the running event's
// temporary objects (the object found, null for none), the index's truncation and its
// bounds, their answers without a running event, their listings, and the refusal of a
// stored slot outside the five temporary objects.

#include "ScriptDataTestSupport.h"
#include "action/ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoSetEventObject.h"
#include "gcKernel/action/gcDoSetEventObjectArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class gcDoSetEventObjectTest : public ScriptDataTest {
protected:
    // Two constants stand in as the event's participants, since any object will do. The array has
    // three entries but only the first two are filled; the third is left empty for the test that
    // selects it.
    gcDoSetEventObjectTest()
    {
        SetParticipants({m_first.get(), m_second.get()});
        m_array->SetDestination(gcEventStackData::kTempObject3);
        m_array->GetObjects().SetSize(3);
        m_array->GetObjects().Set(0, tParticipantRef::Make(&m_pool, 0));
        m_array->GetObjects().Set(1, tParticipantRef::Make(&m_pool, 1));
    }
    // The actions are deleted in the destructor body, while the participants held by the members
    // above them still exist.
    ~gcDoSetEventObjectTest() override
    {
        delete m_single;
        delete m_array;
    }

    // Evaluates with m_params and m_data as the running event, which lasts until the frame goes
    // out of scope on return. The tests then read the result from m_data.tempObjects.
    float Run(const gcAction& action)
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.Evaluate();
    }

    const std::unique_ptr<tConstant> m_first {tConstant::Make(&m_pool, 1.0f)};
    const std::unique_ptr<tConstant> m_second {tConstant::Make(&m_pool, 2.0f)};
    gcDoSetEventObject* m_single = gcDoSetEventObject::New(&m_pool, nullptr);
    gcDoSetEventObjectArray* m_array = gcDoSetEventObjectArray::New(&m_pool, nullptr);
};

TEST_F(gcDoSetEventObjectTest, StoresTheObjectFoundOrNull)
{
    m_single->SetDestination(gcEventStackData::kTempObject5);
    m_single->SetObject(tParticipantRef::Make(&m_pool, 1));
    EXPECT_EQ(Run(*m_single), 1.0f);
    EXPECT_EQ(m_data.tempObjects[4], m_second.get());
    // There are participants 0 and 1, so 3 finds nothing. The slot held the second participant
    // from the run before, so the null is a real write, and the answer stays 1.0.
    m_single->SetObject(tParticipantRef::Make(&m_pool, 3));
    EXPECT_EQ(Run(*m_single), 1.0f);
    EXPECT_EQ(m_data.tempObjects[4], nullptr) << "a reference that finds nothing";
    // Filled again, as the slot is already null from the run above and would otherwise prove
    // nothing.
    m_data.tempObjects[4] = m_first.get();
    m_single->SetObject(nullptr);
    EXPECT_EQ(Run(*m_single), 1.0f);
    EXPECT_EQ(m_data.tempObjects[4], nullptr) << "no reference";
    EXPECT_EQ(TextOf(*m_single), "<TempObject5> = <empty>");
}

TEST_F(gcDoSetEventObjectTest, TheIndexChoosesTheEntryByTruncation)
{
    // Truncation is toward zero, so 1.9 selects entry 1 and -0.5 selects entry 0. An index of 2 is
    // in range and stores the null of the empty entry. Past either end, or for a NaN, the answer
    // is 0.0 and the slot keeps what it had.
    const struct {
        float index;
        float result;
        cBase* stored;
    } cases[] = {
        {1.9f, 1.0f, m_second.get()},
        {-0.5f, 1.0f, m_first.get()},
        {2.0f, 1.0f, nullptr}, // an empty entry
        {-1.0f, 0.0f, m_second.get()},
        {3.0f, 0.0f, m_second.get()},
        {std::nanf(""), 0.0f, m_second.get()},
    };
    for (const auto& c : cases) {
        // Put back before each case, so that a refused index can be told from one that stores
        // null.
        m_data.tempObjects[2] = m_second.get();
        m_array->GetIndex() = tConstant::Make(&m_pool, c.index);
        EXPECT_EQ(Run(*m_array), c.result) << c.index;
        EXPECT_EQ(m_data.tempObjects[2], c.stored) << c.index;
    }
    EXPECT_EQ(TextOf(*m_array).rfind("<TempObject3> = ObjectArray[", 0), 0u) << TextOf(*m_array);
}

TEST_F(gcDoSetEventObjectTest, WithoutARunningEventNothingIsStored)
{
    m_single->SetObject(tParticipantRef::Make(&m_pool, 0));
    // Evaluated directly rather than through Run, so no event is running. Both actions have
    // something to store, and answer 0.0 because there is nowhere to put it.
    EXPECT_EQ(m_single->Evaluate(), 0.0f);
    EXPECT_EQ(m_array->Evaluate(), 0.0f);
}

TEST_F(gcDoSetEventObjectTest, AStoredSlotOutsideTheTemporaryObjectsIsRefused)
{
    // The temporary objects are slots 0 to 4, so -1 and 5 are the nearest values outside, and 1000
    // is far beyond. Each refused copy must list the first slot instead of the bad one.
    for (const int slot : {-1, 5, 1000}) {
        m_single->SetDestination(static_cast<gcEventStackData::gcTempObject>(slot));
        m_array->SetDestination(static_cast<gcEventStackData::gcTempObject>(slot));
        gcDoSetEventObject* const single = Own(gcDoSetEventObject::New(&m_pool, nullptr));
        gcDoSetEventObjectArray* const array = Own(gcDoSetEventObjectArray::New(&m_pool, nullptr));
        const LogCapture log;
        EXPECT_FALSE(RoundTrip(*m_single, *single)) << slot;
        EXPECT_FALSE(RoundTrip(*m_array, *array)) << slot;
        EXPECT_EQ(TextOf(*single), "<TempObject1> = <empty>") << "the slot is put back";
        EXPECT_EQ(TextOf(*array).rfind("<TempObject1> = ", 0), 0u);
    }
    // The last valid slot is accepted, which shows that the refusals above come from the slot and
    // not from the rest of the block. The size of 3 shows that the empty third entry is stored
    // too.
    m_array->SetDestination(gcEventStackData::kTempObject5);
    gcDoSetEventObjectArray* const array = Own(gcDoSetEventObjectArray::New(&m_pool, nullptr));
    EXPECT_TRUE(RoundTrip(*m_array, *array));
    EXPECT_EQ(array->GetObjects().GetSize(), 3);
}

} // namespace
