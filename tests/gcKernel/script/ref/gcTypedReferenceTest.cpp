// The typed references as a family: each one's default rule, target class, property records
// and block version, and the type records of the targets that are not built yet.

#include "ScriptDataTestSupport.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredCustomAnimation.h"
#include "gcKernel/script/ref/gcDesiredCustomAttack.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredEnumeration.h"
#include "gcKernel/script/ref/gcDesiredFireDetector.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"
#include "gcKernel/script/ref/gcDesiredPath.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredPortal.h"
#include "gcKernel/script/ref/gcDesiredSkin.h"
#include "gcKernel/script/ref/gcDesiredSoundData.h"
#include "gcKernel/script/ref/gcDesiredSprite.h"
#include "gcKernel/script/ref/gcDesiredStringTable.h"
#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"

#include <string>

// A class of the tests that a target record stands for before it is looked up.
class tTarget : public cReflected<tTarget, cObject> {
public:
    // Name and id must stay the same as in tTargetRecord below, since the record and this class
    // are expected to come to one type.
    static constexpr cTypeInfo kTypeInfo {.name = "tTarget", .friendlyName = "Target", .id = 746};
    using cReflected::cReflected;
};
template class cReflected<tTarget, cObject>;

namespace {

using ObjectHelper = gcDesiredObjectHelper;

// Stands for a class by its type information alone. Its Type() must equal that of the real class
// once there is one, so that a helper built on the record accepts the class's objects.
struct tTargetRecord : gcTargetRecord<tTargetRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "tTarget", .friendlyName = "Target", .id = 746};
};

// What is expected of one typed reference. The two loops over kMembers create the reference from
// type and compare it with the other fields.
struct tMember {
    const cType* type;
    const char* rule; // the first property
    int kind; // of the first property
    unsigned int version;
    bool namesInitiator; // the default rule; else the explicit rule with no object
    const char* target; // the target's friendly name
};

// Kind alone does not identify a member: Enumeration and Point both have 140, so the property name
// is checked as well. A reference class added here is covered by both loops.
const tMember kMembers[] = {
    {gcDesiredCustomAnimation::Type(), "EntityCustomAnimation", 162, 2, false, "Entity Custom Animation"},
    {gcDesiredCustomAttack::Type(), "EntityCustomAttack", 172, 2, false, "Entity Custom Attack"},
    {gcDesiredEntityTemplate::Type(), "EntityTemplate", 155, 2, false, "Entity Template"},
    {gcDesiredEnumeration::Type(), "Enumeration", 140, 1, false, "Enumeration"},
    {gcDesiredFireDetector::Type(), "FireDetector", 192, 2, true, "FireDetector"},
    {gcDesiredFireVolume::Type(), "FireVolume", 195, 2, true, "FireVolume"},
    {gcDesiredPath::Type(), "Path", 137, 1, false, "Path"},
    {gcDesiredPoint::Type(), "Point", 140, 1, false, "Point"},
    {gcDesiredPortal::Type(), "Portal", 169, 1, false, "Portal"},
    {gcDesiredSkin::Type(), "Skin", 164, 2, true, "Skin"},
    {gcDesiredSoundData::Type(), "SoundData", 160, 1, false, "SoundBase"},
    {gcDesiredSprite::Type(), "Sprite", 150, 1, false, "Sprite"},
    {gcDesiredStringTable::Type(), "StringTable", 158, 1, true, "StringTable"},
    {gcDesiredTableTemplate::Type(), "TableTemplate", 174, 1, true, "TableTemplate"},
    {gcDesiredUIDialog::Type(), "UIDialog", 148, 1, true, "Dialog"},
};

class gcTypedReferenceTest : public ScriptDataTest {
protected:
    // The type must derive from gcDesiredObject, as the cast is not checked at run time. The
    // caller deletes the result.
    gcDesiredObject* Make(const cType* type) { return static_cast<gcDesiredObject*>(type->New(&m_pool, nullptr)); }
    // What reference finds with initiator in a running script.
    cBase* FoundWith(const gcDesiredObject& reference, cBase* initiator)
    {
        // Participants are set before the frame is built on them. The frame ends on return, so a
        // later call on the same reference is outside a running script again.
        SetParticipants({initiator});
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return reference.GetObjectA(false);
    }
    static std::string NameOf(const gcDesiredObject& reference)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        reference.GetName(text);
        return line;
    }
};

