#pragma once

// gcDoEntitySubGeomOp: the script statement that works on one sub-geometry of an entity
// through its controller: fades its opacity, points a particle system's attractor at a point
// or an entity's node, or scales a hung model along one axis or all three. Acts only on an
// entity controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class gcDynamicModelController;
class gcSubGeomController;

class gcDoEntitySubGeomOp : public cReflected<gcDoEntitySubGeomOp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySubGeomOp", .friendlyName = "Entity Sub Geom Op",
        .id = 448};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    // "Operation"; another number does nothing.
    enum gcSubGeomOp : int32_t {
        kSetOpacity = 0,
        kSetAttractorPoint = 1,
        kSetAttractorEntity = 2,
        kSetModelScaleUniform = 3,
        kSetModelScaleX = 4,
        kSetModelScaleY = 5,
        kSetModelScaleZ = 6,
        kNumOps = 7,
    };

    explicit gcDoEntitySubGeomOp(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve, is controlled elsewhere or has no sub-geometry
    // controller of that index; else 1, also when the controller is not of the kind the
    // operation needs (nothing changes then).
    float Evaluate() const override;
    // "[SubGeom(<index>)].<operation>" and the operation's arguments.
    void GetText(gcText& out) const override;

    // The scale operations: Param1 (raised to the smallest scale) on the controller's model,
    // along the operation's axes.
    void ApplyScale(gcDynamicModelController& controller) const;

    gcSubGeomOp GetOperation() const { return m_Operation; }
    void SetOperation(gcSubGeomOp operation) { m_Operation = operation; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredValue& GetIndex() { return m_Index; }
    gcDesiredEntity& GetTarget() { return m_Target; }
    gcDesiredPoint& GetPoint() { return m_Point; }
    const cName& GetNode() const { return m_Node; }
    void SetNode(const cName& node) { m_Node = node; }
    gcDesiredValue& GetParam1() { return m_Param1; }
    gcDesiredValue& GetParam2() { return m_Param2; }

    static const cFields& Fields();

private:
    static bool IsScale(gcSubGeomOp operation)
    {
        return operation >= kSetModelScaleUniform && operation <= kSetModelScaleZ;
    }
    bool ShowsParam1() const { return m_Operation == kSetOpacity || IsScale(m_Operation); }
    bool ShowsParam2() const { return m_Operation == kSetOpacity; }
    bool ShowsPoint() const { return m_Operation == kSetAttractorPoint; }
    bool ShowsTarget() const { return m_Operation == kSetAttractorEntity; }
    // The operation on the controller found.
    void Apply(gcSubGeomController& controller) const;

    gcSubGeomOp m_Operation = kSetOpacity;
    gcDesiredEntity m_Entity {this};
    gcDesiredValue m_Index {this}; // of the entity's sub-geometry controllers
    gcDesiredEntity m_Target {this};
    gcDesiredPoint m_Point {this};
    cName m_Node; // of the target's model
    gcDesiredValue m_Param1 {this}; // opacity, or scale
    gcDesiredValue m_Param2 {this}; // seconds of the opacity fade
};

// The table "Op".
const cEnum* cGetEnum(gcDoEntitySubGeomOp::gcSubGeomOp);

extern template class cReflected<gcDoEntitySubGeomOp, gcAction>;
