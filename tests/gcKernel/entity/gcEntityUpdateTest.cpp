// The frame update: the four passes around the physics step, entities joining and leaving
// the active list while the passes run, children updated through their parents, fades,
// snapping and lerping, and the velocity accessors.

#include "EntityTestSupport.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

#include "eRuntime/model/eDynamicModelTemplate.h"

#include "eRuntime/world/eWorld.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tLog = std::vector<std::string>;

// A test controller that runs the test's hook for its entity at each Update, after logging.
class tHookController : public cReflected<tHookController, tTestController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tHookController", .friendlyName = "Hook Controller", .id = 374};
    explicit tHookController(cBase* owner) : cReflected(owner) {}
    void Update(cTimeValue step) override
    {
        // The base logs first, so this entity's own Update stands in the log ahead of whatever the
        // hook sets off.
        tTestController::Update(step);
        if (s_onUpdate) {
            s_onUpdate(*GetEntity());
        }
    }
    // Shared by all hook controllers, so a hook tells entities apart by its argument. It stays
    // empty until a test sets it, and calling an empty std::function would throw.
    static inline std::function<void(gcEntity&)> s_onUpdate;
};

class tHookControllerTemplate : public cReflected<tHookControllerTemplate, tTestControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tHookControllerTemplate",
        .friendlyName = "Hook Controller Template", .id = 712};
    explicit tHookControllerTemplate(cBase* owner) : cReflected(owner) {}
    const cType* GetControllerType() const override { return tHookController::Type(); }
};

class gcEntityUpdateTest : public testing::Test {
protected:
    gcEntityUpdateTest()
    {
        // The members are built before this body runs, so the scope, both templates and the log
        // already exist here.
        hookTemplate->GetControllers().Add(tHookControllerTemplate::New(scope.Pool(), hookTemplate));
        tTestController::s_pSharedLog = &log;
    }
    // The statics go first: the hook captures a test's locals and the shared log pointer aims into
    // this fixture, so neither may outlast it. The active list is static as well, and is emptied
    // so that the next test starts with none of these entities.
    ~gcEntityUpdateTest() override
    {
        tHookController::s_onUpdate = nullptr;
        tTestController::s_pSharedLog = nullptr;
        // Walking by rising index relies on Activate(false) leaving the entries in place until
        // RemoveAllInactive drops them.
        for (int i = 0; i < gcEntity::GetNumActiveEntities(); ++i) {
            gcEntity::GetActiveEntity(i)->Activate(false);
        }
        gcEntity::RemoveAllInactive();
    }

    // An active entity of entityTemplate (the test template by default).
    gcEntity* Spawn(const char* name, gcEntityTemplate* from = nullptr)
    {
        gcEntity* const entity = scope.MakeEntity(from != nullptr ? from : entityTemplate, name);
        entity->AddToWorld(&world);
        entity->Activate(true);
        EXPECT_TRUE(entity->IsActive()) << name;
        return entity;
    }
    static tTestController& Controller(const gcEntity* entity)
    {
        // The cast is unchecked: use it only for entities whose primary controller is a
        // tTestController or derives from it.
        return *static_cast<tTestController*>(entity->GetPrimaryController());
    }
    // The update calls logged since the last call (the activation and selection calls left
    // out), those ending in suffix only when one is given.
    tLog Take(const char* suffix = nullptr)
    {
        tLog taken;
        for (const std::string& call : log) {
            // Cuts at the first dot, so "Walker.Update" gives ".Update". Entity names must
            // therefore hold no dot, and a logged call without one would make substr throw.
            const std::string ending = call.substr(call.find('.'));
            const bool updating = ending == ".Update" || ending == ".Move" || ending == ".PostPhysicsMove"
                || ending == ".OnSnappedTo";
            if (updating && (suffix == nullptr || ending == suffix)) {
                taken.push_back(call);
            }
        }
        // The whole log goes, including the calls that the suffix or the filter left out, so a
        // second Take cannot fetch them.
        log.clear();
        return taken;
    }

    // Declared ahead of lamp and so destroyed after it, since lamp's template is allocated from
    // this pool.
    cStaticMemPool geomPool {"Sub Geom Templates", 64 * 1024, 0};
    std::unique_ptr<eDynamicModelTemplate> lamp; // outlives the scope's entities, whose sub-geometries it made
    // Declared ahead of scope, so that it outlives the entities added to it.
    eWorld world;
    tEntityScope scope;
    gcEntityTemplate* entityTemplate = scope.MakeTemplate("Walker");
    gcEntityTemplate* hookTemplate = scope.MakeTemplate("Hooked", 0);
    tLog log;
};

const cTimeValue kStep {20};

