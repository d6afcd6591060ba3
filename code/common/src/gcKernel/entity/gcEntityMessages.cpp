/*
 * Brings messages to entities, at once through Send or later through Post. Send can offer a
 * message to the entity's own handlers first and then passes it to the low-level and high-level
 * state machines of the primary controller. Post writes it as a record into one of two buffers;
 * ProcessQueuedMessages switches buffers before it delivers, so a message posted during delivery
 * waits for the next call. The editor's controller and state lists are built here too, with entry
 * 0 as the default and the real entries from 1 on.
 */
#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcTrigger.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cObjectKey.h"
#include "cFoundation/system/cLog.h"

#include "mAlgebra/mOCS.h"

#include <cstring>

// Number of complete records in the stream Post is writing to. The reader relies on it to know
// where to stop, so it goes up only after a record has been written whole.
int gcEntity::s_nMsgQueue = 0;

namespace {

using gcMachine = gcEntityControllerTemplate::gcControllerStateMachine;

const char kDefaultEntry[] = "<default>"; // the first entry of the controller and state lists

// The message queue: Post writes records into s_pMsgQueue, one of the two streams over the
// two buffers; ProcessQueuedMessages delivers that stream's records while Post fills the
// other one.
uint8_t s_msgQueueBuffer[2][gcEntity::kMsgQueueBytes];
cOutStream s_msgQueueStream1(s_msgQueueBuffer[0], gcEntity::kMsgQueueBytes, false);
cOutStream s_msgQueueStream2(s_msgQueueBuffer[1], gcEntity::kMsgQueueBytes, false);
cOutStream* s_pMsgQueue = &s_msgQueueStream1;

// Switches Post to the other stream, emptied. That stream is made anew: one that overflowed
// once would otherwise drop every message posted into it from then on.
void SwapMsgQueues()
{
    cOutStream* const next = s_pMsgQueue == &s_msgQueueStream1 ? &s_msgQueueStream2 : &s_msgQueueStream1;
    *next = cOutStream(next->GetBuffer(), gcEntity::kMsgQueueBytes, false);
    s_pMsgQueue = next;
}

// One queued record. The entity and the enumeration are written in the handle's stream form
// (the object key), but read back as any live object of that key: records never leave the
// process, and the stream form's reader finds only objects loaded from files, never a
// dynamic instance.
struct gcQueuedMessage {
    static void Write(cOutStream& out, const gcEntity& entity, bool handlersFirst, int32_t which,
                      const gcEnumEntryRef& message, const gcEventParams& params, const gcEventStackData& stack)
    {
        cObjectKey(&entity).Write(out);
        out.Write(handlersFirst);
        out.Write(static_cast<int>(which), 32, true);
        cObjectKey(message.handle.Get()).Write(out);
        out.Write(static_cast<unsigned int>(message.sub.GetValue()), 32, true);
        params.Write(out);
        stack.Write(out);
        // Pads the record to a multiple of 8 bits. At offset 13 this writes (8 - 5) % 8 = 3 bits;
        // at offset 16 the outer remainder turns 8 into 0.
        out.Write(0u, (8 - out.GetCurrentOffset() % 8) % 8, false);
    }
    // False when the record runs past what was written.
    bool Read(cInStream& in)
    {
        // The fields must be read in the order and with the widths Write uses, since the record
        // carries no tags or lengths.
        entity.Read(in);
        in.Read(handlersFirst);
        in.Read(which, 32, true);
        enumeration.Read(in);
        in.Read(entry, 32, true);
        // The parameters need storage for the location and the text before they are read. Both
        // live in this record, so it has to outlast the delivery.
        params.location = &location;
        params.text = text;
        params.Read(in);
        stack.Read(in);
        // One test after the last field covers the whole record; on false the values read so far
        // must not be used.
        if (in.HasBufferOverflowed()) {
            return false;
        }
        // Skips the padding that Write added: offset 13 becomes 20 / 8 * 8 = 16, and 16 stays 16.
        in.SetCurrentOffset((in.GetCurrentOffset() + 7) / 8 * 8);
        return true;
    }
    // Sends the message unless its entity, enumeration or entry is gone since it was posted.
    void Deliver()
    {
        // The keys are looked up only now, because the entity or the enumeration may have been
        // destroyed while the message waited.
        gcEntity* const target = gcEntity::Cast(cManager::Find(entity));
        cObject* const found = cManager::Find(enumeration);
        // The type is tested before the cast, as the key alone does not say what kind of object it
        // finds.
        const gcEnumeration* const messages =
            found != nullptr && found->IsA(gcEnumeration::Type()) ? static_cast<const gcEnumeration*>(found) : nullptr;
        const cSubHandleT<gcEnumerationEntry> id(entry);
        if (target != nullptr && messages != nullptr && messages->IsValid(id, 0)) {
            target->Send(handlersFirst, static_cast<gcEntity::gcDesiredStateMachine>(which),
                         gcEnumEntryRef(cHandleT<gcEnumeration>(messages), id), params, stack);
        }
    }

