// The game camera following an entity with obstacle avoidance (mode 6, every cast on) for
// 10,000 frames at the default update rate, in a room like the play map's (the sample
// layout's yard: a floor, four walls and the crate, as box colliders) while the entity
// walks a loop around the crate that takes the camera along the walls. No peer does the
// same work: the counters give the time of one camera update ("update", seconds), its share
// of a frame ("frame", the fraction of the default update time) and the goal's budget of 2 %
// of a frame over that time ("budget/update", at least 1 to meet it).

#include "BenchGameScope.h"

#include "collision/query/QueryTestWorld.h"
#include "support/RoomWorldBuilder.h"

#include "sample/SampleLayout.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/world/eWorld.h"

#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 10000;
constexpr float kWallHalfThickness = 0.25f;
constexpr float kHeroHeight = 1.0f; // the followed point above the floor
constexpr double kFrameBudget = 0.02; // the goal: the share of a frame one update may take

mVec3 Vec(const sample::Point& p) { return mVec3(p.x, p.y, p.z); }
mOCS At(const mVec3& position) { return mOCS(position, mBasis::Identity()); }

// The yard: a room of the sample layout's box with a floor slab, four walls and the crate
// as static box colliders, an entity wearing the model sample, and a camera following it.
class CameraYard {
public:
    CameraYard()
    {
        const mVec3 low = Vec(sample::kRoomMin);
        const mVec3 high = Vec(sample::kRoomMax);
        m_rooms.AddRoom(low, high);
        m_rooms.AddToWorld(&m_world);
        const mVec3 centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
        const mVec3 half((high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f, (high.z - low.z) * 0.5f);
        const float floorZ = sample::kFloorHeight;
        AddBox(mVec3(centre.x, centre.y, floorZ - kWallHalfThickness), mVec3(half.x, half.y, kWallHalfThickness));
        AddBox(mVec3(low.x, centre.y, centre.z), mVec3(kWallHalfThickness, half.y, half.z));
        AddBox(mVec3(high.x, centre.y, centre.z), mVec3(kWallHalfThickness, half.y, half.z));
        AddBox(mVec3(centre.x, low.y, centre.z), mVec3(half.x, kWallHalfThickness, half.z));
        AddBox(mVec3(centre.x, high.y, centre.z), mVec3(half.x, kWallHalfThickness, half.z));
        const float crate = sample::kCrateHalfSize;
        AddBox(Vec(sample::kCrateCentre), mVec3(crate, crate, crate));

        m_dress.Build();
        m_dress.mesh->SetRadius(2.0f);
        m_dress.modelTemplate->Reset(&m_dress.pool, false);
        m_template = gcEntityTemplate::New(&m_pool, nullptr);
        m_template->SetName("Hero");
        m_template->SetGUID(cGUID(0xCA3E, 1));
        cManager::Add(m_template);
        m_template->SetModelTemplate(cHandleT<eDynamicModelTemplate>(m_dress.modelTemplate));
        m_hero = gcEntity::New(&m_pool, nullptr);
        m_hero->SetName("Hero");
        m_hero->SetGUID(cGUID(0xCA3E, 2));
        cManager::Add(m_hero);
        m_hero->SetTemplate(cHandleT<gcEntityTemplate>(m_template));
        m_hero->AddToWorld(&m_world);
        m_hero->SetLocalToWorld(At(HeroAt(0)));
        m_hero->Activate(true);

        m_camera.GetEngineCamera().AddToWorld(&m_world, &m_rooms.Room(0));
        m_camera.SetFollowEntityWithAvoidance(cTimeValue(0), cHandleT<gcEntity>(m_hero));
    }
    ~CameraYard()
    {
        eDynamicModel& model = m_hero->GetModel();
        if (model.GetWorld() != nullptr) {
            model.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
            model.RemoveFromWorld();
        }
        delete m_hero;
        delete m_template;
    }
    CameraYard(const CameraYard&) = delete;
    CameraYard& operator=(const CameraYard&) = delete;

    // The walk: an ellipse around the crate, 8 across and 20 long, once every 20 s, that
    // brings the camera close to the side and end walls.
    static mVec3 HeroAt(int frame)
    {
        const float angle = float(frame) * (2.0f * 3.14159265f / 1200.0f);
        const mVec3 crate = Vec(sample::kCrateCentre);
        return mVec3(crate.x + 8.0f * std::sin(angle), crate.y + 10.0f * std::cos(angle),
                     sample::kFloorHeight + kHeroHeight);
    }

    void Frame(int frame, cTimeValue step)
    {
        m_hero->SetLocalToWorld(At(HeroAt(frame)));
        m_camera.Update(step);
    }

    // The camera follows the hero from inside the room.
    bool Follows() const
    {
        const mVec3 low = Vec(sample::kRoomMin);
        const mVec3 high = Vec(sample::kRoomMax);
        const mVec3& at = m_camera.GetPosition();
        return m_camera.IsFollowing(m_hero) && at.x > low.x && at.x < high.x && at.y > low.y && at.y < high.y &&
               at.z > sample::kFloorHeight && at.z < high.z;
    }

private:
    void AddBox(const mVec3& centre, const mVec3& halfExtents)
    {
        auto& box = m_boxes.emplace_back(std::make_unique<QueryModel>(0xCA30 + uint32_t(m_boxes.size())));
        box->AddBox(mOCS::Identity(), halfExtents);
        box->Place(&m_world, At(centre), halfExtents.Length() + 0.1f);
    }

    BenchGameScope m_game;
    eWorld m_world;
    RoomWorldBuilder m_rooms;
    std::vector<std::unique_ptr<QueryModel>> m_boxes;
    DynamicModelScene m_dress {0xCA3D};
    cStaticMemPool m_pool {"gcCameraBench", 4 * 1024 * 1024, 0};
    gcEntityTemplate* m_template = nullptr;
    gcEntity* m_hero = nullptr;
    gcCamera m_camera {nullptr};
};

void BM_CameraFollowWithAvoidance(benchmark::State& state)
{
    const cTimeValue step = eConfigBase::GetUpdateTime();
    for (auto _ : state) {
        state.PauseTiming();
        auto yard = std::make_unique<CameraYard>();
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            yard->Frame(frame, step);
        }
        state.PauseTiming();
        const bool follows = yard->Follows();
        yard.reset();
        state.ResumeTiming();
        if (!follows) {
            state.SkipWithError("the camera lost the hero or left the room");
            return;
        }
    }
    const auto kPerUpdate = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["update"] = benchmark::Counter(kFrames, kPerUpdate);
    const double frameSeconds = step.GetSeconds();
    state.counters["frame"] = benchmark::Counter(kFrames * frameSeconds, kPerUpdate);
    state.counters["budget/update"] =
        benchmark::Counter(kFrames * frameSeconds * kFrameBudget, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CameraFollowWithAvoidance)->Unit(benchmark::kMillisecond);

} // namespace
