#include "gcKernel/entity/gcEntity.h"

int gcEntity::s_nMsgQueue = 0;

float gcEntity::Send(bool, gcDesiredStateMachine, const gcEnumEntryRef&, gcEventParams&, const gcEventStackData&)
{
    return 0.0f;
}
float gcEntity::Send(bool, gcDesiredStateMachine, gcStateMessages::gcSystemMessage, gcEventParams&,
                     const gcEventStackData&)
{
    return 0.0f;
}
void gcEntity::Post(bool, gcDesiredStateMachine, const gcEnumEntryRef&, gcEventParams&, const gcEventStackData&) {}
void gcEntity::Post(bool, gcDesiredStateMachine, gcStateMessages::gcSystemMessage, gcEventParams&,
                    const gcEventStackData&)
{
}
void gcEntity::ProcessQueuedMessages() {}
void gcEntity::HandleTriggerActivation(gcTrigger&, bool) {}
float gcEntity::SendSystemMessage(gcStateMessages::gcSystemMessage, bool, gcDesiredStateMachine) { return 0.0f; }
int gcEntity::BuildInitialControllerList(char**) const { return 1; }
int gcEntity::BuildStateList(char**, int) const { return 1; }
int gcEntity::GetStateSelection(int) const { return 0; }
void gcEntity::SetStateSelection(int, int) {}
gcStateMachine* gcEntity::GetInitialStateMachine(int) const { return nullptr; }
void gcEntity::GetMessageHandlerName(int, char* text) const { text[0] = '\0'; }
void gcEntity::OnInitialControllerChanged() {}
void gcEntity::OnTemplateChanged() {}
const cEnum* cGetEnum(gcEntity::gcDesiredStateMachine) { return nullptr; }
