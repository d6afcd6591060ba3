// Entity Cast Ray: the ray each mode builds, what a hit hands its events, the ignore list,
// the block in each version it reads, its listing and its editor conditions.

#include "EntityCastRayOldBlocks.h"

#include "../entity/controller/SubGeomTestSupport.h"
#include "../ScriptDataTestSupport.h"
#include "../script/EventLogTestSupport.h"

#include "gcKernel/action/gcDoEntityCastRay.h"
#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/nav/ePoint.h"

#include "collision/query/QueryTestWorld.h"

#include "cFoundation/object/cPropertyGroup.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using EntityCastRay = gcDoEntityCastRay;

// Stands in for the world: records each ray cast, and reports a hit at hitDistance along it
// when the ray reaches that far (a negative length reaches everywhere).
class tRayRecorder : public eRayCastWalk {
public:
    // Install puts this recorder in place and hands back the walk that was there, which the
    // destructor restores. Recorders can therefore nest as long as they are destroyed in the
    // reverse order of their creation.
    tRayRecorder() : m_previous(Install(this)) {}
    ~tRayRecorder() { Install(m_previous); }

    // The ray and the cast's settings are copied before the hit is decided, so a test can inspect
    // them after a miss too. Each call overwrites the last, and only casts accumulates.
    bool Walk(eRayCast& cast, const eWorld* /*world*/, const eRoom* /*hintRoom*/) override
    {
        ++casts;
        ray = cast.ray;
        ignoreCount = cast.GetIgnoreCount();
        ignoreSoft = cast.GetIgnoreSoft();
        stopAtFirstHit = cast.GetStopAtFirstHit();
        mask = cast.GetCollisionMask();
        // The hit has to lie within the ray. With hitDistance 10, a length of 5 misses, while a
        // length of 20 or any negative length hits. A hit exactly at the ray's end counts, and so
        // does one at distance 0.
        if (hitDistance < 0.0f || (cast.ray.length >= 0.0f && hitDistance > cast.ray.length)) {
            return false;
        }
        cast.hit.distance = hitDistance;
        // The position is origin + direction * hitDistance, so it agrees with the reported
        // distance only for a direction of unit length.
        cast.hit.position.AddScaled(cast.ray.origin, cast.ray.direction, hitDistance);
        cast.hit.normal = normal;
        cast.hit.geom = geom;
        cast.hit.surface = surface;
        return true;
    }

    float hitDistance = -1.0f; // below 0: nothing is hit
    mVec3 normal {0.0f, 0.0f, 1.0f};
    const eGeom* geom = nullptr;
    cHandleT<eSurface> surface;
    int casts = 0;
    mRay ray {};
    int ignoreCount = 0;
    bool ignoreSoft = false;
    bool stopAtFirstHit = false;
    unsigned int mask = 0;

private:
    // Not owned; it is kept only to be put back by the destructor.
    eRayCastWalk* m_previous;
};

// What an event saw when it ran.
struct tSeen {
    std::string tag;
    const cBase* initiator;
    const cBase* participant1;
    // Held by value, because the event's own parameters are gone by the time a test looks at the
    // record. The pointers above are kept for comparing addresses.
    mOCS location;
    float param1;
    gcEnumEntryRef enumParam1;
};

void ExpectNear(const mVec3& actual, const mVec3& expected, const char* what)
{
    EXPECT_TRUE(actual.ApproxEqual(expected, 1e-4f))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// The member order matters. The caster is made through scope, so scope has to be declared before
// it, and the recorder is in place for the whole life of a test. Actions made by Make belong to
// the fixture, and tests must not delete them.
class gcDoEntityCastRayTest : public testing::Test {
protected:
    gcDoEntityCastRayTest()
    {
        // The event log is static and outlives a fixture, so lines left by an earlier test are
        // dropped here.
        tEventLog::s_lines.clear();
        Place(*caster, mVec3(1.0f, 2.0f, 3.0f), 0.0f);
    }
    ~gcDoEntityCastRayTest() override
    {
        // The actions go first, newest to oldest, while the map, the entities and the pool they
        // were made from still exist. The members, scope among them, are destroyed only after this
        // body has ended.
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) {
            delete *it;
        }
        gcGame::DeleteMap();
    }

    // Returns a new action with every setting at its default. It is given no owner, so the fixture
    // remembers it and deletes it at the end of the test.
    EntityCastRay* Make()
    {
        EntityCastRay* const action = EntityCastRay::New(scope.Pool(), nullptr);
        m_owned.push_back(action);
        return action;
    }
    gcEntity* MakeEntity(const char* name) { return scope.MakeEntity(scope.MakeTemplate(name), name); }
    // Puts the entity at position, turned by heading in degrees with no pitch. Heading 0 faces +Y,
    // 90 faces -X and 180 faces -Y.
    static void Place(gcEntity& entity, const mVec3& position, float heading)
    {
        mBasis basis;
        basis.SetHP(heading, 0.0f);
        entity.SetLocalToWorld(mOCS(position, basis));
    }
    // Each call makes a constant of its own, so two value slots filled from this helper do not
    // share an object.
    tConstant* Number(float value) { return tConstant::Make(scope.Pool(), value); }
    // As scripts run it: the caster is the initiator.
    float Run(const EntityCastRay& action)
    {
        gcEventParams params(caster, nullptr, nullptr);
        gcEventStackData data;
        // The frame makes params and data the current ones for as long as it lives, which is how
        // the action finds its initiator. It has to stay alive across Evaluate and is popped when
        // Run returns.
        const gcEvent::gcStack frame(nullptr, params, data);
        return action.Evaluate();
    }
    // Makes the event append a tSeen to seen each time it runs. The callback keeps the tag pointer
    // as it is, so tag has to outlive the event; the tests pass string literals.
    void Record(gcEvent& event, const char* tag)
    {
        // The current parameters and stack data can be read only while the event is running, so
        // they are fetched inside the callback and copied out. An event without a location is
        // recorded with a default mOCS, and element 0 of each array is what the tests call
        // participant 1 or parameter 1.
        tEventLog::Into(event, tag, [this, tag] {
            const gcEventParams& params = *gcEvent::GetCurParams();
            const gcEventStackData& data = *gcEvent::GetCurStackData();
            seen.push_back({tag, params.initiator, params.participants[0],
                            params.location != nullptr ? *params.location : mOCS(), data.params[0],
                            data.enumParams[0]});
        });
    }
    // Kept apart from the constructor so that a test can run with no map at all. The base
    // destructor deletes the map.
    void CreateMap() { scope.Game().CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 7)), gcConfig::kWithoutRegions); }

    SubGeomScope scope;
    tRayRecorder walk;
    gcEntity* const caster = MakeEntity("Caster");
    std::vector<tSeen> seen;

