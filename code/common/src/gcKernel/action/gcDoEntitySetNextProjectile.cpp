/*
 * Sets or clears the next projectile of a locally controlled entity, together with the node name
 * that goes with it. The action value selects the call in Evaluate and the wording in GetText. It
 * also controls the stored data: a change to Clear, by SetAction or by a property edit, empties
 * the projectile reference and the node.
 */
#include "gcKernel/action/gcDoEntitySetNextProjectile.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntitySetNextProjectile, gcAction>;

const cEnum* cGetEnum(gcDoEntitySetNextProjectile::gcNextProjectileAction)
{
    static const cEnumTable s_table("Action", {
        {"Set", gcDoEntitySetNextProjectile::kSet},
        {"Clear", gcDoEntitySetNextProjectile::kClear},
    });
    return &s_table;
}

// Shown and stored in the same order: action, entity, projectile, node.
const cFields& gcDoEntitySetNextProjectile::Fields()
{
    using T = gcDoEntitySetNextProjectile;
    static const cFieldTable<4> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Action>(cPropertyKind_Enum, "Action", "")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnActionChanged>(); }),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity",
            "The entity on which to set or clear next projectile."),
        cField<&T::m_NextProjectile>(gcPropertyKind_DesiredEntity, "Next Projectile", "The next projectile entity.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsProjectile>(); }),
        cField<&T::m_Node>(cPropertyKind_Name, "Node", "The node name on the next projectile.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsProjectile>(); }),
    });
    return s_fields;
}

// The hook has to run after the assignment because it reads the new m_Action.
void gcDoEntitySetNextProjectile::SetAction(gcNextProjectileAction action)
{
    m_Action = action;
    OnActionChanged();
}

// Only Clear discards data, since it uses neither the projectile nor the node. A change to Set
// leaves both as they are.
void gcDoEntitySetNextProjectile::OnActionChanged()
{
    if (m_Action == kClear) {
        m_NextProjectile.Clear(gcDesiredEntityHelper::kNone);
        m_Node = cName();
    }
}

float gcDoEntitySetNextProjectile::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    if (m_Action == kSet) {
        // A projectile that cannot be resolved leaves the entity's present one in place. It does
        // not act as a clear, and the action still returns 1.
        if (gcEntity* const projectile = m_NextProjectile.Get(true)) {
            entity->SetNextProjectile(m_Node, projectile);
        }
    } else if (m_Action == kClear) {
        entity->ClearNextProjectile();
    }
    return 1.0f;
}

void gcDoEntitySetNextProjectile::GetText(gcText& out) const
{
    if (m_Action == kSet) {
        m_Entity.GetText(out);
        out.Append(".SetNextProjectile( ");
        m_NextProjectile.GetText(out);
        // The dot belongs to the node name, so it is left out with an empty node and the text
        // shows the projectile alone.
        if (!m_Node.IsEmpty()) {
            out.Append(".").Append(m_Node.Get());
        }
        out.Append(" )");
    } else if (m_Action == kClear) {
        m_Entity.GetText(out);
        out.Append(".ClearNextProjectile()");
    }
}
