// Geometry-curve sub-geometries: the configuration's settings and block, and the controller
// that aims the curve, hands it its collision test and runs the events of what it touches.

#include "SubGeomTestSupport.h"
#include "../../ScriptTestSupport.h"
#include "../../script/EventLogTestSupport.h"

#include "gcKernel/entity/controller/gcGeomCurveConfig.h"
#include "gcKernel/entity/controller/gcGeomCurveController.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/effect/eGeomTrail.h"
#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/geom/eGeomCurveTemplate.h"
#include "eRuntime/nav/ePoint.h"

#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A wall across the y axis at y = 4, facing the curve's start at the origin, which every
// cast crossing it hits; what it hits is wallGeom, of surface. Counts the casts and the
// geometries they ignore.
class WallWalk : public eRayCastWalk {
public:
    // Install hands back the walk that was active before, which is kept so that the destructor can
    // put it back; the replacement lasts as long as this object.
    WallWalk() : m_previous(Install(this)) {}
    ~WallWalk() { Install(m_previous); }

    bool Walk(eRayCast& cast, const eWorld* /*world*/, const eRoom* /*hintRoom*/) override
    {
        // Counting comes before the early return, so casts that find no wall are counted too.
        ++casts;
        lastIgnoreCount = cast.GetIgnoreCount();
        // The distance is the gap along y divided by the y part of the direction. From the origin
        // straight along y it is 4 / 1 = 4, which a ray of length 10 reaches and one of length 3
        // does not; with a y part of 0.5 it is 8. Testing along first keeps the division away from
        // zero and drops rays that run parallel to the wall or away from it.
        const float startSide = kWallY - cast.ray.origin.y;
        const float along = cast.ray.direction.y;
        if (wallGeom == nullptr || startSide < 0.0f || along <= 0.0f || startSide / along > cast.ray.length) {
            return false;
        }
        cast.hit.distance = startSide / along;
        cast.hit.position.AddScaled(cast.ray.origin, cast.ray.direction, cast.hit.distance);
        // The normal points back toward the origin, against the incoming ray.
        cast.hit.normal = mVec3(0.0f, -1.0f, 0.0f);
        cast.hit.geom = wallGeom;
        cast.hit.surface = surface;
        return true;
    }

    static constexpr float kWallY = 4.0f;
    const eGeom* wallGeom = nullptr; // null: no wall
    cHandleT<eSurface> surface;
    int casts = 0;
    int lastIgnoreCount = 0;

private:
    eRayCastWalk* m_previous;
};

// What an event saw when it ran.
struct tCurveSeen {
    std::string tag;
    const cBase* initiator;
    const cBase* participant1;
    // Held by value, so the position can still be compared after the event has finished.
    mVec3 location;
    gcEnumEntryRef enumParam1;
};

// Builds a carrier entity with one curve sub-geometry and its controller, and replaces the ray
// cast with WallWalk. Tests switch the wall on and off, drive the controller by hand and read in
// seen what the recorded events were given.
class gcGeomCurveTest : public ScriptTest {
protected:
    gcGeomCurveTest()
    {
        // The log is static and shared between tests, so lines left by an earlier one are dropped
        // first.
        tEventLog::s_lines.clear();
        // The config must name its curve template before the carrier is made from it; the pointers
        // fetched below would otherwise have no curve to refer to.
        config->SetGeomTemplate(cHandle(scope.MakeLive<eGeomCurveTemplate>("Curve")));
        carrier = scope.MakeCarrier("Carrier", config);
        controller = static_cast<gcGeomCurveController*>(carrier->GetSubGeomController(0));
        curve = static_cast<eGeomCurve*>(carrier->GetSubGeom(0));
        // At y = 10 the point lies behind the wall at y = 4, so a curve from the origin to it has
        // to cross the wall.
        point->SetFrame(mOCS(mVec3(0.0f, 10.0f, 0.0f), mBasis::Identity()));
    }

