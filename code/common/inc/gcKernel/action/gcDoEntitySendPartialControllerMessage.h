#pragma once

// gcDoEntitySendPartialControllerMessage: the script statement that sends a message (an
// entry of a message enumeration) with four parameters to the state machine of each partial
// controller of an entity that sits in a slot, an entry of a controller enumeration (an
// enumeration alone names each of its slots). Acts only on an entity controlled on this
// machine. Main thread only.

#include "gcKernel/action/gcMessageAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

class gcDoEntitySendPartialControllerMessage : public gcMessageAction<gcDoEntitySendPartialControllerMessage> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySendPartialControllerMessage",
        .friendlyName = "Entity Send Partial Controller Message", .id = 267, .flags = kTypeFlag_Value};
    static constexpr unsigned int kVersion = 3; // written, and the only one read

    explicit gcDoEntitySendPartialControllerMessage(cBase* owner) : gcMessageAction(owner) {}

    // 0 when the entity does not resolve or is controlled elsewhere; else what the last
    // controller in the slot answered (each gets the same records), 1 when none sits there.
    float Evaluate() const override;
    // "<entity>.SendPartialControllerMessage( <slot>, <message>", the override, then the
    // parameters (gcMessageAction); a slot of any entry shows as "<any>".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetController() { return m_Controller; }
    gcDesiredEnumerationEntry& GetMessage() { return m_Message; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this};
    gcDesiredEnumerationEntry m_Controller {this}; // the slot
    gcDesiredEnumerationEntry m_Message {this};
};

extern template class cReflected<gcDoEntitySendPartialControllerMessage, gcAction>;
