// Entity Spawn: where the instance goes for each location, the source node it launches from,
// the aim within its tolerances, the spread and the initial orientation, what a failed spawn
// leaves behind (nothing, and an empty temporary slot), the editor's reset when Location
// changes, the text, and the stored forms old and new.

#include "EntitySpawnOldBlocks.h"

#include "../ScriptDataTestSupport.h"
#include "../entity/controller/CreatureTestSupport.h"

#include "gcKernel/action/gcDoEntitySpawn.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/nav/ePoint.h"

#include "mAlgebra/mAngle.h"

#include "cFoundation/memory/cMemBlockAllocation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using EntitySpawn = gcDoEntitySpawn;
using EntityHelper = gcDesiredEntityHelper;

// The heading (degrees, from +y towards -x) of a direction.
float HeadingOfDirection(const mVec3& v)
{
    // The minus on x makes a turn to the left positive: +y gives 0 and (-10, 0, 0) gives atan2(10,
    // 0), which is 90. The result lies within -180 to 180, and a vertical direction has no
    // meaningful heading, as its x and y are both near zero.
    return std::atan2(-v.x, v.y) * mAngle::kRadToDeg;
}
float PitchOf(const mVec3& v)
{
    // Dividing by the length lets velocities of any speed be passed in. The vector must not be
    // zero, as the division would then have no usable result.
    return std::asin(v.z / std::sqrt(v.Dot(v))) * mAngle::kRadToDeg;
}

class gcDoEntitySpawnTest : public ScriptDataTest {
protected:
    static constexpr float kSpeed = 10.0f;

    gcDoEntitySpawnTest() { m_params.initiator = m_source; }
    // The body runs before the members are destroyed, so the instances go while the scene that
    // holds their template and source still exists. The block object is declared ahead of the
    // delete and so outlives it within each pass.
    ~gcDoEntitySpawnTest() override
    {
        for (gcEntity* instance : m_spawned) {
            const cMemBlockAllocation block(instance, true);
            delete instance;
        }
    }

    // A spawn of the shot template from the initiator at kSpeed, its instance kept in
    // <TempObject1>.
    EntitySpawn* MakeSpawn()
    {
        // Location, source entity and target are left as New sets them, and most tests rely on
        // that default to launch from the initiator. Each call gives a separate action, so
        // settings made for one case do not reach the next.
        EntitySpawn* const action = Own(EntitySpawn::New(&m_pool, nullptr));
        action->GetTemplate().SetHelper(gcDesiredEntityTemplateHelper(cHandleT<gcEntityTemplate>(m_shotTemplate)));
        action->GetInitialSpeed() = Number(kSpeed);
        action->SetAssignToTemp(true, gcEventStackData::kTempObject1);
        return action;
    }
    gcValNumber* Number(float value) { return gcValNumber::Make(&m_pool, value); }

    // The action's result inside the event's frame; the instance it made comes back in
    // Spawned() and is deleted with the fixture.
    float Run(const EntitySpawn& action)
    {
        // Evaluate takes no arguments, so the initiator, the event location and the temporary
        // slots reach it through this frame, which lasts until Run returns.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        const float result = action.Evaluate();
        if (gcEntity* const made = Spawned()) {
            // The destructor deletes each entry, so an instance may be listed only once. If the
            // slot still held the instance of an earlier run, a second entry would delete it
            // twice.
            if (std::find(m_spawned.begin(), m_spawned.end(), made) == m_spawned.end()) {
                m_spawned.push_back(made);
            }
        }
        return result;
    }
    // Index 0 is the slot that kTempObject1 in MakeSpawn writes to. The cast is unchecked, so
    // nothing but an entity or null may be put there.
    gcEntity* Spawned() const { return static_cast<gcEntity*>(m_data.tempObjects[0]); }

