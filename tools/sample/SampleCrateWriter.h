#pragma once

// SampleCrateWriter: adds the burning crate's model to the game object, for a map's crate
// entity to wear: the crate's image and material in a material set and skin of its own, and
// a dynamic model of the crate's cube on a root node with kCrateFireNodes fire nodes below it,
// on its side towards the patch (SampleLayout.h). In the game's groups, whose order loads the
// skin before the model that names it (a map's does not). The objects go into the writer's
// FactoryFiles. Main thread; the game and the files outlive the writer (SampleGameWriter).

#include "sample/SampleGameWriter.h"


namespace sample {

class SampleCrateWriter : private SampleGameWriter {
public:
    SampleCrateWriter(gcGame& game, FactoryFiles& files);

    // False when a part cannot be made.
    bool AddCrateModel();
};

} // namespace sample
