/*
 * Exercises gcEntity through its life: the reset that builds controllers, variables, geometries
 * and network flags from a template, entry into the world, the choice and change of the primary
 * controller, control by players and clients, and spawning and copying. A test makes a template,
 * then an entity from it, and where selection matters calls AddToWorld before asking for a change.
 * Calling SetTemplate again with the same template serves as the way to repeat a reset. Test
 * controllers record the callbacks they receive in m_calls and can run m_onCall in response, which
 * is how the order of selection is observed. The last test runs a state machine on a controller so
 * that a change can be requested in the middle of a dispatch.
 */
#include "EntityTestSupport.h"

#include "../script/StateMachineTestSupport.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEventNotify.h"

#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/world/eWorld.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The cast is unchecked, so it holds only for controllers made from a tTestControllerTemplate, as
// the templates of the scope have them. A null controller comes back as null.
tTestController* TestController(const gcEntity& entity, int index)
{
    return static_cast<tTestController*>(entity.GetController(index));
}

class gcEntityTest : public testing::Test {
protected:
    // An enumeration of count entries, filed so that handles to it resolve.
    cHandleT<gcEnumeration> MakeEnumeration(int count)
    {
        // Made without an owner, so the fixture has to delete it itself.
        gcEnumeration* const enumeration = gcEnumeration::New(m_scope.Pool(), nullptr);
        // The entries share one name because the tests use only their number: a count of 3 leads
        // to a time-since set of 3 values.
        for (int i = 0; i < count; ++i) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(m_scope.Pool(), enumeration);
            entry->SetName("Entry");
            gcEnumEntryRef ref;
            enumeration->AddNew(entry, &ref);
        }
        cManager::Add(enumeration);
        m_enumerations.emplace_back(enumeration);
        return m_enumerations.back();
    }
    // The body runs before the members are destroyed, so the enumerations are deleted while the
    // scope and the pool they came from still exist.
    ~gcEntityTest() override
    {
        for (const cHandleT<gcEnumeration>& enumeration : m_enumerations) {
            delete enumeration.Get();
        }
    }

    eWorld m_world; // outlives the entities of the scope
    tEntityScope m_scope;
    std::vector<cHandleT<gcEnumeration>> m_enumerations;
};

// The ids are written as literals so that renumbering either type fails here.
TEST(gcEntity, IsRegisteredWithItsTypeRecord)
{
    EXPECT_EQ(gcEntity::Type()->GetTypeId(), 140u);
    EXPECT_EQ(gcEntityTemplate::Type()->GetTypeId(), 142u);
}

// ---- Reset ----

TEST_F(gcEntityTest, ResetMakesOneControllerPerEntryAndKeepsThoseOfTheSameEntry)
{
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate", 2);
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");
    ASSERT_EQ(entity->GetNumControllers(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(TestController(*entity, i), nullptr);
        EXPECT_EQ(entity->GetController(i)->GetTemplate(), crate->GetControllers()[i]);
        EXPECT_EQ(entity->GetController(i)->GetEntity(), entity);
    }
    // The common state exists only alongside controllers; the end of this test checks that it goes
    // when the list becomes empty.
    EXPECT_NE(entity->GetCommonControllerState(), nullptr);
    EXPECT_TRUE(entity->NeedsInitialUpdate());
    EXPECT_EQ(entity->GetPrimaryController(), nullptr);

    // A marked movement scale tells a kept controller (a reset keeps it) from a new one.
    entity->GetController(0)->SetMovementScale(5.0f);
    entity->GetController(1)->SetMovementScale(5.0f);
    // Only entry 1 gets a new template object. Entry 0 is still the same pointer, so its
    // controller survives with the scale 5, while controller 1 is rebuilt and starts again at 0.
    crate->GetControllers().Set(1, tTestControllerTemplate::New(m_scope.Pool(), crate));
    entity->SetTemplate(cHandleT<gcEntityTemplate>(crate));
    EXPECT_EQ(entity->GetController(0)->GetMovementScale(), 5.0f);
    EXPECT_EQ(entity->GetController(1)->GetMovementScale(), 0.0f);
    EXPECT_EQ(entity->GetController(1)->GetTemplate(), crate->GetControllers()[1]);

    crate->GetControllers().RemoveAll();
    entity->SetTemplate(cHandleT<gcEntityTemplate>(crate));
    EXPECT_EQ(entity->GetNumControllers(), 0);
    EXPECT_EQ(entity->GetCommonControllerState(), nullptr);
}

TEST_F(gcEntityTest, ResetWithoutATemplateEmptiesTheControllers)
{
    gcEntity* const entity = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 2), "crate01");
    // An empty handle is a valid argument: the entity drops its controllers and has no template
    // afterwards.
    entity->SetTemplate(cHandleT<gcEntityTemplate>());
    EXPECT_EQ(entity->GetNumControllers(), 0);
    EXPECT_EQ(entity->GetTemplate(), nullptr);
}

