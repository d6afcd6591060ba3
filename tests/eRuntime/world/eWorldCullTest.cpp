/*
 * Culls small worlds of rooms and doorways from a camera and checks which geometry was reached. A
 * tCullGeom leaves a CullNote in the shared notes when it is culled; Cull empties them, makes
 * fresh bins and runs one pass, and Culled turns the notes into sorted indices. The camera's room
 * picks the path: with one, the pass walks from room to room through doorways; without one, it
 * searches the room trees. A test that needs the walk therefore adds the camera to a room before
 * calling Cull. Further tests cover the bins, cull classes and geometry that leaves during a pass.
 */
#include "eRuntime/world/eWorld.h"

#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "support/RoomWorldBuilder.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr unsigned short kMapDraw = 0x81; // Normal and camera effects, as the game's map draw


// Four rooms along +y (10 m each, [-5, 5] across) joined by 4 m doorways at y = 10, 20,
// 30, one geometry at each room's centre and one in room 1 straight ahead of the
// camera's wall corner; the camera stands in room 0 looking along +y.
class eWorldCullTest : public ::testing::Test {
public:
    static constexpr int kRooms = 4;

    eWorldCullTest()
    {
        for (int i = 0; i < kRooms; ++i) {
            const float y = 10.0f * static_cast<float>(i);
            rooms.AddRoom(mVec3(-5.0f, y, -5.0f), mVec3(5.0f, y + 10.0f, 5.0f));
        }
        // Doorway i joins rooms i and i + 1 at y = 10(i + 1). Starting at -2 and 4 m wide, it is
        // centred on the line the camera looks along.
        for (int i = 0; i + 1 < kRooms; ++i) {
            doorways[i] = &rooms.Join(rooms.Room(i + 1), rooms.Room(i),
                                      FrameAt(-2.0f, 10.0f * static_cast<float>(i + 1), -2.0f), 4.0f, 4.0f);
        }
        rooms.AddToWorld(&world);
        for (int i = 0; i < kRooms; ++i) {
            centres[i].Place(&world, mVec3(0.0f, 10.0f * static_cast<float>(i) + 5.0f, 0.0f), 0.5f);
            centres[i].notes = &notes;
        }
        // Inside the full frustum but hidden from the walk: seen from (0, 1) it lies about 18
        // degrees off the view axis, well within 45, yet the sight line crosses y = 10 at x = 4.5
        // * 9 / 14, about 2.9, past the doorway's edge at 2. Its presence in the result tells a
        // tree cull from a portal walk.
        beyondWall.Place(&world, mVec3(4.5f, 15.0f, 0.0f), 0.25f);
        beyondWall.notes = &notes;
        const eViewport viewport(0, 0, 1280, 720);
        camera.SetViewport(&viewport, false);
        camera.SetFOV(90.0f, 0.1f, 500.0f);
        Look(mVec3(0.0f, 1.0f, 0.0f), 0.0f);
    }
    ~eWorldCullTest() override
    {
        // This body runs before the members are destroyed, so the geometry leaves while the world,
        // the rooms and the notes still exist.
        for (tCullGeom& geom : centres) {
            geom.Leave();
        }
        beyondWall.Leave();
    }