    ePoint* MakePoint(const mVec3& at)
    {
        ePoint* const point = MakeLive<ePoint>("Point");
        point->SetFrame(mOCS(at, mBasis::Identity()));
        return point;
    }
    // Aims action at a point at heading h and pitch p (degrees) from the source, 10 away.
    void AimAt(EntitySpawn& action, float h, float p)
    {
        const float hr = h * mAngle::kDegToRad;
        const float pr = p * mAngle::kDegToRad;
        // This is the inverse of HeadingOfDirection and PitchOf: h 90, p 0 gives (-1, 0, 0) and h
        // 0, p 90 gives (0, 0, 1). The angles are taken about the world axes and match angles from
        // the source only because it faces +y without pitch.
        const mVec3 d(-std::sin(hr) * std::cos(pr), std::cos(hr) * std::cos(pr), std::sin(pr));
        mVec3 at = SourceFrame().origin;
        at.AddScaled(d, 10.0f);
        action.SetTargetType(EntitySpawn::kTargetPoint);
        action.GetTargetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(MakePoint(at))));
    }
    const mOCS& SourceFrame() const { return m_source->GetLocalToWorld(); }
    // The used size of this pool, compared before and after a run, shows whether a failed spawn
    // left an instance behind.
    cMemPool* Instances() const { return gcGame::Get()->GetDynamicInstancesPool(); }

    // Members are built in the order declared, so the scene must stay ahead of the template and
    // the source that are made from it. The constructor body then finds m_source ready to become
    // the initiator.
    tCreatureScene m_scene;
    gcEntityTemplate* const m_shotTemplate = m_scene.Scope().MakeTemplate("Shot");
    gcEntity* const m_source = m_scene.MakeCreature<tTestControllerTemplate>("Launcher", mVec3(0.0f, 0.0f, 1.0f), false);
    std::vector<gcEntity*> m_spawned;
};

// The node named on the action comes first, then the one named on the template, then the model's
// own origin. Only an empty name passes on to the next choice: with "NoSuchNode" on the action the
// spawn fails even though the template names the existing "Head".
TEST_F(gcDoEntitySpawnTest, FromEntityLaunchesFromTheNamedNodeTheTemplatesNodeOrTheModel)
{
    const eDynamicModel& model = m_source->GetModel();
    const int head = model.GetSubObjectIndex(cName("Head"), 0);
    // A negative index means the model has no such node, and the expected position below could not
    // be worked out from it.
    ASSERT_GE(head, 0);
    mOCS headFrame;
    model.GetSubObjectToWorld(head, &headFrame);
    struct tCase {
        const char* node;
        const char* spawnFromNode;
        const mVec3* at; // null: the spawn fails
    };
    const tCase cases[] = {
        {"Head", "", &headFrame.origin},
        {"", "Head", &headFrame.origin},
        {"", "", &SourceFrame().origin},
        {"NoSuchNode", "Head", nullptr},
        {"", "NoSuchNode", nullptr},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string(c.node) + "/" + c.spawnFromNode);
        // All cases share one template, so the name is written on every pass, the empty one
        // included, to replace what the previous case left.
        m_shotTemplate->SetSpawnFromNode(cName(c.spawnFromNode));
        EntitySpawn* const action = MakeSpawn();
        action->SetOnFromNode(cName(c.node));
        // The baseline is taken anew for each case because the instances of successful cases stay
        // alive until the fixture ends and keep the used size up.
        const unsigned int usedBefore = Instances()->GetAllocator()->GetUsedSize();
        m_data.tempObjects[0] = m_source; // a stale entity in the slot
        const float result = Run(*action);
        if (c.at == nullptr) {
            EXPECT_EQ(result, 0.0f);
            EXPECT_EQ(Spawned(), nullptr) << "a failed spawn empties its slot";
            EXPECT_EQ(Instances()->GetAllocator()->GetUsedSize(), usedBefore) << "and leaves no instance";
            continue;
        }
        ASSERT_EQ(result, 1.0f);
        // With the source placed in the slot beforehand, a result of 1 alone would not show that
        // the slot was written. This tells the new instance from the old content.
        ASSERT_NE(Spawned(), m_source);
        EXPECT_TRUE(PositionOf(*Spawned()).ApproxEqual(*c.at, 1e-4f));
        EXPECT_TRUE(Spawned()->IsActive());
        EXPECT_EQ(Spawned()->GetOriginator(), m_source);
    }
}