    // Events that record what they see into seen.
    void Record(gcEvent& event, const char* tag)
    {
        // The closure keeps the tag pointer and the fixture, so the tag must outlive the event;
        // the tests pass string literals.
        tEventLog::Into(event, tag, [this, tag] {
            const gcEventParams& params = *gcEvent::GetCurParams();
            seen.push_back({tag, params.initiator, params.participants[0],
                            params.location != nullptr ? params.location->origin : mVec3(-1.0f, -1.0f, -1.0f),
                            gcEvent::GetCurStackData()->enumParams[0]});
        });
    }
    // Collide events on, the curve aimed through the wall at the point, two updates: the
    // first traces, the second reports.
    void HitTheWall(const eGeom* wall)
    {
        walk.wallGeom = wall;
        config->SetCollideEvents(true);
        controller->SetTargetPoint(cHandleT<ePoint>(point));
        controller->Update(cTimeValue(20));
        controller->Update(cTimeValue(20));
    }
    // No wall: one update reports the last hit and traces the open way; what it saw is
    // forgotten.
    void LeaveTheWall()
    {
        walk.wallGeom = nullptr;
        controller->Update(cTimeValue(20));
        // Clearing comes after the update, because that update may still add the report of the old
        // hit.
        seen.clear();
    }
    // An enumeration of two entries, filed so that handles to it resolve.
    gcEnumEntryRef MakeEntry(int index)
    {
        // Made on first use and kept, so repeated calls with the same index return the same entry
        // and can be compared with each other.
        if (m_enumeration == nullptr) {
            m_enumeration = scope.MakeLive<gcEnumeration>("Kinds");
            for (int i = 0; i < 2; ++i) {
                gcEnumerationEntry* const entry = gcEnumerationEntry::New(scope.Pool(), m_enumeration);
                entry->SetName("Entry");
                gcEnumEntryRef ref;
                m_enumeration->AddNew(entry, &ref);
            }
        }
        return m_enumeration->Get(index);
    }

    // The initialisers of config and point use scope, so it has to be declared before them.
    // Members are destroyed in reverse order, which also puts the previous ray cast back before
    // scope goes away.
    SubGeomScope scope;
    WallWalk walk;
    gcGeomCurveConfig* const config = gcGeomCurveConfig::New(scope.Pool(), nullptr);
    gcEntity* carrier = nullptr;
    gcGeomCurveController* controller = nullptr;
    eGeomCurve* curve = nullptr;
    ePoint* const point = scope.MakeLive<ePoint>("End");
    std::vector<tCurveSeen> seen;

private:
    gcEnumeration* m_enumeration = nullptr;
};

TEST_F(gcGeomCurveTest, ANewConfigIsControllableSoItsCarrierGetsAController)
{
    EXPECT_TRUE(config->IsControllable());
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetGeom(), curve);
    EXPECT_EQ(config->GetSegments(), 1);
    // All 32 bits are set, so a new config's mask leaves no surface bit out.
    EXPECT_EQ(config->GetSurfaceMask().GetMask(), 0xFFFFFFFFu);
}

TEST_F(gcGeomCurveTest, TheBlockCarriesEveryFieldAndOnlyVersionFourIsRead)
{
    const TemporaryDataFolder folder;
    config->SetCollideEvents(true);
    config->SetSegments(3);
    Record(config->GetOnCollide(), "collide");
    gcDesiredEventParams* const overrides = gcDesiredEventParams::New(scope.Pool(), config);
    config->SetOverrideParams(overrides);
    config->SetSurfaceMask(cBitmask(0x0000F00Fu));
    config->SetGenerateSurfaceTouch(true);
    config->SetSurfaceParameter(MakeEntry(1));
    // Both elements start as the same reference to the carrier; the second then gets another rule,
    // so the two differ and a mix-up of elements would show.
    config->GetIgnoreEntities().SetSize(2, gcDesiredEntityHelper(cHandle(carrier)));
    config->GetIgnoreEntities()[1].SetRule(gcDesiredEntityHelper::kInitiator);

    gcGeomCurveConfig* const read = gcGeomCurveConfig::New(scope.Pool(), nullptr);
    // Set to the opposite of the stored value, so that the check for true below proves the flag
    // came from the block.
    read->SetControllable(false);
    ASSERT_TRUE(StoreAndRead(folder.Path("curve.dat"), *config, *read));
    EXPECT_TRUE(read->IsControllable());
    EXPECT_EQ(read->GetGeomTemplate(), config->GetGeomTemplate());
    EXPECT_TRUE(read->GetCollideEvents());
    EXPECT_EQ(read->GetSegments(), 3);
    EXPECT_FALSE(read->GetOnCollide().IsEmpty());
    ASSERT_NE(read->GetOverrideParams(), nullptr);
    // Reading builds a separate parameter object and does not share the one that belongs to
    // config.
    EXPECT_NE(read->GetOverrideParams(), overrides);
    EXPECT_EQ(read->GetSurfaceMask().GetMask(), 0x0000F00Fu);
    EXPECT_TRUE(read->GetGenerateSurfaceTouch());
    EXPECT_EQ(read->GetSurfaceParameter(), MakeEntry(1));
    ASSERT_EQ(read->GetIgnoreEntities().GetSize(), 2);
    EXPECT_TRUE(read->GetIgnoreEntities()[0] == config->GetIgnoreEntities()[0]);
    EXPECT_TRUE(read->GetIgnoreEntities()[1] == config->GetIgnoreEntities()[1]);

    // A copy holds the same, with an override of its own.
    gcGeomCurveConfig* const copy = gcGeomCurveConfig::New(scope.Pool(), nullptr);
    *copy = *config;
    EXPECT_EQ(copy->GetSegments(), 3);
    EXPECT_NE(copy->GetOverrideParams(), nullptr);
    EXPECT_NE(copy->GetOverrideParams(), overrides);
    EXPECT_EQ(copy->GetIgnoreEntities().GetSize(), 2);

    // The versions directly below and above the accepted one, so the check is for equality and not
    // for a minimum or maximum.
    for (const unsigned int version : {3u, 5u}) {
        SCOPED_TRACE(version);
        WriteDataFile(folder.Path("old.dat"), [&](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified call through the base type skips virtual dispatch and writes just the
            // base part of the settings; a plain Write would produce the curve's complete block.
            static_cast<const gcEntityGeomConfig&>(*config).gcEntityGeomConfig::Write(file);
            block.Write(true);
        });
        cFile file;
        ASSERT_TRUE(file.Open(folder.Path("old.dat").c_str()));
        const LogCapture log;
        EXPECT_FALSE(read->Read(file, scope.Pool()));
    }
    delete copy;
    delete read;
}