TEST_F(gcEntityUpdateTest, AZeroStepChangesNothing)
{
    gcEntity* const entity = Spawn("A");
    entity->FadeIn(cTimeValue(600), false);
    Take();
    // The default cTimeValue is the zero step. The fade-in has already put the opacity at 0, and
    // it has to stay there.
    gcEntity::UpdateAll(cTimeValue());
    EXPECT_EQ(Take(), tLog {});
    EXPECT_EQ(int {entity->GetTimeAlive()}, 0);
    EXPECT_EQ(entity->GetOpacity(), 0.0f);
    EXPECT_FALSE(entity->HasActiveUpdate());
}

TEST_F(gcEntityUpdateTest, ThePassesRunLogicThenMovementThenPhysicsControllersAfterThePhysicsStep)
{
    const gcEntity* const walker = Spawn("Walker");
    const gcEntity* const body = Spawn("Body");
    static_cast<tTestController&>(Controller(body)).SetPhysicsBased(true);
    Take();
    gcEntity::UpdateAll(kStep);
    // Each pass covers all entities before the next begins: both Updates come before the first
    // Move. Being physics based does not take Body out of the Move pass; it adds the
    // PostPhysicsMove call.
    EXPECT_EQ(Take(), (tLog {"Walker.Update", "Body.Update", "Walker.Move", "Body.Move", "Body.PostPhysicsMove"}));
    for (const gcEntity* entity : {walker, body}) {
        EXPECT_TRUE(entity->HasActiveUpdate()) << entity->GetName();
        EXPECT_FALSE(entity->NeedsFinalUpdate()) << entity->GetName() << ": its final update ran";
        EXPECT_EQ(int {entity->GetTimeAlive()}, int {kStep}) << entity->GetName();
    }
}

TEST_F(gcEntityUpdateTest, AnEntityActivatedDuringTheLogicPassIsUpdatedInIt)
{
    // Made and placed in the world but not activated, so it is not on the active list when
    // UpdateAll begins; Starter's hook puts it there in the middle of the pass.
    gcEntity* const late = scope.MakeEntity(entityTemplate, "Late");
    late->AddToWorld(&world);
    Spawn("Starter", hookTemplate);
    tHookController::s_onUpdate = [late](gcEntity&) { late->Activate(true); };
    Take();
    gcEntity::UpdateAll(kStep);
    const tLog calls = Take();
    // Counted rather than compared as a whole log, so the test fixes how often Late is called but
    // not where among the others.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Late.Update"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Late.Move"), 1);
}

// Entities leaving the list while a pass walks it: each listed entity is visited once, in
// list order, and one that left is not visited.
TEST_F(gcEntityUpdateTest, EntitiesLeavingTheListDuringAPassNeitherSkipNorRepeatOthers)
{
    gcEntity* const first = Spawn("First", hookTemplate);
    Spawn("Second");
    gcEntity* const third = Spawn("Third");
    Spawn("Fourth");
    tHookController::s_onUpdate = [first, third](gcEntity& self) {
        if (&self == first) {
            // First leaves during its own Update, and Third before its turn has come. Once both
            // are removed, Second moves from index 1 to 0 and Fourth from 3 to 1, so a walk that
            // simply went on to index 1 would miss Second.
            first->Activate(false);
            third->Activate(false);
            gcEntity::RemoveAllInactive(); // the list closes up behind the walk
        }
    };
    Take();
    gcEntity::UpdateAll(kStep);
    const tLog calls = Take();
    EXPECT_EQ(tLog(calls.begin(), calls.begin() + 3), (tLog {"First.Update", "Second.Update", "Fourth.Update"}));
    // Three updates and two moves: First was updated before it left but gets no move, and Third
    // gets neither.
    EXPECT_EQ(calls.size(), 5u) << "and one move each for the second and the fourth";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Second.Move"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Fourth.Move"), 1);
}

TEST_F(gcEntityUpdateTest, AChildIsUpdatedOnlyThroughItsParent)
{
    gcEntity* const parent = Spawn("Parent");
    gcEntity* const child = Spawn("Child");
    child->AttachToParent(parent, -1, false);
    Take();
    gcEntity::UpdateAll(kStep);
    // Both entities were activated on their own, yet Child is called once in each pass, straight
    // after its parent.
    EXPECT_EQ(Take(), (tLog {"Parent.Update", "Child.Update", "Parent.Move", "Child.Move"}));

    parent->Activate(false);
    EXPECT_FALSE(child->IsActive()) << "a child is active only under an active parent";
    gcEntity::UpdateAll(kStep);
    EXPECT_EQ(Take(), tLog {});
}

