/*
 * Exercises how entities enter and leave the static active list of gcEntity, and how destroying,
 * reviving and mass deletion work through it. Deactivating or destroying without a fade leaves the
 * entity in its slot; RemoveAllInactive later takes it off the list and deletes it if it is a
 * dynamic instance marked for destroy. The list outlives a single test, so the fixture ends with
 * that walk. Where a call may delete an entity, the tests ask a handle rather than the raw
 * pointer.
 */
#include "EntityTestSupport.h"

#include "cFoundation/object/cBaseNotify.h"

#include "eRuntime/world/eWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs its action when the object it watches is deleted, as the scripts a deletion sets off.
class tDeletionHook : public cBaseNotify {
public:
    // The action is stored before SetTarget registers the hook, so a notification finds it ready
    // to call.
    tDeletionHook(cBase* watched, std::function<void()> action) : m_action(std::move(action))
    {
        SetTarget(watched);
    }
    void OnBaseDeleted(cBase*) override { m_action(); }

private:
    std::function<void()> m_action;
};

class gcEntityActivationTest : public testing::Test {
protected:
    gcEntityActivationTest() : m_crate(m_scope.MakeTemplate("Crate")) {}
    ~gcEntityActivationTest() override
    {
        // Runs before the members are destroyed, so entities a test left inactive give up their
        // slots while the scope still exists.
        gcEntity::RemoveAllInactive();
    }

    gcEntity* Make(const char* name) { return m_scope.MakeEntity(m_crate, name); }
    // A dynamic instance, as a template spawns it.
    gcEntity* Spawn(const char* name)
    {
        // The entity starts as a placed one and is then turned into a dynamic instance, the kind
        // that RemoveAllInactive deletes and not merely unlists.
        gcEntity* const entity = Make(name);
        tEntityTestAccess::Spawn(*entity, name);
        return entity;
    }
    static bool Alive(const cHandleT<gcEntity>& entity) { return entity.Get() != nullptr; }
    static std::vector<std::string>& Calls(const gcEntity& entity)
    {
        // The cast is unchecked and needs a controller 0 of the test type, so an entity of a
        // template made with no controllers must not be passed. The reference lets a test clear
        // the record as well as read it.
        return static_cast<tTestController*>(entity.GetController(0))->m_calls;
    }

    // Members are destroyed in reverse order, so the scope goes before the world its entities were
    // added to. m_crate follows m_scope because the constructor makes it from there.
    eWorld m_world;
    tEntityScope m_scope;
    gcEntityTemplate* m_crate;
};

TEST_F(gcEntityActivationTest, AnActivatedEntityIsListedUntilTheWalkAfterItsDeactivation)
{
    gcEntity* const entity = Make("crate01");
    entity->AddToWorld(&m_world);
    // Drops what setting up recorded, so the exact comparisons below see activation calls only.
    Calls(*entity).clear();

    entity->Activate(true);
    EXPECT_TRUE(entity->IsActive());
    EXPECT_TRUE(entity->WantsActivation());
    ASSERT_EQ(gcEntity::GetNumActiveEntities(), 1);
    EXPECT_EQ(gcEntity::GetActiveEntity(0), entity);
    EXPECT_EQ(Calls(*entity), std::vector<std::string> {"OnActivated"});

    entity->Activate(true); // no change
    entity->Activate(false);
    EXPECT_FALSE(entity->IsActive());
    EXPECT_EQ(Calls(*entity), (std::vector<std::string> {"OnActivated", "OnDeactivated"}));
    // An inactive entity still counts here: Activate(false) tells the controller at once but
    // leaves the slot to the walk.
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 1);

    gcEntity::RemoveAllInactive();
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 0);
    EXPECT_EQ(entity->GetFlags() & gcEntity::kInActiveList, 0u);
    EXPECT_EQ(entity->GetPrimaryControllerIndex(), 0); // a placed entity stays
}

TEST_F(gcEntityActivationTest, AnEntityWithoutATemplateIsNotActivated)
{
    // Without a template even the wish is refused, unlike the child of an inactive parent, which
    // keeps its wish.
    gcEntity* const entity = m_scope.MakeEntity(nullptr, "bare");
    entity->Activate(true);
    EXPECT_FALSE(entity->WantsActivation());
    EXPECT_FALSE(entity->IsActive());
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 0);
}

TEST_F(gcEntityActivationTest, AChildOfAnInactiveParentOnlyWantsActivation)
{
    gcEntity* const parent = Make("truck");
    gcEntity* const child = Make("ladder");
    tEntityTestAccess::SetParentLink(*child, parent);
    child->Activate(true);
    EXPECT_TRUE(child->WantsActivation());
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 0);
    // The link was set directly, without attaching, so it is taken back the same way before the
    // entities are destroyed.
    tEntityTestAccess::SetParentLink(*child, nullptr);
}

