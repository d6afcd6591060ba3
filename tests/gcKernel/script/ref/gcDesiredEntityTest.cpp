// The entity rule and the entity reference: texts, what every rule finds (nothing that is not
// an entity, nothing outside a running script), the player slots temporaries number, the
// blocks with their older forms, and the properties the editor sets.

#include "ScriptDataTestSupport.h"

#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using EntityHelper = gcDesiredEntityHelper;
using E = gcDesiredEnumerationEntryHelper;

class gcDesiredEntityTest : public ScriptDataTest {
protected:
    ~gcDesiredEntityTest() override
    {
        // The player slots are static and outlive the test, so each is emptied; otherwise a later
        // test would find the crate that one test here puts into them.
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            gcPlayer::Get(slot)->SetEntity(cHandle());
        }
    }

    // A slot naming the first enumeration parameter's entry, set in the frame.
    void SetSlotFromParameter(gcDesiredEntity& reference)
    {
        reference.GetRelationshipSlot().SetHelper(E(E::kEnumParam1, E::kAsFound));
    }

    gcDesiredEntity m_reference {nullptr};
};

TEST_F(gcDesiredEntityTest, TheRuleShowsItsPrimaryAndTheStepsItTakes)
{
    gcTableTemplate* const notAnEntity = MakeLive<gcTableTemplate>("Crate");
    // Codes 22 and 3 lie past the named ones: each shows as a question mark in its own place, and
    // the known step after them still shows.
    const struct {
        EntityHelper rule;
        const char* text;
    } cases[] = {
        {EntityHelper(EntityHelper::kParticipant1, EntityHelper::kParent, EntityHelper::kOriginator),
            "<Participant1>.Parent.Originator"},
        {EntityHelper(EntityHelper::kInitiator, EntityHelper::kSelf, EntityHelper::kParent),
            "<Initiator>"}, // no first step: the second is not taken
        {EntityHelper(EntityHelper::kPlayerTemp1, EntityHelper::kOriginator), "<Player[Temp1]>.Originator"},
        {EntityHelper(EntityHelper::kPlayer4), "<Player4>"},
        {EntityHelper(EntityHelper::kTempObject3), "<TempObject3>"},
        {EntityHelper(EntityHelper::kMap, EntityHelper::kParent, EntityHelper::kParent), "<Map>.Parent.Parent"},
        {EntityHelper(EntityHelper::kNone), "<none>"},
        {EntityHelper(static_cast<EntityHelper::gcPrimary>(22), static_cast<EntityHelper::gcRelationship>(3),
             EntityHelper::kParent),
            "?.?.Parent"},
        {EntityHelper(cHandle()), "[???]"},
        {EntityHelper(cHandle(notAnEntity)), "[???]"}, // an explicit handle names entities only
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RuleText(c.rule), c.text);
    }
    // The explicit primary has no text of its own, because a rule of that kind shows its handle in
    // brackets instead.
    EXPECT_STREQ(EntityHelper::GetPrimaryText(EntityHelper::kExplicit), "?");
    EXPECT_STREQ(EntityHelper::GetRelationshipText(static_cast<EntityHelper::gcRelationship>(200)), "?");
}

TEST_F(gcDesiredEntityTest, TheReferenceShowsItsSlotOnlyWithoutARelationshipAndWhenTheSlotIsSet)
{
    m_reference.SetHelper(EntityHelper(EntityHelper::kParticipant2, EntityHelper::kParent));
    EXPECT_EQ(RuleText(m_reference), "<Participant2>.Parent") << "an empty slot";

    // An explicit entry whose enumeration does not resolve shows nothing either.
    m_reference.GetRelationshipSlot().SetHelper(E(gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x10001u))));
    EXPECT_EQ(RuleText(m_reference), "<Participant2>.Parent");

    SetSlotFromParameter(m_reference);
    const std::string slotted = RuleText(m_reference);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix; the entry's own text between the brackets is left open.
    EXPECT_EQ(slotted.rfind("<Participant2>.Parent[", 0), 0u) << slotted;
    EXPECT_EQ(slotted.back(), ']') << slotted;

    m_reference.SetRelationship(tRelationship::New(&m_pool, nullptr));
    EXPECT_EQ(RuleText(m_reference), "Slot") << "the relationship alone decides";
}

