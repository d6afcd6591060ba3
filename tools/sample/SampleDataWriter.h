#pragma once

// The sample data the game starts on, written into a data folder with the system's own
// writers and loaded back as start-up and the game loop read it: the game configuration
// (GUID (1, 1) in "Configurations", "cfg") with the defaults but PNG images; the game object
// (GUID (1, 1) in "Games", "gam"), listing the three maps, naming the front map its "Initial
// Map" and the loading screen its default and its own, and holding the "System Messages"
// state machines name their messages by; the loading screen (GUID (1, 1) in
// "LoadingScreens", "ls") with its dialog, images and font (sample/SampleLoadingScreenWriter.h);
// the empty front map, the play map and the CI map, the play map with its objects, its
// player and images beside it (sample/SampleMapWriter.h, sample/SamplePlayerWriter.h,
// sample/SampleLayout.h). Main thread.

namespace sample {

// Writes the data into folder (made when missing), which becomes the data directory; false
// (logged) when a file cannot be written or does not load. No configuration stays current.
bool WriteSampleData(const char* folder);

} // namespace sample
