// The primitive pair tests against ODE's dCollide and, for box against box, Bullet's box–box
// detector, on the same seeded poses: sphere–sphere, sphere–box, capsule–capsule,
// capsule–box and boxes resting face on face. Each side collides every pose of a table of
// 256 in turn, its shapes and frames built beforehand; the counter "contacts" is the contacts
// found per call, so a pair of rows compares like with like. The time ratio of each pair of
// rows is the figure to watch.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

#include "collision/pair/PairPoses.h"
#include "crosscheck/BulletPlacement.h"
#include "crosscheck/OdePlacement.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <vector>

namespace {

constexpr int kPoses = 256;
// ODE is given the same limit as our contact record, so neither side gains by being allowed to
// report fewer or more contacts.
constexpr int kMaxContacts = eCollisionContactInfo::kMaxContacts;

constexpr float kSphereRadius = 0.5f;
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHalfHeight = 0.8f;
const mVec3 kBoxHalf(0.7f, 0.6f, 0.5f);
const mVec3 kSmallBoxHalf(0.3f, 0.3f, 0.3f);

// The names do not give the argument order: for SphereBox and CapsuleBox the box is the first
// shape and takes pose a, on our side and on ODE's.
enum class Pair { SphereSphere, SphereBox, CapsuleCapsule, CapsuleBox, BoxBoxFaceOn };

// Poses where most pairs touch, so that every side does its full work.
std::vector<PairPoses::Pose> PosesFor(Pair pair)
{
    switch (pair) {
    case Pair::SphereSphere:
        // Twice the radius is 1, the centre distance at which the two spheres just touch.
        return PairPoses::Scattered(11, kPoses, 2.0f * kSphereRadius);
    case Pair::SphereBox:
        return PairPoses::Scattered(12, kPoses, 1.1f);
    case Pair::CapsuleCapsule:
        return PairPoses::Scattered(13, kPoses, 1.2f);
    case Pair::CapsuleBox:
        return PairPoses::Scattered(14, kPoses, 1.2f);
    case Pair::BoxBoxFaceOn:
        // The z half extents are 0.5 and 0.3, so boxes stacked along z just meet when their
        // centres are 0.8 apart.
        return PairPoses::FaceOn(15, kPoses, kBoxHalf.z, kSmallBoxHalf.z, 0.3f, 0.01f);
    }
    return {};
}

// The shapes of our side, built as the engine builds temporary shapes.
struct OurShapes {
    // The sizes come from the same constants as the ODE and Bullet shapes; a size changed here
    // alone would make the rows compare different geometry.
    OurShapes()
    {
        sphere.SetRadius(kSphereRadius);
        capsule.SetSize(kCapsuleRadius, kCapsuleHalfHeight);
        box.SetHalfExtents(kBoxHalf);
        smallBox.SetHalfExtents(kSmallBoxHalf);
    }
    eSphereShape sphere {nullptr};
    eCapsuleShape capsule {nullptr};
    eBoxShape box {nullptr};
    eBoxShape smallBox {nullptr};
};

// Shared timing loop for our tests. The test is a template parameter, so the lambda can be inlined
// instead of going through a stored function object. The pose table must not be empty: its size is
// the divisor that wraps the index.
template <class Test>
void RunOurs(benchmark::State& state, Pair pair, Test test)
{
    const std::vector<PairPoses::Pose> poses = PosesFor(pair);
    int64_t contacts = 0;
    size_t next = 0;
    for (auto _ : state) {
        // A fresh record for each call, so its count is that of one pose. Constructing it falls
        // inside the timed loop and belongs to our side's cost.
        eCollisionContactInfo info;
        test(poses[next], &info);
        benchmark::DoNotOptimize(info);
        contacts += info.GetNumContacts();
        next = (next + 1) % poses.size();
    }
    // The total is divided by the iterations: 4000 contacts over 1000 calls reads as 4.
    state.counters["contacts"] = benchmark::Counter(double(contacts), benchmark::Counter::kAvgIterations);
}

// Ours. The box comes first where the pair test wants it first (box–sphere, box–capsule).
void Ours(benchmark::State& state, Pair pair)
{
    // One sphere or capsule can stand on both sides of a pair, since the pose is passed separately
    // from the shape.
    const OurShapes s;
    using Pose = PairPoses::Pose;
    switch (pair) {
    case Pair::SphereSphere:
        RunOurs(state, pair, [&](const Pose& p, eCollisionContactInfo* i) { return eCollision::SphereSphere(s.sphere, s.sphere, p.a, p.b, i); });
        break;
    case Pair::SphereBox:
        RunOurs(state, pair, [&](const Pose& p, eCollisionContactInfo* i) { return eCollision::BoxSphere(s.box, s.sphere, p.a, p.b, i); });
        break;
    case Pair::CapsuleCapsule:
        RunOurs(state, pair, [&](const Pose& p, eCollisionContactInfo* i) { return eCollision::CapsuleCapsule(s.capsule, s.capsule, p.a, p.b, i); });
        break;
    case Pair::CapsuleBox:
        RunOurs(state, pair, [&](const Pose& p, eCollisionContactInfo* i) { return eCollision::BoxCapsule(s.box, s.capsule, p.a, p.b, i); });
        break;
    case Pair::BoxBoxFaceOn:
        RunOurs(state, pair, [&](const Pose& p, eCollisionContactInfo* i) { return eCollision::BoxBox(s.box, s.smallBox, p.a, p.b, i); });
        break;
    }
}

// Makes one side of a pair with the roles Ours uses: SphereBox gives the box for first and the
// sphere otherwise, while SphereSphere gives a sphere both times. ODE takes full side lengths, so
// the large box is 1.4 by 1.2 by 1. The null space means that no space owns the geom, and the
// caller must destroy it.
dGeomID MakeOdeGeom(Pair pair, bool first)
{
    const bool boxFirst = pair == Pair::SphereBox || pair == Pair::CapsuleBox || pair == Pair::BoxBoxFaceOn;
    if (first && boxFirst) {
        return dCreateBox(nullptr, 2.0 * kBoxHalf.x, 2.0 * kBoxHalf.y, 2.0 * kBoxHalf.z);
    }
    switch (pair) {
    case Pair::SphereSphere:
    case Pair::SphereBox:
        return dCreateSphere(nullptr, kSphereRadius);
    case Pair::CapsuleCapsule:
    case Pair::CapsuleBox:
        // ODE's length leaves out the round caps: 1.6 between the cap centres, 2.4 from tip to tip
        // with the radius of 0.4.
        return dCreateCapsule(nullptr, kCapsuleRadius, 2.0 * kCapsuleHalfHeight);
    case Pair::BoxBoxFaceOn:
        return dCreateBox(nullptr, 2.0 * kSmallBoxHalf.x, 2.0 * kSmallBoxHalf.y, 2.0 * kSmallBoxHalf.z);
    }
    return nullptr;
}

void Ode(benchmark::State& state, Pair pair)
{
    // ODE must be initialised before the first geom is made, and closed only after the last is
    // destroyed.
    dInitODE2(0);
    const std::vector<PairPoses::Pose> poses = PosesFor(pair);
    std::vector<std::pair<dGeomID, dGeomID>> geoms;
    for (const PairPoses::Pose& pose : poses) {
        // Each pose gets its own pair of geoms, placed once here, so the timed loop pays for no
        // placement.
        geoms.emplace_back(MakeOdeGeom(pair, true), MakeOdeGeom(pair, false));
        PlaceOdeGeom(pose.a, geoms.back().first);
        PlaceOdeGeom(pose.b, geoms.back().second);
    }

    dContactGeom found[kMaxContacts];
    int64_t contacts = 0;
    size_t next = 0;
    for (auto _ : state) {
        // The last argument is the stride between contacts in the output; the full struct size
        // fits a plain array of dContactGeom. The return value is the number written, zero for a
        // miss.
        const int count = dCollide(geoms[next].first, geoms[next].second, kMaxContacts, found, sizeof(dContactGeom));
        benchmark::DoNotOptimize(found);
        contacts += count;
        next = (next + 1) % geoms.size();
    }
    state.counters["contacts"] = benchmark::Counter(double(contacts), benchmark::Counter::kAvgIterations);

    // These geoms are in no space, so nothing else frees them; this has to come before dCloseODE.
    for (const auto& [a, b] : geoms) {
        dGeomDestroy(a);
        dGeomDestroy(b);
    }
    dCloseODE();
}

// Counts what the detector reports; keeps the last point so the work is not dropped.
struct BulletCount : btDiscreteCollisionDetectorInterface::Result {
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override
    {
        // Uses normal, point and depth together, so that none of the three can be discarded as
        // unused.
        last = point + normal * depth;
        ++count;
    }
    btVector3 last;
    int64_t count = 0;
};

void BulletBoxBoxFaceOn(benchmark::State& state)
{
    // Bullet takes half extents, as our shapes do, so nothing is doubled here as it is for ODE.
    btBoxShape box(btVector3(kBoxHalf.x, kBoxHalf.y, kBoxHalf.z));
    btBoxShape smallBox(btVector3(kSmallBoxHalf.x, kSmallBoxHalf.y, kSmallBoxHalf.z));
    std::vector<btDiscreteCollisionDetectorInterface::ClosestPointInput> inputs;
    for (const PairPoses::Pose& pose : PosesFor(Pair::BoxBoxFaceOn)) {
        inputs.emplace_back();
        inputs.back().m_transformA = ToBullet(pose.a);
        inputs.back().m_transformB = ToBullet(pose.b);
    }
    // The detector keeps pointers to the two boxes, so they must outlive it. The large box is A
    // and goes with pose a.
    btBoxBoxDetector detector(&box, &smallBox);
    // One result serves the whole run and is never reset, so its count is already the total that
    // the average below needs.
    BulletCount result;
    size_t next = 0;
    for (auto _ : state) {
        detector.getClosestPoints(inputs[next], result, nullptr);
        benchmark::DoNotOptimize(result.last);
        next = (next + 1) % inputs.size();
    }
    state.counters["contacts"] = benchmark::Counter(double(result.count), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(Ours, SphereSphere, Pair::SphereSphere);
BENCHMARK_CAPTURE(Ode, SphereSphere, Pair::SphereSphere);
BENCHMARK_CAPTURE(Ours, SphereBox, Pair::SphereBox);
BENCHMARK_CAPTURE(Ode, SphereBox, Pair::SphereBox);
BENCHMARK_CAPTURE(Ours, CapsuleCapsule, Pair::CapsuleCapsule);
BENCHMARK_CAPTURE(Ode, CapsuleCapsule, Pair::CapsuleCapsule);
BENCHMARK_CAPTURE(Ours, CapsuleBox, Pair::CapsuleBox);
BENCHMARK_CAPTURE(Ode, CapsuleBox, Pair::CapsuleBox);
BENCHMARK_CAPTURE(Ours, BoxBoxFaceOn, Pair::BoxBoxFaceOn);
BENCHMARK_CAPTURE(Ode, BoxBoxFaceOn, Pair::BoxBoxFaceOn);
BENCHMARK(BulletBoxBoxFaceOn);

} // namespace

// The registrations above run during static initialisation, so the benchmarks are listed by the
// time this main starts.
BENCHMARK_MAIN();