TEST_F(gcDesiredEntityTest, NoRuleFindsWhatIsNotAnEntityNorAnythingOutsideARunningScript)
{
    // Every place of the frame and every player slot holds an object, none of them an entity.
    cObject* const crate = MakeLive<gcTableTemplate>("Crate");
    SetParticipants({crate, crate, crate, crate});
    m_data.iterator = crate;
    for (cBase*& object : m_data.tempObjects) {
        object = crate;
    }
    // A rule that goes by a temporary cuts 1.0 to slot 1, and all slots are filled just below, so
    // it meets the crate as well and has to turn it down.
    for (float& temporary : m_data.temps) {
        temporary = 1.0f;
    }
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        gcPlayer::Get(slot)->SetEntity(cHandle(crate));
    }
    SetSlotFromParameter(m_reference);
    // Runs past the named primaries, as 22 already has no text, so unknown codes must give null
    // too.
    for (int code = 0; code < 32; ++code) {
        // The explicit rule is built from the handle; built from the code alone it would name no
        // object, and the null result would prove nothing.
        const EntityHelper rule = code == EntityHelper::kExplicit
            ? EntityHelper(cHandle(crate))
            : EntityHelper(static_cast<EntityHelper::gcPrimary>(code));
        m_reference.SetHelper(rule);
        {
            // The frame makes a script run for as long as it lives. Its scope ends before the last
            // check of the loop, which therefore gets null although m_params and m_data are still
            // filled.
            const gcEvent::gcStack frame(nullptr, m_params, m_data);
            EXPECT_EQ(rule.Get(false), nullptr) << "primary " << code;
            EXPECT_EQ(m_reference.Get(true), nullptr) << "primary " << code;
            EXPECT_EQ(m_reference.GetObjectA(false), nullptr) << "primary " << code;
        }
        EXPECT_EQ(rule.Get(false), nullptr) << "primary " << code << " outside a running script";
    }

    // A relationship's object that is not an entity is not one either.
    tRelationship* const relationship = tRelationship::New(&m_pool, nullptr);
    relationship->target = cHandle(crate);
    m_reference.SetRelationship(relationship);
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(m_reference.Get(false), nullptr);
}

TEST_F(gcDesiredEntityTest, ATemporaryNumbersAPlayerSlotCutTowardZero)
{
    // Slots run from 0 to 7. Cutting toward zero turns -0.5 into 0, where rounding down would give
    // -1. Values such as 1e30 and infinity need a range check before any conversion to int, as C++
    // leaves converting them undefined.
    const struct {
        float temporary;
        int slot;
    } cases[] = {
        {2.9f, 2}, {-0.5f, 0}, {0.0f, 0}, {7.99f, 7}, {8.0f, -1}, {-1.0f, -1}, {1e30f, -1}, {-1e30f, -1},
        {INFINITY, -1}, {std::nanf(""), 0}, // not a number cuts to 0, as every truncation of a script value
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntityHelper::PlayerSlotOf(c.temporary), c.slot) << c.temporary;
    }
}

TEST_F(gcDesiredEntityTest, TheReferenceReadsBackWithItsRuleAndSlotAndCodesPastTheTablesAsStored)
{
    gcTableTemplate* const chosen = MakeLive<gcTableTemplate>("Chosen");
    // The second rule uses codes with no name, 250, 9 and 4, which must come back unchanged and
    // not be mapped to known ones. The third names an object that is not an entity: its handle is
    // stored all the same, even though the rule would find nothing.
    const EntityHelper rules[] = {
        EntityHelper(EntityHelper::kPlayerTemp5, EntityHelper::kOriginator, EntityHelper::kParent),
        EntityHelper(static_cast<EntityHelper::gcPrimary>(250), static_cast<EntityHelper::gcRelationship>(9),
            static_cast<EntityHelper::gcRelationship>(4)),
        EntityHelper(cHandle(chosen)),
    };
    for (const EntityHelper& rule : rules) {
        m_reference.SetHelper(rule);
        SetSlotFromParameter(m_reference);
        gcDesiredEntity read(nullptr);
        ASSERT_TRUE(RoundTrip(m_reference, read)) << RuleText(rule);
        EXPECT_EQ(read.GetHelper(), rule) << RuleText(rule);
        EXPECT_EQ(read.GetRelationshipSlot().GetHelper(), m_reference.GetRelationshipSlot().GetHelper());
    }
}

