#pragma once

// gcDoEntitySetAttractor: the script statement that gives an entity an attractor, another
// entity (optionally a node of its model) that the entity's controllers draw it toward, or
// takes it away; the attractor lives in the controllers' common state. Acts only on an
// entity controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class gcDoEntitySetAttractor : public cReflected<gcDoEntitySetAttractor, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetAttractor", .friendlyName = "Entity Set Attractor",
        .id = 507};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // "Action"; other numbers do nothing.
    enum gcAttractAction : int32_t {
        kEnable = 0,
        kDisable = 1,
    };

    explicit gcDoEntitySetAttractor(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve or is controlled elsewhere; else 1, also when the
    // attractor to enable does not resolve (nothing changes then) or the entity has no
    // controllers' state.
    float Evaluate() const override;
    // "<entity>.AttractTo( <attractor>.<node><index> )", "<entity>.CancelAttract( )", or
    // nothing for an action the table lacks.
    void GetText(gcText& out) const override;

    gcAttractAction GetAction() const { return m_Action; }
    // As the editor sets "Action": disabling empties the attractor, the node and its index.
    void SetAction(gcAttractAction action);
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEntity& GetAttractor() { return m_Attractor; }
    const cName& GetNode() const { return m_Node; }
    void SetNode(const cName& node) { m_Node = node; }
    gcDesiredValue& GetNodeIndex() { return m_NodeIndex; }

    static const cFields& Fields();

private:
    void OnActionChanged();
    bool ShowsAttractor() const { return m_Action == kEnable; }

    gcAttractAction m_Action = kEnable;
    gcDesiredEntity m_Entity {this, gcDesiredEntityHelper::kNone};
    gcDesiredEntity m_Attractor {this, gcDesiredEntityHelper::kNone};
    cName m_Node; // of the attractor's model
    gcDesiredValue m_NodeIndex {this}; // appended to the node's name when set
};

// The table "Action".
const cEnum* cGetEnum(gcDoEntitySetAttractor::gcAttractAction);

extern template class cReflected<gcDoEntitySetAttractor, gcAction>;
