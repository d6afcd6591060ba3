// Entity Activate: each action on one entity (fades, destruction, revival, a simulated
// body's sleep), the entity it leaves alone, mask mode over the map's and the loaded
// regions' entities, the editor's mode and action rules, its listing and the order of its
// stored block.

#include "../entity/controller/ControllerTestSupport.h"
#include "../map/RegionTestSupport.h"
#include "../value/EntityValueTestSupport.h"

#include "gcKernel/action/gcDoEntityActivate.h"
#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"

#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/controller/eSimulatedController.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EntityActivate = gcDoEntityActivate;

std::string ListingOf(const EntityActivate& action)
{
    return ValueText(action);
}

// One entity at a time: crates of a test controller, and a ball whose model carries a
// rigid-body controller of one 4 kg body.
class gcDoEntityActivateTest : public tControllerTest {
protected:
    // A new action starts in mask mode, so the mode is switched here for the tests on single
    // entities. The entity is never set: an untouched action already stands for the initiator, as
    // its listing shows.
    gcDoEntityActivateTest() { m_action->SetMode(EntityActivate::kSpecificEntity); }
    ~gcDoEntityActivateTest() override
    {
        delete m_action;
        gcEntity::RemoveAllInactive();
    }

    // The crate comes back active. A test that needs an inactive one has to deactivate it itself.
    gcEntity* Crate(const char* name)
    {
        gcEntity* const crate = Spawn(m_crateTemplate, name);
        crate->Activate(true);
        return crate;
    }
    // Builds the model's physics from the bottom up: a sphere of radius 0.5 on the root node, a 4
    // kg body config with the same name as the shape, and the controller template that holds the
    // config. The entity template then gets the matching game controller.
    gcEntity* Ball()
    {
        eSphereShape* const shape = eSphereShape::New(&m_pool, nullptr);
        shape->SetName(cName("Ball"));
        shape->SetRadius(0.5f);
        shape->SetNodeIndex(kRootNode);
        shape->SetLocalFrame(mOCS::Identity());
        m_mesh->EditCollisionShapes().Add(shape);
        eRigidBodyControllerTemplate* const physics = eRigidBodyControllerTemplate::New(&m_pool, m_modelTemplate);
        eRigidBodyControllerConfig* const config = eRigidBodyControllerConfig::New(&m_pool, physics);
        config->SetConfigName(cName("Ball"));
        config->SetMass(4.0f);
        physics->GetBodyConfigs().Add(config);
        m_modelTemplate->GetPhysicsControllerTemplates().Add(physics);
        // Reset comes after the shape and the physics template are in place and before the ball is
        // spawned, so the entity's model is made from the complete template.
        m_modelTemplate->Reset(&m_pool, false);
        gcEntityTemplate* const ballTemplate = MakeWalkerTemplate("Ball", 0);
        AddController<gcRigidBodyControllerTemplate>(*ballTemplate);
        gcEntity* const ball = Spawn(ballTemplate, "ball01");
        ball->Activate(true);
        return ball;
    }
    // Stores a constant as the fade time. Clearing the value is a different state from a constant
    // of zero, and the table below uses clearing for its cases without a fade.
    void FadeOver(float seconds) { m_action->GetFadeTime() = tConstant::Make(&m_pool, seconds); }
    // Evaluates the action with the given entity as the event's initiator. Null gives a frame that
    // has no entity to act on, for which the action answers 0.
    float Run(gcEntity* initiator)
    {
        const tInitiatorFrame frame(initiator);
        return m_action->Evaluate();
    }
    static bool Fading(const gcEntity& entity, uint32_t direction) { return (entity.GetFlags() & direction) != 0; }