private:
    std::vector<cBase*> m_owned;
};

// With a map whose world the recorder stands in for.
class gcDoEntityCastRayMapTest : public gcDoEntityCastRayTest {
protected:
    // The base constructor has finished by now, so the caster is created and placed before the map
    // exists.
    gcDoEntityCastRayMapTest() { CreateMap(); }
};

TEST_F(gcDoEntityCastRayTest, ANewActionCastsFromTheInitiatorAtEverySurface)
{
    EntityCastRay* const action = Make();
    EXPECT_EQ(action->GetMode(), EntityCastRay::kFromEntity);
    EXPECT_EQ(action->GetSurfaceMask().GetMask(), 0xFFFFFFFFu);
    EXPECT_EQ(action->GetEntity().GetHelper(), gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_TRUE(action->GetOnCollide().GetExpressions().IsEmpty());
    // The five flags are checked together: one of them being set is enough to fail.
    EXPECT_FALSE(action->GetLOSTest() || action->GetHitSoftSurfaces() || action->GetRelativeOffsets() ||
                 action->GetUseContactLoc() || action->GetGenerateSurfaceTouch());
}

TEST_F(gcDoEntityCastRayTest, WithoutAMapNothingIsCast)
{
    EntityCastRay* const action = Make();
    action->GetDistance() = Number(10.0f);
    // The recorder would report a hit at 1 on a ray 10 long, so an answer of 0 with no casts can
    // only come from the missing map.
    walk.hitDistance = 1.0f;
    EXPECT_EQ(Run(*action), 0.0f);
    EXPECT_EQ(walk.casts, 0);
}

TEST_F(gcDoEntityCastRayMapTest, FromEntityAimsAtTheHeadingAndPitchPlusTheOffsets)
{
    Place(*caster, mVec3(1.0f, 2.0f, 3.0f), 30.0f);
    // The caster already faces heading 30, so the offsets add to that: 30 + 10 gives 40, and 30 +
    // 160 = 190 wraps to -170. A pitch of 100 stops at 89.9, which leaves a horizontal part of
    // about 0.0017, well above the 0.0001 that ExpectNear tolerates, so it can be told from
    // straight up. Relative offsets turn the caster's own frame instead and do reach 90.
    struct Case {
        float heading;
        float pitch;
        bool relative;
        mVec3 direction;
    } const cases[] = {
        {10.0f, 0.0f, false, [] { mVec3 d; d.SetHP(40.0f, 0.0f); return d; }()},
        {0.0f, 100.0f, false, [] { mVec3 d; d.SetHP(30.0f, 89.9f); return d; }()}, // clamped
        {160.0f, 0.0f, false, [] { mVec3 d; d.SetHP(-170.0f, 0.0f); return d; }()}, // wrapped
        {0.0f, 90.0f, true, mVec3(0.0f, 0.0f, 1.0f)}, // turns the frame: straight up, unclamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.pitch << " " << c.relative);
        EntityCastRay* const action = Make();
        action->GetDistance() = Number(50.0f);
        action->GetHeadingOffset() = Number(c.heading);
        action->GetPitchOffset() = Number(c.pitch);
        action->SetRelativeOffsets(c.relative);
        // hitDistance is still at its default of -1, so the recorder notes the ray but reports a
        // miss.
        EXPECT_EQ(Run(*action), 0.0f) << "nothing is hit";
        ExpectNear(walk.ray.origin, mVec3(1.0f, 2.0f, 3.0f), "start");
        ExpectNear(walk.ray.direction, c.direction, "direction");
        EXPECT_FLOAT_EQ(walk.ray.length, 50.0f);
    }
}

TEST_F(gcDoEntityCastRayMapTest, TheFromOffsetMovesAlongTheRayFromAnEntityAndAlongTheCasterTowardsATarget)
{
    Place(*caster, mVec3(0.0f, 0.0f, 0.0f), 90.0f); // facing -X
    ePoint* const point = scope.MakeLive<ePoint>("Target");
    point->SetFrame(mOCS(mVec3(-20.0f, 0.0f, 0.0f), mBasis::Identity()));

    EntityCastRay* const along = Make();
    along->GetDistance() = Number(10.0f);
    along->GetHeadingOffset() = Number(90.0f); // heading 180: -Y
    // Element 1 is the offset along the forward direction. In this mode it follows the finished
    // ray, here -Y after the heading offset, and so moves the start to (0, -5, 0) rather than
    // along the caster's own -X.
    along->GetFromOffset(1) = Number(5.0f);
    Run(*along);
    ExpectNear(walk.ray.origin, mVec3(0.0f, -5.0f, 0.0f), "start along the ray");

    EntityCastRay* const towards = Make();
    towards->SetMode(EntityCastRay::kFromEntityToObject);
    towards->SetTargetObject(gcDesiredPoint::New(scope.Pool(), towards));
    // The getter returns a const pointer to the base type, so both casts are needed to set the
    // helper. The static_cast is valid because the line before stored a gcDesiredPoint.
    static_cast<gcDesiredPoint*>(const_cast<gcDesiredObject*>(towards->GetTargetObject()))
        ->SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    towards->GetFromOffset(1) = Number(5.0f);
    Run(*towards);
    // Here the offset follows the caster's forward axis instead: heading 90 faces -X, so 5 units
    // move the start from 0 to -5.
    ExpectNear(walk.ray.origin, mVec3(-5.0f, 0.0f, 0.0f), "start along the caster's forward axis");
    ExpectNear(walk.ray.direction, mVec3(-1.0f, 0.0f, 0.0f), "towards the point");
    // From x = -5 to the point at x = -20 is 15, and the action adds 0.00001 to the length.
    // EXPECT_FLOAT_EQ allows four float steps, about 0.000004 at this size, so the small extra is
    // really checked.
    EXPECT_FLOAT_EQ(walk.ray.length, 15.00001f);
}

TEST_F(gcDoEntityCastRayMapTest, TowardsATargetTheDistanceOnlyShortensTheRay)
{
    gcEntity* const target = MakeEntity("Target");
    Place(*target, mVec3(1.0f, 22.0f, 3.0f), 0.0f);
    // The target is 20 away along +Y, from y = 2 to y = 22. A distance of 5 cuts the ray to 5,
    // while 50 is beyond the target and -3 is not positive, so both leave the full 20.00001.
    struct Case {
        float distance; // 0: none
        float length;
    } const cases[] = {{0.0f, 20.00001f}, {5.0f, 5.0f}, {50.0f, 20.00001f}, {-3.0f, 20.00001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EntityCastRay* const action = Make();
        action->SetMode(EntityCastRay::kFromEntityToObject);
        gcDesiredEntity* const reference = gcDesiredEntity::New(scope.Pool(), action);
        reference->SetHelper(gcDesiredEntityHelper(cHandle(target)));
        action->SetTargetObject(reference);
        // A case with 0 leaves the distance slot unset rather than storing a constant 0.
        if (c.distance != 0.0f) {
            action->GetDistance() = Number(c.distance);
        }
        walk.hitDistance = 10.0f;
        const float answer = Run(*action);
        EXPECT_FLOAT_EQ(walk.ray.length, c.length);
        ExpectNear(walk.ray.direction, mVec3(0.0f, 1.0f, 0.0f), "direction");
        // With an empty OnCollide the answer is the hit distance. The hit at 10 lies past the end
        // of the ray of length 5, so that case answers 0 and the other three answer 10.
        EXPECT_FLOAT_EQ(answer, c.length > 10.0f ? 10.0f : 0.0f) << "a hit beyond the ray is not found";
    }
}

TEST_F(gcDoEntityCastRayMapTest, ATargetThatIsMissingOrOfAnotherKindIsWarnedAndNothingIsCast)
{
    EntityCastRay* const none = Make();
    none->SetMode(EntityCastRay::kFromEntityToObject);
    EntityCastRay* const other = Make();
    other->SetMode(EntityCastRay::kFromEntityToObject);
    gcDesiredEntity* const gone = gcDesiredEntity::New(scope.Pool(), other);
    // Run supplies a caster but no participants, so this reference is present yet resolves to
    // nothing. It has to end in the same warning as having no target at all.
    gone->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant3)); // finds none
    other->SetTargetObject(gone);
    EntityCastRay* const unknown = Make();
    // The cast forces in a mode number that the action does not handle, to reach its fallback.
    unknown->SetMode(EntityCastRay::gcEntityCastRayTypes(6));
    struct Case {
        const EntityCastRay* action;
        const char* warning;
    } const cases[] = {
        {none, "Desired target object is invalid"},
        {other, "Desired target object is invalid"},
        {unknown, "Unknown raycast type"},
    };
    // The recorder treats 0 as a hit, but the answer would then be 0 as well. The count of casts
    // after the loop is what shows that no ray left.
    walk.hitDistance = 0.0f;
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a warning logged by one case cannot satisfy the
        // next.
        const LogCapture log;
        EXPECT_EQ(Run(*c.action), 0.0f);
        EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
    }
    EXPECT_EQ(walk.casts, 0);
}