TEST_F(gcEntityActivationTest, TheActiveListHoldsAThousandEntities)
{
    gcEntityTemplate* const prop = m_scope.MakeTemplate("Prop", 0);
    // Declared before the vector, so the pool outlives the entities made from it.
    cStaticMemPool pool {"Active List Test", 32u << 20, 0};
    std::vector<std::unique_ptr<gcEntity>> entities;
    // The bound is inclusive and makes one entity more than the list holds: indices 0 to 999 fill
    // it and index 1000 finds it full.
    for (int i = 0; i <= gcEntity::kMaxActiveEntities; ++i) {
        entities.emplace_back(gcEntity::New(&pool, nullptr));
        ASSERT_NE(entities.back(), nullptr);
        entities.back()->SetTemplate(cHandleT<gcEntityTemplate>(prop));
        entities.back()->Activate(true);
    }
    EXPECT_TRUE(gcEntity::IsActiveListFull());
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), gcEntity::kMaxActiveEntities);
    EXPECT_EQ(gcEntity::GetActiveEntity(gcEntity::kMaxActiveEntities - 1), entities[999].get());
    EXPECT_EQ(gcEntity::GetActiveEntity(gcEntity::kMaxActiveEntities), nullptr);
    EXPECT_EQ(gcEntity::GetActiveEntity(-1), nullptr);
    gcEntity& outside = *entities.back();
    // Being active does not depend on a slot: the entity left over is active without the list
    // flag.
    EXPECT_TRUE(outside.IsActive());
    EXPECT_EQ(outside.GetFlags() & gcEntity::kInActiveList, 0u);

    // Room again: the outsider joins when asked.
    entities[0].reset();
    // Deleting a listed entity frees its slot at once, with no walk needed: 1000 becomes 999.
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), gcEntity::kMaxActiveEntities - 1);
    outside.AddToActiveList();
    EXPECT_NE(outside.GetFlags() & gcEntity::kInActiveList, 0u);
    entities.clear();
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 0);
}

// ---- Destruction ----

TEST_F(gcEntityActivationTest, DestroyWithoutFadeDeactivatesAndTheWalkDeletesADynamicInstance)
{
    gcEntity* const entity = Spawn("Crate");
    entity->AddToWorld(&m_world);
    entity->Activate(true);
    const cHandleT<gcEntity> handle(entity);
    // A default time means no fade, so deactivation happens inside the call while the deletion
    // waits for the walk.
    entity->Destroy(cTimeValue());
    EXPECT_TRUE(entity->IsMarkedForDestroy());
    EXPECT_FALSE(entity->IsActive());
    EXPECT_FALSE(entity->WantsActivation());
    EXPECT_EQ(Calls(*entity).back(), "OnDeactivated");
    ASSERT_TRUE(Alive(handle));

    gcEntity::RemoveAllInactive();
    EXPECT_FALSE(Alive(handle));
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 0);
    EXPECT_EQ(gcEntity::GetFirstEntity(), nullptr);
}

TEST_F(gcEntityActivationTest, DestroyWithAFadeKeepsTheEntityActive)
{
    gcEntity* const entity = Spawn("Crate");
    entity->Activate(true);
    entity->Destroy(cTimeValue(300));
    EXPECT_TRUE(entity->IsMarkedForDestroy());
    EXPECT_TRUE(entity->IsActive());
    // The walk passes over the entity although it is marked for destroy, because it stays active
    // while its fade of 300 runs.
    gcEntity::RemoveAllInactive();
    EXPECT_EQ(gcEntity::GetActiveEntity(0), entity);
}

TEST_F(gcEntityActivationTest, ASecondDestroyAfterOneWithoutFadeDoesNothing)
{
    gcEntity* const entity = Make("crate01");
    // The entity was never activated, yet Destroy lists it. The walk then unlists it without
    // deleting it, since it is a placed one, and the second Destroy must not list it again.
    entity->Destroy(cTimeValue());
    EXPECT_EQ(gcEntity::GetActiveEntity(0), entity); // listed so that the walk sees it
    gcEntity::RemoveAllInactive();
    ASSERT_EQ(gcEntity::GetNumActiveEntities(), 0);
    entity->Destroy(cTimeValue());
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 0);
    entity->Activate(true); // marked for destroy: refused
    EXPECT_FALSE(entity->WantsActivation());
}

