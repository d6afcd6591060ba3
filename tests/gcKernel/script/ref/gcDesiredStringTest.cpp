/*
 * Checks a reference that yields one string of a string table, chosen by handle, by a rule or
 * through a relationship, and moved or indexed by an offset. The fixture fills a table of six
 * slots with a hole at slot 4. SlotFound makes the lookup in a running script and turns the string
 * into its slot number, so the cases can be written as plain indices. Text and storage are checked
 * without a frame.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/ref/gcDesiredString.h"

#include "cFoundation/io/cWriteBlock.h"

#include <string>

namespace {

using ObjectHelper = gcDesiredObjectHelper;

class gcDesiredStringTest : public ScriptDataTest {
protected:
    gcDesiredStringTest()
    {
        m_table = MakeLive<gcStringTable>("Lines");
        for (const char16_t* text : {u"zero", u"one", u"two", u"three", u"gone", u"five"}) {
            gcString* const string = gcString::New(&m_pool, m_table);
            string->Set(text);
            gcStringRef ref;
            m_table->AddNew(string, &ref);
        }
        // The slot is emptied after all six are added, so "five" keeps slot 5 and the hole lies
        // inside the table.
        m_table->Set(4, nullptr);
        m_reference = gcDesiredString::New(&m_pool, nullptr);
    }
    ~gcDesiredStringTest() override { delete m_reference; }

    gcStringRef RefTo(int slot) const { return gcStringRef(cHandleT<gcStringTable>(m_table), SubOf(slot)); }
    // Slot 4 has no string to ask for its handle, so this must not be called for it.
    cSubHandleT<gcString> SubOf(int slot) const { return m_table->Get(slot)->GetHandle(); }
    void SetOffset(float offset) { m_reference->GetOffset() = tConstant::Make(&m_pool, offset); }
    // The slot of the string the reference yields in a running script; -1 for none.
    int SlotFound()
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        const gcString* const string = m_reference->Get(false);
        for (int slot = 0; slot < m_table->GetNumStrings(); ++slot) {
            // Without the null test, a lookup that finds nothing would match the empty slot 4.
            if (string != nullptr && m_table->Get(slot) == string) {
                return slot;
            }
        }
        // -2 marks a string that is not in this table. No case expects it, so it shows up as a
        // failure.
        return string != nullptr ? -2 : -1;
    }
    std::string Text() const
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        m_reference->GetText(text);
        return line;
    }

    gcStringTable* m_table;
    gcDesiredString* m_reference;
};

TEST_F(gcDesiredStringTest, AnExplicitStringMovesByItsOffsetTruncated)
{
    m_reference->SetHelper(gcDesiredStringHelper(RefTo(3)));
    // The start is slot 3: 2.9 is cut to 2 and gives 5, and -3.5 is cut to -3 and gives 0. -4.0
    // falls below the table, 3.0 on slot 6 just past it, and 1.0 on the hole. 1e10 is beyond a
    // 32-bit int and must still find nothing.
    const struct {
        float offset;
        int slot;
    } cases[] = {{0.0f, 3}, {2.9f, 5}, {-3.5f, 0}, {-4.0f, -1}, {1.0f, -1}, {3.0f, -1}, {1e10f, -1}, {-1e10f, -1}};
    for (const auto& c : cases) {
        SetOffset(c.offset);
        EXPECT_EQ(SlotFound(), c.slot) << c.offset;
    }
    m_reference->GetOffset().Clear();
    EXPECT_EQ(m_reference->Get(false), nullptr) << "nothing outside a running script";
}

TEST_F(gcDesiredStringTest, AnExplicitStringThatIsGoneFindsNothingWhateverTheOffset)
{
    const gcStringRef gone(cHandleT<gcStringTable>(m_table), cSubHandleT<gcString>(0x00010004u));
    m_reference->SetHelper(gcDesiredStringHelper(gone));
    // The starting string must exist before the offset counts; otherwise 1.0 could lead from a
    // missing string to a neighbour.
    SetOffset(1.0f);
    EXPECT_EQ(SlotFound(), -1);
    m_reference->SetHelper(gcDesiredStringHelper(gcStringRef()));
    EXPECT_EQ(SlotFound(), -1);
}

TEST_F(gcDesiredStringTest, AStringOfTheScriptIsTakenAsItIsAndATableAtTheOffset)
{
    SetParticipants({nullptr, m_table->Get(2), m_table});
    // Participant 1 is itself a string, so this offset is ignored and slot 2 comes back.
    // Participant 2 is the table, where the offset is the slot number counted from 0, giving slot
    // 3.
    SetOffset(3.0f);
    m_reference->SetHelper(gcDesiredStringHelper(ObjectHelper::kParticipant1));
    EXPECT_EQ(SlotFound(), 2);
    m_reference->SetHelper(gcDesiredStringHelper(ObjectHelper::kParticipant2));
    EXPECT_EQ(SlotFound(), 3);
    SetOffset(6.0f);
    EXPECT_EQ(SlotFound(), -1);
    m_reference->SetHelper(gcDesiredStringHelper(ObjectHelper::kNone));
    EXPECT_EQ(SlotFound(), -1);
}

TEST_F(gcDesiredStringTest, ARelationshipGivesTheTableAndTheOffsetIndexesIt)
{
    tRelationship* const relationship = tRelationship::New(&m_pool, nullptr);
    relationship->target = cHandle(m_table);
    // The chosen slot 3 plays no part once the relationship is set: an offset of 1 gives slot 1,
    // not 4.
    m_reference->SetHelper(gcDesiredStringHelper(RefTo(3)));
    m_reference->SetRelationship(relationship);
    SetOffset(1.0f);
    EXPECT_EQ(SlotFound(), 1);
    SetOffset(-1.0f);
    EXPECT_EQ(SlotFound(), -1);
    EXPECT_EQ(Text(), "Slot + -1.000");
}

TEST_F(gcDesiredStringTest, TheTextNamesTheTableAndTheString)
{
    m_reference->SetHelper(gcDesiredStringHelper(RefTo(1)));
    EXPECT_EQ(Text(), "Lines.one");
    SetOffset(2.0f);
    EXPECT_EQ(Text(), "Lines.one + 2.000");
    m_reference->GetOffset().Clear();
    m_reference->SetHelper(gcDesiredStringHelper(
        gcStringRef(cHandleT<gcStringTable>(m_table), cSubHandleT<gcString>(SubOf(1).GetValue() ^ 0x20000u))));
    EXPECT_EQ(Text(), "Lines.???");
    m_reference->SetHelper(gcDesiredStringHelper(gcStringRef(cHandleT<gcStringTable>(m_table), {})));
    EXPECT_EQ(Text(), "Lines");
    m_reference->SetHelper(gcDesiredStringHelper(ObjectHelper::kTempObject3));
    EXPECT_EQ(Text(), "<TempObject3>");

    char line[gcText::kLineSize] = "";
    gcText text(line);
    m_reference->GetName(text);
    EXPECT_STREQ(line, "String( <TempObject3> )");
}

TEST_F(gcDesiredStringTest, AReferenceReadsBackAndFromTheOlderFormOfItsOwnersBlock)
{
    m_reference->SetHelper(gcDesiredStringHelper(RefTo(5)));
    SetOffset(-2.0f);
    gcDesiredString* const read = gcDesiredString::New(&m_pool, nullptr);
    ASSERT_TRUE(RoundTrip(*m_reference, *read));
    EXPECT_EQ(read->GetHelper(), m_reference->GetHelper());
    EXPECT_EQ(read->GetOffset().Evaluate(), -2.0f);

    // An owner block older than the full form: the table, the sub-handle, then the offset.
    const std::string path = m_folder.Path("owner.dat");
    WriteDataFile(path, [&](cFile& file) {
        // The owner's version 2 is below the 3 passed to ReadHandle, so the parts are read
        // straight from the owner's block, in the order written here. Slot 2 differs from the slot
        // 5 of m_reference, which shows where the result came from.
        cWriteBlock owner(file, 2);
        cHandle(m_table).Write(owner);
        owner.Write(SubOf(2).GetValue());
        m_reference->GetOffset().Write(owner);
    });
    gcDesiredString* const old = gcDesiredString::New(&m_pool, nullptr);
    ReadFirstBlock(path, [&](cReadBlock& owner) { EXPECT_TRUE(old->ReadHandle(owner, 3)); });
    EXPECT_EQ(static_cast<gcStringRef>(old->GetHelper()), RefTo(2));
    EXPECT_EQ(old->GetHelper().GetRule(), ObjectHelper::kExplicit);
    EXPECT_EQ(old->GetOffset().Evaluate(), -2.0f);
    delete old;
    delete read;
}

TEST_F(gcDesiredStringTest, ChoosingARelationshipTurnsTheRuleOffAndClearKeepsTheOffset)
{
    m_reference->SetHelper(gcDesiredStringHelper(RefTo(1)));
    m_reference->SetRelationship(tRelationship::New(&m_pool, nullptr));
    m_reference->GetProperties()->FindProperty("Object Relationship")->NotifyChanged(*m_reference);
    EXPECT_EQ(m_reference->GetHelper().GetRule(), ObjectHelper::kNone);
    SetOffset(1.0f);
    // Clear drops the relationship and resets the rule but leaves the offset; a caller that wants
    // none has to clear that through GetOffset as well.
    m_reference->Clear();
    EXPECT_EQ(m_reference->GetRelationship(), nullptr);
    EXPECT_EQ(m_reference->GetHelper(), gcDesiredStringHelper());
    EXPECT_EQ(m_reference->GetOffset().Evaluate(), 1.0f);
}

} // namespace
