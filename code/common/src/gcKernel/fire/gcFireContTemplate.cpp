#include "gcKernel/fire/gcFireContTemplate.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireCont.h"


template class cReflected<gcFireContTemplate, cObject>;

namespace {

// A container of the template's class owned by entity; null when none can be made.
gcFireCont* NewContainer(cMemPool* pool, gcEntity* entity, const gcFireContTemplate& fireTemplate)
{
    const cType* const type = fireTemplate.GetInstanceType();
    cBase* const made = type != nullptr ? type->New(pool, entity) : nullptr;
    if (made == nullptr || !made->IsA(gcFireCont::Type())) {
        delete made;
        return nullptr;
    }
    return static_cast<gcFireCont*>(made);
}

} // namespace

// A new container is reset twice, in its own pool at once and then with pool: kinds whose
// reset reads what an earlier one set depend on it.
void gcFireContTemplate::CreateAndResetInstance(cMemPool* pool, gcEntity* entity,
                                                const gcFireContTemplate* fireTemplate, gcFireCont** slot)
{
    if (*slot != nullptr && (fireTemplate == nullptr || (*slot)->GetTemplate() != fireTemplate)) {
        delete *slot;
        *slot = nullptr;
    }
    if (fireTemplate == nullptr) {
        return;
    }
    if (*slot == nullptr) {
        gcFireCont* const container = NewContainer(pool, entity, *fireTemplate);
        if (container == nullptr) {
            return;
        }
        container->SetTemplate(cHandleT<gcFireContTemplate>(fireTemplate), true);
        container->SetPool(pool);
        *slot = container;
    }
    (*slot)->Reset(pool, true);
}
