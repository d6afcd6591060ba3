#pragma once

// gcDoEntitySendMessage: the script statement that sends a message (an entry of a message
// enumeration) with four parameters to an entity: its message handlers first, then the
// chosen state machines of its primary controller, at once or queued for the next map
// update. The receiver sees the sender as <Participant1>. Main thread only.
//
// "Network Replicated" also posts locally. In a network game it would go to the machine
// that controls the entity as well, when GoesOverNetwork says so; that message
// (gcMsgEntitySendMessage) waits for the game's network messages, and until it comes only
// the local post is made.

#include "gcKernel/action/gcMessageAction.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

#include <cstdint>

class gcDoEntitySendMessage : public gcMessageAction<gcDoEntitySendMessage> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySendMessage", .friendlyName = "Entity Send Message",
        .id = 192, .flags = kTypeFlag_Value};
    static constexpr unsigned int kVersion = 7;
    static constexpr unsigned int kOldestVersion = 6; // its last field a bool: Network Replicated or Sent

    // "Send Type": how the message is delivered.
    enum gcSendType : int32_t {
        kSent = 0, // at once; the statement answers what the entity's send answers
        kPosted = 1, // queued until the next map update
        kNetworkReplicated = 2, // posted, and sent to the machine controlling the entity
    };

    explicit gcDoEntitySendMessage(cBase* owner) : gcMessageAction(owner) {}

    // 0 when the entity does not resolve; posted: 0; sent: the entity's answer.
    float Evaluate() const override;
    // "<entity>.SendLowLevelMessage( <message>", ".PostHighLevelNetMessage( ..." and the like,
    // the override, then the parameters (gcMessageAction).
    void GetText(gcText& out) const override;

    // Whether a Network Replicated message to entity goes over the network: only in a network
    // game; in lock step unless the entity is Local Only, else when it is simulated or
    // controlled by another machine.
    static bool GoesOverNetwork(const gcEntity& entity);

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetMessage() { return m_Message; }
    gcEntity::gcDesiredStateMachine GetStateMachine() const { return m_StateMachine; }
    void SetStateMachine(gcEntity::gcDesiredStateMachine which) { m_StateMachine = which; }
    gcSendType GetDeliveryType() const { return m_DeliveryType; }
    void SetDeliveryType(gcSendType type) { m_DeliveryType = type; }

    static const cFields& Fields();

private:
    bool IsPosted() const { return m_DeliveryType == kPosted || m_DeliveryType == kNetworkReplicated; }
    // Version 6 stores whether the message is network replicated as a bool.
    static bool ReadDeliveryType(gcSendType& type, cReadBlock& block);

    gcDesiredEntity m_Entity {this};
    gcDesiredEnumerationEntry m_Message {this};
    gcEntity::gcDesiredStateMachine m_StateMachine = gcEntity::kLowLevel;
    gcSendType m_DeliveryType = kSent;
};

// The table "Send Type".
const cEnum* cGetEnum(gcDoEntitySendMessage::gcSendType);

extern template class cReflected<gcDoEntitySendMessage, gcAction>;
