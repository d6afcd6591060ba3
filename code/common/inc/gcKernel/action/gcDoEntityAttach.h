#pragma once

// gcDoEntityAttach: the script statement that attaches an entity to a node of a parent
// entity, or detaches it from its parent and optionally sends it off along its forward axis.
// The attachment itself belongs to the entity; this statement resolves its references and
// calls it. Acts only on entities controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class gcDoEntityAttach : public cReflected<gcDoEntityAttach, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityAttach", .friendlyName = "Entity Attach", .id = 342};
    static constexpr unsigned int kVersion = 5; // written, and the only one read

    // "Action"; other numbers do nothing.
    enum gcAttachAction : int32_t { kAttach = 0, kDetach = 1 };

    explicit gcDoEntityAttach(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve or is controlled elsewhere; else 1, also when the
    // parent does not resolve and nothing was attached.
    float Evaluate() const override;
    // "<entity>.AttachTo( <parent>.<node><index> )" or "<entity>.Detach( speed=<speed> )".
    void GetText(gcText& out) const override;

    gcAttachAction GetAction() const { return m_Action; }
    // As the editor sets "Action": a detach empties the parent, the node and its index.
    void SetAction(gcAttachAction action);
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEntity& GetAttachTo() { return m_AttachTo; }
    void SetNode(const cName& node) { m_Node = node; }
    gcDesiredValue& GetNodeIndex() { return m_NodeIndex; }
    gcDesiredValue& GetInitialSpeed() { return m_InitialSpeed; }

    static const cFields& Fields();

private:
    void OnActionChanged();
    bool ShowsAttach() const { return m_Action == kAttach; }
    bool ShowsDetach() const { return m_Action == kDetach; }
    // The node name, followed by the index truncated toward zero when there is an index.
    cName BuildNodeName() const;
    void Attach(gcEntity& child) const;
    void Detach(gcEntity& child) const;

    gcAttachAction m_Action = kAttach;
    gcDesiredEntity m_Entity {this}; // "<Initiator>"
    gcDesiredEntity m_AttachTo {this, gcDesiredEntityHelper::kNone};
    cName m_Node; // empty: the child's template's "Attach Node"
    gcDesiredValue m_NodeIndex {this};
    gcDesiredValue m_InitialSpeed {this}; // metres per second, along the child's forward axis
};

// The table "Action".
const cEnum* cGetEnum(gcDoEntityAttach::gcAttachAction);

extern template class cReflected<gcDoEntityAttach, gcAction>;