TEST_F(gcEntityTest, ResetTakesTheNetworkModeFromTheTemplate)
{
    struct tCase {
        gcEntityTemplate::gcNetworkReplication mode;
        bool replicated, simulated, reliable, localOnly;
    };
    // The simulated and reliable flags are separate: kSimulatedReliable sets both, kSimulated only
    // the first. The other two modes set one flag each.
    const tCase cases[] = {
        {gcEntityTemplate::kReplicated, true, false, false, false},
        {gcEntityTemplate::kSimulated, false, true, false, false},
        {gcEntityTemplate::kSimulatedReliable, false, true, true, false},
        {gcEntityTemplate::kLocalOnly, false, false, false, true},
    };
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate");
    // One entity passes through all four modes, so each reset must also clear what the previous
    // mode set. Going from kSimulatedReliable to kLocalOnly, for example, has to drop two flags
    // and raise one.
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");
    for (const tCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        crate->SetNetworkReplication(c.mode);
        entity->SetTemplate(cHandleT<gcEntityTemplate>(crate));
        EXPECT_EQ(entity->IsNetReplicated(), c.replicated);
        EXPECT_EQ(entity->IsNetSimulated(), c.simulated);
        EXPECT_EQ(entity->IsNetSimulatedReliable(), c.reliable);
        EXPECT_EQ(entity->IsNetLocalOnly(), c.localOnly);
    }
}

TEST_F(gcEntityTest, ResetCopiesTheVariablesAndZeroesTheTimeSinceSets)
{
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate");
    gcFloatSet* const variables = gcFloatSet::New(m_scope.Pool(), crate);
    variables->SetSize(2);
    variables->SetValue(0, 1.5f);
    variables->SetValue(1, -4.0f);
    crate->GetVariables().Add(variables);
    // Both slots first receive the same enumeration of three entries, then slot 1 is emptied. The
    // entity must still have two sets, of sizes 3 and 0, so that the indices of the template and
    // the entity keep matching.
    crate->GetTimeSinceSets().SetSize(2, MakeEnumeration(3));
    crate->GetTimeSinceSets()[1] = cHandleT<gcEnumeration>(); // does not resolve
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");

    ASSERT_EQ(entity->GetVariables().GetSize(), 1);
    ASSERT_EQ(entity->GetVariables()[0].GetSize(), 2);
    EXPECT_EQ(entity->GetVariables()[0][0], 1.5f);
    EXPECT_EQ(entity->GetVariables()[0][1], -4.0f);
    ASSERT_EQ(entity->GetTimeSinceSets().GetSize(), 2);
    ASSERT_EQ(entity->GetTimeSinceSets()[0].GetSize(), 3);
    EXPECT_EQ(entity->GetTimeSinceSets()[1].GetSize(), 0);

    // Changes the entity's own values only. The second reset has to bring 9 back to the template's
    // 1.5 and the time of 600 back to 0, which also shows that the entity works on a copy.
    entity->GetVariables()[0][0] = 9.0f;
    entity->GetTimeSinceSets()[0][2] = cTimeValue(600);
    entity->SetTemplate(cHandleT<gcEntityTemplate>(crate));
    EXPECT_EQ(entity->GetVariables()[0][0], 1.5f);
    EXPECT_EQ(int(entity->GetTimeSinceSets()[0][2]), 0);
}

