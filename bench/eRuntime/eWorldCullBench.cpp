// The world's cull against a brute-force frustum test, and portal culling against the
// room trees.
//
// 1. A grid of 16 × 16 rooms of 25 m (400 m square, 10 m high) in one room set, with
//    geometry spread evenly over it (spheres and, for the brute force, as many boxes),
//    seen from the middle by a narrow view that holds about 5% of it. The world culls the
//    room tree and each visible room's geometry; the brute force tests every bound with
//    mFrustum::Clip. Every geometry is placed in its room as a map places it. The world's
//    room links come from one fixed pool of 2,048 for the whole process, so that is all the
//    placed geometry a map can hold in rooms; beyond it geometry waits in the list outside
//    rooms, which is tested one by one like the brute force. The sizes stay within the
//    pool, and a run that finds geometry outside rooms reports an error instead of a time.
//    Each run builds its own scene, so that it has the whole pool.
// 2. A 10 × 5 grid of rooms of 20 m joined by 2 m doorways, 40 geometries a room (the link
//    pool again), culled from 100 camera places that see 3 rooms or fewer through the
//    doorways: the camera added to the world (portal walk) against the camera without a
//    room (room tree against the full frustum). The counters give the rooms each visits.

#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mSphere.h"
#include "support/RoomWorldBuilder.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

// A geometry whose cull only counts.
class CountedGeom : public eGeom {
public:
    CountedGeom() : eGeom(nullptr) { SetGeomCullFlags(1); }
    void Cull(unsigned int, const eCamera&, const mFrustum&, eCameraBins*, unsigned int, int,
              const cHandleT<eMaterial>*, float) const override
    {
        ++s_nCulled;
    }
    void Draw(const eDrawInfo&) const override {}
    void Place(eWorld* world, const mVec3& position, float radius)
    {
        SetVolume(radius);
        AddToWorld(world);
        SetLocalToWorld(mOCS(position, mBasis::Identity()));
        SetGeomFlagsOnOff(kGeomPlaced, 0);
    }

    static inline int64_t s_nCulled = 0;
};

mOCS FrameAt(const mVec3& position, float heading)
{
    mBasis basis;
    basis.SetH(heading);
    return mOCS(position, basis);
}

// Everything one cull needs, built once per size.
struct GridScene {
    static constexpr int kRooms = 16;
    static constexpr float kRoomSize = 25.0f;
    static constexpr float kHeight = 10.0f;

    explicit GridScene(int count)
    {
        rooms.AddGrid(kRooms, kRoomSize, kHeight);
        rooms.AddToWorld(&world);
        std::mt19937 random(1);
        std::uniform_real_distribution<float> across(1.0f, kRoomSize * kRooms - 1.0f);
        std::uniform_real_distribution<float> up(1.0f, kHeight - 1.0f);
        std::uniform_real_distribution<float> size(0.2f, 0.6f);
        for (int i = 0; i < count; ++i) {
            const mVec3 centre(across(random), across(random), up(random));
            const float radius = size(random);
            geoms.emplace_back().Place(&world, centre, radius);
            if (i % 2 == 0) {
                spheres.emplace_back(centre, radius);
            } else {
                boxes.emplace_back(mVec3(centre.x - radius, centre.y - radius, centre.z - radius),
                                   mVec3(centre.x + radius, centre.y + radius, centre.z + radius));
            }
        }
        eye = mVec3(200.0f, 200.0f, 5.0f);
        const eViewport viewport(0, 0, 1280, 720);
        camera.SetViewport(&viewport, false);
        camera.SetCameraToWorld(FrameAt(eye, 0.0f), true);
        mFrustum local;
        local.SetFOV(22.6f, 90.0f, 0.1f, 200.0f); // about 5% of the square ahead
        frustum.Xform(local, camera.GetCameraToWorld());
        bins = std::make_unique<eCameraBins>(1, &world);
    }
    ~GridScene()
    {
        for (CountedGeom& geom : geoms) {
            geom.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        }
    }

    eWorld world;
    RoomWorldBuilder rooms;
    std::deque<CountedGeom> geoms;
    std::vector<mSphere> spheres;
    std::vector<mBox> boxes;
    mVec3 eye;
    eCamera camera;
    mFrustum frustum;
    std::unique_ptr<eCameraBins> bins;
};

int CountOutsideRooms(const eWorld& world)
{
    int count = 0;
    for (const eGeom* g = world.GetFirstGeom(); g != nullptr;
         g = g->GetNext() == world.GetFirstGeom() ? nullptr : g->GetNext()) {
        ++count;
    }
    return count;
}

void BM_WorldCull(benchmark::State& state)
{
    GridScene scene(static_cast<int>(state.range(0)));
    if (CountOutsideRooms(scene.world) != 0) {
        state.SkipWithError("geometry outside rooms: the room-link pool is spent");
        return;
    }
    CountedGeom::s_nCulled = 0;
    for (auto _ : state) {
        scene.world.Cull(scene.camera, scene.frustum, scene.eye, scene.bins.get(), 0, nullptr, 1.0f);
    }
    state.counters["visible"] = double(CountedGeom::s_nCulled) / double(state.iterations());
}

