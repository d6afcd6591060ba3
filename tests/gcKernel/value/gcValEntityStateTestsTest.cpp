// The entity state tests: the template check and its editor rule, the requested activation,
// local control, attacks of the primary and of a partial body controller, the animation
// set and its slots, the template's script data sets, the partial controllers, the primary
// controller's indices, and their texts.

#include "EntityValueTestSupport.h"
#include "../entity/controller/ControllerTestSupport.h"
#include "../entity/controller/PartialControllerTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcLookAtController.h"
#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/value/gcValEntityHasAnimation.h"
#include "gcKernel/value/gcValEntityHasConstants.h"
#include "gcKernel/value/gcValEntityHasTimeSince.h"
#include "gcKernel/value/gcValEntityHasVariables.h"
#include "gcKernel/value/gcValEntityIsActive.h"
#include "gcKernel/value/gcValEntityIsAttacking.h"
#include "gcKernel/value/gcValEntityIsInFluid.h"
#include "gcKernel/value/gcValEntityIsLocallyControlled.h"
#include "gcKernel/value/gcValEntityIsValid.h"
#include "gcKernel/value/gcValEntityPrimaryController.h"
#include "gcKernel/value/gcValHasPartialController.h"

#include "eRuntime/effect/eFluidVolume.h"
#include "support/FluidTestSupport.h"
#include "support/RoomWorldBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The entries names appended to enumeration; out[i] the pair of names[i].
template <int N>
void AddEntries(gcEnumeration* enumeration, cMemPool* pool, const char* const (&names)[N], gcEnumEntryRef (&out)[N])
{
    // Both arrays share N, so a list of names and an output array of different lengths do not
    // compile.
    for (int i = 0; i < N; ++i) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(pool, enumeration);
        entry->SetName(names[i]);
        enumeration->AddNew(entry, &out[i]);
    }
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length is compared first because the subtraction is unsigned: with a text shorter than
    // the ending it would wrap round, and compare would throw for a position past the end.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A walker of two controllers, the first primary, whose first controller template holds an
// animation set for "Moves" of two slots ("Walk" animated, "Pose" empty; "Far", added to the
// enumeration later, has no slot) and an attack set, so that its controller keeps an attack
// record. The walker is the frame's initiator; values are evaluated while a script runs.
class gcValEntityStateTest : public tControllerTest {
protected:
    gcValEntityStateTest()
    {
        // The template is completed step by step before the walker is spawned from it at the end,
        // so the controller is built with its animation and attack sets in place.
        AddEntries(m_moves, &m_pool, {"Walk", "Pose"}, m_move);
        gcEntityControllerTemplate& controllerTemplate = *m_walkerTemplate->GetControllers()[0];
        gcEntityAnimationConfigSet* const set = gcEntityAnimationConfigSet::New(m_scope.Pool(), &controllerTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(m_moves));
        // Two slots for the two entries present so far; "Far" comes third, at index 2, and so
        // falls past the end.
        set->SetSize(2);
        controllerTemplate.GetAnimationSets().Add(set);
        gcEntityAnimationConfig* const walk = gcEntityAnimationConfig::New(m_scope.Pool(), set);
        walk->SetAnimation(cHandleT<eAnimation>(Animation("Walk", 300, false)));
        // Only slot 0 gets a configuration. Slot 1 stays empty on purpose: "Pose" is the case of
        // an entry with a slot but no animation.
        set->SetObject(0, walk);
        gcEnumerationEntry* const far = gcEnumerationEntry::New(&m_pool, m_moves);
        far->SetName("Far");
        m_moves->AddNew(far, &m_far);

        // Tests write through GetAttackState() of the primary controller without checking it for
        // null, so they depend on this set being in the template before the spawn.
        gcEntityAttackSet* const attacks = gcEntityAttackSet::New(m_scope.Pool(), &controllerTemplate);
        attacks->SetSize(1);
        controllerTemplate.GetAttackSets().Add(attacks);
        m_punch = gcEntityAttack::New(m_scope.Pool(), attacks);
        attacks->SetObject(0, m_punch);

        m_walker = Spawn(m_walkerTemplate, "Walker01");
        // Controller 0 is the one whose template holds the sets above. The choice is also the
        // starting point of the index test, which expects 0 as the previous controller after
        // switching to 1.
        m_walker->SetPrimaryController(0, true);
        m_params.initiator = m_walker;
    }