TEST_F(gcGeomCurveTest, AnIgnoreListTheBlockCannotHoldFailsTheReadAndClearsTheCurvesSettings)
{
    const TemporaryDataFolder folder;
    WriteDataFile(folder.Path("long.dat"), [&](cFile& file) {
        // The block is put together by hand in the order the curve's reader expects, with the
        // current version, so that the read gets past the version check and as far as the list.
        // The values before the list are valid and differ from the defaults.
        cWriteBlock block(file, gcGeomCurveConfig::kVersion);
        static_cast<const gcEntityGeomConfig&>(*config).gcEntityGeomConfig::Write(file);
        block.Write(true);
        block.Write(3);
        config->GetOnCollide().Write(file);
        cBasePtr(nullptr).Write(block);
        cBitmask(0xFu).Write(block);
        block.Write(true);
        cHandle().Write(block);
        block.Write(0u);
        block.Write(1000); // entity references, none stored
    });
    gcGeomCurveConfig* const read = gcGeomCurveConfig::New(scope.Pool(), nullptr);
    // One entry is there beforehand, so a size of 0 afterwards shows that the failed read emptied
    // the list.
    read->GetIgnoreEntities().SetSize(1, gcDesiredEntityHelper(cHandle(carrier)));
    cFile file;
    ASSERT_TRUE(file.Open(folder.Path("long.dat").c_str()));
    const LogCapture log;
    EXPECT_FALSE(read->Read(file, scope.Pool()));
    EXPECT_FALSE(log.Messages().empty());
    // The block held true, 3 and 0xF for these three settings. Finding false, 1 and the full mask
    // means that the failure resets fields which were already stored correctly, so no half-read
    // config remains.
    EXPECT_FALSE(read->GetCollideEvents());
    EXPECT_EQ(read->GetSegments(), 1);
    EXPECT_EQ(read->GetSurfaceMask().GetMask(), 0xFFFFFFFFu);
    EXPECT_EQ(read->GetIgnoreEntities().GetSize(), 0);
    delete read;
}

