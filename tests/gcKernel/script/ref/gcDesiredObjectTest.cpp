/*
 * Checks how a reference finds an object of the running script by rule, by a chosen handle or
 * through a relationship, and how it is printed and stored. The first test asks
 * gcDesiredObjectHelper alone; the later ones use m_reference, which also requires the object to
 * be of its class. Lookups need a gcStack frame built from m_params and m_data, so these are
 * filled before the frame is made. The text and storage tests run without one.
 */
#include "ScriptDataTestSupport.h"

#include "gcKernel/script/ref/gcDesiredTableTemplate.h"

#include "cFoundation/io/cWriteBlock.h"

#include <string>

namespace {

using ObjectHelper = gcDesiredObjectHelper;

class gcDesiredObjectTest : public ScriptDataTest {
protected:
    // The named flag picks GetName, which puts the class name around the text, as in
    // TableTemplate( <Initiator> ).
    static std::string TextOf(const gcDesiredObject& reference, bool named = false)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        if (named) {
            reference.GetName(text);
        } else {
            reference.GetText(text);
        }
        return line;
    }

    gcDesiredTableTemplate m_reference {nullptr};
};

TEST_F(gcDesiredObjectTest, EachRuleNamesItsObjectOfTheRunningScript)
{
    // Indices 0 to 3 are the participants, 4 the iterator and 5 to 9 the temporary objects. That
    // leaves room for exactly five of the last, so a larger kNumTempObjects would need a longer
    // array.
    cBase* objects[10];
    for (cBase*& object : objects) {
        object = MakeLive<gcTableTemplate>("Table");
    }
    SetParticipants({objects[0], objects[1], objects[2], objects[3]});
    m_data.iterator = objects[4];
    for (int i = 0; i < gcEventStackData::kNumTempObjects; ++i) {
        m_data.tempObjects[i] = objects[5 + i];
    }
    gcTableTemplate* const chosen = MakeLive<gcTableTemplate>("Chosen");
    // The objects are all distinct, so a rule that picks its neighbour's object is noticed. 12 is
    // no known rule and must give null.
    const struct {
        ObjectHelper::gcPrimary rule;
        const cBase* object;
    } cases[] = {
        {ObjectHelper::kNone, nullptr},
        {ObjectHelper::kInitiator, objects[0]},
        {ObjectHelper::kParticipant1, objects[1]},
        {ObjectHelper::kParticipant2, objects[2]},
        {ObjectHelper::kParticipant3, objects[3]},
        {ObjectHelper::kIterator, objects[4]},
        {ObjectHelper::kTempObject1, objects[5]},
        {ObjectHelper::kExplicit, chosen},
        {ObjectHelper::kTempObject2, objects[6]},
        {ObjectHelper::kTempObject3, objects[7]},
        {ObjectHelper::kTempObject4, objects[8]},
        {ObjectHelper::kTempObject5, objects[9]},
        {static_cast<ObjectHelper::gcPrimary>(12), nullptr},
    };
    const ObjectHelper::gcPrimary explicitRule = ObjectHelper::kExplicit;
    {
        // The frame lives in this inner block alone, because the check after the block needs the
        // script to be over.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        for (const auto& c : cases) {
            const ObjectHelper helper = c.rule == explicitRule ? ObjectHelper(cHandle(chosen)) : ObjectHelper(c.rule);
            EXPECT_EQ(helper.GetObject(), c.object) << c.rule;
        }
    }
    EXPECT_EQ(ObjectHelper(cHandle(chosen)).GetObject(), nullptr) << "no object outside a running script";
}

TEST_F(gcDesiredObjectTest, AReferenceYieldsOnlyObjectsOfItsClass)
{
    gcTableTemplate* const table = MakeLive<gcTableTemplate>("Table");
    gcStringTable* const strings = MakeLive<gcStringTable>("Strings");
    SetParticipants({table, strings});
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(m_reference.Get(false), table) << "a new table-template reference names the initiator";
    // Participant 1 is a string table: the rule finds it, but the table-template reference turns
    // down its class and yields null.
    m_reference.SetHelper(gcDesiredTableTemplateHelper(ObjectHelper::kParticipant1));
    EXPECT_EQ(m_reference.Get(false), nullptr);
    EXPECT_EQ(m_reference.GetObjectA(false), nullptr);
    EXPECT_EQ(m_reference.GetDesiredType(), gcTableTemplate::Type());

    // The typed lookup gives the rule's object only when it is of the type asked for.
    EXPECT_EQ(ObjectHelper::GetDesiredObject(ObjectHelper::kInitiator, cHandle(), gcTableTemplate::Type(), false),
              table);
    EXPECT_EQ(ObjectHelper::GetDesiredObject(ObjectHelper::kParticipant1, cHandle(), gcTableTemplate::Type(), true),
              nullptr);
    EXPECT_EQ(ObjectHelper::GetDesiredObject(ObjectHelper::kExplicit, cHandle(strings), gcStringTable::Type(), false),
              strings);
}