    template <class Value>
    float Evaluate(const Value& value)
    {
        // The value finds its entity through the frame's initiator, so the frame has to stay alive
        // until Evaluate returns. Changing m_params.initiator between two calls is enough to ask
        // about another entity.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return value.Evaluate();
    }

    // Made by an initialiser, as the constructor's body already reaches into its controllers.
    gcEntityTemplate* m_walkerTemplate = MakeWalkerTemplate("Walker", 2);
    gcEnumEntryRef m_move[2];
    gcEnumeration* m_moves = MakeLive<gcEnumeration>("Moves");
    gcEnumEntryRef m_far;
    gcEntityAttack* m_punch = nullptr;
    gcEntity* m_walker = nullptr;
};

TEST_F(gcValEntityStateTest, IsValidComparesTheTemplateOnlyByTemplateAndSwitchingItOffClearsIt)
{
    gcEntityTemplate* const other = MakeWalkerTemplate("Crate");
    gcValEntityIsValid value(nullptr);
    // The template check is off in a new value, so finding an entity is enough for 1.
    EXPECT_EQ(Evaluate(value), 1.0f) << "any entity found";
    value.SetByTemplate(true);
    value.GetTemplate().SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(m_walkerTemplate)));
    EXPECT_EQ(Evaluate(value), 1.0f) << "its own template";
    EXPECT_EQ(ValueText(value), "<Initiator>.IsValidEntity( Walker )");
    // The value now names a template the walker was not made from; this is the state the two
    // editor steps below start from.
    value.GetTemplate().SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(other)));
    EXPECT_EQ(Evaluate(value), 0.0f) << "another template";

    const cPropertyDesc* const byTemplate = gcValEntityIsValid::Properties()->FindProperty("by Template");
    ASSERT_NE(byTemplate, nullptr);
    // The setter changes the flag alone. The editor's rule runs on NotifyChanged, which therefore
    // has to be called after the flag has its new value.
    byTemplate->NotifyChanged(value); // switched on: the template stays
    EXPECT_EQ(Evaluate(value), 0.0f);
    value.SetByTemplate(false);
    // Now the flag reads false, and the rule empties the template; the text below loses the name
    // with it.
    byTemplate->NotifyChanged(value);
    EXPECT_EQ(value.GetTemplate().GetHelper().GetObject(), nullptr);
    EXPECT_EQ(ValueText(value), "<Initiator>.IsValidEntity( )");
    // With the template check off an entity would give 1, so this 0 comes from there being none.
    m_params.initiator = nullptr;
    EXPECT_EQ(Evaluate(value), 0.0f) << "no entity";
}

TEST_F(gcValEntityStateTest, IsActiveReadsTheRequestedActivationNotTheReachedOne)
{
    // The parent is not activated at any point in this test, which is what keeps its rider from
    // becoming active.
    gcEntity* const parent = Spawn(m_walkerTemplate, "Cart01");
    gcEntity* const rider = Spawn(m_walkerTemplate, "Rider01");
    // Attached before it is activated, so the request meets an inactive parent and stays a
    // request.
    rider->AttachToParent(parent, cName(), false);
    rider->Activate(true);
    // The test proves something only while the two states differ: requested but not reached. If
    // the rider were active here, the 1 below could come from either, so the test stops.
    ASSERT_FALSE(rider->IsActive()) << "held back by its inactive parent";
    gcValEntityIsActive value(nullptr);
    m_params.initiator = rider;
    EXPECT_EQ(Evaluate(value), 1.0f);
    rider->Activate(false);
    EXPECT_EQ(Evaluate(value), 0.0f);
    EXPECT_EQ(ValueText(value), "<Initiator>.IsActive( )");
}