    gcEntityTemplate* m_crateTemplate = MakeWalkerTemplate("Crate");
    EntityActivate* m_action = EntityActivate::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityActivateTest, EachActionChangesTheEntityAsItsFadeTimeSays)
{
    // The last three fields are the state expected right after the call, before any time passes:
    // active, marked for destruction, and which fade flag is set.
    struct tCase {
        const char* what;
        EntityActivate::gcActivationAction action;
        bool hasFade;
        float seconds;
        bool startsActive;
        bool active;
        bool marked;
        uint32_t fading;
    };
    // A fade of 0.5 s leaves the entity active with a fade flag set, while 0.001 s or a negative
    // time acts at once and sets no flag. Destroying over 0.5 s marks the entity immediately
    // although it is still active. Activation takes effect at once even when it fades in. The
    // value 9 changes nothing, yet the action still answers 1.
    const tCase cases[] = {
        {"activate", EntityActivate::kActivate, false, 0.0f, false, true, false, 0},
        {"activate over half a second", EntityActivate::kActivate, true, 0.5f, false, true, false, gcEntity::kFadingIn},
        {"deactivate at once", EntityActivate::kDeactivate, false, 0.0f, true, false, false, 0},
        {"deactivate under a tick", EntityActivate::kDeactivate, true, 0.001f, true, false, false, 0},
        {"deactivate over half a second", EntityActivate::kDeactivate, true, 0.5f, true, true, false, gcEntity::kFadingOut},
        {"deactivate over a negative time", EntityActivate::kDeactivate, true, -1.0f, true, false, false, 0},
        {"destroy at once", EntityActivate::kDestroy, false, 0.0f, true, false, true, 0},
        {"destroy over half a second", EntityActivate::kDestroy, true, 0.5f, true, true, true, gcEntity::kFadingOut},
        {"destroy over a negative time", EntityActivate::kDestroy, true, -1.0f, true, false, true, 0},
        {"an action the table lacks", static_cast<EntityActivate::gcActivationAction>(9), false, 0.0f, true, true, false, 0},
    };
    int made = 0;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new crate with its own name, crate1 to crate10, so flags left by one
        // case cannot reach the next.
        gcEntity* const crate = Crate(("crate" + std::to_string(++made)).c_str());
        if (!c.startsActive) {
            crate->Activate(false);
        }
        m_action->SetAction(c.action);
        if (c.hasFade) {
            FadeOver(c.seconds);
        } else {
            // The action is shared by the cases. Without this, the 0.5 s of the second case would
            // still apply to the third, which expects to deactivate at once.
            m_action->GetFadeTime().Clear();
        }
        EXPECT_EQ(Run(crate), 1.0f);
        EXPECT_EQ(crate->IsActive(), c.active);
        EXPECT_EQ(crate->IsMarkedForDestroy(), c.marked);
        // Both fade bits are compared together, so a fade in the wrong direction fails as well as
        // an absent one.
        EXPECT_EQ(crate->GetFlags() & (gcEntity::kFadingIn | gcEntity::kFadingOut), c.fading);
    }
}

TEST_F(gcDoEntityActivateTest, ReviveBringsADestroyedEntityBack)
{
    gcEntity* const crate = Crate("crate01");
    // A zero time destroys the crate at once. It can still be revived because the inactive
    // entities are not removed until the fixture is torn down, which also keeps the pointer valid.
    crate->Destroy(cTimeValue());
    ASSERT_FALSE(crate->IsActive());
    m_action->SetAction(EntityActivate::kRevive);
    EXPECT_EQ(Run(crate), 1.0f);
    EXPECT_FALSE(crate->IsMarkedForDestroy());
    EXPECT_TRUE(crate->IsActive());
}

TEST_F(gcDoEntityActivateTest, TheRigidBodyActionsPutASimulatedControllerToSleepAndWakeIt)
{
    gcEntity* const ball = Ball();
    ePhysicsController* const physics = ball->GetModel().GetCurrentPhysicsController();
    ASSERT_NE(physics, nullptr);
    // The type is checked before the cast below, which does no check of its own.
    ASSERT_TRUE(physics->IsA(eSimulatedController::Type()));
    eSimulatedController& simulated = *static_cast<eSimulatedController*>(physics);
    // Starts the body awake, so that the sleep seen after the first run is the action's doing.
    simulated.ForceSleepState(false);

    m_action->SetAction(EntityActivate::kRigidBodySleep);
    EXPECT_EQ(Run(ball), 1.0f);
    EXPECT_TRUE(simulated.IsSleeping());
    m_action->SetAction(EntityActivate::kRigidBodyWakeUp);
    EXPECT_EQ(Run(ball), 1.0f);
    EXPECT_FALSE(simulated.IsSleeping());

    // A crate's template has no rigid-body controller, so its model has no physics controller at
    // all. The action accepts that and still answers 1.
    gcEntity* const crate = Crate("crate01");
    ASSERT_EQ(crate->GetModel().GetCurrentPhysicsController(), nullptr);
    m_action->SetAction(EntityActivate::kRigidBodySleep);
    EXPECT_EQ(Run(crate), 1.0f) << "without a simulated controller nothing sleeps";
}

TEST_F(gcDoEntityActivateTest, AnEntityNotFoundOrControlledElsewhereIsLeftAloneWithZero)
{
    gcEntity* const crate = Crate("crate01");
    m_action->SetAction(EntityActivate::kDeactivate);
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    EXPECT_EQ(Run(nullptr), 0.0f);

    // The crate belongs to client 3 while the scope below sets up a networked client with the
    // number 1, so it is not locally controlled. The scope has to last until the action has run.
    crate->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    ASSERT_FALSE(crate->IsLocallyControlled());
    EXPECT_EQ(Run(crate), 0.0f);
    EXPECT_TRUE(crate->IsActive());
}