TEST_F(gcEntityTest, ResetKeepsOnlyTheActiveListBitAndAsksForTriggerQueries)
{
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate", 2);
    // One controller out of two asks for trigger queries, and that is enough to set the flag on
    // the entity.
    static_cast<tTestControllerTemplate*>(crate->GetControllers()[1])->SetQueriesTriggers(true);
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");
    entity->Activate(true);
    ASSERT_TRUE(entity->IsActive());
    entity->SetTemplate(cHandleT<gcEntityTemplate>(crate));
    // Compares the whole flag word, so a stray bit fails as well as a missing one. kInActiveList
    // has to survive because the reset does not take the entity off the list; the other three bits
    // are set anew.
    EXPECT_EQ(entity->GetFlags(), gcEntity::kInActiveList | gcEntity::kNeedsInitialUpdate |
                                      gcEntity::kQueriesTriggers | gcEntity::kNetReplicated);
    // The list is reached through a static call and is not tied to this entity, so the entity is
    // deactivated and swept out before the scope ends.
    entity->Activate(false);
    gcEntity::RemoveAllInactive();
}

// ---- Entry into the world and the primary controller ----

TEST_F(gcEntityTest, AddToWorldSelectsTheInitialController)
{
    struct tCase {
        int initialControllerProperty; // 0: "<default>"
        int defaultController;
        int selected;
    };
    // The property counts from one and 0 defers to the template's default. So {2, 0, 1} selects
    // index 2 - 1 = 1, and {1, 2, 0} selects index 0 although the default is 2.
    const tCase cases[] = {{0, 0, 0}, {0, 2, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.selected);
        gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate", 3);
        crate->SetDefaultController(c.defaultController);
        gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");
        entity->SetInitialControllerIndex(c.initialControllerProperty);
        entity->AddToWorld(&m_world);
        EXPECT_EQ(entity->GetPrimaryControllerIndex(), c.selected);
        EXPECT_EQ(entity->GetInitialController(), entity->GetController(c.selected));
        // Only the selected controller may hear of the selection; the others must have received no
        // call at all.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(TestController(*entity, i)->m_calls,
                      i == c.selected ? std::vector<std::string> {"OnSelected"} : std::vector<std::string> {});
        }
        // Adding the entity to the world it is already in must not select again, so the count of
        // calls stays at one.
        entity->AddToWorld(&m_world);
        EXPECT_EQ(TestController(*entity, c.selected)->m_calls.size(), 1u);
        delete entity;
    }
}

TEST_F(gcEntityTest, GetInitialControllerIsNullForAnIndexThatNamesNone)
{
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate", 2);
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");
    // The property still defers to the default here, and 5 lies beyond the two controllers.
    crate->SetDefaultController(5);
    EXPECT_EQ(entity->GetInitialController(), nullptr);
    // Property 4 means index 3, again out of range, and there is no fallback to the default.
    // Property 2 below means index 1, the last valid one.
    entity->SetInitialControllerIndex(4);
    EXPECT_EQ(entity->GetInitialController(), nullptr);
    entity->SetInitialControllerIndex(2);
    EXPECT_EQ(entity->GetInitialController(), entity->GetController(1));
    gcEntity* const bare = m_scope.MakeEntity(nullptr, "bare");
    EXPECT_EQ(bare->GetInitialController(), nullptr);
}

TEST_F(gcEntityTest, EntitiesJoinTheRingAtItsEndAndLeaveItWhenDeleted)
{
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate");
    gcEntity* const first = m_scope.MakeEntity(crate, "first");
    gcEntity* const second = m_scope.MakeEntity(crate, "second");
    gcEntity* const third = m_scope.MakeEntity(crate, "third");
    for (gcEntity* entity : {first, second, third}) {
        entity->AddToWorld(&m_world);
    }
    // The ring is shared by all entities in a world, so this holds only if earlier tests left it
    // empty.
    ASSERT_EQ(gcEntity::GetFirstEntity(), first);
    EXPECT_EQ(first->GetNextEntity(), second);
    EXPECT_EQ(second->GetNextEntity(), third);
    // The ring is closed: the last entity leads back to the first, so a walk has to stop on
    // reaching its start and not on null.
    EXPECT_EQ(third->GetNextEntity(), first);

    // Deleting the head moves the head to the next entity and relinks the last one to it. Null
    // appears only once the ring is empty.
    delete first;
    EXPECT_EQ(gcEntity::GetFirstEntity(), second);
    EXPECT_EQ(third->GetNextEntity(), second);
    delete second;
    delete third;
    EXPECT_EQ(gcEntity::GetFirstEntity(), nullptr);
}