TEST_F(gcDesiredEntityTest, ARuleBlockOfAnyVersionReadsButOnlyTheReferencesOwnVersionDoes)
{
    const std::string path = m_folder.Path("entity.dat");
    // Version 3 is the reference's own, and 2 and 4 are refused although the rule inside would
    // read. The rule's version is not held against it: 1, 2 and 7 all read, with the same four
    // fields in the block.
    const struct {
        unsigned int referenceVersion;
        unsigned int ruleVersion;
        bool reads;
    } cases[] = {
        {3, 2, true}, {3, 1, true}, {3, 7, true}, {2, 2, false}, {4, 2, false},
    };
    for (const auto& c : cases) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock reference(file, c.referenceVersion);
            // The qualified call writes only the part inherited from gcDesiredObject, so that the
            // rule and the slot after it can be written by hand.
            m_reference.gcDesiredObject::Write(file);
            {
                // The inner scope ends the rule's block before the slot is written, so that the
                // slot follows it in the reference's block and does not land inside it.
                cWriteBlock rule(file, c.ruleVersion);
                rule.Write(static_cast<uint8_t>(EntityHelper::kTempObject5));
                rule.Write(static_cast<uint8_t>(EntityHelper::kParent));
                // The rule expected below is built without a second step and still equals this
                // one, so kSelf is what a step left out stands for.
                rule.Write(static_cast<uint8_t>(EntityHelper::kSelf));
                cHandle().Write(rule);
            }
            m_reference.GetRelationshipSlot().Write(file);
        });
        const LogCapture log;
        gcDesiredEntity read(nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(read.Read(file, &m_pool), c.reads) << c.referenceVersion << "/" << c.ruleVersion;
        if (c.reads) {
            EXPECT_EQ(read.GetHelper(), EntityHelper(EntityHelper::kTempObject5, EntityHelper::kParent)) << c.ruleVersion;
        }
    }
}

TEST_F(gcDesiredEntityTest, AnOlderOwnersBareHandleGivesTheExplicitPrimaryAndKeepsTheSteps)
{
    gcTableTemplate* const chosen = MakeLive<gcTableTemplate>("Chosen");
    const std::string path = m_folder.Path("owner.dat");
    m_reference.SetHelper(EntityHelper(EntityHelper::kPlayer2, EntityHelper::kOriginator));
    // Version 1 of the owner holds a bare handle where version 2 holds the whole reference; the 2
    // passed to ReadHandle is the first version with the newer form.
    for (const unsigned int ownerVersion : {1u, 2u}) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock owner(file, ownerVersion);
            if (ownerVersion == 1) {
                cHandle(chosen).Write(owner);
            } else {
                m_reference.Write(file);
            }
        });
        gcDesiredEntity old(nullptr);
        // Starts with a rule unlike either stored one. For version 1 the primary turns to
        // kExplicit, but a bare handle says nothing of steps, so Parent and Originator remain; for
        // version 2 the stored rule replaces them with Originator alone.
        old.SetHelper(EntityHelper(EntityHelper::kInitiator, EntityHelper::kParent, EntityHelper::kOriginator));
        ReadFirstBlock(path, [&](cReadBlock& owner) { EXPECT_TRUE(old.ReadHandle(owner, 2)); });
        const EntityHelper expected = ownerVersion == 1
            ? EntityHelper(EntityHelper::kExplicit, EntityHelper::kParent, EntityHelper::kOriginator)
            : m_reference.GetHelper();
        // Compared part by part, since the expected rule for version 1 has an explicit primary but
        // no handle; the handle is checked on its own.
        EXPECT_EQ(old.GetHelper().GetRule(), expected.GetRule()) << ownerVersion;
        EXPECT_EQ(old.GetHelper().GetFirstStep(), expected.GetFirstStep()) << ownerVersion;
        EXPECT_EQ(old.GetHelper().GetSecondStep(), expected.GetSecondStep()) << ownerVersion;
        EXPECT_EQ(old.GetHelper().GetExplicit(), ownerVersion == 1 ? cHandle(chosen) : cHandle()) << ownerVersion;
    }
}