TEST_F(gcDoEntityActivateTest, MaskModeWithoutAMapAnswersZero)
{
    // The mask set below is not empty, so the zero can only come from the absent map. With a map,
    // even an empty mask answers 1.
    ASSERT_EQ(gcMap::Get(), nullptr);
    m_action->SetMode(EntityActivate::kMask);
    m_action->SetActivationMask(cBitmask(1u));
    EXPECT_EQ(Run(nullptr), 0.0f);
}

TEST_F(gcDoEntityActivateTest, TheEditorShowsAndKeepsOnlyWhatTheModeAndActionUse)
{
    // Looks at an untouched action, because the fixture has already changed the mode of m_action.
    EntityActivate* const fresh = EntityActivate::New(&m_pool, nullptr);
    EXPECT_EQ(fresh->GetMode(), EntityActivate::kMask);
    EXPECT_EQ(fresh->GetAction(), EntityActivate::kActivate);
    EXPECT_EQ(fresh->GetActivationMask().GetMask(), 0u);
    delete fresh;

    std::vector<std::string> names;
    for (const cPropertyDesc* record = EntityActivate::Properties()->GetFirst(); record != nullptr;
         record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Action", "Mode", "Entity", "ActivationMask", "FadeTime"}));
    const cPropertyDesc& mode = *EntityActivate::Properties()->FindProperty("Mode");
    const cPropertyDesc& action = *EntityActivate::Properties()->FindProperty("Action");
    const cPropertyDesc& entity = *EntityActivate::Properties()->FindProperty("Entity");
    const cPropertyDesc& mask = *EntityActivate::Properties()->FindProperty("ActivationMask");
    const cPropertyDesc& fade = *EntityActivate::Properties()->FindProperty("FadeTime");

    // A mask that is not zero, so that its clearing can be seen. The value is set through the
    // property record and the action is then notified, as an edit would do; the mask no longer
    // applies and drops to 0.
    m_action->SetActivationMask(cBitmask(6u));
    ASSERT_TRUE(mode.SetValue(*m_action, int32_t {EntityActivate::kSpecificEntity}));
    mode.NotifyChanged(*m_action);
    EXPECT_EQ(m_action->GetActivationMask().GetMask(), 0u);
    EXPECT_TRUE(entity.IsApplicable(*m_action));
    EXPECT_FALSE(mask.IsApplicable(*m_action));

    // The way back: returning to mask mode resets the entity to none, so a value hidden by the
    // mode does not stay behind.
    m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    ASSERT_TRUE(mode.SetValue(*m_action, int32_t {EntityActivate::kMask}));
    mode.NotifyChanged(*m_action);
    EXPECT_EQ(m_action->GetEntity().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kNone));
    EXPECT_FALSE(entity.IsApplicable(*m_action));
    EXPECT_TRUE(mask.IsApplicable(*m_action));

    for (const EntityActivate::gcActivationAction kept :
        {EntityActivate::kActivate, EntityActivate::kDeactivate, EntityActivate::kDestroy}) {
        // The fade time is set again on each pass, so the check does not rest on what an earlier
        // action left there.
        FadeOver(1.0f);
        ASSERT_TRUE(action.SetValue(*m_action, int32_t {kept}));
        action.NotifyChanged(*m_action);
        EXPECT_NE(m_action->GetFadeTime().Get(), nullptr) << kept;
        EXPECT_TRUE(fade.IsApplicable(*m_action)) << kept;
    }
    // These three have no use for a fade, so choosing one of them both hides the property and
    // drops the value it held.
    for (const EntityActivate::gcActivationAction dropped :
        {EntityActivate::kRevive, EntityActivate::kRigidBodyWakeUp, EntityActivate::kRigidBodySleep}) {
        FadeOver(1.0f);
        ASSERT_TRUE(action.SetValue(*m_action, int32_t {dropped}));
        action.NotifyChanged(*m_action);
        EXPECT_EQ(m_action->GetFadeTime().Get(), nullptr) << dropped;
        EXPECT_FALSE(fade.IsApplicable(*m_action)) << dropped;
    }
}

