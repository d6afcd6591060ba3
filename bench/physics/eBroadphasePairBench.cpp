// Pair finding alone for clouds of 64 to 4,096 unit boxes moving at up to 5 m/s: each frame
// every box moves and the broadphase finds the overlapping pairs. Ours refiles the boxes in
// its tree and updates their pairs (the pool keys raised above their defaults to hold the
// largest cloud), Bullet's dbvt broadphase recomputes its pair cache, ODE's hash space
// reports the overlaps. The counter "pairs" shows the engines find alike.

#include "BulletWorlds.h"
#include "OdeWorlds.h"
#include "OurWorlds.h"
#include "SceneRuns.h"

#include <string>

namespace contactbench {
namespace {

constexpr int kCloudSizes[] = {64, 256, 1024, 4096};

template <class Finder>
void RegisterEngine(const char* engine)
{
    for (const int boxes : kCloudSizes) {
        AddRow("Pairs" + std::to_string(boxes), engine, [boxes](benchmark::State& state) {
            const ContactScene cloud = BoxCloud(boxes);
            RunPairFinding<Finder>(state, cloud);
        });
    }
}

const bool registered = [] {
    RegisterEngine<OurPairFinder>("ePhysics");
    RegisterEngine<BulletPairFinder>("Bullet");
    RegisterEngine<OdePairFinder>("ODE");
    return true;
}();

} // namespace
} // namespace contactbench
