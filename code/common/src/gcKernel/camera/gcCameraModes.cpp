#include "gcKernel/camera/gcCamera.h"

void gcCamera::SetLookFromPoint(cTimeValue /*blendLength*/, const mVec3& /*position*/, const gcCameraHPR& /*hpr*/) {}
void gcCamera::SetLookFromPointAtEntity(cTimeValue /*blendLength*/, const mVec3& /*position*/, cHandleT<gcEntity> /*target*/) {}
void gcCamera::SetLookFromEntityNode(cTimeValue /*blendLength*/, cHandleT<gcEntity> /*target*/, cName /*node*/, bool /*offsetByNear*/) {}
void gcCamera::SetFollowEntity(cTimeValue /*blendLength*/, cHandleT<gcEntity> /*target*/) {}
void gcCamera::SetFollowEntityWithAvoidance(cTimeValue /*blendLength*/, cHandleT<gcEntity> /*target*/) {}
void gcCamera::RunMode(gcCameraModeRecord& /*record*/, cTimeValue /*dt*/) {}
void gcCamera::SnapMode(const gcCameraModeRecord& /*record*/) {}
void gcCamera::PlaceFollowCamera(gcCameraModeRecord& /*record*/, float /*offsetHeading*/, float /*offsetPitch*/) const {}
