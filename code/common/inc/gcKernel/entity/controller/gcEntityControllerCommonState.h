#pragma once

// gcEntityControllerCommonState: the state every controller of one entity shares, so that a
// change of primary controller keeps the entity's motion: velocity, desired rotation and
// movement, the move request of SnapTo and LerpTo, the path being followed and the
// nav-mesh position. Owned by the entity (its Reset makes it when the template lists a
// controller). Main thread only.

#include "eRuntime/nav/eNavMeshPos.h"
#include "eRuntime/nav/ePathController.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class gcEntity;
class gcEvent;

class gcEntityControllerCommonState {
public:
    // Bits of m_nFlags.
    enum gcFlags : uint32_t {
        kFollowingPath = 1u << 0,
        kPathOffsetHeight = 1u << 1,
        kBoundToNavMesh = 1u << 2,
        kNavMeshPosCurrent = 1u << 3,
        kMovingToPathStart = 1u << 4,
        kMoveToEntityNode = 1u << 5,
        kMovePositionOnly = 1u << 6,
        kClampToNavMeshHeight = 1u << 7,
        kMoveToFrame = 1u << 8,
        kPathNoComplete = 1u << 9,
    };

    gcEntityControllerCommonState() = default;

    // Draws the controllers toward attractor (none for null) and the node of its model named
    // node (none for an empty name, or one the model lacks).
    void SetAttractor(const gcEntity* attractor, const cName& node);
    // Clears the move request of SnapTo and LerpTo: bits 5, 6 and 8, the node, the target
    // and the time left.
    void CancelMoveRequest()
    {
        m_nFlags &= ~(kMoveToEntityNode | kMovePositionOnly | kMoveToFrame);
        m_nMoveNode = -1;
        m_hMoveTarget = cHandleT<gcEntity>();
        m_tMoveRemaining = cTimeValue();
    }
    // Marks the nav-mesh position current again (bit 3) while bound to the nav mesh, unless a
    // path is followed without heading for its start over the mesh: what a controller that
    // applied its movement keeps.
    void KeepNavMeshPosCurrent()
    {
        if ((m_nFlags & kBoundToNavMesh) != 0 && !IsFollowingPathOffNavMesh()) {
            m_nFlags |= kNavMeshPosCurrent;
        }
    }
    // A path is followed without heading for its start over the nav mesh: the path, not the
    // mesh, holds the entity.
    bool IsFollowingPathOffNavMesh() const
    {
        return (m_nFlags & kFollowingPath) != 0 && (m_nFlags & kMovingToPathStart) == 0;
    }

    mVec3 m_velocity {0.0f, 0.0f, 0.0f}; // units per second
    mVec3 m_netPosition {0.0f, 0.0f, 0.0f};
    mVec3 m_desiredRot {0.0f, 0.0f, 0.0f}; // heading, pitch, roll in degrees
    mVec3 m_rotDampening {0.0f, 0.0f, 0.0f}; // per-update retention factors
    float m_fDesiredMoveHeading = 0.0f; // degrees
    float m_fDesiredMovePitch = 0.0f; // degrees
    float m_fDesiredMoveScale = 1.0f;
    uint32_t m_nFlags = 0; // gcFlags
    uint8_t m_nNetCorrectionSteps = 0;
    int16_t m_nMoveNode = -1;
    cHandleT<gcEntity> m_hMoveTarget;
    mOCS m_moveFrame = mOCS::Identity();
    cTimeValue m_tMoveRemaining;
    ePathController m_pathController;
    gcEvent* m_pOnPathCompleted = nullptr; // not owned
    eNavMeshPos m_navMeshPos;
    eNavMeshPos m_navMeshStart;
    float m_fReserved = 0.5f; // carried by the entity's replication only
    cHandleT<gcEntity> m_hAttractor;
    int32_t m_nAttractorNode = -1; // of the attractor's model; -1 for its origin
    float m_fDesiredUpdateTimeScale = 1.0f;
    float m_fPathLeadTime = 1.0f; // seconds
};