void BM_BruteForceCull(benchmark::State& state)
{
    const GridScene scene(static_cast<int>(state.range(0)));
    int64_t visible = 0;
    for (auto _ : state) {
        for (const mSphere& sphere : scene.spheres) {
            visible += scene.frustum.Clip(sphere, 0x40) != 0 ? 1 : 0;
        }
        for (const mBox& box : scene.boxes) {
            visible += scene.frustum.Clip(box, 0x40) != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = double(visible) / double(state.iterations());
}

BENCHMARK(BM_WorldCull)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceCull)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Rooms of 20 m in a 10 × 5 grid, 2 m × 3 m doorways in the middle of every inner wall.
struct PortalScene {
    static constexpr int kColumns = 10;
    static constexpr int kRows = 5;
    static constexpr float kRoomSize = 20.0f;
    static constexpr int kPerRoom = 40;
    static constexpr int kPlaces = 100;
    static constexpr int kMaxSeenRooms = 3;

    PortalScene()
    {
        const auto at = [](int x, int y) { return y * kColumns + x; };
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                const mVec3 min(kRoomSize * float(x), kRoomSize * float(y), 0.0f);
                rooms.AddRoom(min, mVec3(min.x + kRoomSize, min.y + kRoomSize, 10.0f));
            }
        }
        const float half = kRoomSize * 0.5f;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                if (y + 1 < kRows) { // a doorway in the wall at the next row, facing +y
                    const mVec3 corner(kRoomSize * float(x) + half - 1.0f, kRoomSize * float(y + 1), 0.0f);
                    rooms.Join(rooms.Room(at(x, y + 1)), rooms.Room(at(x, y)), FrameAt(corner, 0.0f), 2.0f, 3.0f);
                }
                if (x + 1 < kColumns) { // in the wall at the next column, facing +x
                    const mVec3 corner(kRoomSize * float(x + 1), kRoomSize * float(y) + half + 1.0f, 0.0f);
                    rooms.Join(rooms.Room(at(x + 1, y)), rooms.Room(at(x, y)), FrameAt(corner, -90.0f), 2.0f, 3.0f);
                }
            }
        }
        rooms.AddToWorld(&world);
        std::mt19937 random(2);
        std::uniform_real_distribution<float> inside(4.0f, kRoomSize - 4.0f);
        std::uniform_real_distribution<float> up(1.0f, 9.0f);
        for (int room = 0; room < rooms.GetNumRooms(); ++room) {
            const mVec3& min = rooms.Room(room).GetBox().min;
            for (int i = 0; i < kPerRoom; ++i) {
                geoms.emplace_back().Place(&world, mVec3(min.x + inside(random), min.y + inside(random), up(random)),
                                           0.3f);
            }
        }
        const eViewport viewport(0, 0, 1280, 720);
        camera.SetViewport(&viewport, false);
        camera.SetFOV(90.0f, 0.1f, 500.0f);
        bins = std::make_unique<eCameraBins>(1, &world);
        // Camera places that see at most kMaxSeenRooms rooms through the doorways.
        std::uniform_real_distribution<float> anywhere(1.0f, kRoomSize * kColumns - 1.0f);
        std::uniform_real_distribution<float> anyRow(1.0f, kRoomSize * kRows - 1.0f);
        std::uniform_real_distribution<float> heading(-180.0f, 180.0f);
        while (static_cast<int>(places.size()) < kPlaces) {
            const mOCS frame = FrameAt(mVec3(anywhere(random), anyRow(random), 2.0f), heading(random));
            Look(frame, true);
            world.Cull(camera, camera.GetWorldFrustum(), frame.origin, bins.get(), 0, nullptr, 1.0f);
            if (VisibleRooms() <= kMaxSeenRooms) {
                places.push_back(frame);
            }
        }
    }
    ~PortalScene()
    {
        for (CountedGeom& geom : geoms) {
            geom.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        }
    }

    void Look(const mOCS& frame, bool inWorld)
    {
        camera.SetCameraToWorld(frame, true);
        camera.AddToWorld(inWorld ? &world : nullptr, inWorld ? world.GetRoomFromPos(nullptr, frame.origin) : nullptr);
    }
    int VisibleRooms()
    {
        int count = 0;
        for (int i = 0; i < rooms.GetNumRooms(); ++i) {
            count += rooms.Room(i).IsVisible() ? 1 : 0;
        }
        return count;
    }

    eWorld world;
    RoomWorldBuilder rooms;
    std::deque<CountedGeom> geoms;
    std::vector<mOCS> places;
    eCamera camera;
    std::unique_ptr<eCameraBins> bins;
};

void CullFromEveryPlace(benchmark::State& state, bool throughPortals)
{
    PortalScene scene;
    int64_t rooms = 0;
    for (auto _ : state) {
        for (const mOCS& place : scene.places) {
            scene.Look(place, throughPortals);
            scene.world.Cull(scene.camera, scene.camera.GetWorldFrustum(), place.origin, scene.bins.get(), 0,
                               nullptr, 1.0f);
            rooms += scene.VisibleRooms();
        }
    }
    state.counters["roomsPerCull"] =
        double(rooms) / double(state.iterations() * static_cast<int64_t>(scene.places.size()));
}

void BM_PortalCull(benchmark::State& state)
{
    CullFromEveryPlace(state, true);
}

void BM_RoomTreeCull(benchmark::State& state)
{
    CullFromEveryPlace(state, false);
}

BENCHMARK(BM_PortalCull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomTreeCull)->Unit(benchmark::kMicrosecond);

} // namespace
