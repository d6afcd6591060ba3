/*
 * Moves an entity in one of two ways: snapping it to a given frame, or following a node of a
 * target entity over a length of time. The kind is written right after the entity and decides
 * which fields follow, so Write and Read must branch alike. Write first checks that the values fit
 * their bit fields and sends nothing if they do not.
 */
#include "gcKernel/entity/gcMsgEntityMoveTo.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"

#include <cmath>

namespace {

const nwMsgType* const s_pMoveToRegistered = gcMsgEntityMoveTo::Type();

// The range of a signed field of kNodeBits bits; 8 bits, for instance, would give -128 to 127.
constexpr int kMinNode = -(1 << (gcMsgEntityMoveTo::kNodeBits - 1));
constexpr int kMaxNode = (1 << (gcMsgEntityMoveTo::kNodeBits - 1)) - 1;

} // namespace

gcMsgEntityMoveTo::gcMsgEntityMoveTo(const gcEntity* entity, const mOCS& frame)
    : m_hEntity(entity), m_nKind(kSnapToFrame), m_frame(frame)
{
}

gcMsgEntityMoveTo::gcMsgEntityMoveTo(const gcEntity* entity, const gcEntity* target, int node, cTimeValue length,
                                     bool keepRotation)
    : m_hEntity(entity), m_nKind(kFollowNode), m_hTarget(target),
      m_nNode(node), m_tLength(length), m_bKeepRotation(keepRotation)
{
}

const nwMsgType* gcMsgEntityMoveTo::Type()
{
    static const nwMsgType* const s_pType = nwMsgType::InitializeType(kTypeId, 0, "gcMsgEntityMoveTo",
        [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) gcMsgEntityMoveTo; });
    return s_pType;
}

// Applies fixed-point scaling and rounding to each coordinate, then compares the result with the
// signed range of the integer and fraction bits together. With 16 bits in total the limits would
// be -32768 and 32767: a scaled 32767.4 rounds to 32767 and fits, while 32767.5 rounds to 32768
// and does not.
bool gcMsgEntityMoveTo::FitsPosition(const mVec3& position)
{
    const float scale = cFixedScale(kPositionFracBits);
    const float lowest = -static_cast<float>(1 << (kPositionIntBits + kPositionFracBits - 1));
    const float highest = static_cast<float>((1 << (kPositionIntBits + kPositionFracBits - 1)) - 1);
    for (const float coordinate : {position.x, position.y, position.z}) {
        // A NaN would pass the range test below, because both of its comparisons are false for it.
        if (!std::isfinite(coordinate)) {
            return false;
        }
        const float q = std::round(coordinate * scale);
        if (q < lowest || q > highest) {
            return false;
        }
    }
    return true;
}

bool gcMsgEntityMoveTo::Fits() const
{
    // Only the fields that this kind sends are tested, so an unused node or frame cannot block a
    // message.
    if (m_nKind == kFollowNode) {
        return m_nNode >= kMinNode && m_nNode <= kMaxNode;
    }
    return FitsPosition(m_frame.origin);
}

void gcMsgEntityMoveTo::Write(cOutStream& out, nwSocketHandle, const nwAddress&, nwConnectionHandle) const
{
    if (!Fits()) {
        cLogError_("gcMsgEntityMoveTo: the move of [%s] does not fit the message; it is not sent.",
                   m_hEntity.GetName());
        out.SetDirty(false);
        return;
    }
    m_hEntity.Write(out);
    out.Write(static_cast<int>(m_nKind), kKindBits, false);
    if (m_nKind == kSnapToFrame) {
        const float position[3] = {m_frame.origin.x, m_frame.origin.y, m_frame.origin.z};
        out.Write(3, position, kPositionIntBits, kPositionFracBits, false);
        float angles[3] = {};
        // The basis travels as three angles, and Read rebuilds it from them with SetHPR, so
        // nothing in it beyond the rotation gets across.
        m_frame.basis.GetHPR(&angles[0], &angles[1], &angles[2]);
        out.Write(3, angles, kAngleIntBits, kAngleFracBits, true);
        return;
    }
    m_hTarget.Write(out);
    out.Write(int {m_nNode}, kNodeBits, true);
    m_tLength.Write(out);
    out.Write(m_bKeepRotation);
}

void gcMsgEntityMoveTo::Read(cInStream& in, nwSocketHandle, const nwAddress&, nwConnectionHandle)
{
    cHandle entity;
    entity.Read(in);
    m_hEntity = cHandleT<gcEntity>(gcEntity::Cast(entity.Get()));
    int kind = 0;
    in.Read(kind, kKindBits, false);
    m_nKind = static_cast<gcKind>(kind);
    // The kind must be known before anything more is read. A value matching neither branch
    // consumes no further data and leaves the frame, target and node as they were.
    if (m_nKind == kSnapToFrame) {
        float position[3] = {};
        in.Read(3, position, kPositionIntBits, kPositionFracBits, false);
        float angles[3] = {};
        in.Read(3, angles, kAngleIntBits, kAngleFracBits, true);
        m_frame.origin.Set(position[0], position[1], position[2]);
        m_frame.basis.SetHPR(angles[0], angles[1], angles[2]);
    } else if (m_nKind == kFollowNode) {
        cHandle target;
        target.Read(in);
        m_hTarget = cHandleT<gcEntity>(gcEntity::Cast(target.Get()));
        int node = -1;
        in.Read(node, kNodeBits, true);
        m_nNode = node;
        m_tLength.Read(in);
        in.Read(m_bKeepRotation);
    }
}