TEST_F(gcValEntityStateTest, IsLocallyControlledIsFalseForAnEntityControlledElsewhere)
{
    gcValEntityIsLocallyControlled value(nullptr);
    EXPECT_EQ(Evaluate(value), 1.0f);
    // Client id 3 on the walker against the 1 given to the net state makes it an entity controlled
    // elsewhere. The first check ran before both, with the same value and the same walker.
    m_walker->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(Evaluate(value), 0.0f);
    EXPECT_EQ(ValueText(value), "<Initiator>.IsLocallyControlled( )");
}

TEST_F(gcValEntityStateTest, IsAttackingAsksThePrimaryControllerUnlessThePartialBitIsSet)
{
    // The attack is put straight into the controller's record, with no attack started: a current
    // attack in the record is what the value asks for.
    m_walker->GetPrimaryController()->GetAttackState()->m_pAttack = m_punch;
    struct tCase {
        uint32_t type;
        float expected;
        const char* text;
    };
    // The bit worth 2 decides. Types 1 and 4 lack it and ask the primary controller, which has the
    // punch; types 2 and 3 have it and ask for a partial controller, so the punch does not count
    // for them.
    const tCase cases[] = {
        {1, 1.0f, "<Initiator>.IsAttackActive( )"},
        {4, 1.0f, "<Initiator>.IsAttackActive( )"}, // no partial bit: a full body attack
        {2, 0.0f, "<Initiator>.IsPartialBodyAttackActive( )"}, // the slot names no partial controller
        {3, 0.0f, "<Initiator>.IsPartialBodyAttackActive( )"},
    };
    gcValEntityIsAttacking value(nullptr);
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack type " << c.type);
        value.SetAttackType(static_cast<gcValEntityIsAttacking::gcEntityIsAttackingFlags>(c.type));
        EXPECT_EQ(Evaluate(value), c.expected);
        EXPECT_EQ(ValueText(value), c.text);
    }
    // The loop ended on type 3, which gives 0 whatever the primary controller does. Going back to
    // the full body type makes the next 0 depend on the record.
    value.SetAttackType(gcValEntityIsAttacking::kFullBodyAttack);
    m_walker->GetPrimaryController()->GetAttackState()->m_pAttack = nullptr;
    EXPECT_EQ(Evaluate(value), 0.0f) << "no current attack";
}

TEST_F(gcValEntityStateTest, HasAnimationSetAsksForTheSetAndForTheEntrysSlotWithinIt)
{
    gcEnumEntryRef other[1];
    AddEntries(MakeLive<gcEnumeration>("Emotes"), &m_pool, {"Wave"}, other);
    struct tCase {
        const char* what;
        gcDesiredEnumerationEntryHelper animation;
        float expected;
    };
    // A helper with an enumeration and a null entry asks for the set alone. With an entry, the set
    // must exist, the entry's index must lie within its slots and the slot must be filled: "Walk"
    // is 0 and passes, "Pose" is 1 but empty, "Far" is 2 in a set of two.
    const tCase cases[] = {
        {"the enumeration alone", gcDesiredEnumerationEntryHelper(m_moves, cSubHandleT<gcEnumerationEntry>()), 1.0f},
        {"an animated entry", gcDesiredEnumerationEntryHelper(m_move[0]), 1.0f},
        {"an entry whose slot is empty", gcDesiredEnumerationEntryHelper(m_move[1]), 0.0f},
        {"an entry past the set's slots", gcDesiredEnumerationEntryHelper(m_far), 0.0f},
        {"an enumeration without a set", gcDesiredEnumerationEntryHelper(other[0]), 0.0f},
    };
    gcValEntityHasAnimation value(nullptr);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        value.GetAnimation().SetHelper(c.animation);
        EXPECT_EQ(Evaluate(value), c.expected);
    }
    value.GetAnimation().SetHelper(gcDesiredEnumerationEntryHelper(m_move[0]));
    EXPECT_EQ(ValueText(value), "<Initiator>.HasAnimation[Moves.Walk]");
    value.GetAnimation().SetHelper(gcDesiredEnumerationEntryHelper(m_moves, cSubHandleT<gcEnumerationEntry>()));
    EXPECT_EQ(ValueText(value), "<Initiator>.HasAnimation[Moves.<any>]");

    // "Walk" gives 1 for the walker, so the 0 that follows is due to the new initiator and not to
    // the animation.
    value.GetAnimation().SetHelper(gcDesiredEnumerationEntryHelper(m_move[0]));
    m_params.initiator = Spawn(m_scope.MakeTemplate("Rock", 0), "Rock01");
    EXPECT_EQ(Evaluate(value), 0.0f) << "no primary controller";
}