TEST_F(gcDoEntityCastRayMapTest, AHitRunsOnCollideAtTheHitFrameWithTheCasterTheHitEntityAndTheDistance)
{
    gcEntity* const crate = MakeEntity("Crate");
    walk.hitDistance = 4.0f;
    // The hit is reported on the geometry of the crate's model, and the action has to work back
    // from there to the crate itself for participant 1.
    walk.geom = &crate->GetModel();
    EntityCastRay* const action = Make();
    action->GetDistance() = Number(10.0f);
    EXPECT_FLOAT_EQ(Run(*action), 4.0f) << "an empty OnCollide: the distance";

    Record(action->GetOnCollide(), "collide");
    // Once OnCollide holds an expression, the event's result replaces the distance as the answer.
    // The recording callback yields 0 although the hit is still at 4.
    EXPECT_FLOAT_EQ(Run(*action), 0.0f) << "the event's own result";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].initiator, caster);
    EXPECT_EQ(seen[0].participant1, crate);
    EXPECT_FLOAT_EQ(seen[0].param1, 4.0f);
    // The caster stands at (1, 2, 3) and faces +Y, so a hit at 4 lies at y = 2 + 4 = 6.
    ExpectNear(seen[0].location.origin, mVec3(1.0f, 6.0f, 3.0f), "location");
    ExpectNear(seen[0].location.basis[1], mVec3(0.0f, 0.0f, 1.0f), "forward axis: the normal");

    // The probe is added after the recording expression, and its 7 becomes the event's result and
    // with it the answer of the whole cast.
    action->GetOnCollide().GetExpressions().AddExpression(tProbe::Make(scope.Pool(), 7, tProbe::kReturn));
    EXPECT_FLOAT_EQ(Run(*action), 7.0f);
}

// With viewport 1's camera looking from (0, -20, 5) along heading 30, pitch 10.
class gcDoEntityCastRayCameraTest : public gcDoEntityCastRayMapTest {
protected:
    gcDoEntityCastRayCameraTest()
    {
        // The viewports have to exist before Camera is called, since it reaches the camera through
        // viewport index 0. The look-from point is set next, and the update at a later time
        // follows it so that the camera has taken up the view before a test starts.
        gcViewport::ConstructAll();
        Camera().SetLookFromPoint(cTimeValue(0), kEye, gcCameraHPR {30.0f, 10.0f, 0.0f});
        Camera().Update(cTimeValue(10));
    }
    // Runs before the base destructors, so the viewports are reset while the actions and the map
    // still exist.
    ~gcDoEntityCastRayCameraTest() override { gcViewport::ResetAll(); }

