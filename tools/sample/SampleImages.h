#pragma once

// The sample data's texture images, made here: 64 × 64 PNGs (concrete, wooden planks, a
// painted crate, a sky, the loading screen's glow of embers, the player's suit) that vary the brightness of their base colours (SampleLayout.h) and
// keep the hue, so that a frame of the game shows each one's colour wherever it is drawn.

namespace sample {

enum class Image {
    kConcrete,
    kWood,
    kCrate,
    kSky,
    kLoading,
    kPlayer,
};

// False when the file cannot be written.
bool WriteImage(Image image, const char* path);

} // namespace sample