TEST_F(gcGeomCurveTest, ThePropertiesComeInOrderAndFollowTheirSwitches)
{
    std::vector<std::string> names;
    const cPropertyGroup* const general = config->GetProperties();
    for (const cPropertyDesc* desc = general->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        names.emplace_back(desc->GetName());
    }
    // The labels are compared letter for letter and serve as the keys for FindProperty below, so
    // they have to follow the property table exactly.
    EXPECT_EQ(names, (std::vector<std::string> {"Geom Template", "Generate collide events", "Number of segements",
                                                  "Surface Mask To Hit", "OnCollide", "Override Parameters",
                                                  "Generate Surface Touch", "Surface Parameter", "Ignore Entities"}));
    struct tCase {
        bool collide;
        bool touch;
        bool segments; // applicable
        bool surfaceParameter;
    };
    // The segments and the ignore list follow the collide switch alone, while the surface
    // parameter needs both switches: either one by itself leaves it not applicable, as the first
    // two rows show.
    for (const tCase& test : {tCase {false, true, false, false}, tCase {true, false, true, false},
                              tCase {true, true, true, true}}) {
        config->SetCollideEvents(test.collide);
        config->SetGenerateSurfaceTouch(test.touch);
        EXPECT_EQ(general->FindProperty("Number of segements")->IsApplicable(*config), test.segments);
        EXPECT_EQ(general->FindProperty("Ignore Entities")->IsApplicable(*config), test.segments);
        EXPECT_EQ(general->FindProperty("Surface Parameter")->IsApplicable(*config), test.surfaceParameter);
        // The main switch stays applicable in each row; if it hid itself when off, it could not be
        // turned on again.
        EXPECT_TRUE(general->FindProperty("Generate collide events")->IsApplicable(*config));
    }
}

TEST_F(gcGeomCurveTest, WithoutCollideEventsTheCurvesTestIsOffAndNothingRuns)
{
    Record(config->GetOnCollide(), "collide");
    curve->SetRayCast(true, 3, 0, nullptr, 0xFFu); // as a previous config left it
    // A geometry that belongs to no entity is enough here, since WallWalk only hands its address
    // back as what was hit.
    eGeomTrail wall {nullptr};
    // This turns collide events on and updates twice, which leaves one recorded event and a hit
    // stored on the curve. Both are needed to see that switching off clears the hit and adds no
    // further event.
    HitTheWall(&wall);
    config->SetCollideEvents(false);
    controller->Update(cTimeValue(20));
    controller->Update(cTimeValue(20));
    // The update also withdraws the test from the curve: the flag, the 3 steps set by hand above
    // and the last hit are all gone.
    EXPECT_FALSE(curve->GetRayCast());
    EXPECT_EQ(curve->GetRaySteps(), 0);
    EXPECT_FALSE(curve->GetHit());
    EXPECT_EQ(seen.size(), 1u) << "only the update while they were on";
}

TEST_F(gcGeomCurveTest, AHitRunsOnCollideEveryUpdateWithTheOwningEntityAndTheContact)
{
    Record(config->GetOnCollide(), "collide");
    gcEntity* const other = scope.MakeModelEntity("Other", nullptr);
    eGeomTrail staticWall {nullptr};
    struct tCase {
        const char* what;
        const eGeom* wall;
        // The entity expected as the first participant: the owner of the geometry that was hit, or
        // null if it has none.
        const cBase* participant1;
    };
    for (const tCase& test : {tCase {"a static wall", &staticWall, nullptr},
                              tCase {"an entity's model", &other->GetModel(), other}}) {
        SCOPED_TRACE(test.what);
        // Without this, the first update of HitTheWall would report the hit left over from the
        // previous row, and seen would hold two events instead of one.
        LeaveTheWall();
        HitTheWall(test.wall);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].initiator, carrier);
        EXPECT_EQ(seen[0].participant1, test.participant1);
        EXPECT_EQ(seen[0].location, curve->GetHitOCS().origin);
        EXPECT_NEAR(seen[0].location.y, WallWalk::kWallY, 1e-4f);
        // Each update reports the hit of the trace before it and traces again, so a single further
        // update adds exactly one event.
        controller->Update(cTimeValue(20));
        EXPECT_EQ(seen.size(), 2u) << "again while it touches";
    }
    // The last hit is reported and forgotten in here, and the open way is traced; the next update
    // therefore has nothing to report.
    LeaveTheWall();
    controller->Update(cTimeValue(20));
    EXPECT_TRUE(seen.empty());
}

