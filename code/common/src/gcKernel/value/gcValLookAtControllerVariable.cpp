/*
 * Reads and writes the local heading or pitch of an entity's look-at controller. Both directions
 * go through FindController, but a write must also pass IsLookAtInModel, which follows the
 * controller's template to its owning entity template and on to that one's model. A read without a
 * controller gives 0, and a write that fails any step changes nothing.
 */
#include "gcKernel/value/gcValLookAtControllerVariable.h"

#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "cFoundation/object/cFieldTable.h"

#include "eRuntime/model/eDynamicModelTemplate.h"

template class cReflected<gcValLookAtControllerVariable, gcLValue>;

const cEnum* gcValLookAtControllerVariableDetail::cGetEnum(gcLookAtVariable)
{
    static const cEnumTable s_table("LookAt Variable", {
        {"LocalHeading", gcValLookAtControllerVariable::LocalHeading},
        {"LocalPitch", gcValLookAtControllerVariable::LocalPitch},
    });
    return &s_table;
}

const cFields& gcValLookAtControllerVariable::Fields()
{
    static const cFieldTable<3> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        ControllerField(),
        VariableField(),
    });
    return s_fields;
}

float gcValLookAtControllerVariable::Evaluate() const
{
    const gcLookAtController* const controller = FindController(false);
    if (controller == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case LocalHeading:
        return controller->GetHeading();
    case LocalPitch:
        return controller->GetPitch();
    }
    return 0.0f;
}

void gcValLookAtControllerVariable::Set(float value)
{
    gcLookAtController* const controller = FindController(true);
    // The null test must stay first, since the second test dereferences the controller.
    if (controller == nullptr || !IsLookAtInModel(*controller)) {
        return;
    }
    switch (m_Variable) {
    case LocalHeading:
        controller->SetHeading(value);
        break;
    case LocalPitch:
        controller->SetPitch(value);
        break;
    }
}

bool gcValLookAtControllerVariable::IsLookAtInModel(const gcLookAtController& controller)
{
    const gcPartialEntityControllerTemplate* const controllerTemplate = controller.GetTemplate();
    // The type is confirmed here, before the template is cast further down to read its look-at
    // index.
    if (controllerTemplate == nullptr || !controllerTemplate->IsA(gcLookAtControllerTemplate::Type())) {
        return false;
    }
    const auto* const entityTemplate =
        static_cast<const gcEntityTemplate*>(controllerTemplate->GetFirstOwner(gcEntityTemplate::Type()));
    const eDynamicModelTemplate* const model =
        entityTemplate != nullptr ? entityTemplate->GetModelTemplate().Get() : nullptr;
    // The index must fall below the number of look-at templates in the model: with 2 of them, 1
    // passes and 2 is refused. No model means refusal too.
    return model != nullptr &&
           static_cast<const gcLookAtControllerTemplate*>(controllerTemplate)->GetLookAt() <
               model->GetLookAtTemplates().GetSize();
}