    cObjectKey entity;
    bool handlersFirst = false;
    int which = 0;
    cObjectKey enumeration;
    unsigned int entry = 0;
    gcEventParams params;
    gcEventStackData stack;
    mOCS location; // where params.location points while the record reads
    char16_t text[gcEventParams::kTextSize] = {};
};

// Offers message to the first handler that names it, and only to that one; true when it
// handled the message. *result is what the handler answered.
bool OfferToFirstHandler(cBaseArrayT<gcMessageHandler>& handlers, const gcEnumEntryRef& message,
                         gcEventParams& params, const gcEventStackData& stack, float* result)
{
    for (int i = 0; i < handlers.GetSize(); ++i) {
        gcMessageHandler* const handler = handlers.Get(i);
        if (handler != nullptr && handler->GetMessage() == message) {
            // The handler runs with eventHandled set to 1, and the caller's value is put back
            // afterwards, so the change does not leak into the parameters that go on to the
            // controller.
            const uint8_t caller = params.eventHandled;
            params.eventHandled = 1;
            const bool handled = handler->Process(params, stack, result);
            params.eventHandled = caller;
            return handled;
        }
    }
    return false;
}

// Triggers switched on or off let the active entities query them; installed at load.
const struct gcTriggerActivationHook {
    gcTriggerActivationHook() { gcTrigger::SetActivationHandler(&gcEntity::HandleTriggerActivation); }
} s_triggerActivationHook;

} // namespace

// Returns 0 if the entity has no template or is controlled on another machine. For a single level
// the result is the controller's answer; when both levels are sent to, their answers are dropped
// and the result is what a message handler left, or 0.
float gcEntity::Send(bool handlersFirst, gcDesiredStateMachine which, const gcEnumEntryRef& message,
                     gcEventParams& params, const gcEventStackData& stack)
{
    if (m_SendTemplate.Get(m_hTemplate) == nullptr || !IsLocallyControlled()) {
        return 0.0f;
    }
    // Overwrites whatever initiator the caller had set, and the change stays in the caller's
    // params after the return.
    params.initiator = this;
    float result = 0.0f;
    // A handler that handled the message ends the send here; if it did not, the controller still
    // gets the message.
    if (handlersFirst && OfferToFirstHandler(m_messageHandlers, message, params, stack, &result)) {
        return result;
    }
    gcEntityController* const controller = GetPrimaryController();
    if (controller == nullptr) {
        return result;
    }
    switch (which) {
    case kLowLevel:
        return controller->Send(gcMachine::kLowLevel, message, params, stack);
    case kHighLevel:
        return controller->Send(gcMachine::kHighLevel, message, params, stack);
    case kLowHighLevel:
        controller->Send(gcMachine::kLowLevel, message, params, stack);
        controller->Send(gcMachine::kHighLevel, message, params, stack);
        break;
    case kHighLowLevel:
        controller->Send(gcMachine::kHighLevel, message, params, stack);
        controller->Send(gcMachine::kLowLevel, message, params, stack);
        break;
    }
    return result;
}

