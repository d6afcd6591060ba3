/*
 * Places a camera at a named node of an entity, with an optional index joined to the node name.
 * Evaluate needs a camera on the right channel and an entity that resolves, and returns 0
 * otherwise; the node itself is not checked here.
 */
#include "gcKernel/action/gcDoCameraLookFromEntityNode.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcNodeName.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoCameraLookFromEntityNode, gcDoCameraMode>;

// Block order: Entity, Node, Position At Near (from version 2), Node Index (from version 3).
const cFields& gcDoCameraLookFromEntityNode::Fields()
{
    using T = gcDoCameraLookFromEntityNode;
    // Node Index is listed before Position At Near but stored after it, as it joined the block a
    // version later. Changing a StoredAt number would misread blocks already written.
    static const cFieldTable<4> s_fields("Mode Parameters", gcDoCameraMode::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "Entity to look from.").StoredAt(0),
        cField<&T::m_Node>(cPropertyKind_Name, "Node", "Name of node to look from.").StoredAt(1),
        cField<&T::m_NodeIndex>(cPropertyKind_OwnedValue, "Node Index", "Index to append to node name")
            .Since(3)
            .StoredAt(3),
        cField<&T::m_PositionAtNear>(cPropertyKind_Bool, "Position At Near",
            "Positions the camera such that the near plane is at the entity node.")
            .Since(2)
            .StoredAt(2),
    });
    return s_fields;
}

void gcDoCameraLookFromEntityNode::BuildNodeName(cName& outName) const
{
    outName = gcIndexedNodeName(m_Node, m_NodeIndex);
}

float gcDoCameraLookFromEntityNode::Evaluate() const
{
    gcCamera* const camera = GetCameraOnChannel();
    if (camera == nullptr) {
        return 0.0f;
    }
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    cName node;
    // The name is built at each evaluation, so a changed index value selects another node.
    BuildNodeName(node);
    camera->SetLookFromEntityNode(GetBlendTime(), cHandleT<gcEntity>(entity), node, m_PositionAtNear);
    return 1.0f;
}

void gcDoCameraLookFromEntityNode::GetNodeText(gcText& out) const
{
    // The index text follows the name inside the same quotes, so node Arm with index text 2 gives
    // 'Arm2'. The comma is written here, which requires an argument before it.
    out.AppendF(", '%s", m_Node.Get());
    if (const gcExpression* const index = m_NodeIndex.Get()) {
        index->GetTextRecursive(out);
    }
    out.Append("'");
}

void gcDoCameraLookFromEntityNode::GetText(gcText& out) const
{
    GetCamera().GetText(out);
    gcCallText call(out, "LookFromEntityNode");
    m_Entity.GetText(call.Next());
    GetNodeText(out);
    call.End();
}
