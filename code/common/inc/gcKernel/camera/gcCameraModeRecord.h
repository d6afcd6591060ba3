#pragma once

// gcCameraModeRecord: one entry of a game camera's mode stack: which mode runs, the pose it
// places the camera at, its age and blend length, its local orientation, and the follow
// state of the modes that look at or follow an entity. A plain value inside the camera.

#include "gcKernel/camera/gcCameraSpring.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

#include "mAlgebra/mVec3.h"

#include <cstdint>

class gcEntity;

// The target an entity mode looks at or follows, and how it follows.
struct gcCameraFollowState {
    cHandleT<gcEntity> target;
    int node = -1; // sub-object of the target's model; -1 = the model's own frame
    bool useFixedHeading = false;
    bool suspendReorient = false;
    bool suspendZ = false;
    gcCameraSpring zOffset; // desired = DesiredZOffset
    gcCameraSpring trackedHeight;
    float desiredFollowDistance = 5.0f;
    float minFollowDistance = 0.0f;
    float minColliderRadius = 0.0f;
    gcCameraSpring followDistance;
    gcCameraHPRSpring followHPR;
    gcCameraHPRSpring avoidanceHPR;
    gcCameraHPRSpring additionalHPR; // player steering
    gcCameraHPRSpring offsetHPR; // angular offset of the position around the target
    mVec3 previousTargetPoint {0.0f, 0.0f, 0.0f};
};

enum gcCameraModeType : int32_t {
    kCameraMode_None = 0,
    kCameraMode_LookFromPoint = 1,
    kCameraMode_LookFromPointAtEntity = 2,
    kCameraMode_LookFromEntityNode = 3,
    kCameraMode_EntityRelative = 4,
    kCameraMode_FollowEntity = 5,
    kCameraMode_FollowEntityWithAvoidance = 6,
};

struct gcCameraModeRecord {
    gcCameraModeType type = kCameraMode_None;
    bool trackTarget = false; // blending in follows the target instead of interpolating poses
    bool offsetByNear = false; // the final position is pulled back by the near distance
    mVec3 pivot {0.0f, 0.0f, 0.0f};
    gcCameraHPR baseHPR;
    mVec3 finalPosition {0.0f, 0.0f, 0.0f};
    gcCameraHPR finalHPR;
    cTimeValue elapsed; // may start negative: a delayed start
    cTimeValue blendLength; // 0 = a cut
    gcCameraHPRSpring localHPR;
    gcCameraFollowState follow;
    // Unwrapped angle differences the blend keeps for the final, follow and local
    // orientations.
    gcCameraHPR finalAccumulator;
    gcCameraHPR followAccumulator;
    gcCameraHPR localAccumulator;

    // Type 4 or above: the record follows its target.
    bool FollowsEntity() const { return type >= kCameraMode_EntityRelative; }
};
