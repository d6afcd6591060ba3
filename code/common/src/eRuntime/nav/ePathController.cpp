/*
 * Follows an ePath with three T values: curT, the place on the path closest to the follower,
 * leadT, a place further on to head for, and endT, where the path counts as finished. Reset sets
 * them up, and Update then renews curT and leadT from the follower's position and reports arrival.
 */
#include "eRuntime/nav/ePathController.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNoLead = 1e-5f;
constexpr float kMinLead = 0.01f; // metres
constexpr int kIntBits = 10;
constexpr int kFracBits = 10;

float ClosestT(const ePath& path, const mVec3& position, bool use3D)
{
    return use3D ? path.FindClosestPoint(position) : path.FindClosestPoint2DXY(position);
}

} // namespace

void ePathController::Reset(cHandleT<ePath> inPath, const mVec3& position, float start, float end, bool keepLead,
                            bool use3D)
{
    const bool same = inPath == path;
    path = inPath;
    const ePath* const followed = path.Get();
    if (followed == nullptr) {
        return;
    }
    const float length = followed->GetLength();
    // start and end are shares of the path's length: an end of 0.5 on a path of 20 m puts endT at
    // 10 m.
    endT = followed->Units2PathT(std::clamp(end * length, 0.0f, length), 0.0f, true);
    curT = ClosestT(*followed, position, use3D);
    // A kept leadT has meaning only on the path it was computed for; on a new path it restarts at
    // curT.
    if (!keepLead) {
        leadT = followed->Units2PathT(start * length, 0.0f, true);
    } else if (!same) {
        leadT = curT;
    }
}

// Returns true on arrival, and also when there is no path to follow; a lead of practically zero
// gives false.
bool ePathController::Update(cTimeValue dt, float lead, const mVec3& position, bool use3D, float tolerance)
{
    if (std::fabs(lead) <= kNoLead) {
        return false;
    }
    const ePath* const followed = path.Get();
    if (followed == nullptr || followed->GetNumPoints() == 0) {
        return true;
    }
    curT = ClosestT(*followed, position, use3D);
    if (int(dt) != 0) {
        // The direction comes from curT and endT, not from the sign of lead, so a negative lead
        // becomes the minimum.
        const float reach = std::max(lead, kMinLead);
        const bool backward = curT > endT;
        const float units = followed->PathT2Units(curT);
        leadT = followed->Units2PathT(backward ? units - reach : units + reach, curT, !backward);
    }
    const float endUnits = followed->PathT2Units(endT);
    return std::fabs(followed->PathT2Units(curT) - endUnits) <= tolerance &&
           std::fabs(followed->PathT2Units(leadT) - endUnits) <= tolerance;
}

void ePathController::Write(cOutStream& stream) const
{
    path.Write(stream);
    for (const float t : {leadT, endT, curT}) {
        stream.Write(t, kIntBits, kFracBits, true);
    }
}

void ePathController::Read(cInStream& stream)
{
    path.Read(stream);
    for (float* t : {&leadT, &endT, &curT}) {
        stream.Read(*t, kIntBits, kFracBits, true);
    }
}
