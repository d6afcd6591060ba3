/*
 * Holds the index of the look-at entry a gcLookAtController is to drive, and names that class as
 * the controller type. IsLookAtValid is the range check the controller shares at run time, while
 * BuildLookAtList supplies the editor with the names from the mesh.
 */
#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"

#include "gcKernel/entity/controller/gcLookAtController.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcLookAtControllerTemplate, gcPartialEntityControllerTemplate>;

const cType* gcLookAtControllerTemplate::GetControllerType() const { return gcLookAtController::Type(); }

bool gcLookAtControllerTemplate::IsLookAtValid(const eDynamicModelTemplate* modelTemplate, int index)
{
    if (modelTemplate == nullptr || index < 0) {
        return false;
    }
    const cBaseArrayT<eDynamicModelLookAtTemplate>& entries = modelTemplate->GetLookAtTemplates();
    // An index can be in range and still name an empty entry, so both are tested. With 3 entries,
    // 0 to 2 can pass and 3 fails.
    return index < entries.GetSize() && entries.Get(index) != nullptr;
}

int gcLookAtControllerTemplate::BuildLookAtList(char** names) const
{
    // The mesh is reached from the entity template that owns this one, through its model template.
    // If a step is missing the list is empty and names is left untouched.
    const cBase* const owner = GetFirstOwner(gcEntityTemplate::Type());
    const gcEntityTemplate* const entityTemplate = static_cast<const gcEntityTemplate*>(owner);
    const eDynamicModelTemplate* const model =
        entityTemplate != nullptr ? entityTemplate->GetModelTemplate().Get() : nullptr;
    const eDynamicMesh* const mesh = model != nullptr ? model->GetMesh().Get() : nullptr;
    if (mesh == nullptr) {
        return 0;
    }
    for (int i = 0; i < mesh->GetLookAtCount(); ++i) {
        // Position i in the list is the look-at's index in the mesh. The caller must provide a
        // buffer of kLabelSize characters for each of them.
        cStrCopy(names[i], mesh->GetLookAt(i).name.Get(), cPropertyListParams::kLabelSize);
    }
    return mesh->GetLookAtCount();
}

const cFields& gcLookAtControllerTemplate::Fields()
{
    using T = gcLookAtControllerTemplate;
    // The index is stored as a plain integer, but the editor offers it as a choice from the names
    // BuildLookAtList returns.
    static const cFieldTable<1> s_fields("General", gcPartialEntityControllerTemplate::Properties(), {
        cField<&T::m_nLookAt>(cPropertyDesc::Accessors<&T::SetLookAt, &T::GetLookAt>(cPropertyKind_Int, "Controller",
            "Specifies the lookat controller from the entity's mesh to use.")
                                   .Choices<&T::BuildLookAtList>()),
    });
    return s_fields;
}
