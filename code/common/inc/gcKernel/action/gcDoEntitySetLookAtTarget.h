#pragma once

// gcDoEntitySetLookAtTarget: the script statement that gives an entity's look-at controllers
// (those in a controller slot, an entry of a controller enumeration) a target: a node of
// another entity, a point, or the alignment with a node of the entity's own model. Acts only
// on an entity controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/text/cName.h"

#include <cstdint>

class ePoint;

class gcDoEntitySetLookAtTarget : public cReflected<gcDoEntitySetLookAtTarget, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetLookAtTarget",
        .friendlyName = "Entity Set LookAt Target", .id = 283};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    // "Mode"; other numbers set nothing.
    enum gcMode : int32_t {
        kLookAtEntityNode = 0,
        kLookAtPoint = 1,
        kAlignToEntityNode = 2,
    };

    explicit gcDoEntitySetLookAtTarget(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve or is controlled elsewhere; else 1, also when no
    // controller matched. The walk over the slot's look-at controllers stops at one whose
    // look-at entry lies beyond its model's entries.
    float Evaluate() const override;
    // "<entity>[<slot>].LookAtEntityNode( <target>.<node> )", ".LookAtPoint( <point> )",
    // ".AlignToEntityNode( <node> )", or the entity alone for a mode the table lacks.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetController() { return m_Controller; }
    gcMode GetMode() const { return m_Mode; }
    void SetMode(gcMode mode) { m_Mode = mode; }
    const cHandleT<ePoint>& GetPoint() const { return m_Point; }
    void SetPoint(const cHandleT<ePoint>& point) { m_Point = point; }
    gcDesiredEntity& GetTargetEntity() { return m_TargetEntity; }
    const cName& GetNode() const { return m_Node; }
    void SetNode(const cName& node) { m_Node = node; }

    static const cFields& Fields();

private:
    bool ShowsTargetEntity() const { return m_Mode == kLookAtEntityNode; }
    bool ShowsNode() const { return m_Mode == kLookAtEntityNode || m_Mode == kAlignToEntityNode; }
    bool ShowsPoint() const { return m_Mode == kLookAtPoint; }

    gcDesiredEntity m_Entity {this};
    gcDesiredEnumerationEntry m_Controller {this}; // the slot
    gcMode m_Mode = kLookAtEntityNode;
    cHandleT<ePoint> m_Point; // not owned
    gcDesiredEntity m_TargetEntity {this};
    cName m_Node; // of the target's model, or of the entity's own for kAlignToEntityNode
};

// The table "Mode".
const cEnum* cGetEnum(gcDoEntitySetLookAtTarget::gcMode);

extern template class cReflected<gcDoEntitySetLookAtTarget, gcAction>;
