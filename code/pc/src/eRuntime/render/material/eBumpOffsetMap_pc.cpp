// The device side of bump-offset maps: this platform turns no image into bump offsets, so
// the record holds only the sampler settings and the map binds no texture.

#include "eRuntime/render/material/eBumpOffsetMap.h"

void eBumpOffsetMap::CreateData() { RebuildDeviceTexture(); }
