#pragma once

// gcDoEntitySetNextProjectile: the script statement that links an entity's hose stream to
// the next projectile entity (and a node of it) the stream runs to, or clears that link.
// Acts only on an entity controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class gcDoEntitySetNextProjectile : public cReflected<gcDoEntitySetNextProjectile, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetNextProjectile",
        .friendlyName = "Entity Set Next Projectile", .id = 733};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // "Action"; other numbers do nothing.
    enum gcNextProjectileAction : int32_t {
        kSet = 0,
        kClear = 1,
    };

    explicit gcDoEntitySetNextProjectile(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve or is controlled elsewhere; else 1, also when the
    // projectile to link does not resolve (the link stays as it was).
    float Evaluate() const override;
    // "<entity>.SetNextProjectile( <projectile>.<node> )", "<entity>.ClearNextProjectile()",
    // or nothing for an action the table lacks.
    void GetText(gcText& out) const override;

    gcNextProjectileAction GetAction() const { return m_Action; }
    // As the editor sets "Action": clearing empties the projectile and the node.
    void SetAction(gcNextProjectileAction action);
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEntity& GetNextProjectile() { return m_NextProjectile; }
    const cName& GetNode() const { return m_Node; }
    void SetNode(const cName& node) { m_Node = node; }

    static const cFields& Fields();

private:
    void OnActionChanged();
    bool ShowsProjectile() const { return m_Action == kSet; }

    gcNextProjectileAction m_Action = kSet;
    gcDesiredEntity m_Entity {this};
    gcDesiredEntity m_NextProjectile {this, gcDesiredEntityHelper::kNone};
    cName m_Node; // of the projectile's model; empty: its own frame
};

// The table "Action".
const cEnum* cGetEnum(gcDoEntitySetNextProjectile::gcNextProjectileAction);

extern template class cReflected<gcDoEntitySetNextProjectile, gcAction>;
