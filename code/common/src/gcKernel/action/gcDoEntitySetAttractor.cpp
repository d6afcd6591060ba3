/*
 * Attaches a locally controlled entity to an attractor, or releases it, through the entity's
 * common controller state. The action value steers everything: it picks the call that Evaluate
 * makes, the text that GetText writes and whether the attractor fields are kept. Changing it
 * through SetAction or through the property runs the same hook, which drops the attractor data
 * once the action is Disable.
 */
#include "gcKernel/action/gcDoEntitySetAttractor.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcNodeName.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntitySetAttractor, gcAction>;

const cEnum* cGetEnum(gcDoEntitySetAttractor::gcAttractAction)
{
    static const cEnumTable s_table("Action", {
        {"Enable", gcDoEntitySetAttractor::kEnable},
        {"Disable", gcDoEntitySetAttractor::kDisable},
    });
    return &s_table;
}

// Shown and stored in the same order: action, entity, attractor, node, node index.
const cFields& gcDoEntitySetAttractor::Fields()
{
    using T = gcDoEntitySetAttractor;
    static const cFieldTable<5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Action>(cPropertyKind_Enum, "Action", "")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnActionChanged>(); }),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "The entity to affect with attraction."),
        cField<&T::m_Attractor>(gcPropertyKind_DesiredEntity, "Attractor", "The attractor entity.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAttractor>(); }),
        cField<&T::m_Node>(cPropertyKind_Name, "Node", "The node name on the attractor entity to attract to.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAttractor>(); }),
        cField<&T::m_NodeIndex>(cPropertyKind_OwnedValue, "Node Index", "Index to append to node name")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAttractor>(); }),
    });
    return s_fields;
}

// Assigning m_Action directly would leave the old attractor data in place, so the setter runs the
// hook that the property edit also runs.
void gcDoEntitySetAttractor::SetAction(gcAttractAction action)
{
    m_Action = action;
    OnActionChanged();
}

// Disable needs no attractor, so the reference, node and index go back to empty and no stale
// values stay behind the hidden properties. Switching back to Enable does not bring them back.
void gcDoEntitySetAttractor::OnActionChanged()
{
    if (m_Action == kDisable) {
        m_Attractor.Clear(gcDesiredEntityHelper::kNone);
        m_Node = cName();
        m_NodeIndex.Clear();
    }
}

float gcDoEntitySetAttractor::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEntityControllerCommonState* const common = entity->GetCommonControllerState();
    if (m_Action == kEnable) {
        const gcEntity* const attractor = m_Attractor.Get(true);
        // Both the attractor and the common state must exist before anything is set. If either is
        // missing, the present attraction stays as it was and the action still returns 1.
        if (attractor != nullptr && common != nullptr) {
            common->SetAttractor(attractor, gcIndexedNodeName(m_Node, m_NodeIndex));
        }
    } else if (m_Action == kDisable && common != nullptr) {
        // A null attractor with an empty node name is how the release is expressed; the entity
        // needs no separate cancel call.
        common->SetAttractor(nullptr, cName());
    }
    return 1.0f;
}

void gcDoEntitySetAttractor::GetText(gcText& out) const
{
    // An action value outside the two known ones writes nothing at all, not even the entity.
    if (m_Action == kEnable) {
        m_Entity.GetText(out);
        out.Append(".AttractTo( ");
        m_Attractor.GetText(out);
        gcAppendNodeText(out, m_Node, m_NodeIndex);
        out.Append(" )");
    } else if (m_Action == kDisable) {
        m_Entity.GetText(out);
        out.Append(".CancelAttract( )");
    }
}
