/*
 * Delivers a message to one of an entity's state machines, either at once or by posting it.
 * Evaluate resolves the entity, builds the parameter records, and hands both to the entity's Post
 * or Send. Only the immediate path has a reply to return; a post yields 0. Separate helpers decide
 * whether a message to an entity concerns the network and read the delivery type in its two stored
 * forms.
 */
#include "gcKernel/action/gcDoEntitySendMessage.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntitySendMessage, gcAction>;

namespace {

// The one version that stored the delivery type as a bool; ReadDeliveryType reads an integer for
// all others.
constexpr unsigned int kBoolDeliveryVersion = 6;

// The state machine words of the listing, by gcEntity::gcDesiredStateMachine.
const char* StateMachineWord(gcEntity::gcDesiredStateMachine which)
{
    switch (which) {
    case gcEntity::kLowLevel: return "LowLevel";
    case gcEntity::kHighLevel: return "HighLevel";
    case gcEntity::kLowHighLevel: return "LowHighLevel";
    case gcEntity::kHighLowLevel: return "HighLowLevel";
    }
    // Reached only by a value outside the four cases, for example one cast from a stored number,
    // so the listing still gets a printable word.
    return "???";
}

} // namespace

const cEnum* cGetEnum(gcDoEntitySendMessage::gcSendType)
{
    static const cEnumTable s_table("Send Type", {
        {"Sent", "Delivers the message immediately", gcDoEntitySendMessage::kSent},
        {"Posted", "Defers the message until the send stack is empty", gcDoEntitySendMessage::kPosted},
        {"Network Replicated", "Delivers message to machine controlling entity or all if entity is simulcated.",
            gcDoEntitySendMessage::kNetworkReplicated},
    });
    return &s_table;
}

// Shown as entity, state machine, message, override, delivery type; stored as entity,
// message, parameters, override, state machine, delivery type.
const cFields& gcDoEntitySendMessage::Fields()
{
    using T = gcDoEntitySendMessage;
    // m_Params has a storage place but no property row. It is saved between the message and the
    // override, so its StoredAt number matters although it stands last here.
    static const cFieldTable<6> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_StateMachine>(cPropertyKind_Enum, "State Machine",
            "The state machine on the entity controller to send the message to.")
            .StoredAt(4),
        cField<&T::m_Message>(gcPropertyKind_EmbeddedEnumEntryRef, "Message", "").StoredAt(1),
        cField<&T::m_OverrideParams>(cPropertyKind_ObjectRelationship, "Override Parameters",
            "Allows you to swizzle or specify advanced parameters")
            .StoredAt(3),
        cField<&T::m_DeliveryType>(cPropertyKind_Enum, "Delivery Type", "Delivers the message in one of several ways.")
            .ReadBy<&T::ReadDeliveryType>()
            .StoredAt(5),
        cField<&T::m_Params>().StoredAt(2),
    });
    return s_fields;
}

bool gcDoEntitySendMessage::ReadDeliveryType(gcSendType& type, cReadBlock& block)
{
    // The test is for equality, not "up to", since just this version has the narrower form.
    // Reading an int there would take bytes belonging to whatever follows. A bool can only tell
    // two types apart, so true becomes kNetworkReplicated and false kSent.
    if (block.GetVersion() == kBoolDeliveryVersion) {
        bool replicated = false;
        block.Read(replicated);
        type = replicated ? kNetworkReplicated : kSent;
        return true;
    }
    int stored = kSent;
    block.Read(stored);
    type = static_cast<gcSendType>(stored);
    return true;
}

// Without a network session the answer is no. In lock step every entity counts except those marked
// local only, and who controls it doesn't matter. Otherwise a simulated entity always counts, and
// an unsimulated one only when another machine controls it: a locally controlled, unsimulated
// entity gives false.
bool gcDoEntitySendMessage::GoesOverNetwork(const gcEntity& entity)
{
    if (!gcNetIsNetworked()) {
        return false;
    }
    if (gcNetIsLockStep()) {
        return !entity.IsNetLocalOnly();
    }
    return entity.IsNetSimulated() || !entity.IsLocallyControlled();
}

float gcDoEntitySendMessage::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    // The records stay in a local so that the params and data passed below remain valid for the
    // whole call.
    gcMessageRecords records = MakeRecords(true);
    gcEnumEntryRef message;
    m_Message.GetSubObject(&message);
    // A posted message has no result yet when this returns, so 0 stands in for it, whereas Send's
    // own return value is passed on.
    if (IsPosted()) {
        entity->Post(true, m_StateMachine, message, records.params, records.data);
        return 0.0f;
    }
    return entity->Send(true, m_StateMachine, message, records.params, records.data);
}

void gcDoEntitySendMessage::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // The name is built from three parts. An unposted, network replicated message to the high
    // level machine reads ".SendHighLevelNetMessage( ". The bracket is left open here, and
    // AppendParamsLead continues the text after the message name.
    out.AppendF(".%s%s%sMessage( ", IsPosted() ? "Post" : "Send", StateMachineWord(m_StateMachine),
                m_DeliveryType == kNetworkReplicated ? "Net" : "");
    m_Message.GetText(out, false);
    AppendParamsLead(out);
}