    void Look(const mVec3& eye, float heading, float fov = 90.0f)
    {
        // Set again on each call, so a narrow view from one case does not carry over into the
        // next.
        camera.SetFOV(fov, 0.1f, 500.0f);
        camera.SetCameraToWorld(FrameAt(eye.x, eye.y, eye.z, heading), true);
    }
    void Cull(int overrideCount = 0, unsigned short cullFlags = kMapDraw)
    {
        notes.clear();
        bins = std::make_unique<eCameraBins>(cullFlags, &world);
        // The override list has this one empty handle, so overrideCount must be 0 or 1; a higher
        // count would read past it.
        static const cHandleT<eMaterial> kNoMaterial;
        world.Cull(camera, camera.GetWorldFrustum(), camera.GetCameraToWorld().origin, bins.get(), overrideCount,
                   overrideCount > 0 ? &kNoMaterial : nullptr, 1.0f);
    }
    // Which of the centres (0 to 3) and, as 4, the geometry beyond the wall, were culled.
    std::vector<int> Culled() const
    {
        // Duplicates are kept, so a centre culled twice in a pass appears twice and fails the
        // comparison. Geometry other than the fixture's five is left out, and sorting makes the
        // result independent of the order of the visit.
        std::vector<int> culled;
        for (const CullNote& note : notes) {
            for (int i = 0; i < kRooms; ++i) {
                if (note.geom == &centres[i]) {
                    culled.push_back(i);
                }
            }
            if (note.geom == &beyondWall) {
                culled.push_back(kRooms);
            }
        }
        std::sort(culled.begin(), culled.end());
        return culled;
    }

    eWorld world;
    RoomWorldBuilder rooms;
    ePortal* doorways[kRooms - 1] = {};
    tCullGeom centres[kRooms];
    tCullGeom beyondWall;
    std::vector<CullNote> notes;
    eCamera camera;
    std::unique_ptr<eCameraBins> bins;
};

} // namespace

// Without a room the trees are culled against the full frustum: doorways do not matter.
TEST_F(eWorldCullTest, ACameraWithoutARoomCullsTheRoomTrees)
{
    // Shutting the first doorway would confine a walk from room 0 to that room; finding all five
    // shows that no walk took place.
    doorways[0]->Activate(false);
    Cull();
    EXPECT_EQ(Culled(), (std::vector<int> {0, 1, 2, 3, 4}));
    for (int i = 0; i < kRooms; ++i) {
        EXPECT_TRUE(rooms.Room(i).IsVisible());
        EXPECT_TRUE(rooms.Room(i).WasVisibleThisFrame());
    }
    // Clears the mark for the frame but not the visibility itself, which the two checks after it
    // tell apart.
    world.ClearVisibleThisFrameFlags();
    EXPECT_FALSE(rooms.Room(0).WasVisibleThisFrame());
    EXPECT_TRUE(rooms.Room(0).IsVisible());
}

