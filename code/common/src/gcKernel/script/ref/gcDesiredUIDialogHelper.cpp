/*
 * Finds the dialog a script reference means, reading the initiator rule from the current event
 * itself and leaving other rules to the base helper.
 */
#include "gcKernel/script/ref/gcDesiredUIDialogHelper.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/ui/gcUIWidget.h"

gcUIDialog* gcDesiredUIDialogHelper::DialogOf(cBase* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    if (object->IsA(gcUIDialog::Type())) {
        return static_cast<gcUIDialog*>(object);
    }
    return object->IsA(gcUIWidget::Type()) ? static_cast<const gcUIWidget*>(object)->GetDialog() : nullptr;
}

gcUIDialog* gcDesiredUIDialogHelper::Get(bool report) const
{
    if (GetRule() != kInitiator) {
        return gcDesiredObjectHelperT::Get(report);
    }
    const gcEventParams* const params = gcEvent::GetCurParams();
    // Participant 0 may be a widget; DialogOf then yields the dialog that holds it.
    return params != nullptr ? DialogOf(params->GetParticipant(0)) : nullptr;
}
