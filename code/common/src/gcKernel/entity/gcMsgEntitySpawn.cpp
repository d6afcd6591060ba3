/*
 * Announces an entity by its template handle and object key. Read keeps the key and the template
 * besides the result of the key lookup, so a receiver that does not yet have the entity still
 * knows what to create and under which key.
 */
#include "gcKernel/entity/gcMsgEntitySpawn.h"

#include "gcKernel/entity/gcMsgUpdateEntityState.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cstdio>

namespace {

const nwMsgType* const s_pEntitySpawnRegistered = gcMsgEntitySpawn::Type();

} // namespace

const nwMsgType* gcMsgEntitySpawn::Type()
{
    static const nwMsgType* const s_pType = nwMsgType::InitializeType(kTypeId, nwMsgType::kFlag_Quiet,
        "gcMsgEntitySpawn", [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) gcMsgEntitySpawn; });
    return s_pType;
}

void gcMsgEntitySpawn::GetDescription(char* out) const
{
    const gcEntity* const entity = m_hEntity.Get();
    const gcEntityTemplate* const entityTemplate = entity != nullptr ? entity->GetTemplate() : nullptr;
    // With no entity or no template nothing is written, and the caller's buffer keeps what it
    // held.
    if (entityTemplate != nullptr) {
        std::snprintf(out, kDescriptionSize, "Entity=%s/Template=%s", m_hEntity.GetName(), entityTemplate->GetName());
    }
}

void gcMsgEntitySpawn::Write(cOutStream& out, nwSocketHandle, const nwAddress&, nwConnectionHandle) const
{
    const gcEntity* const entity = m_hEntity.Get();
    // The template and key both come from the live entity, so once it is gone there is nothing to
    // send.
    if (entity == nullptr) {
        out.SetDirty(false);
        return;
    }
    entity->GetTemplateHandle().Write(out);
    cObjectKey(entity).Write(out);
}

void gcMsgEntitySpawn::Read(cInStream& in, nwSocketHandle, const nwAddress&, nwConnectionHandle)
{
    cHandle entityTemplate;
    entityTemplate.Read(in);
    m_key.Read(in);
    // The static_cast checks nothing itself; GetIfA does the type test ahead of it.
    m_hTemplate = cHandleT<gcEntityTemplate>(
        static_cast<gcEntityTemplate*>(entityTemplate.GetIfA(gcEntityTemplate::Type())));
    m_hEntity = cHandleT<gcEntity>(gcMsgUpdateEntityState::FindByKey(m_key));
}
