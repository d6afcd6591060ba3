#pragma once

// tEntitySendMessageOfVersion6: an Entity Send Message that writes its block in the form of
// version 6, whose last field says as a bool whether the message is network replicated, as
// the reader's tests and the fuzz seeds need it. It reads as gcDoEntitySendMessage does.

#include "gcKernel/action/gcDoEntitySendMessage.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstdint>

class tEntitySendMessageOfVersion6 : public gcDoEntitySendMessage {
public:
    explicit tEntitySendMessageOfVersion6(cBase* owner) : gcDoEntitySendMessage(owner) {}

    void Write(cFile& file) const override
    {
        auto& self = const_cast<tEntitySendMessageOfVersion6&>(*this);
        cWriteBlock block(file, 6);
        gcAction::Write(file);
        self.GetEntity().Write(file);
        self.GetMessage().Write(file);
        m_Params.Write(block);
        m_OverrideParams.Write(block);
        block.Write(static_cast<int32_t>(GetStateMachine()));
        block.Write(GetDeliveryType() == kNetworkReplicated);
    }
};