TEST_F(gcValEntityStateTest, TheScriptDataSetTestsAskTheTemplateForTheEnumerationsSet)
{
    gcEnumEntryRef health[1];
    gcEnumEntryRef ammo[1];
    gcEnumeration* const stats = MakeLive<gcEnumeration>("Stats");
    AddEntries(stats, &m_pool, {"Health"}, health);
    gcEnumeration* const stock = MakeLive<gcEnumeration>("Stock");
    AddEntries(stock, &m_pool, {"Ammo"}, ammo);
    gcEntityTemplate* const crate = MakeWalkerTemplate("Crate");
    // Constants and variables get a set each, built alike. No values are filled in, since these
    // tests ask whether a set exists and not what it holds.
    for (cBaseArrayT<gcFloatSet>* sets : {&crate->GetConstants(), &crate->GetVariables()}) {
        gcFloatSet* const set = gcFloatSet::New(m_scope.Pool(), crate);
        set->SetEnumeration(cHandleT<gcEnumeration>(stats));
        set->SetSize(1);
        sets->Add(set);
    }
    crate->GetTimeSinceSets().SetSize(1, cHandleT<gcEnumeration>(stats));
    // Spawned once the template has its sets, and made the initiator in place of the fixture's
    // walker.
    m_params.initiator = Spawn(crate, "Crate01");

    gcValEntityHasConstants constants(nullptr);
    gcValEntityHasVariables variables(nullptr);
    gcValEntityHasTimeSince timeSince(nullptr);
    // Points the three values at one enumeration and gives their answers in the order constants,
    // variables, time-since. The values are captured by reference and keep the setting afterwards,
    // which the text checks below rely on.
    const auto answers = [&](gcEnumeration* enumeration, const gcEnumEntryRef& entry) {
        constants.SetConstantsSet(cHandleT<gcEnumeration>(enumeration));
        variables.SetVariablesSet(cHandleT<gcEnumeration>(enumeration));
        timeSince.GetTimeSince().SetHelper(gcDesiredEnumerationEntryHelper(entry));
        return std::vector<float> {Evaluate(constants), Evaluate(variables), Evaluate(timeSince)};
    };
    EXPECT_EQ(answers(stats, health[0]), (std::vector<float> {1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(answers(stock, ammo[0]), (std::vector<float> {0.0f, 0.0f, 0.0f}));
    // The first two values take an enumeration and have no entry at all; this call leaves the
    // entry out for the third as well, and its answer stays 1.
    EXPECT_EQ(answers(stats, gcEnumEntryRef(cHandleT<gcEnumeration>(stats), cSubHandleT<gcEnumerationEntry>())),
        (std::vector<float> {1.0f, 1.0f, 1.0f}))
        << "the time-since entry plays no part";

    // Called for its effect, not its result: the call before left the time-since value without an
    // entry, and the texts need "Health" back.
    answers(stats, health[0]);
    EXPECT_EQ(ValueText(constants), "<Initiator>.HasConstants[Stats]");
    EXPECT_EQ(ValueText(variables), "<Initiator>.HasVariables[Stats]");
    EXPECT_EQ(ValueText(timeSince), "<Initiator>.HasTimeSince[Stats.Health]");
    timeSince.GetTimeSince().SetHelper(gcDesiredEnumerationEntryHelper(stats, cSubHandleT<gcEnumerationEntry>()));
    EXPECT_EQ(ValueText(timeSince), "<Initiator>.HasTimeSince[Stats.<any>]");
}

TEST_F(gcValEntityStateTest, PrimaryControllerGivesTheCurrentOrPreviousIndexAndMinusOneForNone)
{
    // The fixture made controller 0 primary, so after this switch the current index is 1 and the
    // previous one 0.
    m_walker->SetPrimaryController(1, true);
    struct tCase {
        int32_t controller;
        float expected;
        const char* text;
    };
    // 5 is neither of the two choices: the value falls back to -1, the answer for no controller,
    // and its text shows question marks in place of the choice.
    const tCase cases[] = {
        {gcValEntityPrimaryController::kCurrent, 1.0f, "<Initiator>.CurrentPrimaryController"},
        {gcValEntityPrimaryController::kPrevious, 0.0f, "<Initiator>.PreviousPrimaryController"},
        {5, -1.0f, "<Initiator>.???PrimaryController"},
    };
    gcValEntityPrimaryController value(nullptr);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.text);
        value.SetController(static_cast<gcValEntityPrimaryController::eController>(c.controller));
        EXPECT_EQ(Evaluate(value), c.expected);
        EXPECT_EQ(ValueText(value), c.text);
    }
    // The loop left the choice at 5, which gives -1 for whichever entity. With the current
    // controller asked for again, the next two results come from the entity.
    value.SetController(gcValEntityPrimaryController::kCurrent);
    m_params.initiator = Spawn(m_scope.MakeTemplate("Rock", 0), "Rock01");
    EXPECT_EQ(Evaluate(value), -1.0f) << "no primary controller";
    m_params.initiator = nullptr;
    EXPECT_EQ(Evaluate(value), -1.0f) << "no entity";
}

TEST_F(gcValEntityStateTest, IsInFluidTestsTheOriginOrTheHelperTheModelHas)
{
    RoomWorldBuilder rooms;
    eRoom& pond = rooms.AddRoom(mVec3(-5.0f, -5.0f, -5.0f), mVec3(5.0f, 5.0f, 5.0f));
    eFluidVolume* const water = new (cMemPool::GetGlobalPool(), __FILE__, __LINE__) eFluidVolume(&pond);
    // The fluid fills the part of the room below height zero, so the surface lies at 0 in a room
    // that reaches from -5 to 5.
    water->SetBspTree(FluidBelowZero(water));
    pond.AddFluidVolume(water);
    // The room enters the world with its fluid already added, and before the wader is spawned.
    rooms.AddToWorld(&m_world);
    // Origin half a metre under water, the Hand (a metre up) half a metre over it.
    gcEntity* const wader = Spawn(m_walkerTemplate, "Wader01", mOCS(mVec3(0.0f, 0.0f, -0.5f), mBasis::Identity()));
    m_params.initiator = wader;
    struct tCase {
        const char* helper;
        float expected;
    };
    // An empty name tests the origin, at -0.5 and so in the water. "Hand" is at -0.5 + 1 = 0.5,
    // above it. A name the model lacks gives 0; had it fallen back to the origin, it would give 1.
    const tCase cases[] = {
        {"", 1.0f},
        {"Hand", 0.0f},
        {"Foot", 0.0f}, // the model lacks it: not the origin
    };
    gcValEntityIsInFluid value(nullptr);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.helper);
        value.SetHelper(cName(c.helper));
        EXPECT_EQ(Evaluate(value), c.expected);
    }
    EXPECT_EQ(ValueText(value), "<Initiator>.IsInFluid( Foot )");
    // Back to the origin, which gave 1 in the first case, so that the 0 below can come only from
    // leaving the world.
    value.SetHelper(cName());
    wader->GetModel().RemoveFromWorld();
    EXPECT_EQ(Evaluate(value), 0.0f) << "placed in no world";
}