TEST_F(gcEntityTest, SetPrimaryControllerWaitsForTheUpdateUnlessForced)
{
    gcEntity* const entity = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 3), "crate01");
    entity->AddToWorld(&m_world);
    // Drops the OnSelected from entering the world, so that the checks below see only what the
    // requests cause.
    TestController(*entity, 0)->m_calls.clear();

    // Without force the request is only noted: the index stays 0, the pending flag is set and no
    // controller is called.
    entity->SetPrimaryController(2, false);
    EXPECT_EQ(entity->GetPrimaryControllerIndex(), 0);
    EXPECT_NE(entity->GetFlags() & gcEntity::kControllerChangePending, 0u);
    EXPECT_TRUE(TestController(*entity, 0)->m_calls.empty());

    // The forced request for 1 replaces the pending one for 2. The change goes straight from 0 to
    // 1, and controller 2 never hears of it.
    entity->SetPrimaryController(1, true);
    EXPECT_EQ(entity->GetPrimaryControllerIndex(), 1);
    EXPECT_EQ(entity->GetPreviousPrimaryControllerIndex(), 0);
    EXPECT_EQ(entity->GetFlags() & gcEntity::kControllerChangePending, 0u);
    EXPECT_EQ(TestController(*entity, 0)->m_calls, std::vector<std::string> {"OnDeselected"});
    EXPECT_EQ(TestController(*entity, 1)->m_calls, std::vector<std::string> {"OnSelected"});
    EXPECT_TRUE(TestController(*entity, 2)->m_calls.empty());

    // Going back uses up the remembered index: the primary becomes 0 and the previous one -1, so a
    // second step back has no target.
    entity->SetPreviousPrimaryController(true);
    EXPECT_EQ(entity->GetPrimaryControllerIndex(), 0);
    EXPECT_EQ(entity->GetPreviousPrimaryControllerIndex(), -1);

    // A request for the current controller withdraws a pending one.
    entity->SetPrimaryController(2, false);
    entity->SetPrimaryController(0, false);
    EXPECT_EQ(entity->GetFlags() & gcEntity::kControllerChangePending, 0u);
}

TEST_F(gcEntityTest, AChangeToAControllerThatDoesNotExistStaysPending)
{
    gcEntity* const entity = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 2), "crate01");
    entity->AddToWorld(&m_world);
    // Covers a negative index, the first one past the end and one far beyond it. Force does not
    // help: controller 0 stays primary and the request stays flagged.
    for (const int index : {-1, 2, 7}) {
        entity->SetPrimaryController(index, true);
        EXPECT_EQ(entity->GetPrimaryControllerIndex(), 0);
        EXPECT_NE(entity->GetFlags() & gcEntity::kControllerChangePending, 0u);
    }
    // The single call is the one from entering the world; a failed change must not deselect the
    // current controller.
    EXPECT_EQ(TestController(*entity, 0)->m_calls, std::vector<std::string> {"OnSelected"});
}

