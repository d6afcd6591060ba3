#pragma once

// gcDoCameraLookFromPoint: "Camera Look From Point", the camera mode action that places a
// camera at a point (or where it stands, without one) looking along the point's orientation
// (or its own), or at an entity when one is named. Main thread only.

#include "gcKernel/action/gcDoCameraMode.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"

class gcDoCameraLookFromPoint : public cReflected<gcDoCameraLookFromPoint, gcDoCameraMode> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoCameraLookFromPoint", .friendlyName = "Camera Look From Point",
        .id = 592};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcDoCameraLookFromPoint(cBase* owner) : cReflected(owner) {}

    // 0.0 when the camera does not resolve or is on the other channel; else the look-from-
    // point mode pushed (looking at At Entity when it resolves) and 1.0.
    float Evaluate() const override;
    // "<camera>.LookFromPoint( <point> )", or "<camera>.LookFromPointAtEntity( <point>,
    // <entity> )" while At Entity names anything.
    void GetText(gcText& out) const override;

    gcDesiredPoint& GetPoint() { return m_Point; }
    const gcDesiredPoint& GetPoint() const { return m_Point; }
    gcDesiredEntity& GetAtEntity() { return m_AtEntity; }
    const gcDesiredEntity& GetAtEntity() const { return m_AtEntity; }

    static const cFields& Fields();

private:
    // At Entity is other than "<none>": a rule or a relationship.
    bool NamesAtEntity() const;

    gcDesiredPoint m_Point {this}; // explicit, none chosen
    gcDesiredEntity m_AtEntity {this, gcDesiredEntityHelper::kNone};
};

extern template class cReflected<gcDoCameraLookFromPoint, gcDoCameraMode>;