TEST(gcValEntityStateRecords, TheEditorShowsTheRecordsInOrderAndOffersTheDependentOnesByTheirSwitch)
{
    // The order is part of the check: RecordNames is compared as a whole list, so a record moved,
    // added or renamed in one of these groups fails here.
    const struct {
        const cPropertyGroup* group;
        std::vector<std::string> names;
    } orders[] = {
        {gcValEntityIsValid::Properties(), {"Entity", "by Template", "Template"}},
        {gcValEntityIsAttacking::Properties(), {"Entity", "Attack Type", "Partial Slot"}},
        {gcValHasPartialController::Properties(), {"Entity", "Partial Controller", "Confirm Active"}},
        {gcValEntityPrimaryController::Properties(), {"Entity", "Controller"}},
        {gcValEntityHasConstants::Properties(), {"Entity", "Constants Set"}},
        {gcValEntityIsInFluid::Properties(), {"Entity", "Helper"}},
    };
    for (const auto& order : orders) {
        EXPECT_EQ(RecordNames(*order.group), order.names);
    }

    gcValEntityIsValid isValid(nullptr);
    const cPropertyDesc* const byTemplate = gcValEntityIsValid::Properties()->FindProperty("by Template");
    const cPropertyDesc* const chosen = gcValEntityIsValid::Properties()->FindProperty("Template");
    // Both records are used through their pointers from here on, so a missing one has to end the
    // test.
    ASSERT_TRUE(byTemplate != nullptr && chosen != nullptr);
    EXPECT_STREQ(byTemplate->GetDescription(), "Entity must of a certain template type");
    // A new value has the template check off, which hides the template; setting the flag is enough
    // to offer it, with no NotifyChanged needed.
    EXPECT_FALSE(chosen->IsApplicable(isValid));
    isValid.SetByTemplate(true);
    EXPECT_TRUE(chosen->IsApplicable(isValid));

    gcValEntityIsAttacking attacking(nullptr);
    const cPropertyDesc* const slot = gcValEntityIsAttacking::Properties()->FindProperty("Partial Slot");
    ASSERT_NE(slot, nullptr);
    // The slot is offered by the same bit that sends the question to a partial controller: types 2
    // and 3 contain it, 1 and 4 do not.
    for (const uint32_t type : {1u, 2u, 3u, 4u}) {
        attacking.SetAttackType(static_cast<gcValEntityIsAttacking::gcEntityIsAttackingFlags>(type));
        EXPECT_EQ(slot->IsApplicable(attacking), (type & 2u) != 0) << "attack type " << type;
    }
}

