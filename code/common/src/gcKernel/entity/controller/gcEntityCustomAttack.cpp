/*
 * Wraps one attack config, allocated from the pool that holds this object, and takes a missing
 * name from the animation inside that attack when Reset runs.
 */
#include "gcKernel/entity/controller/gcEntityCustomAttack.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEntityCustomAttack, cObject>;

gcEntityCustomAttack::gcEntityCustomAttack(cBase* owner) : cReflected(owner)
{
    m_pConfig = gcEntityAttack::New(cMemPool::GetPoolFromPtr(this), this);
}

void gcEntityCustomAttack::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cObject::Reset(pool, full);
    }
    // An existing name wins over the animation's. With no config, or an animation that does not
    // resolve, the object stays unnamed.
    if (GetName()[0] != '\0' || m_pConfig == nullptr) {
        return;
    }
    if (const eAnimation* const animation = m_pConfig->GetAnimationConfig().GetAnimation().Get()) {
        SetName(animation->GetName());
    }
}

const cFields& gcEntityCustomAttack::Fields()
{
    static const cFieldTable<1> s_fields("General", cObject::Properties(), {
        cField<&gcEntityCustomAttack::m_pConfig>(cPropertyKind_SubObject, "Attack Config", nullptr),
    });
    return s_fields;
}
