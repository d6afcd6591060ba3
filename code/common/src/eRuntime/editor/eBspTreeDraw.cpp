// eBspTree's debug drawing: the hull queued as a gizmo for the collision view.

#include "eRuntime/collision/shape/eBspTree.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/editor/eBspTreeHelper.h"
#include "eRuntime/render/device/eVideoPlatform.h"

// Cull queues a clone, so the helper can be a temporary. The clone still points at this tree,
// which must therefore outlive the queue's next drawing.
void eBspTree::Draw(const eCamera& camera, const mOCS& frame, bool overlay) const
{
    if (m_pHullData == nullptr || !eCollision::IsFluidDrawEnabled()) {
        return;
    }
    unsigned int flags = eGeomHelper::kFlag_Shaded | eGeomHelper::kFlag_Switch4;
    // Overlay hulls are drawn after every first-pass gizmo in the queue.
    if (overlay) {
        flags |= eGeomHelper::kFlag_SecondPass;
    }
    if (eVideoPlatform::IsWireframeEnabled()) {
        flags |= eGeomHelper::kFlag_Wireframe;
    }
    eBspTreeHelper(this, frame, m_pHullData->colour, flags).Cull(camera);
}