TEST_F(gcDesiredEntityTest, TheRelationshipSlotIsOfferedUnlessTheRuleIsNothingAtAll)
{
    const cPropertyGroup& records = *m_reference.GetProperties();
    const cPropertyDesc* const entity = records.GetFirst();
    ASSERT_NE(entity, nullptr);
    EXPECT_STREQ(entity->GetName(), "Entity");
    EXPECT_EQ(static_cast<int>(entity->GetKind()), 115);
    EXPECT_EQ(entity->GetParams()->acceptedType, gcEntity::Type());
    // The checks rely on the order of the records: the entity's first, the slot's next and Object
    // Relationship after it.
    const cPropertyDesc* const slot = entity->GetNext();
    ASSERT_NE(slot, nullptr);
    EXPECT_STREQ(slot->GetName(), "Relationship");
    EXPECT_EQ(static_cast<int>(slot->GetKind()), 153);
    EXPECT_STREQ(slot->GetDescription(), "Contained object on the specified entity instance.");
    ASSERT_NE(slot->GetNext(), nullptr);
    EXPECT_STREQ(slot->GetNext()->GetName(), "Object Relationship");

    // Only a rule with neither primary nor step hides the slot. The third row counts a second step
    // behind a kSelf first one, although such a step would not be taken, and an explicit rule with
    // an empty handle still offers the slot.
    const struct {
        EntityHelper rule;
        bool offered;
    } cases[] = {
        {EntityHelper(EntityHelper::kNone), false},
        {EntityHelper(EntityHelper::kNone, EntityHelper::kParent), true},
        {EntityHelper(EntityHelper::kNone, EntityHelper::kSelf, EntityHelper::kOriginator), true},
        {EntityHelper(EntityHelper::kInitiator), true},
        {EntityHelper(cHandle()), true},
    };
    for (const auto& c : cases) {
        m_reference.Clear(EntityHelper::kInitiator);
        ASSERT_TRUE(entity->SetValue(m_reference, c.rule)) << RuleText(c.rule);
        EXPECT_EQ(slot->IsApplicable(m_reference), c.offered) << RuleText(c.rule);
    }
}

TEST_F(gcDesiredEntityTest, ChoosingARuleDropsTheRelationshipAndNothingAtAllEmptiesTheSlot)
{
    const cPropertyDesc* const entity = m_reference.GetProperties()->FindProperty("Entity");
    // Here the primary alone decides: with kNone the slot is emptied even when a step is set,
    // although the test above still offers the slot for that rule.
    const struct {
        EntityHelper rule;
        bool slotKept;
    } cases[] = {
        {EntityHelper(EntityHelper::kNone), false},
        {EntityHelper(EntityHelper::kNone, EntityHelper::kParent), false},
        {EntityHelper(EntityHelper::kParticipant3), true},
    };
    for (const auto& c : cases) {
        SetSlotFromParameter(m_reference);
        m_reference.SetRelationship(tRelationship::New(&m_pool, nullptr));
        entity->SetValue(m_reference, c.rule);
        // Both calls come before the checks: the first sets the rule, the second lets the
        // reference react by dropping what no longer goes with it.
        entity->NotifyChanged(m_reference);
        EXPECT_EQ(m_reference.GetRelationship(), nullptr) << RuleText(c.rule);
        EXPECT_EQ(m_reference.GetRelationshipSlot().IsEmpty(), !c.slotKept) << RuleText(c.rule);
    }

    // Choosing a relationship turns the primary off and keeps the steps.
    m_reference.SetHelper(EntityHelper(EntityHelper::kPlayer1, EntityHelper::kParent));
    const cPropertyDesc* const relationship = m_reference.GetProperties()->FindProperty("Object Relationship");
    m_reference.SetRelationship(tRelationship::New(&m_pool, nullptr));
    relationship->NotifyChanged(m_reference);
    EXPECT_EQ(m_reference.GetHelper().GetRule(), EntityHelper::kNone);
    EXPECT_EQ(m_reference.GetHelper().GetFirstStep(), EntityHelper::kParent);
    gcTableTemplate* const chosen = MakeLive<gcTableTemplate>("Chosen");
    m_reference.SetHelper(EntityHelper(cHandle(chosen)));
    m_reference.SetRelationship(tRelationship::New(&m_pool, nullptr));
    relationship->NotifyChanged(m_reference);
    EXPECT_EQ(m_reference.GetHelper().GetExplicit(), cHandle(chosen)) << "the handle stays";
}