TEST_F(gcEntityUpdateTest, AFadeOutThatEndsDeactivatesTheEntity)
{
    gcEntity* const entity = Spawn("A");
    // Two steps long: the first 20 of 40 ticks bring the opacity to 0.5, and the second ends the
    // fade.
    entity->FadeOut(cTimeValue(40), false);
    gcEntity::UpdateAll(kStep);
    EXPECT_TRUE(entity->IsActive());
    EXPECT_FLOAT_EQ(entity->GetOpacity(), 0.5f);
    gcEntity::UpdateAll(kStep);
    EXPECT_FALSE(entity->IsActive());
    EXPECT_FALSE(entity->WantsActivation());
    EXPECT_EQ(entity->GetFlags() & gcEntity::kFadingOut, 0u);
}

TEST_F(gcEntityUpdateTest, AFadeHandedOverKeepsTheOpacityReached)
{
    struct tCase {
        bool firstIn; // the fade under way
        cTimeValue nextLength; // the fade that follows, in the other direction
        float opacityAfter; // after one more step of 150 ticks
        uint32_t running;
    };
    // The first fade runs 300 of its 600 ticks, which leaves 0.5 in either direction. The next 150
    // ticks of a 600 tick fade move it by 0.25, up to 0.75 or down to 0.25.
    const tCase cases[] = {
        {false, cTimeValue(600), 0.75f, gcEntity::kFadingIn}, // a fade-in continues upward from 0.5
        {true, cTimeValue(600), 0.25f, gcEntity::kFadingOut},
        {true, cTimeValue(), 1.0f, 0u}, // FadeOut(0): no fade, full opacity at once
    };
    for (const tCase& test : cases) {
        gcEntity* const entity = Spawn("A");
        if (test.firstIn) {
            entity->FadeIn(cTimeValue(600), false);
        } else {
            entity->FadeOut(cTimeValue(600), false);
        }
        gcEntity::UpdateAll(cTimeValue(300));
        ASSERT_FLOAT_EQ(entity->GetOpacity(), 0.5f);
        if (test.firstIn) {
            entity->FadeOut(test.nextLength, false);
        } else {
            entity->FadeIn(test.nextLength, false);
        }
        // Read before any further step, to show that the handover itself causes no jump except
        // with a zero length.
        EXPECT_FLOAT_EQ(entity->GetOpacity(), test.nextLength > 0 ? 0.5f : 1.0f) << test.firstIn;
        gcEntity::UpdateAll(cTimeValue(150));
        EXPECT_FLOAT_EQ(entity->GetOpacity(), test.opacityAfter) << test.firstIn;
        EXPECT_EQ(entity->GetFlags() & (gcEntity::kFadingIn | gcEntity::kFadingOut), test.running) << test.firstIn;
        // Removed so that the next case's updates run without this entity.
        entity->Activate(false);
        gcEntity::RemoveAllInactive();
    }
}

TEST_F(gcEntityUpdateTest, ASubGeometryIsAttachedAndUpdatedOnceTheEntityHasLivedPastItsStartDelay)
{
    lamp.reset(eDynamicModelTemplate::New(&geomPool, nullptr));
    lamp->SetGUID(cGUID(0x5AB6u, 1u));
    ASSERT_TRUE(cManager::Add(lamp.get()));
    struct tCase {
        int delay; // ticks
        int updatesBefore; // updates of 20 ticks that leave it alone
    };
    // With delay 0 the first update attaches the geometry. With delay 40 the updates that bring
    // the life to 20 and 40 ticks leave it alone, and the third, reaching 60, attaches it.
    for (const tCase& test : {tCase {0, 0}, tCase {40, 2}}) {
        // A new template for each case: adding a second config to the same one would break the
        // expected count of one sub-geometry.
        gcEntityTemplate* const carrier = scope.MakeTemplate("Carrier");
        gcEntityGeomConfig* const config = gcEntityGeomConfig::New(scope.Pool(), carrier);
        config->SetGeomTemplate(cHandle(lamp.get()));
        config->SetStartDelay(cTimeValue(test.delay));
        carrier->GetSubGeoms().Add(config);
        gcEntity* const entity = Spawn("Carrier01", carrier);
        // Keeps the entity's opacity well below 1 (20 of 600 ticks is about 0.03), so that the
        // geometry's initial 1.0 cannot pass for an opacity handed on by the update.
        entity->FadeIn(cTimeValue(600), false);
        // The sub-geometry exists from the spawn on; the delay holds back only its attachment and
        // updates.
        ASSERT_EQ(entity->GetNumSubGeoms(), 1);
        const eDynamicGeom* const geom = static_cast<const eDynamicGeom*>(entity->GetSubGeom(0));
        ASSERT_NE(geom, nullptr);
        for (int update = 0; update < test.updatesBefore; ++update) {
            gcEntity::UpdateAll(kStep);
            EXPECT_EQ(geom->GetParent(), nullptr) << test.delay << " " << update;
            EXPECT_EQ(geom->GetSpawnOpacity(), 1.0f) << "not updated yet";
        }
        gcEntity::UpdateAll(kStep);
        EXPECT_EQ(geom->GetParent(), &entity->GetModel()) << test.delay;
        EXPECT_FLOAT_EQ(geom->GetSpawnOpacity(), entity->GetOpacity()) << "it fades with the entity";
        entity->Activate(false);
        gcEntity::RemoveAllInactive();
    }
}

