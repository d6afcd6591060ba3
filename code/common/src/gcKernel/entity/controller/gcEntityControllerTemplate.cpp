#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityController.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcEntityControllerTemplate, cBase>;

namespace {

// The first set of sets whose enumeration is enumeration; -1 when none.
template <class Set>
int FindSet(const cBaseArrayT<Set>& sets, const cHandleT<gcEnumeration>& enumeration)
{
    for (int i = 0; i < sets.GetSize(); ++i) {
        const Set* const set = sets[i];
        if (set != nullptr && set->GetEnumeration() == enumeration) {
            return i;
        }
    }
    return -1;
}

// The slot name's entry names in a set of its enumeration; -1 when the enumeration does not
// resolve or does not hold the entry.
int EntryIndex(const gcEnumEntryRef& name)
{
    const gcEnumeration* const enumeration = name.Get();
    return enumeration != nullptr && enumeration->IsValid(name.sub, 0) ? name.sub.GetIndex() : -1;
}

} // namespace

gcEntityControllerTemplate::gcEntityControllerTemplate(cBase* owner) : cReflected(owner) {}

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
    if (slot != nullptr) {
        slot->Reset(pool, true);
    }
}

gcEntityController* gcEntityControllerTemplate::NewController(cMemPool* pool, gcEntity* entity,
                                                              const gcEntityControllerTemplate& entityTemplate)
{
    const cType* const type = entityTemplate.GetControllerType();
    cBase* const made = type != nullptr ? type->New(pool, entity) : nullptr;
    if (made == nullptr || !made->IsA(gcEntityController::Type())) {
        delete made;
        return nullptr;
    }
    gcEntityController* const controller = static_cast<gcEntityController*>(made);
    controller->SetTemplate(&entityTemplate);
    return controller;
}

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
    if (full) {
        cBase::Reset(pool, full);
    }
    m_animationSets.Reset(pool);
    m_attackSets.Reset(pool);
}

void gcEntityControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_animationSets.Write(block);
        m_hStateMachines[kLowLevel].Write(block);
        m_hStateMachines[kHighLevel].Write(block);
        m_attackSets.Write(block);
        m_rotDampening.Write(block);
        m_moveDampening.Write(block);
        block.Write(m_fMovementScaleDampening);
    });
}

bool gcEntityControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) { return ReadFields(block); });
}

// The values are read aside and taken only when the whole block was good; a bad block leaves
// both sets empty.
bool gcEntityControllerTemplate::ReadFields(cReadBlock& block)
{
    cHandleT<gcStateMachine> machines[kNumStateMachines];
    mVec3 rotDampening = m_rotDampening;
    mVec2 moveDampening = m_moveDampening;
    float movementScaleDampening = m_fMovementScaleDampening;
    bool read = m_animationSets.Read(block);
    read = machines[kLowLevel].ReadHeldBy(block, this) && read;
    read = machines[kHighLevel].ReadHeldBy(block, this) && read;
    read = m_attackSets.Read(block) && read;
    rotDampening.Read(block);
    moveDampening.Read(block);
    block.Read(movementScaleDampening);
    if (!read) {
        m_animationSets.RemoveAll();
        m_attackSets.RemoveAll();
        return false;
    }
    m_hStateMachines[kLowLevel] = machines[kLowLevel];
    m_hStateMachines[kHighLevel] = machines[kHighLevel];
    m_rotDampening = rotDampening;
    m_moveDampening = moveDampening;
    m_fMovementScaleDampening = movementScaleDampening;
    return true;
}

void gcEntityControllerTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                                 unsigned int flags)
{
    cBase::VisitReferences(mask, referrer, visit, context, flags);
    VisitSets(m_animationSets, mask, visit, context, flags);
    for (const cHandleT<gcStateMachine>& machine : m_hStateMachines) {
        cObject::VisitReferenced(machine.Get(), mask, this, visit, context, flags);
    }
    VisitSets(m_attackSets, mask, visit, context, flags);
}