TEST_F(gcTypedReferenceTest, ANewReferenceNamesTheInitiatorOfItsClassOrNothingUntilChosen)
{
    for (const tMember& m : kMembers) {
        gcDesiredObject* const reference = Make(m.type);
        ASSERT_NE(reference, nullptr) << m.type->GetName();
        const cType* const target = reference->GetDesiredType();
        EXPECT_STREQ(target->GetFriendlyName(), m.target) << m.type->GetName();
        // The target's friendly name wraps the rule's text, so a new Skin reference shows the
        // initiator in its brackets and a new Path reference shows none.
        EXPECT_EQ(NameOf(*reference), std::string(m.target) + (m.namesInitiator ? "( <Initiator> )" : "( <none> )"));

        // An object of the target class where the class exists; one of another class always.
        cBase* const own = target->IsAbstract() ? nullptr : target->New(&m_pool, nullptr);
        // This object must not be of the target class: a table template serves for each member but
        // the table reference itself, which gets a string table. The cast gives both branches a
        // common pointer type.
        cBase* const other = m.type == gcDesiredTableTemplate::Type()
                                 ? static_cast<cBase*>(gcStringTable::New(&m_pool, nullptr))
                                 : gcTableTemplate::New(&m_pool, nullptr);
        // An abstract target cannot be created, so own is null there and only the object of
        // another class is tried.
        if (own != nullptr) {
            // Under the explicit rule with no object chosen, even a fitting initiator is not
            // taken.
            EXPECT_EQ(FoundWith(*reference, own), m.namesInitiator ? own : nullptr) << m.type->GetName();
        }
        EXPECT_EQ(FoundWith(*reference, other), nullptr) << m.type->GetName();
        EXPECT_EQ(reference->GetObjectA(false), nullptr) << m.type->GetName() << " outside a running script";
        delete other;
        delete own;
        delete reference;
    }
}

TEST_F(gcTypedReferenceTest, EachShowsItsRuleAndTheRelationshipAndStoresOneBlockVersion)
{
    for (const tMember& m : kMembers) {
        gcDesiredObject* const reference = Make(m.type);
        const cPropertyDesc* const rule = reference->GetProperties()->GetFirst();
        ASSERT_NE(rule, nullptr) << m.type->GetName();
        EXPECT_STREQ(rule->GetName(), m.rule);
        EXPECT_EQ(static_cast<int>(rule->GetKind()), m.kind) << m.rule;
        EXPECT_EQ(rule->GetParams()->acceptedType, reference->GetDesiredType()) << m.rule;
        const cPropertyDesc* const relationship = rule->GetNext();
        ASSERT_NE(relationship, nullptr) << m.rule;
        EXPECT_STREQ(relationship->GetName(), "Object Relationship");
        EXPECT_EQ(relationship->GetKind(), cPropertyKind_ObjectRelationship);
        EXPECT_EQ(relationship->GetParams()->acceptedType, gcObjectRelationship::Type());

        // The one version read is the one written: the other one, and a newer one, are refused.
        const std::string path = m_folder.Path("reference.dat");
        Bytes bytes = WriteDataFile(path, [&](cFile& file) { reference->Write(file); });
        // Offset of the first block's version in the file. Only that one byte is compared and
        // patched, which works while versions stay below 256 and the low byte is stored first.
        constexpr size_t kFirstVersionWord = 16;
        EXPECT_EQ(bytes[kFirstVersionWord], m.version) << m.rule;
        // A member of version 2 is tried with 1 and 3, a member of version 1 with 2. Nothing but
        // the version byte differs from what the reference just wrote, so a refusal comes from the
        // version alone.
        for (const unsigned int version : {m.version == 1 ? 2u : 1u, m.version + 1}) {
            const LogCapture log;
            bytes[kFirstVersionWord] = static_cast<uint8_t>(version);
            WriteFileBytes(path, bytes);
            gcDesiredObject* const read = Make(m.type);
            cFile file;
            ASSERT_TRUE(file.Open(path.c_str()));
            EXPECT_FALSE(read->Read(file, &m_pool)) << m.rule << " version " << version;
            // A refusal must name the reference class in the log, not just return false.
            EXPECT_TRUE(log.Contains(m.type->GetName())) << m.rule;
            delete read;
        }
        delete reference;
    }
}

