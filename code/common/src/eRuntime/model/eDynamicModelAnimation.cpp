// eDynamicModel's posing: the full-body stack, partial, look-at and node controllers, the
// per-frame update and the node frames.

#include "eRuntime/model/eDynamicModel.h"

#include "cFoundation/text/cName.h"

cTimeValue eDynamicModel::PlayAnimation(cHandleT<eAnimation> /*animation*/, cTimeValue /*start*/)
{
    return cTimeValue(-1);
}

cTimeValue eDynamicModel::PlayPartialAnimation(cHandleT<eAnimation> /*animation*/, int /*controller*/,
                                               cTimeValue /*start*/, float /*rate*/)
{
    return cTimeValue(-1);
}

void eDynamicModel::ResetAnimationState() {}

const eModelAnimationState* eDynamicModel::GetAnimationState() const { return nullptr; }

int eDynamicModel::GetNumPartialAnimationControllers() const { return m_partialControllers.GetSize(); }

eModelAnimationState* eDynamicModel::GetPartialAnimationState(int /*controller*/) { return nullptr; }

void eDynamicModel::ResetPartialAnimationController(int /*controller*/) {}

void eDynamicModel::ClearPartialAnimationController(int /*controller*/) {}

void eDynamicModel::CalcNodeDelta(cTimeValue /*elapsed*/, int /*node*/, mVec3* /*outPosition*/,
                                  mQuat* /*outRotation*/) const
{
}

int eDynamicModel::GetNumLookAtControllers() const { return m_lookAtControllers.GetSize(); }

int eDynamicModel::GetNumNodeControllers() const { return m_nodeControllers.GetSize(); }

const eModelLookAtController* eDynamicModel::GetLookAtControllerState(int index) const
{
    return &m_lookAtControllers[index];
}

eModelNodeController* eDynamicModel::GetNodeControllerState(int index) { return &m_nodeControllers[index]; }

void eDynamicModel::EnableLookAtController(int /*index*/, bool /*enable*/) {}

void eDynamicModel::LookAtPoint(int /*index*/, const mVec3& /*point*/) {}

void eDynamicModel::SetLookAtHeading(int /*index*/, float /*heading*/) {}

void eDynamicModel::SetLookAtPitch(int /*index*/, float /*pitch*/) {}

void eDynamicModel::SnapLookAt(int /*index*/) {}

float eDynamicModel::GetLookAtHeading(int /*index*/) const { return 0.0f; }

float eDynamicModel::GetLookAtPitch(int /*index*/) const { return 0.0f; }

void eDynamicModel::Update(cTimeValue /*elapsed*/) {}

int eDynamicModel::GetSubObjectIndex(cName /*name*/, int /*start*/) const { return -1; }

const mOCS* eDynamicModel::GetSubObjectToWorld(int node) const { return &m_nodeFrames[node]; }

void eDynamicModel::GetSubObjectToWorld(int index, mOCS* out) const { eDynamicGeom::GetSubObjectToWorld(index, out); }

void eDynamicModel::SetSubObjectToWorld(int /*node*/, const mOCS& /*frame*/) {}

void eDynamicModel::UpdateLocalToWorld() { eDynamicGeom::UpdateLocalToWorld(); }

int eDynamicModel::GetNextActiveLookAtController(int* /*ioIndex*/, const eDynamicMesh* /*mesh*/) const { return -1; }

void eDynamicModel::UpdateDynamic(const eDynamicMesh* /*mesh*/, cTimeValue /*elapsed*/) {}

void eDynamicModel::UpdateStatic(const eDynamicMesh* /*mesh*/) {}