float gcEntity::Send(bool handlersFirst, gcDesiredStateMachine which, gcStateMessages::gcSystemMessage message,
                     gcEventParams& params, const gcEventStackData& stack)
{
    return Send(handlersFirst, which, gcStateMessages::GetSystemMessage(message), params, stack);
}

// Sends at once, with empty stack data. Attaching and detaching use it to report themselves to the
// state machines.
float gcEntity::SendSystemMessage(gcStateMessages::gcSystemMessage message, bool handlersFirst,
                                  gcDesiredStateMachine which)
{
    gcEventParams params(this, nullptr, nullptr);
    return Send(handlersFirst, which, message, params, gcEventStackData());
}

// The parameters and the stack data are written into the queue, so the caller's objects may go
// away after the call. Template and control are checked here and again by Send at delivery, since
// both can change in between.
void gcEntity::Post(bool handlersFirst, gcDesiredStateMachine which, const gcEnumEntryRef& message,
                    gcEventParams& params, const gcEventStackData& stack)
{
    if (GetTemplate() == nullptr || !IsLocallyControlled()) {
        return;
    }
    cOutStream& queue = *s_pMsgQueue;
    const int start = queue.GetCurrentOffset();
    gcQueuedMessage::Write(queue, *this, handlersFirst, which, message, params, stack);
    if (queue.HasBufferOverflowed()) {
        // Going back to the start removes the half-written record, and leaving the count alone
        // keeps it equal to the number of whole records.
        queue.SetCurrentOffset(start); // the queue is full: the message is dropped
        return;
    }
    ++s_nMsgQueue;
}

void gcEntity::Post(bool handlersFirst, gcDesiredStateMachine which, gcStateMessages::gcSystemMessage message,
                    gcEventParams& params, const gcEventStackData& stack)
{
    Post(handlersFirst, which, gcStateMessages::GetSystemMessage(message), params, stack);
}

void gcEntity::ProcessQueuedMessages()
{
    const cOutStream& posted = *s_pMsgQueue;
    // The reader is set on the filled buffer before the switch, which empties only the other one.
    // A delivered message must not call this function: a second switch would let Post write over
    // the records still being read.
    cInStream in(posted.GetBuffer(), posted.NumBytesWritten());
    const int count = s_nMsgQueue;
    SwapMsgQueues();
    s_nMsgQueue = 0;
    for (int i = 0; i < count; ++i) {
        gcQueuedMessage message;
        // Without a stored length there is no way to find the next record after a bad one, so
        // reading stops here.
        if (!message.Read(in)) {
            cLogWarn_("gcEntity: queued message %i of %i does not read; it and the rest are dropped.", i + 1, count);
            return;
        }
        message.Deliver();
    }
}

void gcEntity::HandleTriggerActivation(gcTrigger& trigger, bool activated)
{
    // The trigger's events may spawn, activate or remove entities, and switch the trigger.
    const unsigned int mode = activated ? gcTrigger::kQueryArrive : gcTrigger::kQueryLeave;
    ForEachActiveSnapshot([&](gcEntity* entity) {
        // Once an event has switched the trigger back, the change being reported is out of date
        // and the remaining entities should not query it.
        if (trigger.IsActive() != activated) {
            return false;
        }
        // An event set off by an earlier entity may have deactivated this one since the snapshot
        // was taken.
        if (entity->IsActive()) {
            entity->QueryTriggersHere(mode, &trigger);
        }
        return true;
    });
}

// Returns the number of entries, default included: a template with 3 controllers gives 4. The
// caller supplies the text buffers, one per entry.
int gcEntity::BuildInitialControllerList(char** list) const
{
    std::strcpy(list[0], kDefaultEntry);
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    return entityTemplate != nullptr ? entityTemplate->BuildControllerList(list + 1) + 1 : 1;
}