TEST_F(gcGeomCurveTest, TheSurfaceParameterReplacesTheOverridesAndTheTouchedSurfaceRunsFirst)
{
    gcSurface* const surface = scope.MakeLive<gcSurface>("Stone");
    // WallWalk returns this handle with each hit, which makes the surface the one that the curve
    // touches.
    walk.surface = cHandleT<eSurface>(surface);
    Record(surface->GetOnTouched(), "touched");
    Record(config->GetOnCollide(), "collide");
    gcDesiredEventParams* const overrides = gcDesiredEventParams::New(scope.Pool(), config);
    gcDesiredEnumerationEntry* const entry = gcDesiredEnumerationEntry::New(scope.Pool(), overrides);
    // The overrides name entry 0 and the surface parameter names entry 1 for the same first slot.
    // Seeing entry 1 in the events shows which of the two wins.
    entry->SetHelper(gcDesiredEnumerationEntryHelper(MakeEntry(0)));
    overrides->SetEnumeration(0, entry);
    config->SetOverrideParams(overrides);
    config->SetSurfaceParameter(MakeEntry(1));

    eGeomTrail wall {nullptr};
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        LeaveTheWall();
        config->SetGenerateSurfaceTouch(touch);
        HitTheWall(&wall);
        // One reporting update runs one event without the touch switch and two with it. Looking at
        // the front entry then settles the order, as seen is filled in the order in which the
        // events run.
        ASSERT_EQ(seen.size(), touch ? 2u : 1u);
        EXPECT_EQ(seen.front().tag, touch ? "touched" : "collide");
        // Both events get the replaced parameter and the carrier as initiator, not just the
        // config's own.
        for (const tCurveSeen& event : seen) {
            EXPECT_EQ(event.enumParam1, MakeEntry(1)) << event.tag;
            EXPECT_EQ(event.initiator, carrier) << event.tag;
        }
    }
}

TEST_F(gcGeomCurveTest, TheTestIgnoresTheModelsOfUpToFourResolvingEntities)
{
    config->SetCollideEvents(true);
    cArray<gcDesiredEntityHelper>& ignore = config->GetIgnoreEntities();
    ignore.SetSize(1, gcDesiredEntityHelper(cHandle())); // resolves to nothing
    ignore[0].SetRule(gcDesiredEntityHelper::kParticipant1); // none in the entity's own frame
    for (int i = 0; i < 5; ++i) {
        const gcEntity* const entity = scope.MakeModelEntity("Ignored", nullptr);
        // The list ends with six entries: one that resolves to nothing and five that resolve. Four
        // reach the cast, so the limit applies to resolved entities and the empty one at the front
        // uses up no place.
        ignore.SetSize(ignore.GetSize() + 1, gcDesiredEntityHelper(cHandle(entity)));
    }
    controller->SetTargetPoint(cHandleT<ePoint>(point));
    controller->Update(cTimeValue(20));
    EXPECT_TRUE(curve->GetRayCast());
    // No wall is set, so nothing is hit, but Walk still records the ignore count of each cast it
    // sees.
    EXPECT_GT(walk.casts, 0);
    EXPECT_EQ(walk.lastIgnoreCount, 4);
}

TEST_F(gcGeomCurveTest, TheEndWaitsUntilTheTargetEntityHasHadItsFirstUpdate)
{
    eDynamicModelTemplate* const model = scope.MakeNodedModel(3);
    gcEntity* const target = scope.MakeModelEntity("Target", model);
    // Places the node that is targeted below at y = 7, away from the end set next, so the two
    // positions can be told apart.
    target->GetModel().SetSubObjectToWorld(2, mOCS(mVec3(0.0f, 7.0f, 0.0f), mBasis::Identity()));
    // A known end at y = 1: if the controller followed the target too early, it would read 7.
    curve->SetEndOCS(mOCS(mVec3(0.0f, 1.0f, 0.0f), mBasis::Identity()));

    tEntityTestAccess::SetFlag(*target, gcEntity::kNeedsInitialUpdate, true);
    ASSERT_TRUE(controller->SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Node2")));
    EXPECT_FALSE(curve->IsEndSet()) << "the end waits for the new target";
    controller->Update(cTimeValue(20));
    // While the target still needs its first update, its node is not used: the old position stays
    // and the end is not reported as ready.
    EXPECT_EQ(curve->GetEndOCS().origin, mVec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(curve->IsEndReady());

    tEntityTestAccess::SetFlag(*target, gcEntity::kNeedsInitialUpdate, false);
    controller->Update(cTimeValue(20));
    EXPECT_EQ(curve->GetEndOCS().origin, mVec3(0.0f, 7.0f, 0.0f));
    EXPECT_TRUE(curve->IsEndReady());

    // A null point replaces the entity as target. With nothing to follow, the end remains where
    // the entity's node last put it.
    controller->SetTargetPoint(cHandleT<ePoint>());
    controller->Update(cTimeValue(20));
    EXPECT_EQ(curve->GetEndOCS().origin, mVec3(0.0f, 7.0f, 0.0f)) << "an unresolved target keeps the end";
}

} // namespace