    static gcCamera& Camera() { return gcViewport::Get(0)->GetCamera(); }
    // Index 0 in Camera and kViewport1 here mean the same viewport, so the action casts from the
    // camera that the fixture has set up.
    EntityCastRay* MakeOnCamera(EntityCastRay::gcEntityCastRayTypes mode)
    {
        EntityCastRay* const action = Make();
        action->SetMode(mode);
        action->GetCamera().SetCameraType(gcDesiredCamera::kViewport1);
        return action;
    }

    static inline const mVec3 kEye {0.0f, -20.0f, 5.0f};
};

// From the camera the ray starts at its position moved by the from offset (in world axes)
// and runs along its heading and pitch plus the offsets; towards an object it runs to the
// target; from the screen's centre it runs on along the view from the near plane. A hit hands OnCollide the hit frame and distance with no initiator, a miss
// gives 0 and runs nothing.
TEST_F(gcDoEntityCastRayCameraTest, FromTheCameraAlongItsViewOrTowardsATargetHitsAndMisses)
{
    // The expected starts below are worked out from kEye, so the test stops here if the camera has
    // not reached it.
    ASSERT_TRUE(Camera().GetPosition().ApproxEqual(kEye, 1e-4f));
    ePoint* const point = scope.MakeLive<ePoint>("Target");
    point->SetFrame(mOCS(mVec3(0.0f, 0.0f, 5.0f), mBasis::Identity()));
    gcEntity* const crate = MakeEntity("Crate");

    // The offsets cancel the camera's view: 30 - 30 and 10 - 10 give heading 0 and pitch 0, which
    // is +Y. Element 2 of the from offset raises the start by 1 in world axes, from z = 5 to z =
    // 6; along the camera's own pitched axes it would also have moved sideways.
    EntityCastRay* const along = MakeOnCamera(EntityCastRay::kFromCamera);
    along->GetDistance() = Number(30.0f);
    along->GetHeadingOffset() = Number(-30.0f);
    along->GetPitchOffset() = Number(-10.0f);
    along->GetFromOffset(2) = Number(1.0f);
    EntityCastRay* const towards = MakeOnCamera(EntityCastRay::kFromCameraToObject);
    towards->SetTargetObject(gcDesiredPoint::New(scope.Pool(), towards));
    static_cast<gcDesiredPoint*>(const_cast<gcDesiredObject*>(towards->GetTargetObject()))
        ->SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    struct Case {
        const char* what;
        EntityCastRay* action;
        mVec3 start;
        mVec3 direction;
        float length;
    } const cases[] = {
        {"along the view", along, mVec3(0.0f, -20.0f, 6.0f), mVec3(0.0f, 1.0f, 0.0f), 30.0f},
        {"towards the point", towards, kEye, mVec3(0.0f, 1.0f, 0.0f), 20.00001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record(c.action->GetOnCollide(), "collide");
        // Each action runs twice, first with nothing to hit and then with a hit at 8. The reset is
        // needed because the case before leaves hitDistance at 8 and one entry in seen.
        walk.hitDistance = -1.0f;
        seen.clear();
        EXPECT_EQ(Run(*c.action), 0.0f) << "a miss";
        EXPECT_TRUE(seen.empty());
        ExpectNear(walk.ray.origin, c.start, "start");
        ExpectNear(walk.ray.direction, c.direction, "direction");
        EXPECT_FLOAT_EQ(walk.ray.length, c.length);

        walk.hitDistance = 8.0f;
        walk.geom = &crate->GetModel();
        walk.normal = mVec3(0.0f, -1.0f, 0.0f);
        Run(*c.action);
        ASSERT_EQ(seen.size(), 1u);
        // Run does pass the caster as initiator, so a null here shows that the action replaces it
        // rather than handing it on.
        EXPECT_EQ(seen[0].initiator, nullptr) << "a camera casts for no entity";
        EXPECT_EQ(seen[0].participant1, crate);
        EXPECT_FLOAT_EQ(seen[0].param1, 8.0f);
        mVec3 at;
        // Eight units along +Y from the start give (0, -12, 6) for the cast along the view and (0,
        // -12, 5) for the one towards the point.
        at.AddScaled(c.start, c.direction, 8.0f);
        ExpectNear(seen[0].location.origin, at, "location");
        ExpectNear(seen[0].location.basis[1], walk.normal, "forward axis: the normal");
    }

    // The screen's centre: from the near plane on along the view, without end.
    EntityCastRay* const screen = MakeOnCamera(EntityCastRay::kFromScreenXY);
    walk.hitDistance = -1.0f;
    EXPECT_EQ(Run(*screen), 0.0f);
    mVec3 view;
    view.SetHP(30.0f, 10.0f);
    ExpectNear(walk.ray.direction, view, "direction");
    // No distance was set, and a negative length is how a ray without an end is expressed.
    EXPECT_LT(walk.ray.length, 0.0f);
    // The near plane's distance is not assumed. It is measured as the gap between the eye and the
    // ray's start, and stepping that far from the eye along the view has to land on the start
    // again, which shows that the start lies on the line of sight.
    mVec3 fromEye;
    fromEye.Sub(walk.ray.origin, kEye);
    EXPECT_GT(fromEye.Length(), 0.0f) << "on the near plane";
    mVec3 onView;
    onView.AddScaled(kEye, view, fromEye.Length());
    ExpectNear(walk.ray.origin, onView, "start");

    EntityCastRay* const lost = MakeOnCamera(EntityCastRay::kFromCamera);
    lost->GetCamera().SetCameraType(gcDesiredCamera::kCinematic); // none plays
    // The casts made above are still counted, so the counter is reset before checking that this
    // action makes none.
    walk.casts = 0;
    EXPECT_EQ(Run(*lost), 0.0f);
    EXPECT_EQ(walk.casts, 0) << "no camera, no cast";
}

// A wall across the caster's view in the map's world: its face at y = 8, 10 wide and high.
class gcDoEntityCastRaySphereTest : public gcDoEntityCastRayMapTest {
protected:
    gcDoEntityCastRaySphereTest()
    {
        // The box takes half sizes: 5 each way makes the wall 10 wide and high, and a half depth
        // of 0.25 around y = 8.25 puts the near face at y = 8.
        wall.AddBox(mOCS::Identity(), mVec3(5.0f, 0.25f, 5.0f));
        wall.Place(gcMap::Get()->GetWorld(), mOCS(mVec3(1.0f, 8.25f, 3.0f), mBasis::Identity()), 8.0f);
    }

    // As a member of the derived fixture, the wall is destroyed before the base destructor deletes
    // the map in whose world it stands.
    QueryModel wall {0xCA5};
};

// A sphere (radius above 0) sweeps along the ray: a hit reports the sphere's centre where it
// meets the wall, or with Use Contact Loc the contact point on the wall, with the distance
// to it; a sweep that meets nothing gives 0 and runs nothing.
TEST_F(gcDoEntityCastRaySphereTest, ASphereStopsWithItsCentreOrItsContactAtTheWall)
{
    // The caster is 6 from the wall's face, at y = 2 against y = 8. A sphere of radius 0.5 stops
    // with its centre at y = 7.5 after travelling 5.5, while its contact point lies on the face at
    // 6.
    struct Case {
        const char* what;
        float heading;
        bool contact;
        float distance; // 0: a miss
        mVec3 location;
    } const cases[] = {
        {"the centre", 0.0f, false, 5.5f, mVec3(1.0f, 7.5f, 3.0f)},
        {"the contact", 0.0f, true, 6.0f, mVec3(1.0f, 8.0f, 3.0f)},
        {"away from the wall", 180.0f, false, 0.0f, mVec3()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(*caster, mVec3(1.0f, 2.0f, 3.0f), c.heading);
        EntityCastRay* const action = Make();
        action->GetDistance() = Number(10.0f);
        action->GetSphereRadius() = Number(0.5f);
        action->SetUseContactLoc(c.contact);
        Record(action->GetOnCollide(), "collide");
        seen.clear();
        Run(*action);
        // The recorder stands in for ray casts only. The sweep goes past it and meets the real
        // wall in the map's world, which is why this fixture needs one.
        EXPECT_EQ(walk.casts, 0) << "a sphere casts no ray";
        if (c.distance == 0.0f) {
            EXPECT_TRUE(seen.empty());
            continue;
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].initiator, caster);
        EXPECT_EQ(seen[0].participant1, nullptr) << "the wall is no entity";
        // The looser tolerance of 0.001 is for a result that comes from an actual sweep and not
        // from numbers the recorder was given.
        EXPECT_NEAR(seen[0].param1, c.distance, 1e-3f);
        EXPECT_TRUE(seen[0].location.origin.ApproxEqual(c.location, 1e-3f));
        ExpectNear(seen[0].location.basis[1], mVec3(0.0f, -1.0f, 0.0f), "forward axis: the wall's normal");
    }

    EntityCastRay* const ray = Make();
    ray->GetDistance() = Number(10.0f);
    ray->GetSphereRadius() = Number(0.0f);
    // The last case left the caster turned to 180, so it is faced towards the wall again. The
    // sphere cases cast no ray, so the count of 1 below belongs to this action alone.
    Place(*caster, mVec3(1.0f, 2.0f, 3.0f), 0.0f);
    Run(*ray);
    EXPECT_EQ(walk.casts, 1) << "a radius of 0 casts a ray";
}

// Row 1 is the normal itself, and row 2 is the cross product of rows 0 and 1. For the floor, (1,
// 0, 0) x (0, 0, 1) = (0, -1, 0). A normal along the vertical leaves no direction for up to come
// from it, so the floor case pins down which frame is chosen there.
TEST_F(gcDoEntityCastRayTest, TheHitFrameTurnsItsForwardAxisToTheNormal)
{
    struct Case {
        mVec3 normal;
        mVec3 rows[3];
    } const cases[] = {
        {{0.0f, 0.0f, 1.0f}, {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}}}, // a floor
        {{1.0f, 0.0f, 0.0f}, {{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}}, // a wall facing +X
        {{0.0f, 1.0f, 0.0f}, {{-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}}, // facing +Y
        {{0.0f, -1.0f, 0.0f}, {{-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}}, // facing -Y
    };
    for (const Case& c : cases) {
        const mBasis frame = EntityCastRay::BuildHitFrame(c.normal);
        for (int row = 0; row < 3; ++row) {
            ExpectNear(frame[row], c.rows[row], "row");
        }
    }
}

TEST_F(gcDoEntityCastRayMapTest, TheIgnoreListKeepsFourEntitiesAndTheCastSkipsSoftSurfacesUnlessAsked)
{
    EntityCastRay* const action = Make();
    action->GetDistance() = Number(10.0f);
    action->SetLOSTest(true);
    action->SetSurfaceMask(cBitmask(0x30u));
    const char* const names[] = {"One", "Two", "Three", "Four", "Five"};
    cArray<gcDesiredEntityHelper>& ignored = action->GetIgnoreEntities();
    // Six rules are set: the first finds no entity and the other five each find one. Four entities
    // reach the cast, so the limit is not simply the first four rules, which would have found only
    // three.
    ignored.SetSize(6, gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2)); // finds none
    for (int i = 0; i < 5; ++i) {
        ignored[i + 1] = gcDesiredEntityHelper(cHandle(MakeEntity(names[i])));
    }
    Run(*action);
    EXPECT_EQ(walk.ignoreCount, 4);
    // The cast's flag is the reverse of the action's: soft surfaces are ignored while Hit Soft
    // Surfaces is off. LOS Test is what makes the cast stop at its first hit.
    EXPECT_TRUE(walk.ignoreSoft);
    EXPECT_TRUE(walk.stopAtFirstHit);
    EXPECT_EQ(walk.mask, 0x30u);

    action->SetHitSoftSurfaces(true);
    Run(*action);
    EXPECT_FALSE(walk.ignoreSoft);
}

TEST_F(gcDoEntityCastRayTest, TheVisitTakesTheMembersInTheirOrderAndEachIgnoredEntityOnce)
{
    EntityCastRay* const action = Make();
    // Fills the slot with a constant and returns the object the slot now holds, so the list below
    // can set each value and name it as expected in one go.
    const auto value = [&](gcDesiredValue& slot) -> cBase* {
        slot = Number(1.0f);
        return slot.Get();
    };
    auto* const target = gcDesiredEntity::New(scope.Pool(), action);
    auto* const overrides = gcDesiredEventParams::New(scope.Pool(), action);
    action->SetTargetObject(target);
    action->SetOverrideParams(overrides);
    gcEntity* const ignored[] = {MakeEntity("One"), MakeEntity("Two")};
    // The middle rule resolves to nothing, so only the two entities on either side of it may turn
    // up in the visit.
    action->GetIgnoreEntities().SetSize(3, gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
    action->GetIgnoreEntities()[0] = gcDesiredEntityHelper(cHandle(ignored[0]));
    action->GetIgnoreEntities()[2] = gcDesiredEntityHelper(cHandle(ignored[1]));
    // A braced list is evaluated from left to right, and every slot is filled before the visit
    // begins. The order written here is the order the visit has to follow.
    const std::vector<cBase*> expected = {&action->GetOnCollide(), &action->GetEntity(), &action->GetCamera(),
        value(action->GetDistance()), value(action->GetHeadingOffset()), value(action->GetPitchOffset()), target,
        overrides, ignored[0], ignored[1], value(action->GetFromOffset(0)), value(action->GetFromOffset(1)),
        value(action->GetFromOffset(2)), value(action->GetToOffset(0)), value(action->GetToOffset(1)),
        value(action->GetToOffset(2)), &action->GetSurfaceParameter(), value(action->GetFromNodeIndex()),
        value(action->GetTargetNodeIndex()), value(action->GetSphereRadius()), value(action->GetNumSlides())};

    std::vector<cBase*> visited;
    // The callback captures nothing and reaches the vector through the context pointer that is
    // passed along with it.
    action->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // Only objects outside the expected list are removed. A member visited twice stays in twice,
    // so the comparison below would still fail on it.
    std::erase_if(visited, [&](cBase* object) { // what the members' objects visit in turn
        return std::find(expected.begin(), expected.end(), object) == expected.end();
    });
    EXPECT_EQ(visited, expected);
}

TEST_F(gcDoEntityCastRayMapTest, TheTouchedSurfaceRunsFirstAndBothSeeTheSurfaceParameter)
{
    gcEnumeration* const kinds = scope.MakeLive<gcEnumeration>("Kinds");
    gcEnumEntryRef entry;
    // The same reference goes to AddNew both times, so what the checks compare against is the
    // second entry.
    for (int i = 0; i < 2; ++i) {
        gcEnumerationEntry* const made = gcEnumerationEntry::New(scope.Pool(), kinds);
        made->SetName("Kind");
        kinds->AddNew(made, &entry);
    }
    gcSurface* const surface = scope.MakeLive<gcSurface>("Stone");
    Record(surface->GetOnTouchedCastRay(), "touched");
    // The recorder reports this surface with its hit, which is how the action gets from the ray to
    // the surface's touch event.
    walk.surface = cHandleT<eSurface>(surface);
    walk.hitDistance = 2.0f;

    EntityCastRay* const action = Make();
    action->GetDistance() = Number(10.0f);
    action->GetSurfaceParameter().SetHelper(gcDesiredEnumerationEntryHelper(entry));
    Record(action->GetOnCollide(), "collide");
    Run(*action);
    ASSERT_EQ(seen.size(), 1u) << "no touch event unless asked";

    seen.clear();
    action->SetGenerateSurfaceTouch(true);
    Run(*action);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].tag, "touched");
    EXPECT_EQ(seen[1].tag, "collide");
    // The surface's event and the action's own event both receive the Surface Parameter as their
    // first enum parameter.
    EXPECT_EQ(seen[0].enumParam1, entry);
    EXPECT_EQ(seen[1].enumParam1, entry);
}

TEST_F(gcDoEntityCastRayTest, NodeNamesTakeTheTruncatedIndex)
{
    EntityCastRay* const action = Make();
    // An unset index leaves the name as it is, while a set one is cut to a whole number and
    // appended, so 2.7 turns hand into hand2.
    EXPECT_EQ(EntityCastRay::GetNodeName(cName("hand"), action->GetFromNodeIndex()), cName("hand"));
    action->GetFromNodeIndex() = Number(2.7f);
    EXPECT_EQ(EntityCastRay::GetNodeName(cName("hand"), action->GetFromNodeIndex()), cName("hand2"));
}

TEST_F(gcDoEntityCastRayTest, TheListingFollowsTheModeTheSphereAndTheTarget)
{
    EntityCastRay* const ray = Make();
    ray->SetFromNode(cName("hand"));
    ray->GetFromNodeIndex() = Number(2.0f);
    ray->GetDistance() = Number(10.0f);
    ray->GetHeadingOffset() = Number(5.0f);
    // The listing prints the index with three decimals straight after the node name, so it shows
    // hand2.000 where the cast itself uses hand2. Values that are set show three decimals.
    EXPECT_EQ(RuleText(*ray), "<Initiator>.hand2.000.CastRay( 10.000m ), offset_heading[5.000]");

    EntityCastRay* const sphere = Make();
    sphere->GetSphereRadius() = Number(0.0f); // set, whatever its value
    sphere->GetNumSlides() = Number(0.0f);
    // The radius only has to be present for the listing to say CastSphere. The 0m is the unset
    // distance, and a slide count of 0 is left out.
    EXPECT_EQ(RuleText(*sphere), "<Initiator>.CastSphere( 0m, [center] )");
    sphere->GetNumSlides() = Number(3.5f);
    sphere->SetUseContactLoc(true);
    // A slide count of 3.5 is listed as the whole number 3.
    EXPECT_EQ(RuleText(*sphere), "<Initiator>.CastSphere( 0m, [contact], 3 slides )");

    EntityCastRay* const screen = Make();
    screen->SetMode(EntityCastRay::kFromScreenXY);
    screen->GetFromOffset(0) = Number(4.0f);
    // In this mode from offsets 0 and 1 are listed as X and Y, and the unset Y shows a plain 0.
    // The camera's own text is taken from RuleText, so this check does not depend on its wording.
    EXPECT_EQ(RuleText(*screen), RuleText(screen->GetCamera()) + ".CastRay( 0m, X=4.000, Y=0 )");

    EntityCastRay* const towards = Make();
    towards->SetMode(EntityCastRay::kFromCameraToObject);
    gcDesiredEntity* const target = gcDesiredEntity::New(scope.Pool(), towards);
    target->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    towards->SetTargetObject(target);
    towards->SetTargetNode(cName("head"));
    EXPECT_EQ(RuleText(*towards), RuleText(towards->GetCamera()) + ".CastRay( max_dist=0m ), towards( " +
                                      "Entity( <Participant1> ).head )");
}

TEST_F(gcDoEntityCastRayTest, TheEditorOffersWhatTheModeAndTheSphereUse)
{
    EntityCastRay* const action = Make();
    // Properties returns one group, and the others are reached through its chain of parents. An
    // unknown group or property fails an expectation as well as returning false, so a misspelt
    // name cannot pass as a property that does not apply.
    const auto applicable = [&](const char* group, const char* name) {
        const cPropertyGroup* properties = EntityCastRay::Properties();
        while (properties != nullptr && std::string(properties->GetName()) != group) {
            properties = properties->GetParent();
        }
        EXPECT_NE(properties, nullptr) << group;
        const cPropertyDesc* const property = properties != nullptr ? properties->FindProperty(name) : nullptr;
        EXPECT_NE(property, nullptr) << name;
        return property != nullptr && property->IsApplicable(*action);
    };
    EXPECT_TRUE(applicable("General", "LOS Test"));
    EXPECT_FALSE(applicable("Sphere Cast", "Num Slides"));
    EXPECT_FALSE(applicable("Sphere Cast", "Use Contact Loc"));
    EXPECT_FALSE(applicable("General", "Camera"));
    // The editor looks at whether a radius is set and not at its value: with a constant 0 the
    // sphere properties apply and LOS Test does not, although such an action still casts a ray
    // when it runs.
    action->GetSphereRadius() = Number(0.0f);
    EXPECT_FALSE(applicable("General", "LOS Test"));
    EXPECT_TRUE(applicable("Sphere Cast", "Num Slides"));
    action->SetMode(EntityCastRay::kFromScreenXY);
    EXPECT_TRUE(applicable("General", "Entity"));
    EXPECT_TRUE(applicable("General", "Camera"));
    EXPECT_FALSE(applicable("From Offsets", "Heading offset"));
    EXPECT_FALSE(applicable("To Object", "Target Node"));
    // Casting from the screen takes no target node, but the to offset still applies in this mode.
    EXPECT_TRUE(applicable("To Object", "x offset"));
    EXPECT_FALSE(applicable("Collision Event", "Surface Parameter"));
    action->SetGenerateSurfaceTouch(true);
    EXPECT_TRUE(applicable("Collision Event", "Surface Parameter"));
    // The chain starts at this group, so the walk in the lambda above can reach the groups before
    // it.
    EXPECT_STREQ(EntityCastRay::Properties()->GetName(), "Collision Event");
}

// A block of every field under version 16 to 21 (and 15), read into a new action.
class gcDoEntityCastRayBlockTest : public gcDoEntityCastRayTest {
protected:
    // Every field away from its default.
    void Fill(EntityCastRay& action)
    {
        action.SetMode(EntityCastRay::kFromEntityToObject);
        action.SetFromNode(cName("hand"));
        action.SetTargetNode(cName("head"));
        action.GetOnCollide().GetExpressions().AddExpression(tProbe::Make(scope.Pool(), 3));
        action.GetDistance() = Number(12.0f);
        // The target and the override parameters are made with the action as their owner, unlike
        // the action itself, which is made with none.
        action.SetTargetObject(gcDesiredEntity::New(scope.Pool(), &action));
        action.SetOverrideParams(gcDesiredEventParams::New(scope.Pool(), &action));
        action.GetIgnoreEntities().SetSize(1, gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        action.GetToOffset(2) = Number(1.5f);
        action.SetSurfaceMask(cBitmask(0x0F0Fu));
        action.SetLOSTest(true);
        action.GetSphereRadius() = Number(0.25f);
        action.GetNumSlides() = Number(2.0f);
        action.SetUseContactLoc(true);
        action.SetHitSoftSurfaces(true);
        action.SetRelativeOffsets(true);
    }
    // Fills an action that writes its block under the given version, stores it and reads the file
    // back into the other one. The result says whether the read succeeded.
    bool ReadAs(unsigned int version, EntityCastRay& into)
    {
        auto* const old = new (scope.Pool(), __FILE__, __LINE__) tEntityCastRayOfVersion(nullptr, version);
        Fill(*old);
        // The result is kept in a local so that the writer, which the fixture does not own, can be
        // deleted before returning.
        const bool read = StoreAndRead(m_folder.Path("ray.dat"), *old, into);
        delete old;
        return read;
    }
    const TemporaryDataFolder m_folder;
};

TEST_F(gcDoEntityCastRayBlockTest, EachVersionReadsTheFieldsItStores)
{
    // Versions 16 and 17 have neither group of fields, 18 brings the sphere's radius, slides and
    // contact flag, and 19 adds the soft surface and relative offset flags. Fill sets all of them
    // before storing, so a field found at its default was not in the block.
    struct Case {
        unsigned int version;
        bool sphere;
        bool lateFlags;
    } const cases[] = {{16, false, false}, {17, false, false}, {18, true, false}, {19, true, true}, {20, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // A new action for each version, so that a value read from one block cannot be mistaken
        // for one from the next.
        EntityCastRay* const read = Make();
        ASSERT_TRUE(ReadAs(c.version, *read));
        EXPECT_EQ(read->GetMode(), EntityCastRay::kFromEntityToObject);
        EXPECT_EQ(read->GetFromNode(), cName("hand"));
        EXPECT_EQ(read->GetTargetNode(), cName("head"));
        EXPECT_FALSE(read->GetOnCollide().GetExpressions().IsEmpty());
        EXPECT_FLOAT_EQ(read->GetDistance().Evaluate(), 12.0f);
        EXPECT_NE(read->GetTargetObject(), nullptr);
        EXPECT_NE(read->GetOverrideParams(), nullptr);
        ASSERT_EQ(read->GetIgnoreEntities().GetSize(), 1);
        EXPECT_EQ(read->GetIgnoreEntities()[0], gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        EXPECT_FLOAT_EQ(read->GetToOffset(2).Evaluate(), 1.5f);
        EXPECT_EQ(read->GetSurfaceMask().GetMask(), 0x0F0Fu);
        EXPECT_TRUE(read->GetLOSTest());
        EXPECT_EQ(read->GetSphereRadius().Get() != nullptr, c.sphere);
        EXPECT_EQ(read->GetNumSlides().Get() != nullptr, c.sphere);
        EXPECT_EQ(read->GetUseContactLoc(), c.sphere);
        EXPECT_EQ(read->GetHitSoftSurfaces(), c.lateFlags);
        EXPECT_EQ(read->GetRelativeOffsets(), c.lateFlags);
    }
}

TEST_F(gcDoEntityCastRayBlockTest, ABlockOutsideVersionsSixteenToTwentyFailsTheRead)
{
    // These are the versions just outside the accepted range at either end.
    for (const unsigned int version : {15u, 21u}) {
        SCOPED_TRACE(version);
        EntityCastRay* const read = Make();
        const LogCapture log;
        EXPECT_FALSE(ReadAs(version, *read));
    }
}

TEST_F(gcDoEntityCastRayBlockTest, TheIgnoreListWritesItsCountAndABadCountOrEntryEmptiesIt)
{
    EntityCastRay* const empty = Make();
    EntityCastRay* const read = Make();
    // The list starts with one entry, so a size of 0 after the read shows that the stored count
    // replaced it.
    read->GetIgnoreEntities().SetSize(1, gcDesiredEntityHelper());
    ASSERT_TRUE(StoreAndRead(m_folder.Path("empty.dat"), *empty, *read));
    EXPECT_EQ(read->GetIgnoreEntities().GetSize(), 0);

    // A rule whose explicit handle names a class no type registers (id 290), so that
    // nothing can stand in for it.
    const auto badRule = [](cWriteBlock& outer) {
        // The rule is a nested block under the helper's own current version, so its read gets past
        // the version and fails on the handle inside.
        cWriteBlock rule(outer.GetFile(), gcDesiredEntityHelper::kVersion);
        rule.Write(uint8_t {gcDesiredEntityHelper::kExplicit});
        rule.Write(uint16_t {0});
        rule.Write(uint16_t {290});
        rule.Write(uint16_t {0});
        rule.Write(cGUID(0x290, 1));
        cName("Gone").Write(rule);
        rule.Write(uint8_t {0});
    };
    struct Case {
        const char* what;
        // Set where the count itself is refused, which has to log a message. For the rule that
        // fails later, the test does not ask for one.
        bool countLogged;
        std::function<void(cWriteBlock&)> write;
    } const cases[] = {
        {"a negative count", true, [](cWriteBlock& block) { block.Write(int32_t {-1}); }},
        {"a count the block cannot hold", true, [](cWriteBlock& block) { block.Write(int32_t {1000000}); }},
        {"a rule that fails its read", false,
            [&](cWriteBlock& block) {
                block.Write(int32_t {2});
                // A good rule comes first, so the empty list expected below shows that entries
                // already read are dropped too when a later one fails.
                gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1).Write(block);
                badRule(block);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDataFile(m_folder.Path("list.dat"), [&](cFile& file) {
            // The block lives inside the callback, so it ends before the file it writes to is
            // finished with.
            cWriteBlock block(file, 1);
            c.write(block);
        });
        cArray<gcDesiredEntityHelper> list;
        // One entry is there beforehand, so that a read which fails without touching the list
        // would be noticed.
        list.SetSize(1, gcDesiredEntityHelper());
        cFile file;
        ASSERT_TRUE(file.Open(m_folder.Path("list.dat").c_str()));
        const LogCapture log;
        cReadBlock block(file, 1, false);
        EXPECT_FALSE(gcDesiredEntityHelper::ReadArray(list, block));
        EXPECT_EQ(list.GetSize(), 0);
        if (c.countLogged) {
            EXPECT_FALSE(log.Messages().empty());
        }
    }
}

TEST_F(gcDoEntityCastRayBlockTest, ACopyOwnsItsOwnValuesAndEvent)
{
    EntityCastRay* const source = Make();
    Fill(*source);
    EntityCastRay* const copy = static_cast<EntityCastRay*>(source->Copy(scope.Pool(), nullptr));
    ASSERT_NE(copy, nullptr);
    // The copy was not made through Make, so the fixture does not know of it. This pointer deletes
    // it at the end of the test, while the fixture's pool is still there.
    const std::unique_ptr<EntityCastRay> ownCopy(copy);
    // Equal text shows that the listed settings came across, and the pointer checks that follow
    // show that the target, the distance and the event's expressions are separate objects. Sharing
    // one would have both actions delete it.
    EXPECT_EQ(RuleText(*copy), RuleText(*source));
    EXPECT_NE(copy->GetTargetObject(), source->GetTargetObject());
    EXPECT_NE(copy->GetDistance().Get(), source->GetDistance().Get());
    EXPECT_NE(copy->GetOnCollide().GetExpressions().GetHead(), source->GetOnCollide().GetExpressions().GetHead());
    EXPECT_EQ(copy->GetIgnoreEntities().GetSize(), 1);
    EXPECT_TRUE(copy->GetUseContactLoc());
}

} // namespace
