#pragma once

// gcDoEntitySetGeomCurveTarget: the script statement that aims the end of an entity's
// geometry curve (the sub-geometry controller of the given index, when it is exactly a
// gcGeomCurveController) at a node of an entity or at a point. Acts only on an entity
// controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class gcDoEntitySetGeomCurveTarget : public cReflected<gcDoEntitySetGeomCurveTarget, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySetGeomCurveTarget",
        .friendlyName = "Entity Set Geom Curve Target", .id = 472};
    static constexpr unsigned int kVersion = 3; // written, and the only one read

    // "Mode"; other numbers set nothing.
    enum gcMode : int32_t {
        kSetTargetToEntityNode = 0,
        kSetTargetToPoint = 1,
    };

    explicit gcDoEntitySetGeomCurveTarget(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve, is controlled elsewhere, or its sub-geometry
    // controller SubGeom Index is missing or not exactly a curve's; else 1.
    float Evaluate() const override;
    // "<entity>[SubGeom<i>].SetTargetEntityNode( <target>.<node> )", ".SetTargetPoint(
    // <point> )", or the entity alone for a mode the table lacks.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    int GetSubGeomIndex() const { return m_SubGeomIndex; }
    void SetSubGeomIndex(int index) { m_SubGeomIndex = index; }
    gcMode GetMode() const { return m_Mode; }
    void SetMode(gcMode mode) { m_Mode = mode; }
    gcDesiredPoint& GetPoint() { return m_Point; }
    gcDesiredEntity& GetTargetEntity() { return m_TargetEntity; }
    const cName& GetNode() const { return m_Node; }
    void SetNode(const cName& node) { m_Node = node; }

    static const cFields& Fields();

private:
    bool ShowsEntityNode() const { return m_Mode == kSetTargetToEntityNode; }
    bool ShowsPoint() const { return m_Mode == kSetTargetToPoint; }

    gcDesiredEntity m_Entity {this};
    int32_t m_SubGeomIndex = 0; // "SubGeom Index", 0 to 256
    gcMode m_Mode = kSetTargetToEntityNode;
    gcDesiredPoint m_Point {this};
    gcDesiredEntity m_TargetEntity {this};
    cName m_Node; // of the target's model
};

// The table "Mode".
const cEnum* cGetEnum(gcDoEntitySetGeomCurveTarget::gcMode);

extern template class cReflected<gcDoEntitySetGeomCurveTarget, gcAction>;
