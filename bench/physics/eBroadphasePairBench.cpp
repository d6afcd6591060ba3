// Pair finding alone for clouds of 64 to 4,096 unit boxes moving at up to 5 m/s: each frame
// every box moves and the broadphase finds the overlapping pairs. Ours sets each box's
// frame, which refiles a box that left its grown box and searches that box's pairs (the
// pool keys raised above their defaults to hold the largest cloud), Bullet's dbvt
// broadphase recomputes its pair cache, ODE's hash space reports the overlaps. Each row
// gives the time per frame, the pairs found a frame, the boxes that truly overlap and the
// time per pair found.
//
// Why the engines find different counts (about 1.7 : 1.5 : 1 for ours, Bullet and ODE at
// every size): each reports every true overlap and, besides, the pairs within its own
// margins. ODE tests the exact boxes: its count is the true overlaps. Bullet grows each box
// by its contact-breaking threshold (0.02 m a side) and files it in a dbvt leaf grown by a
// further 0.05 m a side, refitted only when the box leaves it: boxes whose centres lie up
// to about 1.14 m apart pair up, not 1 m. Ours grows an awake body's box by 0.1 m a side,
// also refitted only when the body leaves it: centres up to about 1.2 m apart pair up (up
// to 1.4 m while a grown box lags behind its body). The cloud has no ground and never
// sleeps, so there are no static and no sleeping pairs.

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