void gcEntityControllerTemplate::VisitSets(cBaseArray& sets, unsigned int mask, cVisitFunc visit, void* context,
                                           unsigned int flags)
{
    for (int i = 0; i < sets.GetSize(); ++i) {
        if (cBase* const set = sets.Get(i)) {
            set->VisitReferences(mask, this, visit, context, flags);
        }
    }
}

template <auto M>
cBase* gcEntityControllerTemplate::GetSet(int index) const
{
    const cBaseArray& sets = this->*M;
    return index >= 0 && index < sets.GetSize() ? const_cast<cBase*>(sets.Get(index)) : nullptr;
}

template <auto M>
void gcEntityControllerTemplate::SetSet(int index, cBase* set)
{
    cBaseArray& sets = this->*M;
    if (index >= 0 && index < sets.GetSize()) {
        sets.Set(index, set);
    }
}

template <auto M>
int gcEntityControllerTemplate::GetSetCount() const
{
    return (this->*M).GetSize();
}

// ---- The sets ----

int gcEntityControllerTemplate::FindAnimationSet(const cHandleT<gcEnumeration>& enumeration) const
{
    return FindSet(m_animationSets, enumeration);
}

const gcEntityAnimationConfig* gcEntityControllerTemplate::GetAnimation(const gcEnumEntryRef& name) const
{
    const int set = FindAnimationSet(name.handle);
    const int entry = EntryIndex(name);
    return set >= 0 && entry >= 0 ? m_animationSets[set]->GetConfig(entry) : nullptr;
}

int gcEntityControllerTemplate::FindAttackSet(const cHandleT<gcEnumeration>& enumeration) const
{
    return FindSet(m_attackSets, enumeration);
}

const gcEntityAttack* gcEntityControllerTemplate::GetAttack(const gcEnumEntryRef& name) const
{
    const int set = FindAttackSet(name.handle);
    const int entry = EntryIndex(name);
    return set >= 0 && entry >= 0 ? m_attackSets[set]->GetAttack(entry) : nullptr;
}

const cPropertyGroup* gcEntityControllerTemplate::Properties()
{
    using T = gcEntityControllerTemplate;
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Accessors<&T::SetStateMachine, &T::GetStateMachine>(cPropertyKind_FirstReference,
            "State Machines", "Low-level and high-level state machines.")
            .Enum(cGetEnum(kLowLevel))
            .Accepts(gcStateMachine::Type()),
        cPropertyDesc::ListAccessors<&T::SetSet<&T::m_animationSets>, &T::GetSet<&T::m_animationSets>,
            &T::GetSetCount<&T::m_animationSets>>(cPropertyKind_SubObject, "Animation Sets",
            "Lists of animations named using enumerations.", kMaxSets),
        cPropertyDesc::ListAccessors<&T::SetSet<&T::m_attackSets>, &T::GetSet<&T::m_attackSets>,
            &T::GetSetCount<&T::m_attackSets>>(cPropertyKind_SubObject, "Attack Sets",
            "Entity attack configurations.", kMaxSets),
        cPropertyDesc::Field<&T::m_rotDampening>(cPropertyKind_Vec3, "HPR Rot Dampening",
            "Dampening values for HPR rotation changes")
            .Range(0.0, 1.0),
        cPropertyDesc::Field<&T::m_moveDampening>(cPropertyKind_Vec2, "HP Move Dampening",
            "Dampening values for HP movements changes")
            .Range(0.0, 1.0),
        cPropertyDesc::Field<&T::m_fMovementScaleDampening>(cPropertyKind_Float, "MovementScale Dampening",
            "Dampening value for MovementScale changes")
            .Range(0.0, 1.0),
    });
    return &s_general;
}

const cEnum* cGetEnum(gcEntityControllerTemplate::gcControllerStateMachine)
{
    static const cEnumTable s_table("State Machines", {
        {"Low Level", "The low-level, movement / animation-based state machine.", gcEntityControllerTemplate::kLowLevel},
        {"High Level", "The high-level,AI / input-based state machine.", gcEntityControllerTemplate::kHighLevel},
    });
    return &s_table;
}
