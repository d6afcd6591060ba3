#pragma once

// What the video platform reads of the engine configuration: the full-screen choice,
// the maximum frame time and the virtual screen size. Each answers as the platform does
// when there is no configuration object, until the engine configuration takes over.

// The configured "Fullscreen" property; false without a configuration.
bool eVideoConfigIsFullscreen();
// The maximum frame time in seconds; 1 / 29.97 without a configuration.
double eVideoConfigGetMaxFrameTime();
// True, with the configured virtual screen size and whether the screen's aspect is kept,
// when the configuration asks for a virtual resolution; false without a configuration.
bool eVideoConfigGetVirtualResolution(int* outWidth, int* outHeight, bool* outKeepAspect);
