/*
 * Starts, chains or cancels an attack on an entity's controller. The attack comes either from the
 * controller's template, by name, or from a custom attack object, as m_AttackType says. The static
 * helpers Command and AppendCall take all their input as arguments, so the same logic serves full
 * body and partial body controllers; Evaluate and GetText only feed them this action's members.
 * Stored data from before version 4 knows only controller attacks, which OnRead fills in.
 */
#include "gcKernel/action/gcDoEntityAttack.h"

#include "gcKernel/action/gcDoEntityPlayAnimation.h"
#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/entity/controller/gcEntityCustomAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoEntityAttack, gcAction>;

const cEnum* cGetEnum(gcDoEntityAttack::gcAttackType)
{
    static const cEnumTable s_table("AttackType", {
        {"Controller", gcDoEntityAttack::kController},
        {"Custom", gcDoEntityAttack::kCustom},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntityAttack::gcEntityAttackFlags)
{
    static const cEnumTable s_table("Attack Mode", {
        {"Normal Attack", gcDoEntityAttack::kNormalAttack},
        {"Chain Attack", gcDoEntityAttack::kChainAttack},
        {"Cancel Chain Attack", gcDoEntityAttack::kCancelChainAttack},
        {"Force Attack", gcDoEntityAttack::kForceAttack},
    });
    return &s_table;
}

// Shown as entity, mode, type, attack, custom attack, branch; stored as entity, branch,
// attack, mode, and since version 4 type and custom attack.
const cFields& gcDoEntityAttack::Fields()
{
    using T = gcDoEntityAttack;
    // The list order is the order shown, and StoredAt alone fixes the place in the stored data, so
    // rows may be moved for display without touching old data. The two members marked Since(4)
    // come last in storage.
    static const cFieldTable<6> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_AttackMode>(cPropertyKind_Enum, "Attack Mode",
            "Specifies a new attack, chained attack, or cancel attack")
            .StoredAt(3),
        cField<&T::m_AttackType>(cPropertyKind_Enum, "Attack Type", "Use a controller-based attack or a custom attack object.")
            .Since(4)
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnTypeChanged>(); }),
        cField<&T::m_Attack>(gcPropertyKind_EmbeddedEnumEntryRef, "Attack", "")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAttack>(); }),
        cField<&T::m_CustomAttack>(gcPropertyKind_DesiredCustomAttack, "Custom Attack", "")
            .Since(4)
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) {
                d.ApplicableIf<&T::ShowsCustomAttack>();
            }),
        cField<&T::m_Branch>(cPropertyKind_OwnedValue, "Branch", "Attack slot to use")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsBranch>(); }),
    });
    return s_fields;
}

bool gcDoEntityAttack::OnRead(unsigned int version)
{
    // Older data has neither a type nor a custom attack, so both are set here to what such data
    // meant: a controller attack and no custom object.
    if (version < 4) {
        m_AttackType = kController;
        m_CustomAttack.Clear();
    }
    return true;
}

void gcDoEntityAttack::SetAttackType(gcAttackType type)
{
    m_AttackType = type;
    OnTypeChanged();
}

void gcDoEntityAttack::OnTypeChanged()
{
    // The clean-up is shared with gcDoEntityPlayAnimation and receives the type with both
    // references, so a change to that helper also affects this action.
    gcDoEntityPlayAnimation::DropUnusedReference(m_AttackType, m_Attack, m_CustomAttack);
}

