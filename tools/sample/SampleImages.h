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

// The fire particles' sheet: a 64 × 64 RGBA PNG of 2 × 2 soft round puffs, white, each opaque
// at its centre and fading to clear at its cell's edge, so that the particle material's colour
// and the particles' own give the hue, and a system showing one cell (a sprite frame, a steam
// puff's quarter) shows one whole puff. False when the file cannot be written.
bool WriteParticleImage(const char* path);

} // namespace sample