TEST_F(gcEntityUpdateTest, WithoutCommonStateTheVelocityStaysZeroAndTheStepUnscaled)
{
    gcEntity* const still = scope.MakeEntity(scope.MakeTemplate("Still", 0), "Still");
    ASSERT_EQ(still->GetCommonControllerState(), nullptr);
    still->SetVelocity(mVec3 {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(still->GetVelocity(), (mVec3 {0.0f, 0.0f, 0.0f}));
    // Starts at nines, so that the zeros can only come from GetVelocity writing them.
    mVec3 copied {9.0f, 9.0f, 9.0f};
    still->GetVelocity(&copied);
    EXPECT_EQ(copied, (mVec3 {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(int {still->GetScaledStep(cTimeValue(25))}, 25);
    still->LerpTo(mOCS::Identity(), cTimeValue(60), true); // nothing to hold the request
}

TEST_F(gcEntityUpdateTest, TheCommonStateScalesTheStepAndHoldsVelocityAndMoveRequests)
{
    gcEntity* const entity = Spawn("A");
    gcEntityControllerCommonState* const state = entity->GetCommonControllerState();
    ASSERT_NE(state, nullptr);
    state->m_fDesiredUpdateTimeScale = 0.5f;
    // 25 * 0.5 is 12.5, which becomes 12.
    EXPECT_EQ(int {entity->GetScaledStep(cTimeValue(25))}, 12) << "truncated toward zero";
    state->m_fDesiredUpdateTimeScale = 1e30f; // from data
    // 25 * 1e30 is far outside the range of int, where a plain conversion from float would be
    // undefined.
    EXPECT_EQ(int {entity->GetScaledStep(cTimeValue(25))}, INT32_MAX) << "saturated";
    state->m_fDesiredUpdateTimeScale = 1.0f;
    entity->SetVelocity(mVec3 {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(entity->GetVelocity(), (mVec3 {1.0f, 2.0f, 3.0f}));

    const gcEntity* const target = Spawn("Target");
    entity->LerpTo(target, 4, cTimeValue(60), true);
    // The mask covers 0x100, 0x40 and 0x20 together, so each comparison also shows that the bits
    // of the other kind of request are clear.
    EXPECT_EQ(state->m_nFlags & 0x160u, 0x60u) << "toward the target's node, position only";
    EXPECT_EQ(state->m_nMoveNode, 4);
    entity->LerpTo(mOCS::Identity(), cTimeValue(90), false);
    EXPECT_EQ(state->m_nFlags & 0x160u, 0x100u) << "the frame request replaces the node request";
    EXPECT_EQ(state->m_nMoveNode, -1);
    EXPECT_EQ(int {state->m_tMoveRemaining}, 90);

    mOCS there = mOCS::Identity();
    there.origin = mVec3 {3.0f, 0.0f, 0.0f};
    // Empties the log, so that the Take after the snap sees only what SnapTo itself called.
    Take();
    entity->SnapTo(there, true);
    EXPECT_EQ(state->m_nFlags & 0x160u, 0u) << "a snap cancels the move request";
    EXPECT_EQ(int {state->m_tMoveRemaining}, 0);
    // The velocity was still (1, 2, 3) from above, so it is the snap that zeroes it. The new
    // origin likewise shows at once, without an update.
    EXPECT_EQ(entity->GetVelocity(), (mVec3 {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(entity->GetLocalToWorld().origin, there.origin);
    EXPECT_TRUE(entity->WasSnapped());
    EXPECT_EQ(Take(), tLog {"A.OnSnappedTo"});
    gcEntity::UpdateAll(kStep);
    EXPECT_FALSE(entity->WasSnapped()) << "until the next move";
}

} // namespace

// Outside the unnamed namespace because an explicit instantiation has to stand in a namespace
// enclosing its template, and cReflected is not a member of the unnamed one.
template class cReflected<tHookController, tTestController>;
template class cReflected<tHookControllerTemplate, tTestControllerTemplate>;
