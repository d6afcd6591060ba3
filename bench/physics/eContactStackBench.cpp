// Resting stacks of unit boxes on a plane, our world against Bullet's sequential impulses
// and ODE's quickstep at 10 iterations: columns of 10 and 20 boxes and a pyramid of 210
// (20 rows), each timed in ms a frame (two 1/120 s sub-steps) while awake, with the deepest
// penetration and the top box's drift over 10 s and the time from the start until the
// stack sleeps; and the frame in which a push on its top box wakes the sleeping pyramid.

#include "BulletWorlds.h"
#include "OdeWorlds.h"
#include "OurWorlds.h"
#include "SceneRuns.h"

namespace contactbench {
namespace {

template <class World>
void RegisterEngine(const char* engine)
{
    static const ContactScene column10 = Column(10);
    static const ContactScene column20 = Column(20);
    static const ContactScene pyramid = Pyramid(20);
    AddRow("Column10", engine, [](benchmark::State& state) { RunStack<World>(state, column10); });
    AddRow("Column20", engine, [](benchmark::State& state) { RunStack<World>(state, column20); });
    AddRow("Pyramid210", engine, [](benchmark::State& state) { RunStack<World>(state, pyramid); });
    AddRow("PyramidWake", engine, [](benchmark::State& state) { RunWake<World>(state, pyramid); })->Iterations(20);
}

const bool registered = [] {
    RegisterEngine<OurWorld>("ePhysics");
    RegisterEngine<BulletWorld>("Bullet");
    RegisterEngine<OdeWorld>("ODE");
    return true;
}();

} // namespace
} // namespace contactbench
