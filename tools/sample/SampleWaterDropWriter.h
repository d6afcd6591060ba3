#pragma once

// SampleWaterDropWriter: adds the hose jet's "Water Drop" entity template to the game object,
// for the player's state machine to spawn: a small pale-blue cube on one root node (its
// material, material set, mesh, skin and dynamic model), a projectile controller that flies
// it straight on, without gravity, and whose machine destroys it where it collides, and as
// its first "Particles" entry the water stream (sample/SampleParticleWriter.h), which the
// player links back to the nozzle. In the game's groups, whose order loads each before the
// objects that name it; the objects go into the writer's FactoryFiles; every GUID and fact
// comes from SampleLayout.h. Runs after the particle writer and before the player's. Main
// thread; the game and the files outlive the writer (SampleGameWriter).

#include "sample/SampleGameWriter.h"

class eDynamicModelTemplate;
class gcStateMachine;

namespace sample {

class SampleWaterDropWriter : private SampleGameWriter {
public:
    SampleWaterDropWriter(gcGame& game, FactoryFiles& files);

    // False when a part cannot be made, or the game holds no particle sheet or water stream.
    bool AddWaterDrop();

private:
    // The cube's model, its material tinting the particle sheet the layout's water colour.
    eDynamicModelTemplate* AddModel();
    // The drop's machine: one state whose "Collided" handler destroys the drop.
    gcStateMachine* AddStateMachine();
};

} // namespace sample