// Returns 0 when nothing could be done, 1 for a chain or a cancel, and the time in seconds from
// BeginAttack for a new attack. type_identity_t keeps the callback out of template argument
// deduction; without it a plain nullptr could not be passed, as in Evaluate.
template <class Controller, class Template>
float gcDoEntityAttack::Command(Controller& controller, const Template* controllerTemplate, int32_t mode, int32_t type,
                                const gcDesiredEnumerationEntry& attack, const gcDesiredCustomAttack& custom,
                                int branch, std::type_identity_t<void (*)(Controller&)> beforeBegin)
{
    // Cancelling needs only a branch, so it is settled before the attack lookup and works even if
    // the attack reference is empty.
    if (mode == kCancelChainAttack) {
        if (!gcEntityAttackState::IsChainBranch(branch)) {
            return 0.0f;
        }
        controller.CancelAttack(branch);
        return 1.0f;
    }
    const gcEntityAttack* found = nullptr;
    // Each source may come up empty: a custom reference that resolves to nothing, a controller
    // without a template, or a name the template lacks. All of them leave found null and end in
    // the single test below.
    if (type != kController) {
        const gcEntityCustomAttack* const customAttack = custom.Get(true);
        found = customAttack != nullptr ? customAttack->GetConfig() : nullptr;
    } else if (controllerTemplate != nullptr) {
        gcEnumEntryRef name;
        attack.GetSubObject(&name);
        found = controllerTemplate->GetAttack(name);
    }
    if (found == nullptr) {
        return 0.0f;
    }
    if (mode == kChainAttack) {
        if (!gcEntityAttackState::IsChainBranch(branch)) {
            return 0.0f;
        }
        controller.ChainAttack(found, branch);
        return 1.0f;
    }
    // Runs only for a normal or forced attack that was found, so a failed lookup, a chain or a
    // cancel never triggers the callback.
    if (beforeBegin != nullptr) {
        beforeBegin(controller);
    }
    return controller.BeginAttack(found, mode == kForceAttack).GetSeconds();
}

// The template body is visible only in this source file, so each controller type that other files
// use needs its instantiation here.
template float gcDoEntityAttack::Command(gcEntityController&, const gcEntityControllerTemplate*, int32_t, int32_t,
    const gcDesiredEnumerationEntry&, const gcDesiredCustomAttack&, int, void (*)(gcEntityController&));
template float gcDoEntityAttack::Command(gcPartialBodyController&, const gcPartialBodyControllerTemplate*, int32_t,
    int32_t, const gcDesiredEnumerationEntry&, const gcDesiredCustomAttack&, int, void (*)(gcPartialBodyController&));

float gcDoEntityAttack::Evaluate() const
{
    // The fraction is cut off, so 2.9 means branch 2. The value is evaluated even when no entity
    // is found afterwards.
    const int branch = cTruncateToInt32(m_Branch.Evaluate());
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEntityController* const controller = entity->GetPrimaryController();
    if (controller == nullptr) {
        return 0.0f;
    }
    return Command(*controller, controller->GetTemplate(), m_AttackMode, m_AttackType, m_Attack, m_CustomAttack, branch,
                   nullptr);
}

void gcDoEntityAttack::AppendCall(gcText& out, bool partialBody, int32_t mode, int32_t type,
                                  const gcDesiredEnumerationEntry& attack, const gcDesiredCustomAttack& custom,
                                  const gcDesiredValue& branch)
{
    // The call name is put together from parts: a chain on a partial body gives
    // ".ChainPartialBodyAttack( ... )", a cancel on the full body gives ".EndAttackChain". An
    // unknown mode returns before anything is appended.
    const char* call = nullptr; // the name before "Attack"
    switch (mode) {
    case kNormalAttack: call = ".Begin"; break;
    case kChainAttack: call = ".Chain"; break;
    case kCancelChainAttack: call = ".End"; break;
    case kForceAttack: call = ".ForceBegin"; break;
    default: return;
    }
    out.Append(call).Append(partialBody ? "PartialBodyAttack" : "Attack");
    if (mode == kCancelChainAttack) {
        out.Append("Chain");
    } else {
        out.Append("( ");
        if (type == kController) {
            attack.GetText(out, false);
        } else {
            custom.GetText(out);
        }
        out.Append(" )");
    }
    // ShowsBranchFor takes the mode as an argument because this static method has no action to
    // ask.
    if (ShowsBranchFor(mode)) {
        out.Append(" in branch [");
        branch.GetText(out);
        out.Append("]");
    }
}

void gcDoEntityAttack::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    AppendCall(out, false, m_AttackMode, m_AttackType, m_Attack, m_CustomAttack, m_Branch);
}
