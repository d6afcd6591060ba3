#pragma once

// SampleSoundWriter: adds the sounds the maps play to the game object: the hose's hiss and
// the yard's ambience, each a looping sound object (eSoundDataMap) in the game's "Sounds"
// group, named after the wave it plays, and that wave, which the writer makes itself: noise
// filtered so that it loops without a seam, mono 16-bit samples at kSoundRate stored as the
// ADPCM the voices play, in the data folder's "WAVs". Every GUID and fact comes from
// SampleLayout.h. Main thread; the game and the files outlive the writer (SampleGameWriter).

#include "sample/SampleGameWriter.h"

#include <cstdint>
#include <vector>


namespace sample {

class SampleSoundWriter : private SampleGameWriter {
public:
    SampleSoundWriter(gcGame& game, FactoryFiles& files);

    // The hose's and the ambience's sound objects and waves; false (logged) when one cannot
    // be made or written.
    bool AddSounds();

    // count samples of noise through a one-pole low-pass of factor smoothing (0: none, near
    // 1: a low rumble), minus that low-pass when highPass is set (a hiss), filtered around
    // the loop so that its end leads into its start; peak amplitude about peak.
    static std::vector<int16_t> LoopedNoise(int count, float smoothing, bool highPass, float peak);

private:
    // A looping sound object of name in the game's sounds, after writing its wave of samples.
    bool AddSound(const cGUID& guid, const char* name, const std::vector<int16_t>& samples);
};

} // namespace sample