// Selection handlers that keep asking for the other controller would switch for ever.
TEST_F(gcEntityTest, ControllersThatKeepAskingForAnotherStopAtTheLimit)
{
    gcEntity* const entity = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 2), "crate01");
    entity->AddToWorld(&m_world);
    for (int i = 0; i < 2; ++i) {
        // Each controller asks for the other one (1 - i) from inside its own selection. The
        // request is not forced, so it is left to the change already in progress, which picks it
        // up as the next step.
        TestController(*entity, i)->m_onCall = [entity, i](const std::string& call) {
            if (call == "OnSelected") {
                entity->SetPrimaryController(1 - i, false);
            }
        };
    }
    const LogCapture log;
    entity->SetPrimaryController(1, true);
    EXPECT_TRUE(log.Contains("kept changing its primary controller"));
    // The limit ends the loop but does not drop the last request, which is still waiting.
    EXPECT_NE(entity->GetFlags() & gcEntity::kControllerChangePending, 0u);
    // The selection on entry, then 64 changes of a deselection and a selection each.
    EXPECT_EQ(TestController(*entity, 1)->m_calls.size() + TestController(*entity, 0)->m_calls.size(), 1u + 2u * 64u);
    // The hooks hold a raw pointer to the entity and ask for changes, so they are removed before
    // the entity is torn down.
    for (int i = 0; i < 2; ++i) {
        TestController(*entity, i)->m_onCall = nullptr;
    }
}

TEST_F(gcEntityTest, ResetMakesTheSubGeometriesAndParticlesOfTheTemplate)
{
    eDynamicModelTemplate* const model = eDynamicModelTemplate::New(m_scope.Pool(), nullptr);
    cManager::Add(model);
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate");
    gcEntityGeomConfig* const config = gcEntityGeomConfig::New(m_scope.Pool(), crate);
    config->SetGeomTemplate(cHandle(model));
    crate->GetSubGeoms().Add(config);
    // A null entry keeps its place: the entity gets two slots with the second one null, so the
    // indices match those of the template. The emptied particle handle below behaves the same way.
    crate->GetSubGeoms().Add(nullptr);
    crate->GetParticles().SetSize(2, cHandleT<eGeomTemplate>(model));
    crate->GetParticles()[1] = cHandleT<eGeomTemplate>();
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");

    ASSERT_EQ(entity->GetNumSubGeoms(), 2);
    ASSERT_NE(entity->GetSubGeom(0), nullptr);
    EXPECT_TRUE(entity->GetSubGeom(0)->IsA(eDynamicModel::Type()));
    EXPECT_EQ(entity->GetSubGeom(1), nullptr);
    EXPECT_EQ(entity->GetSubGeomController(0), nullptr); // not controllable
    ASSERT_EQ(entity->GetParticles().GetSize(), 2);
    ASSERT_NE(entity->GetParticles()[0], nullptr);
    // Particles are created fully transparent, unlike something that shows as soon as it exists.
    EXPECT_EQ(static_cast<eDynamicGeom*>(entity->GetParticles()[0])->GetOwnOpacity(), 0.0f);
    EXPECT_EQ(entity->GetParticles()[1], nullptr);

    // Entering the world takes the sub geometries along; they are not added separately.
    entity->AddToWorld(&m_world);
    EXPECT_EQ(entity->GetSubGeom(0)->GetWorld(), &m_world);

    // This reset happens while the entity is in the world, so it also covers removing geometries
    // that have already been added.
    crate->GetSubGeoms().RemoveAll();
    crate->GetParticles().Clear();
    entity->SetTemplate(cHandleT<gcEntityTemplate>(crate));
    EXPECT_EQ(entity->GetNumSubGeoms(), 0);
    EXPECT_EQ(entity->GetParticles().GetSize(), 0);
    // The entity goes first because its geometries were made from the model. The model has no
    // owner, so the test deletes it.
    delete entity;
    delete model;
}

// ---- Players and network ownership ----