TEST_F(gcEntityActivationTest, ReviveBringsBackAPlacedEntityOnly)
{
    gcEntity* const placed = Make("crate01");
    placed->AddToWorld(&m_world);
    placed->Activate(true);
    placed->Destroy(cTimeValue());
    // Revived before a walk has run, so the destroy mark and the deactivation are both undone
    // while the entity is still listed.
    placed->Revive(true);
    EXPECT_FALSE(placed->IsMarkedForDestroy());
    EXPECT_TRUE(placed->IsActive());
    EXPECT_EQ(placed->GetPrimaryControllerIndex(), 0);
    EXPECT_EQ(Calls(*placed).back(), "OnActivated");

    gcEntity* const spawned = Spawn("Crate");
    spawned->Activate(true);
    spawned->Destroy(cTimeValue(300));
    const uint32_t flags = spawned->GetFlags();
    spawned->Revive(true);
    // The whole flag word is compared, so neither the destroy mark nor the fade of a dynamic
    // instance may change.
    EXPECT_EQ(spawned->GetFlags(), flags);
}

// The removal of one entity may set off scripts that delete, destroy and spawn others: the
// walk still removes every entity that was inactive when it began, and leaves those made
// inactive meanwhile to the next walk.
TEST_F(gcEntityActivationTest, RemoveAllInactiveWalksASnapshotOfTheList)
{
    gcEntity* const keeper = Make("keeper"); // active, deleted by the scripts
    gcEntity* const doomed = Spawn("Crate"); // dynamic, destroyed: deleted by the walk
    gcEntity* const idle = Make("idle"); // inactive
    gcEntity* const late = Make("late"); // destroyed by the scripts
    const cHandleT<gcEntity> keeperHandle(keeper);
    keeper->Activate(true);
    doomed->Activate(true);
    idle->Activate(true);
    doomed->Destroy(cTimeValue());
    idle->Activate(false);
    ASSERT_EQ(gcEntity::GetNumActiveEntities(), 3);

    // Fires inside the walk, when doomed is deleted. The list then loses keeper and gains late
    // while the walk is under way: of the three listed, doomed, idle and keeper go, and late is
    // the one left.
    const tDeletionHook scripts(doomed, [&] {
        delete keeper;
        late->Destroy(cTimeValue());
    });
    gcEntity::RemoveAllInactive();
    EXPECT_FALSE(Alive(keeperHandle));
    EXPECT_EQ(idle->GetFlags() & gcEntity::kInActiveList, 0u);
    ASSERT_EQ(gcEntity::GetNumActiveEntities(), 1);
    EXPECT_EQ(gcEntity::GetActiveEntity(0), late);

    gcEntity::RemoveAllInactive();
    EXPECT_EQ(gcEntity::GetNumActiveEntities(), 0);
}

TEST_F(gcEntityActivationTest, DestroyAllDynamicTakesTheDynamicInstancesOnly)
{
    gcEntity* const placed = Make("crate01");
    gcEntity* const spawned = Spawn("Crate");
    for (gcEntity* entity : {placed, spawned}) {
        entity->AddToWorld(&m_world);
        entity->Activate(true);
    }
    const cHandleT<gcEntity> spawnedHandle(spawned);
    gcEntity::DestroyAllDynamic();
    EXPECT_FALSE(Alive(spawnedHandle));
    EXPECT_TRUE(placed->IsActive());
    EXPECT_EQ(gcEntity::GetFirstEntity(), placed);
    // The entities form a closed ring, so the last one left is its own successor.
    EXPECT_EQ(placed->GetNextEntity(), placed);
}

TEST_F(gcEntityActivationTest, DestroyAllTakesTheEntitiesOfTemplatesInThePool)
{
    // This template comes from the global pool, so DestroyAll with the scope's pool must spare its
    // entity even though the scope made that entity.
    gcEntityTemplate* const other = gcEntityTemplate::New(cMemPool::GetGlobalPool(), nullptr);
    cManager::Add(other);
    gcEntity* const ofScope = Spawn("Crate");
    gcEntity* const ofOther = m_scope.MakeEntity(other, "other");
    for (gcEntity* entity : {ofScope, ofOther}) {
        entity->AddToWorld(&m_world);
        entity->Activate(true);
    }
    const cHandleT<gcEntity> ofScopeHandle(ofScope);
    gcEntity::DestroyAll(m_scope.Pool());
    EXPECT_FALSE(Alive(ofScopeHandle));
    EXPECT_TRUE(ofOther->IsActive());
    // The entity goes before the template it was made from.
    delete ofOther;
    delete other;
}

} // namespace
