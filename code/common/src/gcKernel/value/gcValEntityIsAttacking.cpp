/*
 * Tells whether an entity has an active attack, either on its primary controller or on a partial
 * body controller in a chosen slot. The attack type decides which one Evaluate asks, and the same
 * test picks the wording in GetText and whether the slot property applies. Both paths end in one
 * shared check of the attack state.
 */
#include "gcKernel/value/gcValEntityIsAttacking.h"

#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityIsAttacking, gcValue>;

namespace {

// A controller may hand back no state at all, or one that is no longer active; both count as not
// attacking.
bool HoldsCurrentAttack(const gcEntityAttackState* state) { return state != nullptr && state->IsActive(); }

} // namespace

const cEnum* cGetEnum(gcValEntityIsAttacking::gcEntityIsAttackingFlags)
{
    static const cEnumTable s_table("Type", {
        {"Full body attack", gcValEntityIsAttacking::kFullBodyAttack},
        {"Partial body attack", gcValEntityIsAttacking::kPartialBodyAttack},
    });
    return &s_table;
}

// Properties by the rows; the block holds Partial Slot before Attack Type.
const cFields& gcValEntityIsAttacking::Fields()
{
    using T = gcValEntityIsAttacking;
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_AttackType>(cPropertyKind_Enum, "Attack Type", "").StoredAt(2),
        cField<&T::m_PartialSlot>(gcPropertyKind_EmbeddedEnumEntryRef, "Partial Slot", "")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsPartialBodyAttack>(); })
            .StoredAt(1),
    });
    return s_fields;
}

float gcValEntityIsAttacking::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(false);
    if (entity == nullptr) {
        return 0.0f;
    }
    // Only the chosen kind is looked at, so a full body attack doesn't make the partial body query
    // true, nor the reverse.
    return Truth(IsPartialBodyAttack() ? IsPartialBodyAttacking(*entity) : IsPrimaryAttacking(*entity));
}

bool gcValEntityIsAttacking::IsPrimaryAttacking(const gcEntity& entity) const
{
    const gcEntityController* const controller = entity.GetPrimaryController();
    return controller != nullptr && HoldsCurrentAttack(controller->GetAttackState());
}

bool gcValEntityIsAttacking::IsPartialBodyAttacking(const gcEntity& entity) const
{
    gcEnumEntryRef slot;
    m_PartialSlot.GetSubObject(&slot);
    // The lookup asks for the gcPartialBodyController type, and the static_cast below relies on
    // that. Asking for another type here would make the cast invalid.
    const gcPartialEntityController* const found =
        entity.GetPartialController(slot, nullptr, gcPartialBodyController::Type(), false);
    return found != nullptr && HoldsCurrentAttack(static_cast<const gcPartialBodyController*>(found)->GetAttackState());
}

void gcValEntityIsAttacking::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(IsPartialBodyAttack() ? ".IsPartialBodyAttackActive( )" : ".IsAttackActive( )");
}
