/*
 * Sets the target of the look-at controllers that a slot reference selects on a locally controlled
 * entity. The mode chooses between a node on another entity, a point, and an alignment to a node
 * that uses no target entity. Evaluate applies the same mode to one matching controller after
 * another, while the field table and GetText follow the mode to show and describe only the values
 * it uses.
 */
#include "gcKernel/action/gcDoEntitySetLookAtTarget.h"

#include "gcKernel/entity/controller/gcLookAtController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntitySetLookAtTarget, gcAction>;

const cEnum* cGetEnum(gcDoEntitySetLookAtTarget::gcMode)
{
    static const cEnumTable s_table("Mode", {
        {"Look At Entity Node", gcDoEntitySetLookAtTarget::kLookAtEntityNode},
        {"Look At Point", gcDoEntitySetLookAtTarget::kLookAtPoint},
        {"Align To Entity Node", gcDoEntitySetLookAtTarget::kAlignToEntityNode},
    });
    return &s_table;
}

// Shown as entity, controller, mode, target entity, node, point; stored as entity,
// controller, mode, point, target entity, node; visited as stored.
const cFields& gcDoEntitySetLookAtTarget::Fields()
{
    using T = gcDoEntitySetLookAtTarget;
    // The target entity takes two of the seven rows. The first holds its property and stored place
    // but is not visited, and the closing row is visited but not stored, which moves the member's
    // visit without moving its property.
    static const cFieldTable<7> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_Controller>(gcPropertyKind_EmbeddedEnumEntryRef, "Controller",
            "The lookat controller( s ) to set the desiredTarget on.")
            .StoredAt(1),
        cField<&T::m_Mode>(cPropertyKind_Enum, "Mode", "").StoredAt(2),
        cField<&T::m_TargetEntity>(gcPropertyKind_DesiredEntity, "Target Entity", "The desiredEntity to lookat.")
            .StoredAt(4)
            .NotVisited()
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTargetEntity>(); }),
        cField<&T::m_Node>(cPropertyKind_Name, "Node", "The node to look at or from depending on the mode.")
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsNode>(); }),
        cField<&T::m_Point>(gcPropertyKind_Handle, "Point", "The point to lookat.")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) {
                // The property is a plain handle, so the accepted type has to be named here to
                // limit it to points.
                d.Accepts(ePoint::Type());
                d.ApplicableIf<&T::ShowsPoint>();
            }),
        cField<&T::m_TargetEntity>().NotStored(),
    });
    return s_fields;
}

float gcDoEntitySetLookAtTarget::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEnumEntryRef slot;
    m_Controller.GetSubObject(&slot);
    // Passing this type to both lookups keeps other controllers out of the walk, and the
    // static_cast in the loop relies on that.
    const cType* const lookAtType = gcLookAtController::Type();
    for (gcPartialEntityController* found = entity->GetPartialController(slot, nullptr, lookAtType, true);
         found != nullptr; found = entity->GetPartialController(slot, found, lookAtType, true)) {
        gcLookAtController& lookAt = static_cast<gcLookAtController&>(*found);
        // This ends the whole walk instead of skipping one controller. Those already handled keep
        // their new target, those after it are left alone, and the action still returns 1.
        if (lookAt.IsLookAtEntryBeyondModel()) {
            break;
        }
        // The target entity is resolved again for each controller in the entity node mode. The
        // point mode hands over the stored handle without resolving it here.
        switch (m_Mode) {
        case kLookAtEntityNode: lookAt.SetTargetEntityNode(cHandleT<gcEntity>(m_TargetEntity.Get(true)), m_Node); break;
        case kLookAtPoint: lookAt.SetTargetPoint(m_Point); break;
        case kAlignToEntityNode: lookAt.SetAlignToNode(m_Node); break;
        }
    }
    return 1.0f;
}

void gcDoEntitySetLookAtTarget::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // Each case calls this for itself, so a mode outside the three writes the entity's text and
    // nothing more.
    const auto slot = [&] {
        out.Append("[");
        m_Controller.GetText(out, true);
        out.Append("]");
    };
    switch (m_Mode) {
    case kLookAtEntityNode:
        slot();
        out.Append(".LookAtEntityNode( ");
        m_TargetEntity.GetText(out);
        out.AppendF(".%s )", m_Node.Get());
        break;
    case kLookAtPoint:
        slot();
        out.Append(".LookAtPoint( ").AppendReference(m_Point).Append(" )");
        break;
    case kAlignToEntityNode:
        slot();
        out.AppendF(".AlignToEntityNode( %s )", m_Node.Get());
        break;
    }
}