// Each failure has a single cause: first the source is inactive, then it is active again but no
// longer named, and last the template is cleared.
TEST_F(gcDoEntitySpawnTest, AnInactiveOrMissingSourceFailsAndFreesTheInstance)
{
    EntitySpawn* const action = MakeSpawn();
    const unsigned int usedBefore = Instances()->GetAllocator()->GetUsedSize();
    m_source->Activate(false);
    EXPECT_EQ(Run(*action), 0.0f);
    action->GetOnFromEntity().Clear(EntityHelper::kNone);
    m_source->Activate(true);
    EXPECT_EQ(Run(*action), 0.0f);
    // The baseline was read before both runs, so this one comparison covers the two failures
    // together.
    EXPECT_EQ(Instances()->GetAllocator()->GetUsedSize(), usedBefore);

    EntitySpawn* const noTemplate = MakeSpawn();
    noTemplate->GetTemplate().Clear();
    // The slot is filled first so that finding it empty afterwards proves the failed spawn cleared
    // it.
    m_data.tempObjects[0] = m_source;
    EXPECT_EQ(Run(*noTemplate), 0.0f);
    EXPECT_EQ(Spawned(), nullptr);
}

// The source faces +y (heading 0, pitch 0); each case aims at a point at a heading and pitch.
TEST_F(gcDoEntitySpawnTest, AimsTowardsTheTargetWithinTheTolerances)
{
    struct tCase {
        const char* name;
        float targetH, targetP;
        std::optional<float> headingTolerance, pitchTolerance, overrideHeading;
        bool onlyWithin;
        // Only launchH is asked whether a launch is expected, and launchP is then read without a
        // check, so a case must set both or neither.
        std::optional<float> launchH, launchP; // unset: the spawn fails
    };
    // An unset tolerance allows no turn. Otherwise the turn is cut to the tolerance, 50 becoming
    // 30, unless onlyWithin makes the excess a failure; 29.99 and 30.01 test both sides of that
    // limit. In the last case 190 wraps to -170, which is inside 175, so the aim of 100 is reached
    // exactly; cutting an unwrapped 190 to 175 would end at 85.
    const tCase cases[] = {
        {"no tolerances keep the source direction", 50.0f, 20.0f, {}, {}, {}, false, 0.0f, 0.0f},
        {"a 30 degree tolerance turns 30 towards a target 50 left", 50.0f, 0.0f, 30.0f, {}, {}, false, 30.0f, 0.0f},
        {"only within fails beyond the tolerance", 50.0f, 0.0f, 30.0f, {}, {}, true, {}, {}},
        {"only within accepts an aim just inside", 29.99f, 0.0f, 30.0f, 5.0f, {}, true, 29.99f, 0.0f},
        {"and fails one just beyond", 30.01f, 0.0f, 30.0f, 5.0f, {}, true, {}, {}},
        {"only within without tolerances fails any turn", 1.0f, 0.0f, {}, {}, {}, true, {}, {}},
        {"only within without tolerances keeps an exact aim", 0.0f, 0.0f, {}, {}, {}, true, 0.0f, 0.0f},
        {"within the tolerances the aim is exact", -20.0f, 10.0f, 90.0f, 90.0f, {}, false, -20.0f, 10.0f},
        {"a target straight above is pitch 90", 0.0f, 90.0f, {}, 90.0f, {}, false, 0.0f, 90.0f},
        // The source heading -90 and an aim of 100 differ by 190, taken as -170: the turn
        // stops at -175 short of it only when the difference is left unwrapped.
        {"a difference of 190 is -170", 100.0f, 0.0f, 175.0f, {}, -90.0f, false, 100.0f, 0.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntitySpawn* const action = MakeSpawn();
        AimAt(*action, c.targetH, c.targetP);
        // An unset optional leaves the action's own value null, which is how the cases without
        // tolerances differ from a tolerance given as a number.
        if (c.headingTolerance) {
            action->GetHeadingTolerance() = Number(*c.headingTolerance);
        }
        if (c.pitchTolerance) {
            action->GetPitchTolerance() = Number(*c.pitchTolerance);
        }
        if (c.overrideHeading) {
            action->GetOverrideSrcHeading() = Number(*c.overrideHeading);
        }
        action->SetOnlyWithinTolerance(c.onlyWithin);
        m_data.tempObjects[0] = nullptr;
        const float result = Run(*action);
        if (!c.launchH) {
            EXPECT_EQ(result, 0.0f);
            EXPECT_EQ(Spawned(), nullptr);
            continue;
        }
        ASSERT_EQ(result, 1.0f);
        const mVec3 velocity = Spawned()->GetVelocity();
        EXPECT_NEAR(std::sqrt(velocity.Dot(velocity)), kSpeed, 1e-3f);
        // Near the vertical, x and y are almost zero and the heading would be rounding noise, so
        // the straight-up case is checked by pitch alone.
        if (*c.launchP < 89.0f) {
            // The remainder folds the difference into -180 to 180, so headings a whole turn apart
            // count as equal: -260 against 100 differs by -360 and gives 0.
            const float dH = std::remainder(HeadingOfDirection(velocity) - *c.launchH, 360.0f);
            EXPECT_NEAR(dH, 0.0f, 1e-2f);
        }
        EXPECT_NEAR(PitchOf(velocity), *c.launchP, 1e-2f);
    }
}

TEST_F(gcDoEntitySpawnTest, WithoutATargetTheOffsetsTurnTheSourceDirection)
{
    EntitySpawn* const action = MakeSpawn();
    action->GetHeadingOffset() = Number(90.0f);
    ASSERT_EQ(Run(*action), 1.0f);
    // The source faces +y, and a heading offset of 90 turns that to -x, so the full speed of 10
    // appears as -10 on x.
    EXPECT_TRUE(Spawned()->GetVelocity().ApproxEqual(mVec3(-kSpeed, 0.0f, 0.0f), 1e-3f));

    EntitySpawn* const raised = MakeSpawn();
    raised->GetYOffset() = Number(2.0f);
    // MakeSpawn has given the action a speed, so it must be cleared here to show that an instance
    // without one stays at rest.
    raised->GetInitialSpeed().Clear();
    ASSERT_EQ(Run(*raised), 1.0f);
    mVec3 ahead = SourceFrame().origin;
    ahead.AddScaled(SourceFrame().basis[1], 2.0f);
    EXPECT_TRUE(PositionOf(*Spawned()).ApproxEqual(ahead, 1e-4f)) << "the Y offset moves along the forward axis";
    EXPECT_TRUE(Spawned()->GetVelocity().ApproxEqual(mVec3::Zero(), 0.0f)) << "no speed, no velocity";
}

TEST_F(gcDoEntitySpawnTest, TheInitialOrientationTurnsTheInstanceNotItsLaunch)
{
    EntitySpawn* const action = MakeSpawn();
    action->GetInitialHeading() = Number(90.0f);
    action->GetRandomHeadingVariance() = Number(10.0f);
    action->GetRandomPitchVariance() = Number(10.0f);
    // The spread is random, so one run could land within the limits by chance; twenty runs of the
    // same action test the bounds more firmly. Each run makes its own instance, and all of them
    // stay until the fixture ends.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Run(*action), 1.0f);
        float h = 0.0f;
        float p = 0.0f;
        float r = 0.0f;
        Spawned()->GetLocalToWorld().basis.GetHPR(&h, &p, &r);
        EXPECT_NEAR(h, 90.0f, 1e-3f) << "the spread does not turn the instance";
        EXPECT_NEAR(p, 0.0f, 1e-3f);
        const mVec3 velocity = Spawned()->GetVelocity();
        // The launch heading is centred on 0 and not on 90, which shows that the initial heading
        // is applied to the instance alone.
        EXPECT_LE(std::fabs(HeadingOfDirection(velocity)), 10.0f + 1e-3f) << "the launch keeps the aim, spread by 10";
        EXPECT_LE(std::fabs(PitchOf(velocity)), 10.0f + 1e-3f);
    }
}

