/*
 * Wraps one animation config, allocated from the pool that holds this object, and borrows the
 * animation's name when the object has none. Reset does the naming, after the base reset if it is
 * a full one.
 */
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEntityCustomAnimation, cObject>;

gcEntityCustomAnimation::gcEntityCustomAnimation(cBase* owner) : cReflected(owner)
{
    m_pConfig = gcEntityAnimationConfig::New(cMemPool::GetPoolFromPtr(this), this);
}

const cFields& gcEntityCustomAnimation::Fields()
{
    using A = gcEntityCustomAnimation;
    static const cFieldTable<1> s_fields("General", cObject::Properties(), {
        cField<&A::m_pConfig>(cPropertyKind_SubObject, "Animation Config", nullptr),
    });
    return s_fields;
}

void gcEntityCustomAnimation::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cReflected::Reset(pool, full);
    }
    const gcEntityAnimationConfig* const config = m_pConfig.Get();
    // A name already set is kept. The config and its animation handle must both resolve before the
    // name is taken.
    if (GetName()[0] == '\0' && config != nullptr && config->GetAnimation().Get() != nullptr) {
        SetName(config->GetAnimation().GetName());
    }
}
