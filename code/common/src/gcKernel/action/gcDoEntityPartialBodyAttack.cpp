/*
 * Starts an attack on one partial-body controller of an entity and returns the number that
 * gcDoEntityAttack::Command gives back. Evaluate works through a chain of lookups, from branch
 * number to entity to slot to controller, and answers 0 as soon as one fails. The attack rules and
 * the listing text come from gcDoEntityAttack, while the handling of the two attack references
 * comes from gcDoEntityPlayAnimation. The field table drives both the property rows and the stored
 * layout.
 */
#include "gcKernel/action/gcDoEntityPartialBodyAttack.h"

#include "gcKernel/action/gcDoEntityPlayAnimation.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoEntityPartialBodyAttack, gcAction>;

// Shown as entity, mode, type, attack, custom attack, branch, slot; stored as entity,
// branch, attack, mode, slot, and since version 4 type and custom attack.
const cFields& gcDoEntityPartialBodyAttack::Fields()
{
    using T = gcDoEntityPartialBodyAttack;
    // Row order here is display order, and StoredAt gives the place in saved data. Rows can
    // therefore be moved freely, but changing a StoredAt number breaks the reading of existing
    // data.
    static const cFieldTable<7> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_AttackMode>(cPropertyKind_Enum, "Attack Mode",
            "Specifies a new attack, chained attack, or cancel attack")
            .StoredAt(3),
        cField<&T::m_AttackType>(cPropertyKind_Enum, "Attack Type", "Use a controller-based attack or a custom attack object.")
            .Since(4)
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnTypeChanged>(); }),
        cField<&T::m_Attack>(gcPropertyKind_EmbeddedEnumEntryRef, "Attack", "")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAttack>(); }),
        cField<&T::m_CustomAttack>(gcPropertyKind_DesiredCustomAttack, "Custom Attack", "")
            .Since(4)
            .StoredAt(6)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsCustomAttack>(); }),
        cField<&T::m_Branch>(cPropertyKind_OwnedValue, "Branch", "Attack slot to use")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsBranch>(); }),
        cField<&T::m_PartialSlot>(gcPropertyKind_EmbeddedEnumEntryRef, "Partial Slot", "Partial animation slot")
            .StoredAt(4),
    });
    return s_fields;
}

bool gcDoEntityPartialBodyAttack::OnRead(unsigned int version)
{
    // Data older than version 4 holds neither a type nor a custom attack. Both are set here so
    // that such an action resolves its attack through the controller, the one source it could have
    // named.
    if (version < 4) {
        m_AttackType = gcDoEntityAttack::kController;
        m_CustomAttack.Clear();
    }
    return true;
}

// Goes through the same OnTypeChanged that the property row calls, so a change from code and one
// from an editor leave the two references in the same state.
void gcDoEntityPartialBodyAttack::SetAttackType(gcAttackType type)
{
    m_AttackType = type;
    OnTypeChanged();
}

void gcDoEntityPartialBodyAttack::OnTypeChanged()
{
    gcDoEntityPlayAnimation::DropUnusedReference(m_AttackType, m_Attack, m_CustomAttack);
}

float gcDoEntityPartialBodyAttack::Evaluate() const
{
    // The script value is a float and loses its fraction, so 2.9 selects branch 2. The range test
    // comes before any entity lookup, so a bad branch costs nothing more.
    const int branch = cTruncateToInt32(m_Branch.Evaluate());
    if (!gcEntityAttackState::IsChainBranch(branch)) {
        return 0.0f;
    }
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEnumEntryRef slot;
    m_PartialSlot.GetSubObject(&slot);
    // The lookup is given the wanted controller type, which is what makes the downcast valid. A
    // null result stays null through the cast and is caught below.
    gcPartialBodyController* const body = static_cast<gcPartialBodyController*>(
        entity->GetPartialController(slot, nullptr, gcPartialBodyController::Type(), true));
    if (body == nullptr) {
        return 0.0f;
    }
    // The unary plus turns the captureless lambda into a plain function pointer. Activation is
    // handed over as a callback, so nothing is activated in this method itself.
    return gcDoEntityAttack::Command(*body, body->GetBodyTemplate(), m_AttackMode, m_AttackType, m_Attack,
        m_CustomAttack, branch, +[](gcPartialBodyController& controller) { controller.Activate(true); });
}

void gcDoEntityPartialBodyAttack::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    gcDoEntityAttack::AppendCall(out, true, m_AttackMode, m_AttackType, m_Attack, m_CustomAttack, m_Branch);
}
