/*
 * Runs an event's expressions and keeps a chain of frames that tells which event is executing.
 * Apply makes a gcStack as a local variable: its constructor links it in at s_pCurStack and its
 * destructor unlinks it, so nested events unwind in reverse order. The intercept functions read
 * the top frame to add script context to a message or a debug break. Observers hear of an event's
 * life through gcEventNotify.
 */
#include "gcKernel/script/gcEvent.h"

#include "gcKernel/script/gcCompiledList.h"
#include "gcKernel/script/gcEventNotify.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcEvent, cBase>;

gcEvent::gcStack* gcEvent::s_pCurStack = nullptr;
int gcEvent::s_nEnableEvents = 1;

gcEvent::gcStack::gcStack(gcEvent* event, gcEventParams& params, gcEventStackData& data)
    : pPrev(s_pCurStack), pEvent(event), pParams(&params), pStackData(&data)
{
    s_pCurStack = this;
}

gcEvent::gcStack::~gcStack()
{
    // The frame is unlinked before observers are told, so during the Finished hook s_pCurStack
    // already names the enclosing frame, or null for an outermost event.
    s_pCurStack = pPrev;
    if (pEvent != nullptr && gcEventNotify::s_pFirstNotify != nullptr) {
        gcEventNotify::Notify(gcEventNotify::Finished, pEvent, nullptr);
    }
}

gcEvent::gcEvent(cBase* owner, const char* name) : cReflected(owner), m_name(name)
{
    gcEventNotify::Notify(gcEventNotify::Created, this, nullptr);
}

gcEvent::~gcEvent()
{
    gcCompiledList::Release(m_pCompiled);
    gcEventNotify::Notify(gcEventNotify::Deleted, this, nullptr);
}

// The identity is left out of the copy, so the target keeps the one it had.
gcEvent& gcEvent::operator=(const gcEvent& source)
{
    cBase::operator=(source);
    m_expressions = source.m_expressions;
    m_name = source.m_name;
    return *this;
}

namespace {

// An event without an identity is given one when it is first written; later writes keep it.
// The member is mutable: the identity is not part of what the event's value is.
void WriteIdentity(const cGUID& identity, cWriteBlock& block)
{
    if (!identity.IsValid()) {
        const_cast<cGUID&>(identity) = cGUID::Generate();
    }
    identity.Write(block);
}

} // namespace

const cFields& gcEvent::Fields()
{
    static const cFieldTable<3> s_fields("General", cBase::Properties(), {
        cField<&gcEvent::m_expressions>(),
        cField<&gcEvent::m_identity>().WriteBy<&WriteIdentity>(),
        cProperty(cPropertyDesc::Accessors<nullptr, &gcEvent::GetNameText>(cPropertyKind_Text, "Name", "")
                       .ApplicableIf<&gcEvent::IsNameEditable>()),
    });
    return s_fields;
}

gcEvent* gcEvent::GetOrMake(cBasePtrT<gcEvent>& slot, cBase* owner)
{
    if (slot.Get() == nullptr) {
        slot = gcEvent::New(cMemPool::GetPoolFromPtr(owner), owner);
    }
    return slot.Get();
}

// An event without content is written as null, just like an empty slot, so the two cannot be told
// apart in the block.
void gcEvent::WriteIfAny(const cBasePtrT<gcEvent>& slot, cWriteBlock& block)
{
    block.WriteBase(slot.Get() != nullptr && !slot->IsEmpty() ? slot.Get() : nullptr);
}

float gcEvent::Apply(gcEventParams& params, gcEventStackData& data)
{
    // Leaving before the frame exists means that an empty or disabled event sends no Finished
    // notice.
    if (IsEmpty() || !IsEventEnabled()) {
        return 0.0f;
    }
    gcStack frame(this, params, data);
    data.StackBegin();
    return gcCompiledList::Run(m_pCompiled, m_expressions, frame);
}

float gcEvent::Apply()
{
    gcEventParams params;
    gcEventStackData data;
    return Apply(params, data);
}

void gcEvent::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, GetNameText(), kNameSize);
    }
}

char* gcEvent::GetNameEx(char* out) const
{
    return cObject::BuildFullName(this, out);
}

// Gives the text of the head expression alone: GetTextRecursive descends into children but does
// not follow the next links, so a list of three shows its first.
void gcEvent::GetText(gcText& out) const
{
    if (const gcExpression* const first = m_expressions.GetHead()) {
        first->GetTextRecursive(out);
    }
}

bool gcEvent::OnRead(unsigned int /*version*/)
{
    gcEventNotify::Notify(gcEventNotify::Changed, this, nullptr);
    return true;
}

void gcEvent::InterceptMsg(const char* message, char* out, void* /*context*/)
{
    // The buffer is cleared before the null test, so a null message yields an empty string. The
    // caller must supply kInterceptSize characters.
    out[0] = '\0';
    if (message == nullptr) {
        return;
    }
    gcText text(out, kInterceptSize);
    text.Append(message);
    const gcStack* const frame = s_pCurStack;
    if (frame == nullptr || frame->pEvent == nullptr) {
        return;
    }
    char name[256];
    text.Append("\r\n--------------------\r\n").AppendF("Event: [ %s ]\r\n", frame->pEvent->GetNameEx(name));
    // There is no current expression while the frame is not inside a list's evaluation, so the
    // script line is optional.
    if (frame->pCurExpression != nullptr) {
        text.Append("Script: [ ");
        frame->pCurExpression->GetTextRecursive(text);
        text.Append(" ]\r\n");
    }
    const cEnum* const participants = cGetEnum(gcEventParams::kInitiator);
    for (int i = 0; i < gcEventParams::kNumParticipants; ++i) {
        const cBase* const object = frame->pParams->GetParticipant(i);
        if (object == nullptr) {
            continue;
        }
        // Starting out empty keeps the text printable if GetName writes nothing.
        char objectName[256] = "";
        object->GetName(objectName);
        text.AppendF("%s: %s <%s>\r\n", participants->GetEntryName(i), objectName,
            object->GetType()->GetFriendlyName());
    }
}

bool gcEvent::InterceptDebug(bool flag, void* /*context*/)
{
    const gcStack* const frame = s_pCurStack;
    if (frame == nullptr) {
        return false;
    }
    // With the flag set, the call merely answers that a script is running; without it, the view is
    // opened and observers get the break.
    if (flag) {
        return true;
    }
    cViewShow("Events", frame->pEvent, frame->pCurExpression, 0);
    gcEventNotify::Notify(gcEventNotify::DebugBreak, nullptr, nullptr);
    return true;
}
