/*
 * Registers a quiet message type whose factory constructs the message in the buffer it is given;
 * Type() does this once and returns the same pointer from then on.
 */
#include "gcKernel/entity/gcMsgUpdateEntityStateSimulated.h"

namespace {

const nwMsgType* const s_pUpdateEntityStateSimulatedRegistered = gcMsgUpdateEntityStateSimulated::Type();

} // namespace

const nwMsgType* gcMsgUpdateEntityStateSimulated::Type()
{
    static const nwMsgType* const s_pType = nwMsgType::InitializeType(kTypeId, nwMsgType::kFlag_Quiet,
        "gcMsgUpdateEntityStateSimulated",
        [](nwMsgBuffer& buffer) -> nwMsg* { return new (buffer) gcMsgUpdateEntityStateSimulated; });
    return s_pType;
}
