/*
 * Runs events built from probes and checks what Apply returns, what survives a store and a read,
 * and what parameters and stack data carry over the network. Probes log their tags in
 * tProbe::s_runs, so a test reads the order of a run from that log and its outcome from the result
 * of Apply. The enable counter, the current frame and the current expression are static in
 * gcEvent, so one event's run can be seen from another's, and a test that changes the counter has
 * to leave it at one.
 */
#include "ScriptTestSupport.h"

#include "gcKernel/script/gcEventNotify.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include "mAlgebra/mOCS.h"

namespace {

class gcEventTest : public ScriptTest {
protected:
    // Each probe gets the new event as its owner and is added in the order given. The tests delete
    // the returned event themselves.
    gcEvent* MakeEvent(std::initializer_list<std::pair<int, tProbe::tDoes>> probes)
    {
        gcEvent* const event = gcEvent::New(&m_pool, nullptr);
        for (const auto& [tag, does] : probes) {
            event->GetExpressions().AddExpression(tProbe::Make(&m_pool, tag, does, event));
        }
        return event;
    }
};

// An action that runs another event from inside its own run and records the frames it saw.
class tNested : public cReflected<tNested, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tNested", .friendlyName = "Nested", .id = 744};
    static constexpr unsigned int kVersion = 1;
    explicit tNested(cBase* owner) : cReflected(owner) {}

    // Evaluate is const, so what it sees goes into mutable members. The inner event runs with
    // params and data of its own, which keeps its return flag and result out of the outer frame.
    // The current frame is read on both sides of the inner Apply: equal pointers mean the inner
    // run took its own frame off again. The member inner must be set before the run, since it is
    // used without a check.
    float Evaluate() const override
    {
        outerFrame = gcEvent::GetCurStackItem();
        gcEventParams params;
        gcEventStackData data;
        innerResult = inner->Apply(params, data);
        afterFrame = gcEvent::GetCurStackItem();
        afterExpression = gcEvent::GetCurExpression();
        // This value does not become the event's result: the outer Apply is expected to give 0,
        // because nothing in that list returns.
        return 1.0f;
    }

    gcEvent* inner = nullptr;
    mutable gcEvent::gcStack* outerFrame = nullptr;
    mutable gcEvent::gcStack* afterFrame = nullptr;
    mutable gcExpression* afterExpression = nullptr;
    mutable float innerResult = 0.0f;
};

TEST_F(gcEventTest, ApplyRunsOnlyWhileTheEnableCounterIsExactlyOne)
{
    gcEvent* const event = MakeEvent({{3, tProbe::kReturn}});
    // The probe returns its tag, so 3 means it ran and 0 that Apply refused. A counter of 2 is
    // refused just like 0, so the counter is not a plain on/off test for non-zero.
    const struct {
        int counter;
        float result;
    } cases[] = {{0, 0.0f}, {2, 0.0f}, {1, 3.0f}};
    for (const auto& c : cases) {
        gcEvent::s_nEnableEvents = c.counter;
        tProbe::s_runs.clear();
        EXPECT_EQ(event->Apply(m_params, m_data), c.result) << c.counter;
        EXPECT_EQ(tProbe::s_runs.size(), c.result != 0.0f ? 1u : 0u) << c.counter;
    }
    // The order of the cases matters here: the last one left the counter at 1, so one call with
    // false and one with true lead away from the enabled state and back to it.
    gcEvent::EnableEvents(false);
    EXPECT_FALSE(gcEvent::IsEventEnabled());
    gcEvent::EnableEvents(true);
    EXPECT_TRUE(gcEvent::IsEventEnabled());
    EXPECT_EQ(gcEvent::GetCurStackItem(), nullptr);
    delete event;
}

TEST_F(gcEventTest, ApplyClearsTheFlagsAndANestedEventRunsInAFrameOfItsOwn)
{
    gcEvent* const inner = MakeEvent({{8, tProbe::kReturn}});
    gcEvent* const outer = gcEvent::New(&m_pool, nullptr);
    tNested* const nested = tNested::New(&m_pool, outer);
    nested->inner = inner;
    outer->GetExpressions().AddExpression(nested);
    outer->GetExpressions().AddExpression(tProbe::Make(&m_pool, 4, tProbe::kLog, outer));

    // Stop flags left over from an earlier run would keep a list from running at all. Apply has to
    // clear them first, or neither 8 nor 4 would be logged.
    m_data.flags = gcEventStackData::kFlag_Break | gcEventStackData::kFlag_Return;
    EXPECT_EQ(outer->Apply(m_params, m_data), 0.0f);
    EXPECT_EQ(tProbe::s_runs, (std::vector<int> {8, 4}));
    EXPECT_EQ(nested->innerResult, 8.0f);
    EXPECT_EQ(nested->afterFrame, nested->outerFrame);
    EXPECT_EQ(nested->afterExpression, nested);
    // The inner probe did return, but its flag was set in the inner data block, so the outer list
    // went on to probe 4 and its flags end at zero.
    EXPECT_EQ(m_data.flags, 0u);
    delete outer;
    // The nested action holds inner by plain pointer only, so deleting outer does not take it
    // along.
    delete inner;
}

