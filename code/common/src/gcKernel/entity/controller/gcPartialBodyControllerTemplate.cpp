/*
 * Holds the data behind a partial body controller: the model slot it plays on and the named sets
 * of animations and attacks it draws from. The controller reads the slot and sets through its
 * template pointer, and the lookups by name search across the sets of the matching list.
 */
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"

#include "gcKernel/entity/controller/gcPartialBodyController.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcPartialBodyControllerTemplate, gcPartialEntityControllerTemplate>;

const cType* gcPartialBodyControllerTemplate::GetControllerType() const { return gcPartialBodyController::Type(); }

const gcEntityAnimationConfig* gcPartialBodyControllerTemplate::GetAnimation(const gcEnumEntryRef& name) const
{
    return gcEntityAnimationConfigSet::Find(m_animationSets, name);
}

const gcEntityAttack* gcPartialBodyControllerTemplate::GetAttack(const gcEnumEntryRef& name) const
{
    return gcEntityAttackSet::Find(m_attackSets, name);
}

// The two set lists are reset on partial resets as well; the base class takes part in full ones
// alone.
void gcPartialBodyControllerTemplate::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cBase::Reset(pool, full);
    }
    m_animationSets.Reset(pool);
    m_attackSets.Reset(pool);
}

const cFields& gcPartialBodyControllerTemplate::Fields()
{
    using T = gcPartialBodyControllerTemplate;
    // Both lists go through owned-object accessors, take just their own set type and are limited
    // to kMaxSets. The slot's range is an editing limit; whether a given model has that slot is
    // checked by the controller's GetSlot.
    static const cFieldTable<3> s_fields("General", gcPartialEntityControllerTemplate::Properties(), {
        cField<&T::m_animationSets>(cPropertyDesc::ListAccessors<&T::SetOwned<&T::m_animationSets>,
            &T::GetOwned<&T::m_animationSets>, &T::GetOwnedCount<&T::m_animationSets>>(cPropertyKind_SubObject,
            "Animation Sets", "Lists of animations named using enumerations.", kMaxSets)
                                         .Accepts(gcEntityAnimationConfigSet::Type())),
        cField<&T::m_nSlot>(cPropertyKind_Int, "Controller Slot",
            "Specifies which of the slots ( from the model template ) to use.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, kMaxSlot); }),
        cField<&T::m_attackSets>(cPropertyDesc::ListAccessors<&T::SetOwned<&T::m_attackSets>,
            &T::GetOwned<&T::m_attackSets>, &T::GetOwnedCount<&T::m_attackSets>>(cPropertyKind_SubObject,
            "Attack Sets", "Entity attack configurations.", kMaxSets)
                                      .Accepts(gcEntityAttackSet::Type())),
    });
    return s_fields;
}