// Finds the state machine of the controller the entity will start with, from the template alone,
// so it needs no running controller. Null if the template or a valid controller index is missing.
gcStateMachine* gcEntity::GetInitialStateMachine(int level) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    if (entityTemplate == nullptr) {
        return nullptr;
    }
    const int index = InitialControllerIndexOf(*entityTemplate);
    const cBaseArrayT<gcEntityControllerTemplate>& controllers = entityTemplate->GetControllers();
    const gcEntityControllerTemplate* const controller =
        index >= 0 && index < controllers.GetSize() ? controllers.Get(index) : nullptr;
    return controller != nullptr ? controller->GetStateMachine(level).Get() : nullptr;
}

int gcEntity::BuildStateList(char** list, int level) const
{
    std::strcpy(list[0], kDefaultEntry);
    const gcStateMachine* const machine = GetInitialStateMachine(level);
    if (machine == nullptr) {
        return 1;
    }
    gcStateRef states[gcStateMachine::kMaxStateList];
    const int count = machine->BuildStateList(states);
    for (int i = 0; i < count; ++i) {
        const gcState* const state = gcStateMachine::Resolve(states[i]);
        // A state that does not resolve still takes up an entry, with an empty name, so that the
        // later entries keep their indices.
        std::strcpy(list[i + 1], state != nullptr ? state->GetName() : "");
    }
    return count + 1;
}

// Gives 0, the default entry, also when the chosen state or its machine no longer exists.
// Otherwise the state's index is moved up by one: index 2 in the machine is entry 3 in the list.
int gcEntity::GetStateSelection(int level) const
{
    const gcStateRef& selection = m_initialState[level];
    gcStateMachine* const selected = selection.Get();
    if (selected == nullptr || !selected->IsValid(selection.sub, 0)) {
        return 0;
    }
    const gcStateMachine* const machine = GetInitialStateMachine(level);
    return machine != nullptr ? machine->GetIndexFromStateList(selection) + 1 : 0;
}

void gcEntity::SetStateSelection(int index, int level)
{
    if (index == 0) {
        m_initialState[level].Empty();
    } else if (const gcStateMachine* const machine = GetInitialStateMachine(level)) {
        // Takes off the one that GetStateSelection adds, so entry 3 selects index 2. Without a
        // machine the selection stays as it was.
        m_initialState[level] = machine->GetStateFromIndex(index - 1);
    }
}

void gcEntity::GetMessageHandlerName(int index, char* text) const
{
    const gcMessageHandler* const handler =
        index >= 0 && index < m_messageHandlers.GetSize() ? m_messageHandlers.Get(index) : nullptr;
    if (handler != nullptr) {
        handler->GetName(text);
    } else {
        std::strcpy(text, "<none>");
    }
}

// The chosen states belong to the machines of the previous controller and mean nothing in the new
// one, so both levels return to the default.
void gcEntity::OnInitialControllerChanged()
{
    m_initialState[0].Empty();
    m_initialState[1].Empty();
}

void gcEntity::OnTemplateChanged()
{
    OnInitialControllerChanged();
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    // Only an entity without a name gets one from the template; a name already given is kept.
    if (GetName()[0] == '\0' && entityTemplate != nullptr && entityTemplate->GetName()[0] != '\0') {
        GenerateName(entityTemplate->GetName());
    }
}

// The argument has no name because only its type matters: it selects this overload. The table is
// built on the first call and shared afterwards.
const cEnum* cGetEnum(gcEntity::gcDesiredStateMachine)
{
    static const cEnumTable s_table("State Machine", {
        {"Low Level", gcEntity::kLowLevel},
        {"High Level", gcEntity::kHighLevel},
        {"Low/High Level", gcEntity::kLowHighLevel},
        {"High/Low Level", gcEntity::kHighLowLevel},
    });
    return &s_table;
}