TEST_F(gcEventTest, AWrittenEventKeepsTheIdentityItWasGivenAndReadsBackItsScript)
{
    const TemporaryDataFolder folder;
    gcEvent* const event = MakeEvent({{1, tProbe::kLog}, {2, tProbe::kReturn}});
    // An event has no valid identity until it is first written. The second store below must find
    // the one from the first and keep it.
    EXPECT_FALSE(event->GetIdentity().IsValid());
    gcEvent* const read = gcEvent::New(&m_pool, nullptr);
    ASSERT_TRUE(StoreAndRead(folder.Path("a.dat"), *event, *read));
    const cGUID first = event->GetIdentity();
    EXPECT_TRUE(first.IsValid());
    EXPECT_EQ(read->GetIdentity(), first);
    ASSERT_TRUE(StoreAndRead(folder.Path("b.dat"), *event, *read));
    EXPECT_EQ(event->GetIdentity(), first);
    // The same object was read into twice, so a count of 2 and not 4 shows that reading replaces
    // the script instead of adding to it.
    EXPECT_EQ(read->GetExpressions().GetCount(), 2);
    EXPECT_EQ(read->GetExpressions().GetExpression(0)->GetOwner(), read);
    EXPECT_EQ(read->Apply(m_params, m_data), 2.0f);
    delete read;
    delete event;
}

TEST_F(gcEventTest, TheNameIsShownButNeverEditable)
{
    gcEvent event(nullptr, "OnEnter");
    const cPropertyDesc* const name = gcEvent::Properties()->FindProperty("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->IsApplicable(event));
    // GetValue hands out a pointer to the text, while GetName fills a buffer of the caller's,
    // sized here by kNameSize.
    const char* value = nullptr;
    EXPECT_TRUE(name->GetValue(event, value));
    EXPECT_STREQ(value, "OnEnter");
    char out[gcEvent::kNameSize];
    event.GetName(out);
    EXPECT_STREQ(out, "OnEnter");
}

TEST_F(gcEventTest, ParamsCrossTheNetworkWithLocationAndACutText)
{
    mOCS where;
    where.origin = mVec3(10.5f, -3.25f, 2.0f);
    where.basis.SetHPR(90.0f, 0.0f, 0.0f);
    std::u16string longText(200, u'x');
    gcEventParams sent(nullptr, nullptr, &where);
    sent.text = longText.data();
    uint8_t buffer[1024] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    sent.Write(out);
    // The second record follows the first in the same stream and has no location. If reading the
    // first took too few or too many bytes, the second would come out wrong.
    sent.location = nullptr;
    sent.Write(out);

    cInStream in(buffer, out.NumBytesWritten());
    mOCS got;
    char16_t text[gcEventParams::kTextSize];
    gcEventParams received;
    received.location = &got;
    received.text = text;
    received.Read(in);
    EXPECT_TRUE(got.origin.ApproxEqual(where.origin, 1e-3f));
    EXPECT_TRUE(got.basis.ApproxEqual(where.basis, 1e-3f));
    // Of the 200 characters sent, kTextSize - 1 arrive, which leaves room in the buffer for the
    // terminator.
    EXPECT_EQ(std::u16string(text), std::u16string(gcEventParams::kTextSize - 1, u'x'));
    received.Read(in);
    EXPECT_EQ(received.location, nullptr);

    gcEventParams dropping; // no location object, no text buffer: both consumed
    cInStream again(buffer, out.NumBytesWritten());
    dropping.Read(again);
    // The Read above set this pointer to null because its record had no location, so it is set
    // again to show that the second record clears it once more.
    received.location = &got;
    received.Read(again);
    EXPECT_EQ(received.location, nullptr);
    EXPECT_FALSE(again.HasBufferOverflowed());
}

TEST_F(gcEventTest, StackDataCrossesTheNetworkWithParamsAndEnumerationParamsOnly)
{
    gcEventStackData sent(1.0f, 0.0f, -2.5f, 7.0f);
    sent.temps[0] = 5.0f;
    sent.result = 3.0f;
    sent.enumParams[1].sub = cSubHandleT<gcEnumerationEntry>(0x10003u);
    uint8_t buffer[256] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    sent.Write(out);
    cInStream in(buffer, out.NumBytesWritten());
    gcEventStackData received;
    // A value set beforehand shows that Read resets the temps: the 9 is gone, and the 5 sent in
    // temps[0] does not arrive either. The same goes for the result of 3.
    received.temps[1] = 9.0f;
    received.Read(in);
    EXPECT_EQ(received.params[2], -2.5f);
    EXPECT_EQ(received.params[3], 7.0f);
    EXPECT_EQ(received.temps[0], 0.0f);
    EXPECT_EQ(received.temps[1], 0.0f);
    EXPECT_EQ(received.result, 0.0f);
    EXPECT_EQ(received.enumParams[1].sub.GetValue(), 0x10003u);
}

} // namespace

// The instantiation stands outside the unnamed namespace because it has to appear in a namespace
// that encloses the template.
template class cReflected<tNested, gcAction>;
