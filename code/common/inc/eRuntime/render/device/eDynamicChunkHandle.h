#pragma once

// eDynamicChunkHandle: what identifies an ended vertex batch (its kind, vertex count, first
// vertex in the vertex stream and the frame it was written in), kept by callers that draw
// the batch later in the same frame. A plain value.

#include <cstdint>

struct eDynamicChunkHandle {
    uint16_t kind = 0;
    uint16_t count = 0;
    uint16_t first = 0;
    uint16_t frame = 0; // eVideo::GetFrameStamp when the batch began; 0 for none
};
