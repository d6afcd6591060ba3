#pragma once

// ePathController: the state of something following a path: the closest point of the path
// to it, a lead point a set distance ahead that it steers toward, and where it stops, all
// as path parameters. Owned by an entity controller, which resets it, updates it every
// frame and replicates it. It does not own the path: an unloaded path counts as arrived.

#include "eRuntime/nav/ePath.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

class cInStream;
class cOutStream;
class mVec3;

struct ePathController {
    // Starts following path from the point closest to position toward the end fraction of
    // its length. The lead point starts at the start fraction, or, with keepLead, stays
    // (on the same path) or starts at the closest point (on another one).
    void Reset(cHandleT<ePath> inPath, const mVec3& position, float start, float end, bool keepLead, bool use3D);
    // Moves the lead point lead metres ahead of the follower's closest point (toward the
    // end; not in a frame of no ticks). True when the follower and the lead point are both
    // within tolerance of the end. A lead of 0 never arrives.
    bool Update(cTimeValue dt, float lead, const mVec3& position, bool use3D, float tolerance);

    // The path's key, then leadT, endT and curT in fixed point (10 integer and 10
    // fraction bits) with the stream's shortcut for 0 and 1.
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

    cHandleT<ePath> path;
    float leadT = 0.0f; // where the follower steers to
    float endT = 0.0f; // where following ends
    float curT = 0.0f; // the closest point at the last reset or update
};
