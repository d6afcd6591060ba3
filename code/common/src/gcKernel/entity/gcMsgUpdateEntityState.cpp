/*
 * Sends an entity's replicated state, in full or as a delta, and supplies the naming helpers that
 * other entity messages share. WriteState puts the full flag, key and template part in front of
 * the data that Replicate produces. ReadNaming takes back those leading fields in the same order
 * and stops there, so the replicated data must be read afterwards from the same stream.
 */
#include "gcKernel/entity/gcMsgUpdateEntityState.h"

#include "gcKernel/net/gcReplicationVisitor.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"

#include <cstdio>

namespace {

const nwMsgType* const s_pUpdateEntityStateRegistered = gcMsgUpdateEntityState::Type();

} // namespace

gcMsgUpdateEntityState::gcMsgUpdateEntityState(const gcEntity* entity, bool full) : m_hEntity(entity), m_bFull(full)
{
}

const nwMsgType* gcMsgUpdateEntityState::Type()
{
    static const nwMsgType* const s_pType = nwMsgType::InitializeType(kTypeId, nwMsgType::kFlag_Quiet,
        "gcMsgUpdateEntityState", [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) gcMsgUpdateEntityState; });
    return s_pType;
}

void gcMsgUpdateEntityState::GetDescription(char* out) const
{
    DescribeEntity(out);
}

// Fills out in every case, with "?" for a missing entity or template, so a derived message can
// append its own text.
void gcMsgUpdateEntityState::DescribeEntity(char* out) const
{
    const gcEntity* const entity = m_hEntity.Get();
    const gcEntityTemplate* const entityTemplate = entity != nullptr ? entity->GetTemplate() : nullptr;
    std::snprintf(out, kDescriptionSize, "Entity=%s/Template=%s", m_hEntity.GetName(),
                  entityTemplate != nullptr ? entityTemplate->GetName() : "?");
}

void gcMsgUpdateEntityState::Write(cOutStream& out, nwSocketHandle, const nwAddress&,
                                   nwConnectionHandle connection) const
{
    WriteState(out, connection);
}

void gcMsgUpdateEntityState::WriteState(cOutStream& out, nwConnectionHandle connection) const
{
    gcEntity* const entity = m_hEntity.Get();
    // An entity with a negative net client id is skipped just like one that no longer exists.
    if (entity == nullptr || entity->GetNetClientId() < 0) {
        out.SetDirty(false);
        return;
    }
    out.Write(m_bFull);
    cObjectKey(entity).Write(out);
    WriteTemplateOf(out, *entity);
    gcReplicationVisitor visitor(gcReplicationVisitor::NetWriteDelta);
    // The visitor gets the same full flag that was written first, so the flag the reader sees
    // matches the data that follows. The last argument is fixed here, whereas the acknowledging
    // message passes its random bit.
    visitor.SetNetStream(&out, connection, m_bFull, true);
    entity->Replicate(&visitor);
}

void gcMsgUpdateEntityState::Read(cInStream& in, nwSocketHandle, const nwAddress&, nwConnectionHandle)
{
    ReadNaming(in);
}

void gcMsgUpdateEntityState::ReadNaming(cInStream& in)
{
    in.Read(m_bFull);
    m_key.Read(in);
    ReadTemplate(in, &m_bDynamic, &m_hTemplate);
    m_hEntity = cHandleT<gcEntity>(FindByKey(m_key));
}

// The handle is sent for dynamic instances alone; other entities cost just the flag. ReadTemplate
// has to test that flag before it reads a handle, or all later fields would shift.
void gcMsgUpdateEntityState::WriteTemplateOf(cOutStream& out, const gcEntity& entity)
{
    const bool dynamic = entity.IsDynamicInstance();
    out.Write(dynamic);
    if (dynamic) {
        entity.GetTemplateHandle().Write(out);
    }
}

void gcMsgUpdateEntityState::ReadTemplate(cInStream& in, bool* outDynamic, cHandleT<gcEntityTemplate>* outTemplate)
{
    in.Read(*outDynamic);
    // Stays at its default for an entity that is not dynamic, so outTemplate is assigned either
    // way and keeps no earlier template.
    cHandle handle;
    if (*outDynamic) {
        handle.Read(in);
    }
    *outTemplate = cHandleT<gcEntityTemplate>(static_cast<gcEntityTemplate*>(handle.GetIfA(gcEntityTemplate::Type())));
}

gcEntity* gcMsgUpdateEntityState::FindByKey(cObjectKey key)
{
    // A zero key means no object and skips the lookup.
    return key != 0 ? gcEntity::Cast(cManager::Find(key)) : nullptr;
}
