/*
 * Makes and renews an entity's controller from its template, and describes the template's data to
 * the property system. CreateAndResetInstance decides whether the controller already in a slot can
 * stay, NewController makes one of the type the template names, and the slot's controller is then
 * reset. Lookups of animations and attacks pass the template's two set lists to the static finders
 * of the set classes.
 */
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityController.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcEntityControllerTemplate, cBase>;

gcEntityControllerTemplate::gcEntityControllerTemplate(cBase* owner) : cReflected(owner) {}

// The slot is both input and output. A controller that already has this template is kept and only
// reset; for example, a slot made from template A stays when called with A, is deleted and
// replaced when called with B, and is deleted and left null when called with null.
void gcEntityControllerTemplate::CreateAndResetInstance(cMemPool* pool, gcEntity* entity,
                                                        const gcEntityControllerTemplate* entityTemplate,
                                                        gcEntityController*& slot)
{
    if (slot != nullptr && (entityTemplate == nullptr || slot->GetTemplate() != entityTemplate)) {
        delete slot;
        slot = nullptr;
    }
    if (entityTemplate == nullptr) {
        return;
    }
    if (slot == nullptr) {
        slot = NewController(pool, entity, *entityTemplate);
    }
    // The slot can still be null here, because NewController gives null when the template names no
    // type or the type makes something other than a controller.
    if (slot != nullptr) {
        slot->Reset(pool, true);
    }
}

gcEntityController* gcEntityControllerTemplate::NewController(cMemPool* pool, gcEntity* entity,
                                                              const gcEntityControllerTemplate& entityTemplate)
{
    const cType* const type = entityTemplate.GetControllerType();
    cBase* const made = type != nullptr ? type->New(pool, entity) : nullptr;
    // The type is checked before the static_cast below, since New returns a plain cBase. Deleting
    // a null pointer does nothing, so one branch serves both failures.
    if (made == nullptr || !made->IsA(gcEntityController::Type())) {
        delete made;
        return nullptr;
    }
    gcEntityController* const controller = static_cast<gcEntityController*>(made);
    // CreateAndResetInstance compares this pointer on its next call to decide whether the
    // controller can be kept, so it must be set before the controller is handed out.
    controller->SetTemplate(&entityTemplate);
    return controller;
}

// The buffer must have room for cName::kTextSize characters. The high-level state machine gives
// the name if its handle resolves; otherwise the low-level handle is asked for its name, whether
// or not it resolves.
void gcEntityControllerTemplate::GetName(char* out) const
{
    if (out == nullptr) {
        return;
    }
    const cHandleT<gcStateMachine>& highLevel = m_hStateMachines[kHighLevel];
    const cHandleT<gcStateMachine>& named = highLevel.Get() != nullptr ? highLevel : m_hStateMachines[kLowLevel];
    cStrCopy(out, named.GetName(), cName::kTextSize);
}

void gcEntityControllerTemplate::Reset(cMemPool* pool, bool full)
{
    // Only a full reset reaches the base class; both set lists are reset either way.
    if (full) {
        cBase::Reset(pool, full);
    }
    m_animationSets.Reset(pool);
    m_attackSets.Reset(pool);
}

// ---- The sets ----

int gcEntityControllerTemplate::FindAnimationSet(const cHandleT<gcEnumeration>& enumeration) const
{
    return gcEntityAnimationConfigSet::FindSet(m_animationSets, enumeration);
}

const gcEntityAnimationConfig* gcEntityControllerTemplate::GetAnimation(const gcEnumEntryRef& name) const
{
    return gcEntityAnimationConfigSet::Find(m_animationSets, name);
}

int gcEntityControllerTemplate::FindAttackSet(const cHandleT<gcEnumeration>& enumeration) const
{
    return gcEntityAttackSet::FindSet(m_attackSets, enumeration);
}

const gcEntityAttack* gcEntityControllerTemplate::GetAttack(const gcEnumEntryRef& name) const
{
    return gcEntityAttackSet::Find(m_attackSets, name);
}

const cFields& gcEntityControllerTemplate::Fields()
{
    using T = gcEntityControllerTemplate;
    // The state machines take two rows: the first gives the editor an accessor pair, and the later
    // cField row, which has no description, stands for the array itself. The table size must match
    // the number of rows.
    static const cFieldTable<7> s_fields("General", cBase::Properties(), {
        // Shown first; stored and visited after the animation sets (the row below).
        cProperty(cPropertyDesc::Accessors<&T::SetStateMachine, &T::GetStateMachine>(
            cPropertyKind_FirstReference, "State Machines", "Low-level and high-level state machines.")
                       .Enum(cGetEnum(kLowLevel))
                       .Accepts(gcStateMachine::Type())),
        cField<&T::m_animationSets>(cPropertyDesc::ListAccessors<&T::SetOwned<&T::m_animationSets>,
            &T::GetOwned<&T::m_animationSets>, &T::GetOwnedCount<&T::m_animationSets>>(cPropertyKind_SubObject,
            "Animation Sets", "Lists of animations named using enumerations.", kMaxSets)),
        cField<&T::m_hStateMachines>(),
        cField<&T::m_attackSets>(cPropertyDesc::ListAccessors<&T::SetOwned<&T::m_attackSets>,
            &T::GetOwned<&T::m_attackSets>, &T::GetOwnedCount<&T::m_attackSets>>(cPropertyKind_SubObject,
            "Attack Sets", "Entity attack configurations.", kMaxSets)),
        cField<&T::m_rotDampening>(cPropertyKind_Vec3, "HPR Rot Dampening",
            "Dampening values for HPR rotation changes")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1.0); }),
        cField<&T::m_moveDampening>(cPropertyKind_Vec2, "HP Move Dampening",
            "Dampening values for HP movements changes")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1.0); }),
        cField<&T::m_fMovementScaleDampening>(cPropertyKind_Float, "MovementScale Dampening",
            "Dampening value for MovementScale changes")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1.0); }),
    });
    return s_fields;
}

// The parameter only selects this overload by its type, as in cGetEnum(kLowLevel) above. The same
// enum values index m_hStateMachines, so a new entry here needs a place in that array too.
const cEnum* cGetEnum(gcEntityControllerTemplate::gcControllerStateMachine)
{
    static const cEnumTable s_table("State Machines", {
        {"Low Level", "The low-level, movement / animation-based state machine.", gcEntityControllerTemplate::kLowLevel},
        {"High Level", "The high-level,AI / input-based state machine.", gcEntityControllerTemplate::kHighLevel},
    });
    return &s_table;
}