TEST_F(gcDoEntitySpawnTest, SpawnsAtTheEventLocationAndAtAPoint)
{
    EntitySpawn* const atEvent = MakeSpawn();
    atEvent->SetLocation(EntitySpawn::kEventLocation);
    // This run must come before m_params.location is set, as the frame is built from m_params and
    // would otherwise carry a location.
    EXPECT_EQ(Run(*atEvent), 0.0f) << "an event without a location";
    mOCS where(mVec3(3.0f, 4.0f, 5.0f), mBasis::Identity());
    // The parameters hold a pointer to the local frame, so it has to outlive every later run in
    // this test.
    m_params.location = &where;
    ASSERT_EQ(Run(*atEvent), 1.0f);
    EXPECT_TRUE(PositionOf(*Spawned()).ApproxEqual(where.origin, 1e-5f));

    EntitySpawn* const atPoint = MakeSpawn();
    atPoint->SetLocation(EntitySpawn::kPoint);
    EXPECT_EQ(Run(*atPoint), 0.0f) << "no point";
    atPoint->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(MakePoint(mVec3(-2.0f, 1.0f, 0.0f)))));
    atPoint->SetOffsetColliderHeight(true);
    ASSERT_EQ(Run(*atPoint), 1.0f);
    // The raise is read from the spawned instance's own model. The point lies at z 0, so the
    // expected z is the collider height itself.
    const float raise = Spawned()->GetModel().GetColliderHeight();
    EXPECT_TRUE(PositionOf(*Spawned()).ApproxEqual(mVec3(-2.0f, 1.0f, raise), 1e-5f));
}

