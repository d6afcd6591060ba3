#pragma once

// gcValueSpace: the rules the spatial script values share, on top of mAlgebra's angles
// (mVec3::GetH and GetP: the heading, and the pitch of the clamped, not normalised, vector):
// the roll of a frame, a vector's components in a frame, the world frame of an entity's
// named node, and the path an entity follows. Main thread (a node's index operand is
// evaluated).

#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

class ePath;
class gcEntity;
class gcEntityControllerCommonState;

namespace gcValueSpace {

// The roll in degrees, unwrapped, of a frame with rows R0 (right), R1 (forward), R2 (up):
// atan2(R2.x, R0.x) when R1 points within 0.00001 degrees of straight up or down, else
// atan2(-R0.z, R2.z).
float RollOf(const mBasis& frame);

// (v·R0, v·R1, v·R2): v in the frame's own axes.
mVec3 LocalComponents(const mVec3& v, const mBasis& frame);

// The world frame of entity's node named node with index appended ("%s%i", when index holds
// an expression); the model's own frame when the name is empty or the model lacks it.
mOCS NodeFrame(const gcEntity& entity, const cName& node, const gcDesiredValue& index);
// The same for a name already built (gcIndexedNodeName), so that its operand runs once.
mOCS NodeFrame(const gcEntity& entity, const cName& indexedNode);

// The movement record of entity and the path its path controller names (into outPath),
// while a map runs and the entity has a primary controller; null when any is missing.
const gcEntityControllerCommonState* FollowedPath(const gcEntity& entity, const ePath** outPath);

} // namespace gcValueSpace