// An entity whose partial body controller ("Arms") keeps an attack record, and one with a
// look-at controller ("Head").
class gcValEntityPartialStateTest : public tPartialControllerTest {
protected:
    gcValEntityPartialStateTest()
    {
        // The place in this list is the index the tests use for m_parts: 0 for "Arms", 1 for
        // "Head", 2 for "Legs".
        AddEntries(MakeLive<gcEnumeration>("Parts"), &m_pool, {"Arms", "Head", "Legs"}, m_parts);
        // The identifier is how a value finds the controller, by comparing it with the entry it
        // was given. It is set on the template before the entity is spawned, as is the one for
        // "Head" below.
        m_bodyTemplate->SetIdentifier(m_parts[0]);
        // Only the body template gets an attack set; the look-at controller is there as the
        // partial controller that has no attack to ask for.
        gcEntityAttackSet* const attacks = gcEntityAttackSet::New(m_scope.Pool(), m_bodyTemplate);
        attacks->SetSize(1);
        m_bodyTemplate->GetAttackSets().Add(attacks);
        m_swing = gcEntityAttack::New(m_scope.Pool(), attacks);
        attacks->SetObject(0, m_swing);
        m_lookAtTemplate->SetIdentifier(m_parts[1]);
        m_lookAtTemplate->SetLookAt(kHeadLookAt);
        // Two spawns from two templates give two entities, so a test has to name the entity that
        // goes with the controller it means.
        m_body = Spawn<gcPartialBodyController>(m_bodyTemplate, "Waver01");
        m_lookAt = Spawn<gcLookAtController>(m_lookAtTemplate, "Guard01");
    }

    template <class Value>
    float EvaluateFor(Value& value, const gcEntity* entity)
    {
        // The entity is set in the value itself and not through the initiator, since these tests
        // change between two entities. It stays set after the call, and so the value's text no
        // longer starts with the initiator.
        value.GetEntity().SetHelper(gcDesiredEntityHelper(cHandle(entity)));
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return value.Evaluate();
    }

    gcPartialBodyControllerTemplate* m_bodyTemplate = AddPartialTemplate<gcPartialBodyControllerTemplate>("Waver");
    gcLookAtControllerTemplate* m_lookAtTemplate = AddPartialTemplate<gcLookAtControllerTemplate>("Guard");
    gcEnumEntryRef m_parts[3]; // "Legs" names no controller
    gcEntityAttack* m_swing = nullptr;
    gcPartialBodyController* m_body = nullptr;
    gcLookAtController* m_lookAt = nullptr;
};

