#include "gcKernel/value/gcValBestAimBase.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/value/gcValueSpace.h"

#include "mAlgebra/mAngle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMuzzleAngle = 0.4433136; // radians: 25.4 degrees
constexpr float kMuzzleOffset = 0.3077f; // world units from the reference node

const gcEntity* Player1Entity()
{
    const gcPlayer* const player = gcPlayer::Get(0);
    return player != nullptr ? gcEntity::Cast(player->GetEntity().Get()) : nullptr;
}

} // namespace

float gcBestAimTurn(const gcDesiredEntity& from, const gcDesiredEntity& to)
{
    const gcEntity* const player = Player1Entity();
    const gcEntity* const target = to.Get(true);
    if (from.Get(true) == nullptr || player == nullptr || target == nullptr) {
        return 0.0f;
    }
    static const cName s_referenceNode("mh_sp1");
    const mOCS reference = gcValueSpace::NodeFrame(*player, s_referenceNode);
    const mVec3 line = mDifference(target->GetLocalToWorld().origin, reference.origin);
    const float across = line.Dot(reference.basis[0]);
    const float ahead = line.Dot(reference.basis[1]);
    const float distance = std::sqrt(across * across + ahead * ahead); // in the node's plane
    const float toTarget = mAngle::Heading(across, ahead);
    const mVec3& forward = player->GetLocalToWorld().basis[1];
    const float facing = mAngle::Heading(forward.Dot(reference.basis[0]), forward.Dot(reference.basis[1]));
    // Held to 1 so that a target nearer than the muzzle's reach turns by the most, 90
    // degrees, rather than by no number.
    const double reach = std::min(std::sin(kMuzzleAngle) * static_cast<double>(kMuzzleOffset / distance), 1.0);
    const float correction = mAngle::ToDegrees(static_cast<float>(std::asin(reach)));
    return correction + (toTarget - facing);
}
