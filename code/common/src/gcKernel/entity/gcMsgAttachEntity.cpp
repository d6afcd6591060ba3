/*
 * Tells the receiver to attach an entity to a node of a parent entity. It reuses the base
 * message's entity handle and description but has its own wire layout: both ends as handles, then
 * the node and the activate flag. The base's full flag and replicated state are not sent.
 */
#include "gcKernel/entity/gcMsgAttachEntity.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"

#include <cstdio>
#include <cstring>

namespace {

const nwMsgType* const s_pAttachEntityRegistered = gcMsgAttachEntity::Type();

} // namespace

gcMsgAttachEntity::gcMsgAttachEntity(const gcEntity* entity, const gcEntity* parent, int node, bool activate)
    : gcMsgUpdateEntityState(entity, true), m_hParent(parent), m_nNode(static_cast<int16_t>(node)),
      m_bActivate(activate)
{
}

const nwMsgType* gcMsgAttachEntity::Type()
{
    static const nwMsgType* const s_pType = nwMsgType::InitializeType(kTypeId, 0, "gcMsgAttachEntity",
        [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) gcMsgAttachEntity; });
    return s_pType;
}

void gcMsgAttachEntity::GetDescription(char* out) const
{
    DescribeEntity(out);
    // DescribeEntity terminates its text even when it has to cut it, so at least one byte is left
    // here for the second terminator.
    const std::size_t used = std::strlen(out);
    std::snprintf(out + used, kDescriptionSize - used, "/Parent=%s/Node=%i/Activate=%i", m_hParent.GetName(),
                  int {m_nNode}, int {m_bActivate});
}

void gcMsgAttachEntity::Write(cOutStream& out, nwSocketHandle, const nwAddress&, nwConnectionHandle) const
{
    // Tested before the first write, so a refused message leaves no partial data. Node -1 passes,
    // as does kMaxReplicatedAttachNode itself; -2 is refused.
    if (m_nNode < -1 || m_nNode > gcEntity::kMaxReplicatedAttachNode) {
        cLogError_("gcMsgAttachEntity: node [%i] of [%s] does not fit the message; it is not sent.", int {m_nNode},
                   m_hEntity.GetName());
        out.SetDirty(false);
        return;
    }
    m_hEntity.Write(out);
    m_hParent.Write(out);
    out.Write(int {m_nNode}, kNodeBits, true);
    out.Write(m_bActivate);
}

void gcMsgAttachEntity::Read(cInStream& in, nwSocketHandle, const nwAddress&, nwConnectionHandle)
{
    cHandle entity;
    cHandle parent;
    entity.Read(in);
    parent.Read(in);
    // Read as signed with the same bit count as in Write, since -1 is a legal node.
    int node = -1;
    in.Read(node, kNodeBits, true);
    in.Read(m_bActivate);
    m_hEntity = cHandleT<gcEntity>(gcEntity::Cast(entity.Get()));
    m_hParent = cHandleT<gcEntity>(gcEntity::Cast(parent.Get()));
    m_nNode = static_cast<int16_t>(node);
}
