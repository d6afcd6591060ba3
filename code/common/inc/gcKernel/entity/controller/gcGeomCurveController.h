#pragma once

// gcGeomCurveController: the sub-geometry controller of a geometry curve: each update it
// moves the curve's end to its target (an entity's node or a point), hands the config's
// collision test to the curve, and when the curve's last test touched something runs the
// touched surface's "OnTouched" (when asked) and the config's "OnCollide"; then the base's
// update and fade. Owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcSubGeomController.h"
#include "gcKernel/entity/controller/gcSubGeomTarget.h"

class eGeomCurve;
class gcGeomCurveConfig;

class gcGeomCurveController : public cReflected<gcGeomCurveController, gcSubGeomController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGeomCurveController", .friendlyName = "Geom Curve Controller",
        .id = 471};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcGeomCurveController(cBase* owner) : cReflected(owner) {}
    gcGeomCurveController& operator=(const gcGeomCurveController& source) = default;

    // See gcSubGeomTarget: false when the node is refused. Taken, the curve's end waits for
    // the new target.
    bool SetTargetEntityNode(const cHandleT<gcEntity>& entity, const cName& node);
    void SetTargetPoint(const cHandleT<ePoint>& point) { m_target.SetPoint(point); }
    const gcSubGeomTarget& GetTarget() const { return m_target; }

    void Update(cTimeValue step) override;
    // The opacity, then the target.
    void Replicate(gcReplicationVisitor* visitor) override;

private:
    eGeomCurve* GetCurve() const;
    const gcGeomCurveConfig* GetCurveConfig() const;
    // The curve's test as config asks: off, or on with its pieces, mask and the models of the
    // entities to ignore, their references resolved in a frame whose initiator is the entity.
    void SetUpCollision(const gcGeomCurveConfig* config, eGeomCurve& curve) const;
    // The surface's "OnTouched" when asked, then "OnCollide", for the curve's last hit; the
    // override parameters' rules read the hit's records as their calling frame.
    void RunCollideEvents(const gcGeomCurveConfig& config, const eGeomCurve& curve);

    gcSubGeomTarget m_target;
};

extern template class cReflected<gcGeomCurveController, gcSubGeomController>;
