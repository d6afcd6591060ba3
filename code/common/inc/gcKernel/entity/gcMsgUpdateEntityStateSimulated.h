#pragma once

// gcMsgUpdateEntityStateSimulated (network message 23): the state of a simulated entity, in
// the form of gcMsgUpdateEntityState; a received one starts full. Main thread only.

#include "gcKernel/entity/gcMsgUpdateEntityState.h"

class gcMsgUpdateEntityStateSimulated final : public gcMsgUpdateEntityState {
public:
    static constexpr unsigned char kTypeId = 23;

    explicit gcMsgUpdateEntityStateSimulated(const gcEntity* entity = nullptr, bool full = true)
        : gcMsgUpdateEntityState(entity, full)
    {
    }

    static const nwMsgType* Type();
    const nwMsgType* GetType() const override { return Type(); }
};