TEST_F(gcDoEntitySpawnTest, OnEntityAttachesWithoutLaunching)
{
    EntitySpawn* const action = MakeSpawn();
    // The location is set before the other fields because changing it resets those the new
    // location does not use.
    action->SetLocation(EntitySpawn::kOnEntity);
    action->GetOnFromEntity().SetHelper(EntityHelper(EntityHelper::kInitiator));
    action->SetOnFromNode(cName("Head"));
    action->SetActivate(false);
    // The change to On Entity dropped the speed from MakeSpawn. Setting it again makes the zero
    // velocity below prove that an attached instance ignores a speed, not merely that none was
    // present.
    action->GetInitialSpeed() = Number(kSpeed);
    ASSERT_EQ(Run(*action), 1.0f);
    EXPECT_EQ(Spawned()->GetParent(), m_source);
    EXPECT_EQ(Spawned()->GetAttachNode(), m_source->GetModel().GetSubObjectIndex(cName("Head"), 0));
    EXPECT_FALSE(Spawned()->IsActive());
    EXPECT_TRUE(Spawned()->GetVelocity().ApproxEqual(mVec3::Zero(), 0.0f));
    EXPECT_EQ(Spawned()->GetOriginator(), m_source);
    // The fixture deletes the instance later, and by then it should no longer be attached to the
    // source.
    Spawned()->Detach(false, false);
}

// The three changes of location form a chain, each starting from what the one before left. Every
// field is first given a value unlike its cleared state, so that a reset can be seen.
TEST_F(gcDoEntitySpawnTest, ChangingLocationClearsWhatTheNewOneDoesNotUse)
{
    EntitySpawn* const action = MakeSpawn();
    action->SetOnFromNode(cName("Hand"));
    action->GetNodeIndex() = Number(1.0f);
    action->SetTargetType(EntitySpawn::kTargetEntity);
    action->GetTargetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1));
    action->SetTargetNode(cName("Head"));
    action->GetHeadingTolerance() = Number(5.0f);
    action->GetHeadingOffset() = Number(5.0f);
    action->SetOnlyWithinTolerance(true);
    action->SetOffsetColliderHeight(true);
    action->SetActivate(false);

    action->SetLocation(EntitySpawn::kOnEntity);
    EXPECT_EQ(action->GetTargetType(), EntitySpawn::kTargetNone);
    EXPECT_EQ(action->GetTargetEntity().GetHelper().GetRule(), EntityHelper::kNone);
    EXPECT_TRUE(action->GetTargetNode().IsEmpty());
    EXPECT_EQ(action->GetInitialSpeed().Get(), nullptr);
    EXPECT_EQ(action->GetHeadingTolerance().Get(), nullptr);
    EXPECT_EQ(action->GetHeadingOffset().Get(), nullptr);
    EXPECT_FALSE(action->IsOnlyWithinTolerance());
    EXPECT_FALSE(action->IsOffsetColliderHeight());
    EXPECT_FALSE(action->IsActivate()) << "On Entity keeps Activate";
    EXPECT_STREQ(action->GetOnFromNode().Get(), "Hand") << "and what it attaches by";

    action->SetLocation(EntitySpawn::kFromEntity);
    // Activate was still false under On Entity, so it is this change of location that puts it back
    // to true.
    EXPECT_TRUE(action->IsActivate());
    EXPECT_STREQ(action->GetOnFromNode().Get(), "Hand");

    action->SetLocation(EntitySpawn::kPoint);
    EXPECT_EQ(action->GetOnFromEntity().GetHelper().GetRule(), EntityHelper::kNone);
    // The node name came through both earlier changes, as those locations use an entity and its
    // node, and is dropped only now that a point takes their place.
    EXPECT_TRUE(action->GetOnFromNode().IsEmpty());
    EXPECT_EQ(action->GetNodeIndex().Get(), nullptr);
}

