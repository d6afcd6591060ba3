// 1,000 boxes, spheres and capsules dropped in a 10 x 10 x 10 grid onto a rolling heightmap
// and onto a bumpy triangle mesh, our world against Bullet (heightfield, BVH mesh) and ODE
// (heightfield, trimesh) at 10 iterations, sleeping on as a game runs them: ms a frame over
// the first 4 s, the deepest penetration over 10 s, the bodies that fell through and the
// time until all sleep. Our terrains are static geometry of the world: a heightmap and a
// static model with a collision mesh.

#include "BulletWorlds.h"
#include "OdeWorlds.h"
#include "OurWorlds.h"
#include "SceneRuns.h"

namespace contactbench {
namespace {

constexpr int kDropped = 1000;

template <class World>
void RegisterEngine(const char* engine)
{
    static const ContactScene heightmap = MixedDrop(kDropped, Ground::Heightmap);
    static const ContactScene mesh = MixedDrop(kDropped, Ground::BumpyMesh);
    AddRow("DropOnHeightmap", engine, [](benchmark::State& state) { RunDrop<World>(state, heightmap); });
    AddRow("DropOnMesh", engine, [](benchmark::State& state) { RunDrop<World>(state, mesh); });
}

const bool registered = [] {
    RegisterEngine<OurWorld>("ePhysics");
    RegisterEngine<BulletWorld>("Bullet");
    RegisterEngine<OdeWorld>("ODE");
    return true;
}();

} // namespace
} // namespace contactbench
