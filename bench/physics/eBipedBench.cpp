// 100 walking characters over a bumpy triangle mesh and over a rolling heightmap, 1,000
// steps at 60 Hz: our bipeds (capsules of radius 0.5 and half height 0.5 swept and slid by
// eBipedController, moved through ePhysics::Update) against Bullet's
// btKinematicCharacterController with the same capsule on the same ground (a
// btBvhTriangleMeshShape of the same triangles, a btHeightfieldTerrainShape of the same
// heights), stepped by its dynamics world. The characters stand on a 10 × 10 grid 6 m
// apart and walk along +x at 1 m/s, so they meet only the ground. The time ratio of each
// ground's two rows is the figure to watch; the counters "x" and "z" are the last
// character's position after a run, so the rows can be seen to walk alike.

#include "shared/BipedWalk.h"

#include "eRuntime/physics/ePhysics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace bipedwalk;

// Our world: the ground, and a biped model per character.
template <class Ground>
class OurWorld {
public:
    OurWorld()
    {
        m_physics.SetTicksPerFrame(1);
        for (int i = 0; i < kCharacters; ++i) {
            m_bipeds.push_back(std::make_unique<BipedModel>(0xBE00 + uint32_t(i)));
            m_bipeds.back()->Place(&m_world.world, StartOf<Ground>(i));
        }
    }
    void Start()
    {
        for (int i = 0; i < kCharacters; ++i) {
            eBipedController& biped = m_bipeds[i]->Controller();
            biped.SetPosition(0, StartOf<Ground>(i));
            biped.OnSnappedTo();
            biped.SetDesiredVelocity(mVec3(kWalkSpeed, 0.0f, 0.0f));
        }
    }
    void Step() { m_physics.Update(kFrame); }
    mVec3 LastPosition() const { return m_bipeds.back()->Position(); }

private:
    ePhysics m_physics;
    BipedWorld m_world;
    OurGround<Ground> m_ground {&m_world.world};
    std::vector<std::unique_ptr<BipedModel>> m_bipeds; // leave the world before it goes
};

BENCHMARK_TEMPLATE(WalkCharacters, OurWorld<MeshGround>)
    ->Name("WalkingCharacters/eBipedController")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(WalkCharacters, BulletWorld<MeshGround>)
    ->Name("WalkingCharacters/Bullet")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(WalkCharacters, OurWorld<HeightmapGround>)
    ->Name("WalkingCharactersOnHeightmap/eBipedController")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(WalkCharacters, BulletWorld<HeightmapGround>)
    ->Name("WalkingCharactersOnHeightmap/Bullet")
    ->Unit(benchmark::kMillisecond);

} // namespace

// The model sample's material, instantiated in the tests' support sources, which this
// program does not link.
template class cReflected<tPlainModelMtl, eModelMtl>;