TEST_F(gcEntityTest, APlayerControlsTheEntitiesAttachedToItsEntity)
{
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate");
    gcEntity* const hero = m_scope.MakeEntity(crate, "hero");
    gcEntity* const hose = m_scope.MakeEntity(crate, "hose");
    // Sets the link directly, without going through an attachment. It is cleared at the end of the
    // test so that neither entity is deleted while still linked.
    tEntityTestAccess::SetParentLink(*hose, hero);
    EXPECT_FALSE(hose->IsPlayerControlled(true));
    EXPECT_EQ(hose->GetPlayer(), nullptr);

    hero->SetPlayerIndex(0);
    // With false only the entity's own player index counts; with true the search goes on to the
    // parent, where the hero's index 0 is found.
    EXPECT_FALSE(hose->IsPlayerControlled(false));
    EXPECT_TRUE(hose->IsPlayerControlled(true));
    EXPECT_EQ(hose->GetPlayer(), gcPlayer::Get(0));

    // An index of its own takes precedence over the parent's, so the player is 3 and not 0.
    hose->SetPlayerIndex(3);
    EXPECT_EQ(hose->GetPlayer(), gcPlayer::Get(3));
    // The two queries differ here. Any index set on the entity counts as player controlled, but
    // the player is looked up by slot, and an index without a slot gives null instead of falling
    // back to the hero's player.
    hose->SetPlayerIndex(8); // no such slot
    EXPECT_TRUE(hose->IsPlayerControlled(false));
    EXPECT_EQ(hose->GetPlayer(), nullptr);
    tEntityTestAccess::SetParentLink(*hose, nullptr);
}

TEST_F(gcEntityTest, IsLocallyControlledFollowsTheNetworkModeAndTheClientId)
{
    struct tCase {
        uint32_t netState;
        gcEntityTemplate::gcNetworkReplication mode;
        int entityClientId;
        bool local;
    };
    // The local client id is 2 in every case. The id decides only for a replicated entity on a
    // networked client: 1 is remote and 2 is local. Without a network, or in the other modes, an
    // entity with id 1 is local all the same.
    const tCase cases[] = {
        {0, gcEntityTemplate::kReplicated, 1, true},
        {kNetState_Networked | kNetState_Client, gcEntityTemplate::kReplicated, 1, false},
        {kNetState_Networked | kNetState_Client, gcEntityTemplate::kReplicated, 2, true},
        {kNetState_Networked | kNetState_Client, gcEntityTemplate::kSimulated, 1, true},
        {kNetState_Networked | kNetState_Client, gcEntityTemplate::kSimulatedReliable, 1, true},
        {kNetState_Networked | kNetState_Client, gcEntityTemplate::kLocalOnly, 1, true},
    };
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate");
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.entityClientId);
        crate->SetNetworkReplication(c.mode);
        gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");
        tEntityTestAccess::Spawn(*entity, "Crate", c.entityClientId);
        const tNetStateScope net(c.netState, 2);
        EXPECT_EQ(entity->IsLocallyControlled(), c.local);
    }
}

TEST_F(gcEntityTest, ConstructionTakesTheLocalClientIdInLockStep)
{
    for (const uint32_t state : {0u, kNetState_LockStep}) {
        // The state has to be in place before the entity is made, since the id is read during
        // construction. Client id 3 is used only in lock step; otherwise the entity gets 0.
        const tNetStateScope net(state, 3);
        gcEntity* const entity = m_scope.MakeEntity(nullptr, "crate01");
        EXPECT_EQ(entity->GetNetClientId(), state != 0 ? 3 : 0);
    }
}

// ---- Spawning and copying ----

TEST_F(gcEntityTest, ASpawnedEntityIsADynamicInstanceNamedAfterTheTemplate)
{
    const tNetStateScope net(0, 0);
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate12");
    gcEntity* const entity = m_scope.MakeEntity(crate, "placed");
    // A client id of -1 names no client and ends up as 0 here, while the 5 passed further down is
    // kept as it is.
    tEntityTestAccess::Spawn(*entity, "Crate12", -1);
    EXPECT_TRUE(entity->IsDynamicInstance());
    EXPECT_TRUE(entity->IsLoaded());
    EXPECT_EQ(entity->GetNetClientId(), 0);
    const std::string name = entity->GetName();
    // Checks only the shape of the name: the stem "Crate" and two more characters, whose values
    // are left open.
    ASSERT_EQ(name.size(), 7u);
    EXPECT_EQ(name.substr(0, 5), "Crate");
    EXPECT_NE(entity->GetController(0), nullptr);

    tEntityTestAccess::Spawn(*entity, "Crate12", 5);
    EXPECT_EQ(entity->GetNetClientId(), 5);
}

