/*
 * Sends an entity's state in acknowledging form: its key, a checksum flag and a template part,
 * then whatever the entity's Replicate pushes through a NetWriteAck visitor. Read takes back just
 * the fields ahead of the replicated data and looks the entity up by key, so the rest of the
 * stream is still unread when it returns.
 */
#include "gcKernel/entity/gcMsgAckEntityState.h"

#include "gcKernel/entity/gcMsgUpdateEntityState.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cRandom.h"

#include <cstdio>

namespace {

// Calling Type() here runs InitializeType during static initialisation instead of at the first use
// of the message.
const nwMsgType* const s_pAckEntityStateRegistered = gcMsgAckEntityState::Type();

} // namespace

const nwMsgType* gcMsgAckEntityState::Type()
{
    static const nwMsgType* const s_pType = nwMsgType::InitializeType(kTypeId, nwMsgType::kFlag_Quiet,
        "gcMsgAckEntityState", [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) gcMsgAckEntityState; });
    return s_pType;
}

void gcMsgAckEntityState::GetDescription(char* out) const
{
    std::snprintf(out, kDescriptionSize, "Entity=%s", m_hEntity.GetName());
}

void gcMsgAckEntityState::Write(cOutStream& out, nwSocketHandle, const nwAddress&, nwConnectionHandle connection) const
{
    gcEntity* const entity = m_hEntity.Get();
    if (entity == nullptr) {
        out.SetDirty(false);
        return;
    }
    // The same random bit goes into the stream and to the visitor, so the reader can tell which
    // setting the replicated data was written with.
    const bool lowChecksumByte = (cIRand() & 1u) != 0;
    cObjectKey(entity).Write(out);
    out.Write(lowChecksumByte);
    gcMsgUpdateEntityState::WriteTemplateOf(out, *entity);
    gcReplicationVisitor visitor(gcReplicationVisitor::NetWriteAck);
    visitor.SetNetStream(&out, connection, false, lowChecksumByte);
    entity->Replicate(&visitor);
}

void gcMsgAckEntityState::Read(cInStream& in, nwSocketHandle, const nwAddress&, nwConnectionHandle)
{
    m_key.Read(in);
    in.Read(m_bLowChecksumByte);
    gcMsgUpdateEntityState::ReadTemplate(in, &m_bDynamic, &m_hTemplate);
    m_hEntity = cHandleT<gcEntity>(gcMsgUpdateEntityState::FindByKey(m_key));
}