TEST_F(eWorldCullTest, ThePortalWalkGoesOnlyThroughWhatItSees)
{
    struct Case {
        const char* name;
        // Receives the fixture by reference to its base class, which works from these lambdas
        // because the fixture's members are public.
        std::function<void(eWorldCullTest&)> setUp;
        std::vector<int> culled;
    };
    // Index 4 is absent even with all doorways open, since the wall hides it. Doorway 1 joins
    // rooms 1 and 2, so shutting it leaves 0 and 1. In the last two cases centre 0, at y = 5, is
    // behind the eye, so nothing is left: at y = 10 the eye stands in the doorway's own plane, and
    // from x 4.5, y 9 the edge at x 2 is about 68 degrees aside, while a 20 degree view reaches
    // 10.
    const Case cases[] = {
        {"every doorway open", [](eWorldCullTest&) {}, {0, 1, 2, 3}},
        {"an inactive doorway is never crossed", [](eWorldCullTest& t) { t.doorways[1]->Activate(false); }, {0, 1}},
        {"a doorway seen edge-on stops the walk",
         [](eWorldCullTest& t) { t.Look(mVec3(0.0f, 10.0f, 0.0f), 0.0f); }, {}},
        {"a doorway outside the side planes stops the walk",
         [](eWorldCullTest& t) { t.Look(mVec3(4.5f, 9.0f, 0.0f), 0.0f, 20.0f); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // View and doorways go back to the starting state first, because setUp changes only what
        // its case needs.
        Look(mVec3(0.0f, 1.0f, 0.0f), 0.0f);
        for (ePortal* doorway : doorways) {
            doorway->Activate(true);
        }
        c.setUp(*this);
        camera.AddToWorld(&world, &rooms.Room(0));
        Cull();
        EXPECT_EQ(Culled(), c.culled);
        camera.AddToWorld(nullptr, nullptr);
    }
}

// A geometry whose own cull takes the pass's id, as the models do, is culled in its room all
// the same: the room does not take the id before handing the geometry the pass.
TEST_F(eWorldCullTest, AGeometryThatTakesTheCullIdItselfIsCulledInItsRoom)
{
    for (tCullGeom& geom : centres) {
        geom.takesCullId = true;
    }
    camera.AddToWorld(&world, &rooms.Room(0));
    Cull();
    EXPECT_EQ(Culled(), (std::vector<int> {0, 1, 2, 3}));
    camera.AddToWorld(nullptr, nullptr);
}

// Room 1's word for the doorway it is entered by names which of its doorways can be seen
// through it: none makes it a dead end.
TEST(eWorldPortalWordsTest, AnEntryWordOfZeroMakesADeadEnd)
{
    for (const uint16_t word : {uint16_t(eRoom::kPortalSeenMask), uint16_t(0)}) {
        SCOPED_TRACE(word);
        eWorld world;
        RoomWorldBuilder rooms;
        for (int i = 0; i < 3; ++i) {
            const float y = 10.0f * static_cast<float>(i);
            rooms.AddRoom(mVec3(-5.0f, y, -5.0f), mVec3(5.0f, y + 10.0f, 5.0f));
        }
        // Only this doorway gets the word under test; the next one keeps the default, so room 2
        // can drop out only through room 1's entry word.
        rooms.Join(rooms.Room(1), rooms.Room(0), FrameAt(-2.0f, 10.0f, -2.0f), 4.0f, 4.0f, word);
        rooms.Join(rooms.Room(2), rooms.Room(1), FrameAt(-2.0f, 20.0f, -2.0f), 4.0f, 4.0f);
        rooms.AddToWorld(&world);
        std::vector<CullNote> notes;
        tCullGeom far;
        far.Place(&world, mVec3(0.0f, 25.0f, 0.0f), 0.5f);
        far.notes = &notes;
        CullFrom(&world, &rooms.Room(0), mVec3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(notes.size(), word == 0 ? 0u : 1u);
        EXPECT_EQ(rooms.Room(2).IsVisible(), word != 0);
        far.Leave();
    }
}

TEST_F(eWorldCullTest, AStaleCameraRoomFallsBackToTheRoomThatHoldsTheEye)
{
    // Shut, this doorway separates rooms 0 and 1 from 2 and 3. The camera is registered in room 3
    // while its eye is still at y = 1 in room 0, so the result {0, 1} can only come from a walk
    // that began at the eye.
    doorways[1]->Activate(false);
    camera.AddToWorld(&world, &rooms.Room(3));
    Cull();
    EXPECT_EQ(Culled(), (std::vector<int> {0, 1})) << "walked from room 0";

    Look(mVec3(0.0f, -20.0f, 0.0f), 0.0f);
    Cull();
    EXPECT_EQ(Culled(), (std::vector<int> {0, 1, 2, 3, 4})) << "no room holds the eye: the trees";
}

// Two doorways into the same room: the room is culled once through each, each of its
// geometries once in the pass.
TEST(eWorldTwoDoorwaysTest, ARoomReachedTwiceCullsItsGeometryOnce)
{
    eWorld world;
    NearAndFar rooms(&world, false);
    eRoom& near = rooms.near;
    eRoom& far = rooms.far;
    std::vector<CullNote> notes;
    tCullGeom geom;
    geom.Place(&world, mVec3(0.0f, 15.0f, 0.0f), 2.0f);
    geom.notes = &notes;
    CullFrom(&world, &near, mVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_TRUE(far.IsVisible());
    geom.Leave();
}

// Two doorways whose links lead from the far room straight back into the near one: the
// walk does not enter a room that is on its path again.
TEST(eWorldCycleTest, ACycleOfPortalsEndsTheWalk)
{
    eWorld world;
    NearAndFar rooms(&world, true);
    eRoom& near = rooms.near;
    eRoom& far = rooms.far;
    std::vector<CullNote> notes;
    tCullGeom inNear, inFar;
    inNear.Place(&world, mVec3(0.0f, 5.0f, 0.0f), 0.5f);
    inFar.Place(&world, mVec3(0.0f, 15.0f, 0.0f), 0.5f);
    inNear.notes = &notes;
    inFar.notes = &notes;
    CullFrom(&world, &near, mVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(notes.size(), 2u);
    // Both rooms must have lost their on-the-path mark by the end of the pass, however the walk
    // was cut short.
    EXPECT_FALSE(near.IsTraversing());
    EXPECT_FALSE(far.IsTraversing());
    inNear.Leave();
    inFar.Leave();
}

TEST_F(eWorldCullTest, TheBinsAreCulledOnlyWithoutOverridesOrALightPass)
{
    tCullGeom preScene, postScene, binned;
    for (tCullGeom* g : {&preScene, &postScene, &binned}) {
        g->SetRadius(1.0f);
        g->notes = &notes;
        // The fixture's own geometry does not set this, so the draw info count of 3 further down
        // stands for these three alone.
        g->queueRecord = true;
    }
    binned.SetGeomFlagsOnOff(eGeom::kGeomBinned, 0);
    binned.Place(&world, mVec3(0.0f, 3.0f, 0.0f), 1.0f);
    world.AddBinGeom(&preScene, eWorld::kBinPreScene);
    world.AddBinGeom(&postScene, eWorld::kBinPostScene);

    struct Case {
        int overrideCount;
        unsigned short cullFlags;
        bool bins;
    };
    for (const Case c : {Case {0, kMapDraw, true}, Case {1, kMapDraw, false}, Case {0, 0x11, false}}) {
        SCOPED_TRACE(testing::Message() << c.overrideCount << " " << c.cullFlags);
        Cull(c.overrideCount, c.cullFlags);
        const auto culled = [&](const eGeom* g) {
            return std::count_if(notes.begin(), notes.end(), [g](const CullNote& n) { return n.geom == g; });
        };
        EXPECT_EQ(culled(&preScene), c.bins ? 1 : 0);
        EXPECT_EQ(culled(&binned), c.bins ? 1 : 0);
    }

    // The last case ran as a light pass and left its own bins behind, so an ordinary pass is
    // needed before looking into them.
    Cull();
    ASSERT_EQ(bins->GetDrawInfoCount(), 3);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerPreScene, 0), 1);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerPostScene, 0), 1);
    EXPECT_EQ(bins->GetGeomCount(eDrawInfo::kLayerNormal, 0), 1) << "binned geometry in its own layer";
    const auto note = std::find_if(notes.begin(), notes.end(), [&](const CullNote& n) { return n.geom == &binned; });
    ASSERT_NE(note, notes.end());
    const mFrustum& frustum = camera.GetWorldFrustum();
    // Binned geometry is culled with a far plane rebuilt from the near plane's offset and the
    // projection's far distance, whereas the pre-scene geometry checked next sees the frustum's
    // far plane unchanged.
    EXPECT_FLOAT_EQ(note->farOffset,
                    -(frustum[mFrustum::mFrustumPlane_Near].GetOffset() + camera.GetProjectionFar()));
    const auto pre = std::find_if(notes.begin(), notes.end(), [&](const CullNote& n) { return n.geom == &preScene; });
    EXPECT_EQ(pre->farOffset, frustum[mFrustum::mFrustumPlane_Far].GetOffset());
    EXPECT_EQ(pre->clip, 0x40u);

    // The world outlives these local objects, so it must let go of them before they are destroyed.
    world.RemoveBinGeom(&preScene, eWorld::kBinPreScene);
    world.RemoveBinGeom(&postScene, eWorld::kBinPostScene);
    world.RemoveBinGeom(&postScene, eWorld::kBinPostScene);
    binned.Leave();
}

TEST_F(eWorldCullTest, GeometryIsOfferedByItsCullClassesOrTheCollisionView)
{
    centres[0].SetGeomCullFlags(2);
    struct Case {
        bool collisionView;
        bool offered;
    };
    for (const Case c : {Case {false, false}, Case {true, true}}) {
        // The first argument switches flags on, the second off, so each case sets its state
        // whatever the one before left.
        eCamera::SetRenderFlagsOnOff(c.collisionView ? uint32_t(eCamera::kRender_CollisionView) : 0u,
                                     c.collisionView ? 0u : uint32_t(eCamera::kRender_CollisionView));
        Cull();
        const std::vector<int> culled = Culled();
        EXPECT_EQ(std::count(culled.begin(), culled.end(), 0), c.offered ? 1 : 0);
    }
    // The render flags belong to the camera class, not to one camera, and would otherwise stay on
    // for the tests that follow.
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_CollisionView);
}