TEST_F(gcDesiredEntityTest, ClearingToAPrimaryEmptiesTheSlotButClearingToTheDefaultKeepsIt)
{
    // Naming a primary empties the slot, while the plain Clear goes back to the initiator and
    // leaves the slot as it was. Both drop the relationship and the steps, here Originator, as the
    // comparison with a rule without steps shows.
    for (const bool toPrimary : {true, false}) {
        m_reference.SetHelper(EntityHelper(EntityHelper::kPlayer3, EntityHelper::kOriginator));
        SetSlotFromParameter(m_reference);
        m_reference.SetRelationship(tRelationship::New(&m_pool, nullptr));
        if (toPrimary) {
            m_reference.Clear(EntityHelper::kMap);
        } else {
            m_reference.Clear();
        }
        EXPECT_EQ(m_reference.GetRelationship(), nullptr);
        EXPECT_EQ(m_reference.GetHelper(), EntityHelper(toPrimary ? EntityHelper::kMap : EntityHelper::kInitiator));
        EXPECT_EQ(m_reference.GetRelationshipSlot().IsEmpty(), toPrimary);
    }
}

TEST_F(gcDesiredEntityTest, ACopyHoldsTheRuleTheSlotAndItsOwnRelationship)
{
    m_reference.SetHelper(EntityHelper(EntityHelper::kTempObject4, EntityHelper::kParent, EntityHelper::kOriginator));
    SetSlotFromParameter(m_reference);
    m_reference.GetRelationshipSlot().GetOffset() = tConstant::Make(&m_pool, 2.0f);
    m_reference.SetRelationship(tRelationship::New(&m_pool, nullptr));
    gcDesiredEntity* const copy = gcDesiredEntity::New(&m_pool, nullptr);
    *copy = m_reference;
    EXPECT_EQ(copy->GetHelper(), m_reference.GetHelper());
    EXPECT_EQ(copy->GetRelationshipSlot().GetHelper(), m_reference.GetRelationshipSlot().GetHelper());
    ASSERT_NE(copy->GetRelationshipSlot().GetOffset().Get(), nullptr);
    // The copy is deleted below while the reference lives on, so the two must not share an offset
    // or, as checked next, a relationship.
    EXPECT_NE(copy->GetRelationshipSlot().GetOffset().Get(), m_reference.GetRelationshipSlot().GetOffset().Get());
    ASSERT_NE(copy->GetRelationship(), nullptr);
    EXPECT_NE(copy->GetRelationship(), m_reference.GetRelationship());
    delete copy;
}

TEST_F(gcDesiredEntityTest, TheVisitReachesTheRelationshipTheExplicitEntityAndTheSlotsOffset)
{
    gcTableTemplate* const chosen = MakeLive<gcTableTemplate>("Chosen");
    m_reference.SetHelper(EntityHelper(cHandle(chosen)));
    tConstant* const offset = tConstant::Make(&m_pool, 1.0f);
    m_reference.GetRelationshipSlot().GetOffset() = offset;
    tRelationship* const relationship = tRelationship::New(&m_pool, nullptr);
    m_reference.SetRelationship(relationship);

    std::vector<cBase*> visited;
    // The visitor captures nothing; the vector reaches it through the untyped context, so the
    // pointer passed and the cast inside must name the same type.
    m_reference.VisitReferences(0, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    // Looks for each of the three wherever it was visited; order, repeats and further objects are
    // not checked. The explicit object counts though it is not an entity, which the rule itself
    // would refuse to find.
    for (const cBase* const object : std::initializer_list<const cBase*> {relationship, chosen, offset}) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), object), visited.end()) << object->GetType()->GetName();
    }
}

} // namespace
