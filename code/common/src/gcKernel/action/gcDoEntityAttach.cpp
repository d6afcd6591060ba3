/*
 * Attaches one entity to a node of another, or detaches it with an optional push. m_Action decides
 * everything: Evaluate finds the child, then calls Attach or Detach, and GetText writes the
 * matching call. OnActionChanged keeps the members in step with the action by clearing what only
 * an attach uses.
 */
#include "gcKernel/action/gcDoEntityAttach.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcNodeName.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityAttach, gcAction>;

const cEnum* cGetEnum(gcDoEntityAttach::gcAttachAction)
{
    static const cEnumTable s_table("Action", {
        {"Attach", gcDoEntityAttach::kAttach},
        {"Detach", gcDoEntityAttach::kDetach},
    });
    return &s_table;
}

const cFields& gcDoEntityAttach::Fields()
{
    using T = gcDoEntityAttach;
    static const cFieldTable<6> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Action>(cPropertyKind_Enum, "Action", "")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnActionChanged>(); }),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "The entity to attach or detach."),
        cField<&T::m_AttachTo>(gcPropertyKind_DesiredEntity, "Attach To", "The parent entity if attaching.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAttach>(); }),
        cField<&T::m_Node>(cPropertyKind_Name, "Node",
            "The node name on the parent entity to attach to.  Note: if empty it will use the 'AttachNode' "
            "property on the child's entity template.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAttach>(); }),
        cField<&T::m_NodeIndex>(cPropertyKind_OwnedValue, "Node Index", "Index to append to node name")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAttach>(); }),
        cField<&T::m_InitialSpeed>(cPropertyKind_OwnedValue, "Initial Speed",
            "Speed to give child after detachment, along forward vector.")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsDetach>(); }),
    });
    return s_fields;
}

void gcDoEntityAttach::SetAction(gcAttachAction action)
{
    // The action must be stored first, since OnActionChanged reads it to decide what to clear.
    m_Action = action;
    OnActionChanged();
}

void gcDoEntityAttach::OnActionChanged()
{
    // A detach uses no parent, node or index, so they are reset and the action doesn't hold on to
    // an entity it never reads.
    if (m_Action == kDetach) {
        m_AttachTo.Clear(gcDesiredEntityHelper::kNone);
        m_Node = cName();
        m_NodeIndex.Clear();
    }
}

cName gcDoEntityAttach::BuildNodeName() const { return gcIndexedNodeName(m_Node, m_NodeIndex); }

void gcDoEntityAttach::Attach(gcEntity& child) const
{
    // Without a parent the child stays where it is, and nothing is reported to Evaluate.
    gcEntity* const parent = m_AttachTo.Get(true);
    if (parent != nullptr) {
        child.AttachToParent(parent, BuildNodeName(), false);
    }
}

// The speed is given before the detach, along the second row of the model's world basis.
void gcDoEntityAttach::Detach(gcEntity& child) const
{
    const float speed = m_InitialSpeed.Evaluate(); // metres per second
    // A speed of 0 leaves the child's velocity untouched. With the forward row at (0, 1, 0), a
    // speed of 5 gives (0, 5, 0), and -5 pushes backwards.
    if (speed != 0.0f) {
        mVec3 velocity = child.GetLocalToWorld().basis[1];
        velocity *= speed;
        child.SetVelocity(velocity);
    }
    child.Detach(false, false);
}

float gcDoEntityAttach::Evaluate() const
{
    gcEntity* const child = m_Entity.Get(true);
    // Only an entity controlled on this side is changed; for others the action does nothing and
    // returns 0.
    if (child == nullptr || !child->IsLocallyControlled()) {
        return 0.0f;
    }
    switch (m_Action) {
    case kAttach: Attach(*child); break;
    case kDetach: Detach(*child); break;
    }
    // The 1 means that the child was found and handled; it doesn't tell whether Attach found a
    // parent.
    return 1.0f;
}

void gcDoEntityAttach::GetText(gcText& out) const
{
    if (m_Action == kAttach) {
        m_Entity.GetText(out);
        out.Append(".AttachTo( ");
        m_AttachTo.GetText(out);
        // The node text is composed in its own buffer so that the dot is written only if there is
        // something after it. A node "Hand" with an index that reads "2" comes out as ".Hand2".
        // The index is shown as its expression text, not as its current value.
        char node[gcText::kLineSize] = "";
        gcText nodeText(node);
        nodeText.Append(m_Node.Get());
        if (const gcExpression* const index = m_NodeIndex.Get()) {
            index->GetTextRecursive(nodeText);
        }
        if (node[0] != '\0') {
            out.Append(".").Append(node);
        }
        out.Append(" )");
    } else if (m_Action == kDetach) {
        m_Entity.GetText(out);
        out.Append(".Detach(");
        // A separate buffer again, so that an empty speed adds no label: the result is ".Detach(
        // )" without a speed and ".Detach( speed=5 )" with one that reads "5".
        char speed[gcText::kLineSize] = "";
        gcText speedText(speed);
        if (const gcExpression* const value = m_InitialSpeed.Get()) {
            value->GetTextRecursive(speedText);
        }
        if (speed[0] != '\0') {
            out.AppendF(" speed=%s", speed);
        }
        out.Append(" )");
    }
}
