/*
 * Answers spatial queries against a basis or an entity, handing back plain angles, vectors and
 * frames.
 */
#include "gcKernel/value/gcValueSpace.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/ref/gcNodeName.h"

#include "eRuntime/model/eDynamicModel.h"
#include "mAlgebra/mAngle.h"

#include <cmath>

float gcValueSpace::RollOf(const mBasis& frame)
{
    constexpr float kStraightUpTolerance = 0.00001f; // degrees
    const mVec3& right = frame[0];
    const mVec3& up = frame[2];
    // Uses the same two readings as mBasis::GetR: near vertical, right.z and up.z both vanish, so
    // the x components are used instead.
    if (std::fabs(std::fabs(frame[1].GetP()) - 90.0f) <= kStraightUpTolerance) {
        return mAngle::ToDegrees(mAngle::Atan2(up.x, right.x));
    }
    return mAngle::ToDegrees(mAngle::Atan2(-right.z, up.z));
}

// The results are true lengths along the axes only while the frame's rows are unit vectors; a
// longer row enlarges its component.
mVec3 gcValueSpace::LocalComponents(const mVec3& v, const mBasis& frame)
{
    return mVec3(v.Dot(frame[0]), v.Dot(frame[1]), v.Dot(frame[2]));
}

mOCS gcValueSpace::NodeFrame(const gcEntity& entity, const cName& node, const gcDesiredValue& index)
{
    return NodeFrame(entity, gcIndexedNodeName(node, index));
}

mOCS gcValueSpace::NodeFrame(const gcEntity& entity, const cName& indexedNode)
{
    const eDynamicModel& model = entity.GetModel();
    mOCS frame;
    model.GetSubObjectToWorld(model.GetSubObjectIndex(indexedNode, 0), &frame);
    return frame;
}

// outPath is left untouched when the map, primary controller or common state is absent, but is set
// to null when the state holds no path.
const gcEntityControllerCommonState* gcValueSpace::FollowedPath(const gcEntity& entity, const ePath** outPath)
{
    const gcEntityControllerCommonState* const record = entity.GetCommonControllerState();
    if (gcMap::Get() == nullptr || entity.GetPrimaryController() == nullptr || record == nullptr) {
        return nullptr;
    }
    *outPath = record->m_pathController.path.Get();
    return *outPath != nullptr ? record : nullptr;
}