TEST_F(gcDoEntitySpawnTest, WritesItsText)
{
    EntitySpawn* const shot = MakeSpawn();
    shot->GetTemplate().Clear();
    shot->SetOnFromNode(cName("Hand"));
    shot->GetNodeIndex() = Number(2.0f);
    shot->SetTargetType(EntitySpawn::kTargetEntity);
    shot->GetFadeTime() = Number(0.5f);
    EXPECT_EQ(TextOf(*shot), "<TempObject1> = SpawnEntity( " + RuleText(shot->GetTemplate()) + " from " +
                                 RuleText(shot->GetOnFromEntity()) + ".Hand" + TextOf(*Number(2.0f)) +
                                 " to <none>, over " + TextOf(*Number(0.5f)) + " seconds )");

    // This action comes straight from New and not from MakeSpawn, so it assigns to no slot and its
    // text has no "<TempObject1> = " in front.
    EntitySpawn* const still = Own(EntitySpawn::New(&m_pool, nullptr));
    still->SetLocation(EntitySpawn::kEventLocation);
    still->GetInitialControllerSlot() = Number(1.0f);
    const std::string head = "SpawnEntity( " + RuleText(still->GetTemplate()) + "[Controller slot " +
                             TextOf(*Number(1.0f)) + "] ";
    EXPECT_EQ(TextOf(*still), head + "at EventLocation )");
    still->SetLocation(EntitySpawn::kOnEntity);
    EXPECT_EQ(TextOf(*still), head + "on " + RuleText(still->GetOnFromEntity()) + " )");
}

TEST_F(gcDoEntitySpawnTest, ReadsOlderBlocksWithTheirDefaultsAndSkipsNewerOnes)
{
    // The collider height flag is read from version 16 on, and the initial roll and source pitch
    // override from 17 on. A block of version 15 therefore leaves all three as New set them, while
    // location, target node and Y offset arrive from every version.
    for (const unsigned int version : {15u, 16u, 17u}) {
        SCOPED_TRACE(version);
        tEntitySpawnOfVersion* const old = Own(new (&m_pool, __FILE__, __LINE__) tEntitySpawnOfVersion(nullptr, version));
        // The location goes first here too, as a change of it after the other setters could clear
        // what they stored.
        old->SetLocation(EntitySpawn::kPoint);
        old->SetOffsetColliderHeight(true);
        old->GetInitialRoll() = Number(3.0f);
        old->GetOverrideSrcPitch() = Number(4.0f);
        old->GetYOffset() = Number(5.0f);
        old->SetTargetNode(cName("Head"));
        EntitySpawn* const read = Own(EntitySpawn::New(&m_pool, nullptr));
        ASSERT_TRUE(RoundTrip(*old, *read));
        EXPECT_EQ(read->GetLocation(), EntitySpawn::kPoint);
        EXPECT_STREQ(read->GetTargetNode().Get(), "Head");
        EXPECT_EQ(read->GetYOffset().Evaluate(), 5.0f);
        EXPECT_EQ(read->IsOffsetColliderHeight(), version >= 16);
        EXPECT_EQ(read->GetInitialRoll().Get() != nullptr, version >= 17);
        EXPECT_EQ(read->GetOverrideSrcPitch().Get() != nullptr, version >= 17);
    }
    // Version 17 is read in full above, so 18 is the first one the reader must refuse, and
    // RoundTrip reports that as false.
    tEntitySpawnOfVersion* const newer = Own(new (&m_pool, __FILE__, __LINE__) tEntitySpawnOfVersion(nullptr, 18));
    EntitySpawn* const read = Own(EntitySpawn::New(&m_pool, nullptr));
    EXPECT_FALSE(RoundTrip(*newer, *read));
}

} // namespace
