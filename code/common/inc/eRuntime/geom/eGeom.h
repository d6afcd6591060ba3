#pragma once

// eGeom: something the draw queue can draw, one queued record at a time. Each kind of
// geometry (models, heightmaps, particles, the sky...) derives from it; the queue holds
// only const pointers and never owns one. Main thread only.

struct eDrawInfo;

class eGeom {
public:
    virtual ~eGeom() = default;

    // Draws the part drawInfo.subObject with the state the queue has set; a geometry may
    // compare itself with eCameraBins::GetLastDrawnGeom() to keep its buffers bound.
    virtual void Draw(const eDrawInfo& drawInfo) const = 0;
};