// Geometry taken out of the world in the middle of a pass (by the cull of one culled
// before it) is not visited again, whether it was destroyed or only unplaced, and
// whichever list held it.
TEST_F(eWorldCullTest, GeometryLeavingMidPassIsNotVisitedAgain)
{
    struct Case {
        const char* name;
        mVec3 at; // of both geometries
        bool binned;
        bool destroy;
    };
    const Case cases[] = {
        {"destroyed, in a room", mVec3(0.0f, 7.0f, 0.0f), false, true},
        {"destroyed, outside rooms", mVec3(50.0f, 60.0f, 0.0f), false, true},
        {"destroyed, binned", mVec3(0.0f, 7.0f, 0.0f), true, true},
        {"unplaced, in a room", mVec3(0.0f, 7.0f, 0.0f), false, false},
        {"unplaced, outside rooms", mVec3(50.0f, 60.0f, 0.0f), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tCullGeom first;
        std::optional<tCullGeom> second;
        second.emplace();
        for (tCullGeom* g : {&first, &*second}) {
            g->SetGeomFlagsOnOff(c.binned ? eGeom::kGeomBinned : 0, 0);
            g->Place(&world, c.at, 0.5f);
            g->notes = &notes;
        }
        // Kept because the optional may be empty after the pass; the address is only compared with
        // those in the notes, never followed.
        const eGeom* const secondAt = &*second;
        // Runs in the middle of the pass. The case depends on the first, placed earlier, being
        // visited before the second.
        first.onCull = [&]() {
            if (c.destroy) {
                second.reset();
            } else {
                second->Leave();
            }
        };
        // From (0, 1) the point (50, 60) lies about 40 degrees to the right, so a heading of -45
        // brings it near the middle of the view.
        Look(mVec3(0.0f, 1.0f, 0.0f), c.at.x > 10.0f ? -45.0f : 0.0f);
        Cull();
        EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [&](const CullNote& n) { return n.geom == &first; }), 1);
        EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [&](const CullNote& n) { return n.geom == secondAt; }), 0)
            << "the second is never culled";
        // Without this the next pass would take the second out again.
        first.onCull = nullptr;
        if (second) {
            // Only the unplaced cases get here. Placing the second again and finding it exactly
            // once shows that its removal left no stale link or cull mark behind.
            second->Place(&world, c.at, 0.5f);
            Cull();
            EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [&](const CullNote& n) { return n.geom == &*second; }),
                      1)
                << "placed again cleanly";
            second->Leave();
        }
        first.Leave();
    }
    Look(mVec3(0.0f, 1.0f, 0.0f), 0.0f);
    Cull();
    EXPECT_EQ(Culled(), (std::vector<int> {0, 1, 2, 3, 4})) << "the lists are whole";
}
