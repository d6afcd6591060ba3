// World queries against Bullet's collision world on the same geometry: a corridor of 50
// rooms along +y joined by portals, each room walled left and right, floored, roofed and
// holding two pillars (six boxes of one dynamic model per room; 300 boxes in Bullet's
// world). Rays (eRayCast against btCollisionWorld::rayTest), sphere casts (eSphereCast
// against convexSweepTest) and sliding sweeps (the sliding eSphereCast against a slide
// loop over convexSweepTest that moves to each hit and projects the rest of the move on
// the hit plane, at most nine sweeps, as a character controller does) run the same seeded
// table of 1024 segments each. Items per second are casts per second; the ratio of each
// pair of rows is the figure to watch. The "agree" counter of our ray row is the share of
// rays whose hit distance matches Bullet's within 5 cm (its margin).

#include "collision/query/QueryTestRooms.h"
#include "collision/query/QueryTestWorld.h"

#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/collision/query/eSphereCast.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRooms = 50;
constexpr int kSegments = 1024;
constexpr float kSphereRadius = 0.4f;
constexpr int kMaxSlides = 9;
// Bullet keeps a collision margin (4 cm) around its boxes, which moves slanted hits a little.
constexpr float kAgreement = 0.05f;

struct Box {
    mVec3 centre; // in the room's frame, whose origin is the room's centre
    mVec3 half;
};
const Box kRoomBoxes[] = {
    {mVec3(-4.5f, 0.0f, 0.0f), mVec3(0.5f, 5.0f, 5.0f)}, // left wall
    {mVec3(4.5f, 0.0f, 0.0f), mVec3(0.5f, 5.0f, 5.0f)}, // right wall
    {mVec3(0.0f, 0.0f, -4.5f), mVec3(5.0f, 5.0f, 0.5f)}, // floor
    {mVec3(0.0f, 0.0f, 4.5f), mVec3(5.0f, 5.0f, 0.5f)}, // roof
    {mVec3(-1.5f, -2.0f, 0.0f), mVec3(0.5f, 0.5f, 4.0f)}, // pillars
    {mVec3(2.0f, 2.0f, 0.0f), mVec3(0.5f, 0.5f, 4.0f)},
};

mVec3 RoomCentre(int room) { return mVec3(0.0f, 10.0f * float(room) + 5.0f, 0.0f); }

struct Segment {
    mVec3 start;
    mVec3 end;
};

// Starts inside the corridor, directions leaning along ±y by lean (0: straight).
std::vector<Segment> Segments(uint32_t seed, float length, float lean)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> across(-3.0f, 3.0f);
    std::uniform_real_distribution<float> along(1.0f, 10.0f * kRooms - 1.0f);
    std::uniform_real_distribution<float> tilt(-lean, lean);
    std::vector<Segment> segments;
    for (int i = 0; i < kSegments; ++i) {
        const mVec3 start(across(random), along(random), across(random));
        mVec3 direction(tilt(random), (i & 1) != 0 ? 1.0f : -1.0f, tilt(random));
        direction.Normalize();
        mVec3 end;
        end.AddScaled(start, direction, length);
        segments.push_back({start, end});
    }
    return segments;
}

// Our side: the rooms and one model per room.
class OurWorld {
public:
    OurWorld()
    {
        for (int room = 0; room < kRooms; ++room) {
            auto& model = m_models.emplace_back(std::make_unique<QueryModel>(0xBE00 + uint32_t(room)));
            for (const Box& box : kRoomBoxes) {
                model->AddBox(mOCS(box.centre, mBasis::Identity()), box.half);
            }
            model->Place(&world, mOCS(RoomCentre(room), mBasis::Identity()), 8.7f);
        }
    }

    eWorld world;

private:
    QueryTestRooms m_rooms {&world, kRooms};
    std::vector<std::unique_ptr<QueryModel>> m_models;
};

btVector3 ToBullet(const mVec3& v) { return btVector3(v.x, v.y, v.z); }

// Bullet's side: the same boxes in a collision world with a dynamic AABB tree.
class BulletWorld {
public:
    BulletWorld()
    {
        for (int room = 0; room < kRooms; ++room) {
            for (const Box& box : kRoomBoxes) {
                auto& shape = m_shapes.emplace_back(std::make_unique<btBoxShape>(ToBullet(box.half)));
                auto& object = m_objects.emplace_back(std::make_unique<btCollisionObject>());
                mVec3 centre;
                centre.Add(RoomCentre(room), box.centre);
                object->setCollisionShape(shape.get());
                object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
                world.addCollisionObject(object.get());
            }
        }
        world.updateAabbs();
    }
    ~BulletWorld()
    {
        for (auto& object : m_objects) {
            world.removeCollisionObject(object.get());
        }
    }