TEST_F(gcDoEntityActivateTest, TheListingNamesTheEntityOrTheGroupsTheActionAndTheFade)
{
    struct tCase {
        EntityActivate::gcActivationMode mode;
        EntityActivate::gcActivationAction action;
        unsigned int mask;
        bool hasFade;
        const char* text;
    };
    const tCase cases[] = {
        {EntityActivate::kSpecificEntity, EntityActivate::kDeactivate, 0, true,
            "<Initiator>.Deactivate( over 0.500 seconds )"},
        {EntityActivate::kSpecificEntity, EntityActivate::kRevive, 0, true, "<Initiator>.Revive( )"},
        {EntityActivate::kSpecificEntity, EntityActivate::kActivate, 0, false, "<Initiator>.Activate( )"},
        {EntityActivate::kMask, EntityActivate::kActivate, 5, false, "EntityActivate( 1, 3 )"},
        {EntityActivate::kMask, EntityActivate::kDestroy, 2, true, "EntityDestroy( 2, over 0.500 seconds )"},
        {EntityActivate::kMask, EntityActivate::kRigidBodySleep, 0, false, "EntityRigidBodySleep( <none> )"},
        {EntityActivate::kMask, static_cast<EntityActivate::gcActivationAction>(9), 1, false, "Entity??" "?( 1 )"},
    };
    for (const tCase& c : cases) {
        // A new action for each case, so a fade time from the case before is not listed. Its
        // entity is left at the default, which prints as <Initiator>.
        EntityActivate* const action = EntityActivate::New(&m_pool, nullptr);
        action->SetMode(c.mode);
        action->SetAction(c.action);
        action->SetActivationMask(cBitmask(c.mask));
        if (c.hasFade) {
            action->GetFadeTime() = tConstant::Make(&m_pool, 0.5f);
        }
        EXPECT_EQ(ListingOf(*action), c.text);
        delete action;
    }
}

TEST_F(gcDoEntityActivateTest, ItsBlockHoldsEntityMaskActionFadeTimeAndModeInThatOrderAndNoOlderBlockIsRead)
{
    gcDesiredEntity& entity = *gcDesiredEntity::New(&m_pool, nullptr);
    entity.SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant3));
    gcDesiredValue fade(nullptr);
    fade = tConstant::Make(&m_pool, 2.5f);
    // The writer below captures this by reference, so changing it later makes the same writer
    // produce a block of another version.
    unsigned int version = EntityActivate::kVersion;
    const auto write = [&](cFile& file) {
        cWriteBlock block(file, version);
        // The cast and the qualified name together write just the base action's part, ahead of the
        // fields of this class.
        static_cast<const gcAction&>(*m_action).gcAction::Write(file);
        entity.Write(file);
        // The values differ from a new action's empty mask, kActivate and kMask, so a field that
        // was skipped or read out of order shows up in the checks.
        block.Write(0x0Au);
        block.Write(int32_t {EntityActivate::kRevive});
        fade.Write(block);
        block.Write(int32_t {EntityActivate::kSpecificEntity});
    };
    EntityActivate* const read = EntityActivate::New(&m_pool, nullptr);
    EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("activate.dat"), write,
        [&](cFile& file) { return read->Read(file, &m_pool); }));
    EXPECT_EQ(read->GetEntity().GetHelper(), entity.GetHelper());
    EXPECT_EQ(read->GetActivationMask().GetMask(), 0x0Au);
    EXPECT_EQ(read->GetAction(), EntityActivate::kRevive);
    EXPECT_FLOAT_EQ(read->GetFadeTime().Evaluate(), 2.5f);
    EXPECT_EQ(read->GetMode(), EntityActivate::kSpecificEntity);
    delete read;

    // Same writer and same fields, with the version lowered by one, so a refusal can only be due
    // to the version number.
    version = EntityActivate::kVersion - 1;
    EntityActivate* const older = EntityActivate::New(&m_pool, nullptr);
    const LogCapture log;
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("older.dat"), write,
        [&](cFile& file) { return older->Read(file, &m_pool); }))
        << "only version " << EntityActivate::kVersion << " is read";
    delete older;
    delete &entity;
}

// Mask mode walks the map's own entities, then those of the loaded regions.
class gcDoEntityActivateMaskTest : public RegionTest {
protected:
    // Puts a crate template with a test controller into the map's own template group. The action
    // keeps its default mask mode, so no test in this class sets the mode.
    gcDoEntityActivateMaskTest()
    {
        cGroup* const templates = m_map.GetGroup(gcMap::kEntityTemplates);
        m_crate = gcEntityTemplate::New(PoolOf(), templates);
        EXPECT_TRUE(templates->AddObject(m_crate, cGUID(0xE7, 1), false, true));
        m_crate->GetControllers().Add(tTestControllerTemplate::New(PoolOf(), m_crate));
        MarkLoaded(*m_crate);
    }
    ~gcDoEntityActivateMaskTest() override
    {
        delete m_action;
        // Destroying with a zero time deactivates an entity at once and so can shorten the active
        // list. Counting down keeps the lower indices valid. The destroyed entities are removed
        // afterwards, and the queued messages are processed last, while the map of the base
        // fixture still exists.
        for (int i = gcEntity::GetNumActiveEntities() - 1; i >= 0; --i) {
            gcEntity::GetActiveEntity(i)->Destroy(cTimeValue());
        }
        gcEntity::RemoveAllInactive();
        gcEntity::ProcessQueuedMessages();
    }

