/*
 * Stores a handle to the attracting entity and its node's index, -1 with a null entity or an empty
 * name.
 */
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "gcKernel/entity/gcEntity.h"

void gcEntityControllerCommonState::SetAttractor(const gcEntity* attractor, const cName& node)
{
    m_hAttractor = cHandleT<gcEntity>(attractor);
    m_nAttractorNode = -1;
    if (attractor != nullptr && !node.IsEmpty()) {
        m_nAttractorNode = attractor->GetModel().GetSubObjectIndex(node, 0);
    }
}