TEST_F(gcEntityTest, ACopyTakesThePlacedSettingsAndIsBuiltAnew)
{
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate", 2);
    gcEntity* const source = m_scope.MakeEntity(crate, "source");
    source->SetInitialControllerIndex(2);
    source->SetActivationMask(cBitmask(0x5));
    // Gives the source a primary controller, so that the -1 expected of the copy shows that this
    // state is not carried over.
    source->AddToWorld(&m_world);
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3 {4.0f, 5.0f, 6.0f};
    source->GetModel().SetLocalToWorld(frame);

    // Starts without a template, so everything checked below must come from AssignCopy.
    gcEntity* const copy = m_scope.MakeEntity(nullptr, "copy");
    copy->AssignCopy(source);
    EXPECT_EQ(copy->GetTemplate(), crate);
    EXPECT_EQ(copy->GetInitialControllerIndex(), 2);
    EXPECT_EQ(copy->GetActivationMask().GetMask(), 0x5u);
    EXPECT_EQ(copy->GetNumControllers(), 2);
    // The copy builds controllers of its own from the shared template; sharing them would tie two
    // entities to the same objects.
    EXPECT_NE(copy->GetController(0), source->GetController(0));
    EXPECT_EQ(copy->GetPrimaryControllerIndex(), -1);
    EXPECT_EQ(copy->GetLocalToWorld().origin.x, 4.0f);
    // The new name comes from the template, neither from the source nor from the name the copy had
    // before.
    EXPECT_EQ(std::string(copy->GetName()).substr(0, 5), "Crate");
}

// ---- A forced change while the primary controller dispatches a message ----

// Runs its action before every script expression evaluated while it lives.
class tExpressionHook : public gcEventNotify {
public:
    explicit tExpressionHook(std::function<void()> action) : m_action(std::move(action)) {}
    // Ignores which event and expression are involved, so the action runs for every expression,
    // whichever controller it belongs to.
    void OnExpression(gcEvent*, gcExpression*) override { m_action(); }

private:
    std::function<void()> m_action;
};

// Joins the state machine helpers of StateMachineTest with a world and an entity scope. The world
// is declared first so that it is destroyed after the entities.
class gcEntityControllerChangeTest : public StateMachineTest {
protected:
    eWorld m_world;
    tEntityScope m_scope;
};

TEST_F(gcEntityControllerChangeTest, AForcedChangeWaitsWhileTheControllerDispatches)
{
    gcStateMachine* const machine = Machine("Crate Low");
    gcState* const idle = State(machine, "Idle");
    On(idle, m_attack, "attack");
    gcEntityTemplate* const crate = m_scope.MakeTemplate("Crate", 2);
    // The machine is set on the template before the entity is made, so the reset builds the
    // controller with it already in place.
    crate->GetControllers()[0]->SetStateMachine(gcEntityControllerTemplate::kLowLevel, machine);
    gcEntity* const entity = m_scope.MakeEntity(crate, "crate01");
    entity->AddToWorld(&m_world);
    gcEntityController* const controller = entity->GetController(0);
    Start(controller->GetStateInfo(gcEntityControllerTemplate::kLowLevel), machine, idle);

    // Starts as false, so the later check also proves that the hook ran during the send.
    bool sending = false;
    const tExpressionHook hook([&] {
        sending = controller->IsSending();
        // Outside a dispatch this forced call would switch at once. Here controller 0 is still
        // working through the message, so the request is only marked as pending.
        entity->SetPrimaryController(1, true);
    });
    controller->Send(gcEntityControllerTemplate::kLowLevel, m_attack, m_params, m_data);
    // The reaction to the message still runs to its end despite the request made just before it.
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"attack"});
    EXPECT_TRUE(sending);
    EXPECT_FALSE(controller->IsSending());
    // The end of the send does not carry out the change either: controller 0 is still primary and
    // the request remains flagged.
    EXPECT_EQ(entity->GetPrimaryControllerIndex(), 0);
    EXPECT_NE(entity->GetFlags() & gcEntity::kControllerChangePending, 0u);
}

} // namespace