    // The pool the map itself was allocated from, so the template lives in the same memory as its
    // map.
    cMemPool* PoolOf() const { return cMemPool::GetPoolFromPtr(&m_map); }
    // An active entity of the crate in group (of the map or of a region), with mask.
    gcEntity& Place(cGroup* group, uint32_t id, unsigned int mask)
    {
        // The pool is looked up from the group, so an entity of a region is allocated where that
        // region's group lives and not in the map's pool by default.
        gcEntity* const entity = gcEntity::New(cMemPool::GetPoolFromPtr(group), group);
        EXPECT_TRUE(group->AddObject(entity, cGUID(0xE8, id), false, true));
        entity->SetTemplate(cHandleT<gcEntityTemplate>(m_crate));
        entity->SetActivationMask(cBitmask(mask));
        entity->AddToWorld(m_map.GetWorld());
        // Activation comes last, once the entity has its template, its mask and a world. The check
        // that follows makes sure that each case starts out active.
        entity->Activate(true);
        EXPECT_TRUE(entity->IsActive());
        return *entity;
    }

    // Declared before m_action, which is allocated from it when the members are initialised.
    cDynamicMemPool m_pool {"Activate Test", 1u << 20, 0};
    gcEntityTemplate* m_crate = nullptr;
    EntityActivate* m_action = EntityActivate::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityActivateMaskTest, EveryEntitySharingAGroupIsActedOnInTheMapAndItsLoadedRegions)
{
    cGroup* const mapEntities = m_map.GetGroup(gcMap::kEntities);
    gcRegion& first = *m_map.CreateRegion(Guid(1), 0, true);
    gcRegion& second = *m_map.CreateRegion(Guid(2), 1, true);
    // A case places one entity: its group, its mask and whether another client controls it. The
    // last field tells if the run with mask 0x5 should deactivate it.
    struct tCase {
        cGroup* group;
        unsigned int mask;
        bool elsewhere;
        bool deactivated;
    };
    // An entity matches when its mask and 0x5 share a bit. So 0x1, 0x3 and 0x4 match, while 0x2,
    // 0x8 and 0x0 do not. The fifth entity has a matching mask but is left alone because another
    // client controls it.
    const tCase cases[] = {
        {mapEntities, 0x1, false, true},
        {mapEntities, 0x2, false, false},
        {mapEntities, 0x3, false, true},
        {mapEntities, 0x0, false, false},
        {mapEntities, 0x1, true, false}, // controlled elsewhere
        {first.GetGroup(gcRegion::kEntities), 0x1, false, true},
        {second.GetGroup(gcRegion::kEntities), 0x4, false, true},
        {second.GetGroup(gcRegion::kEntities), 0x8, false, false},
    };
    std::vector<gcEntity*> entities;
    for (const tCase& c : cases) {
        // The ids run from 1 across the map and both regions, so no two entities get the same
        // GUID.
        gcEntity& entity = Place(c.group, static_cast<uint32_t>(entities.size() + 1), c.mask);
        if (c.elsewhere) {
            entity.SetNetClientId(3, nwConnectionHandle());
        }
        entities.push_back(&entity);
    }

    m_action->SetAction(EntityActivate::kDeactivate);
    // Answering 1 tells that the map was walked, not that an entity was found: the loop below sees
    // every one of them still active.
    EXPECT_EQ(m_action->Evaluate(), 1.0f) << "a new action's empty mask matches nothing";
    for (const gcEntity* entity : entities) {
        EXPECT_TRUE(entity->IsActive());
    }

    m_action->SetActivationMask(cBitmask(0x5u));
    {
        // The network state is limited to this block, so it covers the run and has ended before
        // the checks and the teardown. Entities that were given no client id still count as
        // locally controlled in it.
        const tNetStateScope net(kNetState_Networked | kNetState_Client, 0);
        EXPECT_EQ(m_action->Evaluate(), 1.0f);
    }
    // The entities were added in table order, so one index serves both lists.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(entities[i]->IsActive(), !cases[i].deactivated) << "entity " << i;
    }
}

} // namespace