TEST_F(gcTypedReferenceTest, ATargetNotBuiltYetTakesTheClassOnceItExists)
{
    EXPECT_EQ(tTargetRecord::Type(), tTarget::Type());
    tTarget* const target = tTarget::New(&m_pool, nullptr);
    SetParticipants({target});
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    // The helper knows only the record, yet it finds an object of the real class. The extra
    // parentheses keep the comma between the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((gcDesiredObjectHelperT<tTargetRecord, ObjectHelper::kInitiator>().Get(false)), target);
    delete target;
}

TEST_F(gcTypedReferenceTest, AnEntityTemplateFromAnEntityIgnoresItsRuleAndClearKeepsIt)
{
    gcDesiredEntityTemplate reference(nullptr);
    tRelationship* const relationship = tRelationship::New(&m_pool, nullptr);
    reference.SetRelationship(relationship);
    // From here the entity reference, to participant 1, decides, and the records for the rule and
    // the relationship stop being applicable.
    reference.SetFromEntity(tParticipantRef::Make(&m_pool, 1));
    const cPropertyGroup& records = *reference.GetProperties();
    EXPECT_FALSE(records.FindProperty("EntityTemplate")->IsApplicable(reference));
    EXPECT_FALSE(records.FindProperty("Object Relationship")->IsApplicable(reference));
    EXPECT_EQ(records.FindProperty("From Entity")->GetParams()->acceptedType, gcDesiredEntity::Type());
    // The texts nest: the part with participant 1 in its brackets is the entity reference's own
    // text, and .Template marks the step from the entity to its template.
    EXPECT_EQ(NameOf(reference), "Entity Template( Base( <P1> ).Template )");

    // Only the name says entity. The object is a table template, so its type has to decide, and
    // the result is null.
    SetParticipants({nullptr, MakeLive<gcTableTemplate>("Entity")});
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(reference.Get(true), nullptr) << "an object that is no entity has no template";
    }

    // Clear drops the relationship and resets the rule, but the reference still goes through its
    // entity until SetFromEntity(nullptr) takes that away and makes both records applicable again.
    reference.Clear();
    EXPECT_EQ(reference.GetRelationship(), nullptr);
    EXPECT_EQ(reference.GetHelper(), gcDesiredEntityTemplateHelper());
    ASSERT_NE(reference.GetFromEntity(), nullptr) << "Clear keeps the entity reference";
    reference.SetFromEntity(nullptr);
    EXPECT_TRUE(records.FindProperty("EntityTemplate")->IsApplicable(reference));
    EXPECT_TRUE(records.FindProperty("Object Relationship")->IsApplicable(reference));
    EXPECT_EQ(NameOf(reference), "Entity Template( <none> )");
}

TEST_F(gcTypedReferenceTest, AnEntityTemplateFromAnEntityIsThatEntitysTemplate)
{
    gcEntityTemplate* const truck = MakeLive<gcEntityTemplate>("Truck");
    gcEntity* const entity = MakeLive<gcEntity>("Truck 1");
    entity->SetTemplate(cHandleT<gcEntityTemplate>(truck));
    gcDesiredEntityTemplate reference(nullptr);
    // The initiator set below is itself an entity template, so this rule alone would find it.
    // Getting Truck instead shows that the rule is not followed while an entity reference is set.
    reference.SetHelper(gcDesiredEntityTemplateHelper(ObjectHelper::kInitiator));
    reference.SetFromEntity(tParticipantRef::Make(&m_pool, 1));
    SetParticipants({MakeLive<gcEntityTemplate>("Initiator"), entity});
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(reference.Get(true), truck) << "the entity alone decides";
}

} // namespace