TEST_F(gcDesiredObjectTest, ARelationshipAloneDecidesUntilARuleIsChosen)
{
    gcTableTemplate* const initiator = MakeLive<gcTableTemplate>("Initiator");
    gcTableTemplate* const slot = MakeLive<gcTableTemplate>("Slot");
    SetParticipants({initiator});
    tRelationship* const relationship = tRelationship::New(&m_pool, nullptr);
    relationship->target = cHandle(slot);
    // Only the initiator is set, so this rule by itself would find nothing; getting slot shows
    // that the relationship goes first.
    m_reference.SetHelper(gcDesiredTableTemplateHelper(ObjectHelper::kParticipant2));
    m_reference.SetRelationship(relationship);
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(m_reference.Get(false), slot);
    EXPECT_EQ(TextOf(m_reference), "Slot");

    const cPropertyGroup& records = *m_reference.GetProperties();
    // NotifyChanged tells the reference that this property was set. It then turns off the rival
    // way of finding the object, so that rule and relationship do not stay active together.
    records.FindProperty("Object Relationship")->NotifyChanged(m_reference);
    EXPECT_EQ(m_reference.GetHelper().GetRule(), ObjectHelper::kNone) << "choosing a relationship turns the rule off";
    // The default helper names the initiator, which is why Get returns it once the relationship is
    // gone.
    ASSERT_TRUE(records.FindProperty("TableTemplate")->SetValue(m_reference, gcDesiredTableTemplateHelper()));
    records.FindProperty("TableTemplate")->NotifyChanged(m_reference);
    EXPECT_EQ(m_reference.GetRelationship(), nullptr) << "choosing a rule drops the relationship";
    EXPECT_EQ(m_reference.Get(false), initiator);
}

TEST_F(gcDesiredObjectTest, TheTextNamesTheRuleOrTheChosenObject)
{
    EXPECT_STREQ(ObjectHelper::GetPrimaryText(ObjectHelper::kExplicit), "???");
    EXPECT_STREQ(ObjectHelper::GetPrimaryText(ObjectHelper::kTempObject2), "<TempObject2>");
    EXPECT_STREQ(ObjectHelper::GetPrimaryText(static_cast<ObjectHelper::gcPrimary>(40)), "???");
    EXPECT_EQ(TextOf(m_reference, true), "TableTemplate( <Initiator> )");
    m_reference.SetHelper(gcDesiredTableTemplateHelper(cHandleT<gcTableTemplate>(MakeLive<gcTableTemplate>("Scores"))));
    EXPECT_EQ(TextOf(m_reference), "Scores");
    m_reference.SetHelper(gcDesiredTableTemplateHelper(cHandleT<gcTableTemplate>()));
    EXPECT_EQ(TextOf(m_reference), "<none>");
    // Clear sets the rule it is given, and goes back to the initiator when given none.
    m_reference.Clear(ObjectHelper::kIterator);
    EXPECT_EQ(TextOf(m_reference), "<Iterator>");
    m_reference.Clear();
    EXPECT_EQ(TextOf(m_reference), "<Initiator>");
}

TEST_F(gcDesiredObjectTest, AReferenceReadsBackItsRuleAndAnOldOwnerBlocksBareHandle)
{
    gcTableTemplate* const scores = MakeLive<gcTableTemplate>("Scores");
    m_reference.SetHelper(gcDesiredTableTemplateHelper(cHandleT<gcTableTemplate>(scores)));
    // A new reference names the initiator, so the equality below can only come from the data read.
    gcDesiredTableTemplate read(nullptr);
    ASSERT_TRUE(RoundTrip(m_reference, read));
    EXPECT_EQ(read.GetHelper(), m_reference.GetHelper());

    // An owner whose block of version 1 held the table as a bare handle, read as one whose
    // blocks store the reference in full from version 2 on.
    const std::string path = m_folder.Path("owner.dat");
    // Version 1 stores no rule, so ReadHandle has to supply kExplicit itself. Version 2 has
    // reached the version passed to it, and the rule comes from the reference's own block. Both
    // must end with the same rule and handle.
    for (const unsigned int ownerVersion : {1u, 2u}) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock owner(file, ownerVersion);
            if (ownerVersion == 1) {
                cHandle(scores).Write(owner);
            } else {
                m_reference.Write(file);
            }
        });
        gcDesiredTableTemplate old(nullptr);
        ReadFirstBlock(path, [&](cReadBlock& owner) { EXPECT_TRUE(old.ReadHandle(owner, 2)); });
        EXPECT_EQ(old.GetHelper().GetRule(), ObjectHelper::kExplicit) << ownerVersion;
        EXPECT_EQ(old.GetHelper().GetExplicit(), cHandle(scores)) << ownerVersion;
    }
}

TEST_F(gcDesiredObjectTest, ARuleBlockOfAnotherVersionOrAnUnknownRuleFailsTheRead)
{
    const std::string path = m_folder.Path("rule.dat");
    // The version must match exactly: one above and one below are both refused. 0xFFFFFFFF covers
    // a value that would become -1 as a signed int and slip under an upper limit.
    const struct {
        unsigned int version;
        unsigned int rule;
        bool reads;
    } cases[] = {
        {ObjectHelper::kVersion, ObjectHelper::kTempObject5, true},
        {ObjectHelper::kVersion + 1, ObjectHelper::kIterator, false},
        {ObjectHelper::kVersion - 1, ObjectHelper::kIterator, false},
        {ObjectHelper::kVersion, 12, false},
        {ObjectHelper::kVersion, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock reference(file, gcDesiredTableTemplate::kVersion);
            // The qualified call writes the base part alone, so the rule that follows is the
            // case's own and not that of m_reference.
            m_reference.gcDesiredObject::Write(file);
            cWriteBlock rule(file, c.version);
            rule.Write(c.rule);
            cHandle().Write(rule);
        });
        const LogCapture log;
        gcDesiredTableTemplate read(nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(read.Read(file, &m_pool), c.reads) << c.version << " " << c.rule;
        EXPECT_EQ(log.Contains("gcDesiredObjectHelper"), !c.reads) << c.version << " " << c.rule;
        if (c.reads) {
            EXPECT_EQ(read.GetHelper().GetRule(), c.rule);
        }
    }
}

} // namespace
