#pragma once

// The key under which a memory pool names its companion pool of sound data: the sound
// manager gives it out, the game registers its sound pools under it, and sounds find the
// pool of their samples through it.

#include "cFoundation/system/cGUID.h"

inline constexpr cGUID kAudioPoolId {0x912D2B72u, 0xB1E8A1FAu};
