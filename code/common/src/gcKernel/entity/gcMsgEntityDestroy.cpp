/*
 * Carries a single object key. Read stores the key and does no lookup, so finding the object, and
 * coping with one that is already gone, is left to the code that handles the message.
 */
#include "gcKernel/entity/gcMsgEntityDestroy.h"

namespace {

const nwMsgType* const s_pEntityDestroyRegistered = gcMsgEntityDestroy::Type();

} // namespace

const nwMsgType* gcMsgEntityDestroy::Type()
{
    static const nwMsgType* const s_pType = nwMsgType::InitializeType(kTypeId, 0, "gcMsgEntityDestroy",
        [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) gcMsgEntityDestroy; });
    return s_pType;
}

void gcMsgEntityDestroy::Write(cOutStream& out, nwSocketHandle, const nwAddress&, nwConnectionHandle) const
{
    m_key.Write(out);
}

void gcMsgEntityDestroy::Read(cInStream& in, nwSocketHandle, const nwAddress&, nwConnectionHandle)
{
    m_key.Read(in);
}
