#pragma once

// gcDoCameraLookFromEntityNode: "Camera Look From Entity Node", the camera mode action that
// places a camera at a node of an entity's model (its origin for a name the model lacks),
// optionally pulled back so that the near plane lies at the node. A Node Index appends its
// value to the node's name ("Hand" and 2.7 give "Hand2"). Main thread only.

#include "gcKernel/action/gcDoCameraMode.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"

class gcDoCameraLookFromEntityNode : public cReflected<gcDoCameraLookFromEntityNode, gcDoCameraMode> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoCameraLookFromEntityNode",
        .friendlyName = "Camera Look From Entity Node", .id = 594};
    static constexpr unsigned int kVersion = 3;
    // Version 1 stores no Position At Near, versions 1 and 2 no Node Index.
    static constexpr unsigned int kOldestVersion = 1;

    explicit gcDoCameraLookFromEntityNode(cBase* owner) : cReflected(owner) {}

    // 0.0 when the camera does not resolve or is on the other channel, or the entity does
    // not resolve; else the look-from-node mode pushed and 1.0.
    float Evaluate() const override;
    // "<camera>.LookFromEntityNode( <entity>, 'Hand<index>' )".
    void GetText(gcText& out) const override;

    // Node, with the integer part of Node Index's value appended when it holds one.
    void BuildNodeName(cName& outName) const;
    // ", '<node><index text>'".
    void GetNodeText(gcText& out) const;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    const gcDesiredEntity& GetEntity() const { return m_Entity; }
    const cName& GetNode() const { return m_Node; }
    void SetNode(const cName& node) { m_Node = node; }
    gcDesiredValue& GetNodeIndex() { return m_NodeIndex; }
    const gcDesiredValue& GetNodeIndex() const { return m_NodeIndex; }
    bool IsPositionAtNear() const { return m_PositionAtNear; }
    void SetPositionAtNear(bool on) { m_PositionAtNear = on; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "<Initiator>"
    cName m_Node;
    gcDesiredValue m_NodeIndex {this};
    bool m_PositionAtNear = false;
};

extern template class cReflected<gcDoCameraLookFromEntityNode, gcDoCameraMode>;