TEST_F(gcValEntityPartialStateTest, APartialBodyAttackIsAskedOfThePartialBodyControllerOfTheSlot)
{
    // The test writes through this pointer further down, so it stops here if the controller keeps
    // no record.
    ASSERT_NE(m_body->GetAttackState(), nullptr);
    gcValEntityIsAttacking value(nullptr);
    value.SetAttackType(gcValEntityIsAttacking::kPartialBodyAttack);
    value.GetPartialSlot().SetHelper(gcDesiredEnumerationEntryHelper(m_parts[0]));
    EXPECT_EQ(EvaluateFor(value, m_body->GetEntity()), 0.0f) << "no current attack";
    // Nothing but the current attack changes between the two checks, so the step from 0 to 1 is
    // due to it.
    m_body->GetAttackState()->m_pAttack = m_swing;
    EXPECT_EQ(EvaluateFor(value, m_body->GetEntity()), 1.0f);
    // The swing is still current on the partial controller, but a full body attack is asked of the
    // primary controller, which this entity lacks.
    value.SetAttackType(gcValEntityIsAttacking::kFullBodyAttack);
    EXPECT_EQ(EvaluateFor(value, m_body->GetEntity()), 0.0f) << "the entity has no primary controller";
    value.SetAttackType(gcValEntityIsAttacking::kPartialBodyAttack);
    // The slot now names the look-at controller, and the entity changes with it. The controller is
    // found, yet it is of a class without attacks, so the answer is 0 and not a failure.
    value.GetPartialSlot().SetHelper(gcDesiredEnumerationEntryHelper(m_parts[1]));
    EXPECT_EQ(EvaluateFor(value, m_lookAt->GetEntity()), 0.0f) << "a look-at controller plays no attack";
}

TEST_F(gcValEntityPartialStateTest, HasPartialControllerFindsEveryPartialClassAndConfirmsItIsActive)
{
    struct tCase {
        const char* what;
        const gcEntity* entity;
        int part;
        bool confirm;
        float expected;
    };
    // One controller active and one not, fixed before the cases run, so that confirming can give
    // both answers.
    m_lookAt->Activate(true);
    m_body->Activate(false);
    // Without confirming, the deactivated body still counts as found and gives 1; with confirming,
    // the same controller gives 0. The number is the index into m_parts, and index 2 names no
    // controller on either entity.
    const tCase cases[] = {
        {"a partial body controller", m_body->GetEntity(), 0, false, 1.0f},
        {"a look-at controller", m_lookAt->GetEntity(), 1, false, 1.0f},
        {"an entry naming none", m_body->GetEntity(), 2, false, 0.0f},
        {"the active look-at, confirmed", m_lookAt->GetEntity(), 1, true, 1.0f},
        {"the deactivated body, confirmed", m_body->GetEntity(), 0, true, 0.0f},
    };
    gcValHasPartialController value(nullptr);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        value.GetPartialController().SetHelper(gcDesiredEnumerationEntryHelper(m_parts[c.part]));
        value.SetConfirmActive(c.confirm);
        EXPECT_EQ(EvaluateFor(value, c.entity), c.expected);
    }
    // The value is as the last case left it: "Arms", with confirming on, which adds "Active" to
    // the name. Just the ending is compared because the start depends on how the entity is written
    // out; the full text is printed if the check fails.
    EXPECT_TRUE(EndsWith(ValueText(value), ".HasActivePartialController[Parts.Arms]")) << ValueText(value);
    value.SetConfirmActive(false);
    // The enumeration is taken from the first reference and its entry left out. Here a missing
    // entry is written as none, whereas the animation and time-since tests write it as any: a
    // partial controller has to be named by its entry.
    value.GetPartialController().SetHelper(
        gcDesiredEnumerationEntryHelper(m_parts[0].Get(), cSubHandleT<gcEnumerationEntry>()));
    EXPECT_TRUE(EndsWith(ValueText(value), ".HasPartialController[Parts.<none>]")) << ValueText(value);
}

} // namespace
