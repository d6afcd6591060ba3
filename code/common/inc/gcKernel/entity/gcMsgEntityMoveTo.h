#pragma once

// gcMsgEntityMoveTo (network message 25): asks the machine that controls an entity to move
// it, either a snap to a world frame (kind 0: the position in fixed point of 14 integer and
// 11 fraction bits, heading, pitch and roll in 9.2) or a timed move that follows a node of a
// target entity (kind 1: the target's handle, the node in 10 bits, the time and whether the
// rotation is kept). Built by the move-to action for gcEntity::Deliver; Read takes the
// fields, and acting on a received one comes with the receiving side of network play.
// Main thread only.

#include "gcKernel/entity/gcEntity.h"

#include "nwLink/transport/nwMsg.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

#include "mAlgebra/mOCS.h"

#include <cstdint>

class gcMsgEntityMoveTo final : public nwMsg {
public:
    static constexpr unsigned char kTypeId = 25;
    static constexpr int kKindBits = 2;
    static constexpr int kNodeBits = 10;
    static constexpr int kPositionIntBits = 14;
    static constexpr int kPositionFracBits = 11;
    static constexpr int kAngleIntBits = 9;
    static constexpr int kAngleFracBits = 2;

    enum gcKind : int { kSnapToFrame = 0, kFollowNode = 1 };

    gcMsgEntityMoveTo() = default;
    // Kind 0: snap entity to frame.
    gcMsgEntityMoveTo(const gcEntity* entity, const mOCS& frame);
    // Kind 1: move entity to node of target's model (-1 for its origin) over length.
    gcMsgEntityMoveTo(const gcEntity* entity, const gcEntity* target, int node, cTimeValue length, bool keepRotation);

    static const nwMsgType* Type();
    const nwMsgType* GetType() const override { return Type(); }
    // Nothing (the dirty mark cleared, logged) for a node outside the 10 bits or a position
    // coordinate outside the fixed-point range: a move is never sent somewhere else.
    void Write(cOutStream& out, nwSocketHandle socket, const nwAddress& address,
               nwConnectionHandle connection) const override;
    void Read(cInStream& in, nwSocketHandle socket, const nwAddress& sender, nwConnectionHandle connection) override;

    // Whether position's coordinates are finite and lie in the fixed-point range.
    static bool FitsPosition(const mVec3& position);

    gcEntity* GetEntity() const { return m_hEntity.Get(); }
    gcKind GetKind() const { return m_nKind; }
    // Kind 0: the rotation as rebuilt from the angles sent.
    const mOCS& GetFrame() const { return m_frame; }
    gcEntity* GetTarget() const { return m_hTarget.Get(); }
    int GetNode() const { return m_nNode; }
    cTimeValue GetLength() const { return m_tLength; }
    bool GetKeepRotation() const { return m_bKeepRotation; }

private:
    bool Fits() const;

    cHandleT<gcEntity> m_hEntity;
    gcKind m_nKind = kSnapToFrame;
    mOCS m_frame = mOCS::Identity();
    cHandleT<gcEntity> m_hTarget;
    int m_nNode = -1;
    cTimeValue m_tLength;
    bool m_bKeepRotation = false;
};
