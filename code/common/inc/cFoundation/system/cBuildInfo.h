#pragma once

// The build stamp of the foundation library: when it was compiled, the build id
// derived from that time (written into profiles and save games), and the
// version-control information a build step may write into the built library.
// Constant after the library loads; any thread.

#include <cstdint>

// The compiler's date and time of the build, as in "Jan 20 2021 14:17:40".
const char* cGetBuildDateTime();

// The build time of day as the decimal number HHMMSS with its lowest bit set.
uint32_t cGetBuildId();

// The 40-character version-control field; 40 blanks when the build wrote nothing.
const char* cGetBuildInfo();

// The build id of a time of day written "HH:MM:SS" (14:17:40 gives 141741);
// 0 for a text of any other form.
uint32_t cMakeBuildId(const char* timeOfDay);
