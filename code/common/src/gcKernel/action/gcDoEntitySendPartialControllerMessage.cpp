/*
 * Sends one message to the partial controllers that a slot reference selects on a locally
 * controlled entity, and writes the same call as script text. Evaluate resolves the entity, builds
 * the parameter and data records once, reads the slot and the message out of their embedded
 * objects, then walks the matching controllers. The field table ties each member to its property
 * and to its place in the stored block, so changing a place changes the stored layout.
 */
#include "gcKernel/action/gcDoEntitySendPartialControllerMessage.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntitySendPartialControllerMessage, gcAction>;

// Shown as entity, controller, message, override; stored as entity, controller, message,
// parameters, override.
const cFields& gcDoEntitySendPartialControllerMessage::Fields()
{
    using T = gcDoEntitySendPartialControllerMessage;
    static const cFieldTable<5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_Controller>(gcPropertyKind_EmbeddedEnumEntryRef, "Controller",
            "The controller( s ) to send the message to.")
            .StoredAt(1),
        cField<&T::m_Message>(gcPropertyKind_EmbeddedEnumEntryRef, "Message", "").StoredAt(2),
        cField<&T::m_OverrideParams>(cPropertyKind_ObjectRelationship, "Override Parameters",
            "Allows you to swizzle or specify advanced parameters")
            .StoredAt(4),
        cField<&T::m_Params>().StoredAt(3),
    });
    return s_fields;
}

// Each controller's send copies the parameters and makes itself their initiator, and takes
// the stack data as it is: every controller gets the same records.
float gcDoEntitySendPartialControllerMessage::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    const gcMessageRecords records = MakeRecords(false);
    gcEnumEntryRef slot;
    m_Controller.GetSubObject(&slot);
    gcEnumEntryRef message;
    m_Message.GetSubObject(&message);
    // This value is returned when no controller matches the slot. Otherwise each send overwrites
    // it, so the last controller decides: answers of 1 and then 0 return 0.
    float result = 1.0f;
    // A null previous controller starts the walk, and handing back the one just served moves it on
    // until the lookup returns null.
    for (gcPartialEntityController* controller = entity->GetPartialController(slot, nullptr, nullptr, true);
         controller != nullptr; controller = entity->GetPartialController(slot, controller, nullptr, true)) {
        result = controller->Send(message, records.params, records.data);
    }
    return result;
}

void gcDoEntitySendPartialControllerMessage::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".SendPartialControllerMessage( ");
    m_Controller.GetText(out, true);
    out.Append(", ");
    m_Message.GetText(out, false);
    // No closing parenthesis is written in this method; the rest of the text is left to
    // AppendParamsLead.
    AppendParamsLead(out);
}