    // Distance to the nearest hit, or −1.
    float Ray(const Segment& segment)
    {
        btCollisionWorld::ClosestRayResultCallback callback(ToBullet(segment.start), ToBullet(segment.end));
        world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
        return callback.hasHit() ? callback.m_closestHitFraction * segment.start.Distance(segment.end) : -1.0f;
    }
    bool Sweep(const btVector3& from, const btVector3& to, btCollisionWorld::ClosestConvexResultCallback* callback)
    {
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), to);
        world.convexSweepTest(&m_sphere, start, end, *callback);
        return callback->hasHit();
    }
    // The slide loop; where the sphere ended.
    btVector3 Slide(const Segment& segment)
    {
        btVector3 from = ToBullet(segment.start);
        btVector3 to = ToBullet(segment.end);
        for (int pass = 0; pass < kMaxSlides; ++pass) {
            btCollisionWorld::ClosestConvexResultCallback callback(from, to);
            if (!Sweep(from, to, &callback)) {
                return to;
            }
            const btVector3 at = from.lerp(to, callback.m_closestHitFraction);
            btVector3 rest = to - at;
            const btVector3 normal = callback.m_hitNormalWorld;
            rest -= normal * rest.dot(normal);
            from = at;
            to = at + rest;
            if (rest.length2() <= 1e-10f) {
                break;
            }
        }
        return from;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher {&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world {&dispatcher, &broadphase, &configuration};

private:
    btSphereShape m_sphere {kSphereRadius};
    std::vector<std::unique_ptr<btBoxShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
};

OurWorld& Ours()
{
    static OurWorld world;
    return world;
}
BulletWorld& Bullet()
{
    static BulletWorld world;
    return world;
}

const std::vector<Segment>& Rays()
{
    static const std::vector<Segment> rays = Segments(1, 40.0f, 0.6f);
    return rays;
}
const std::vector<Segment>& Casts()
{
    static const std::vector<Segment> casts = Segments(2, 20.0f, 0.3f);
    return casts;
}
const std::vector<Segment>& Slides()
{
    static const std::vector<Segment> slides = Segments(3, 8.0f, 1.0f);
    return slides;
}

void OurRays(benchmark::State& state)
{
    OurWorld& world = Ours();
    int agree = 0;
    for (const Segment& ray : Rays()) {
        eRayCast cast(ray.start, ray.end, QueryModel::kMask, false);
        const float ours = cast.Intersect(&world.world, nullptr) ? cast.hit.distance : -1.0f;
        agree += std::fabs(ours - Bullet().Ray(ray)) <= kAgreement ? 1 : 0;
    }
    for (auto _ : state) {
        for (const Segment& ray : Rays()) {
            eRayCast cast(ray.start, ray.end, QueryModel::kMask, false);
            benchmark::DoNotOptimize(cast.Intersect(&world.world, nullptr));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
    state.counters["agree"] = double(agree) / kSegments;
}

void BulletRays(benchmark::State& state)
{
    BulletWorld& world = Bullet();
    for (auto _ : state) {
        for (const Segment& ray : Rays()) {
            benchmark::DoNotOptimize(world.Ray(ray));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
}

void OurSphereCasts(benchmark::State& state)
{
    OurWorld& world = Ours();
    for (auto _ : state) {
        for (const Segment& segment : Casts()) {
            eSphereCast cast(segment.start, segment.end, kSphereRadius, QueryModel::kMask, 0);
            benchmark::DoNotOptimize(cast.Intersect(&world.world, nullptr));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
}

void BulletSphereCasts(benchmark::State& state)
{
    BulletWorld& world = Bullet();
    for (auto _ : state) {
        for (const Segment& segment : Casts()) {
            btCollisionWorld::ClosestConvexResultCallback callback(ToBullet(segment.start), ToBullet(segment.end));
            benchmark::DoNotOptimize(world.Sweep(callback.m_convexFromWorld, callback.m_convexToWorld, &callback));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
}

void OurSlides(benchmark::State& state)
{
    OurWorld& world = Ours();
    for (auto _ : state) {
        for (const Segment& segment : Slides()) {
            eSphereCast cast(segment.start, segment.end, kSphereRadius, QueryModel::kMask, 1);
            benchmark::DoNotOptimize(cast.Intersect(&world.world, nullptr));
            benchmark::DoNotOptimize(cast.hit.position);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
}

void BulletSlides(benchmark::State& state)
{
    BulletWorld& world = Bullet();
    for (auto _ : state) {
        for (const Segment& segment : Slides()) {
            benchmark::DoNotOptimize(world.Slide(segment));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
}

} // namespace

// The sample models' material kind, defined by its test program there.
template class cReflected<tPlainModelMtl, eModelMtl>;

BENCHMARK(OurRays);
BENCHMARK(BulletRays);
BENCHMARK(OurSphereCasts);
BENCHMARK(BulletSphereCasts);
BENCHMARK(OurSlides);
BENCHMARK(BulletSlides);

BENCHMARK_MAIN();
