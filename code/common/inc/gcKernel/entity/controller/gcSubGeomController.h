#pragma once

// gcSubGeomController: the abstract base of the controllers that drive one of an entity's
// sub-geometries every frame: its update and its opacity fade, replicated. Made for a
// "Controllable" gcEntityGeomConfig, owned by the entity (its cBase owner). Main thread only.
// The kinds: gcDynamicModelController, gcParticleSystemController, gcGeomTrailController,
// gcShadowController, gcGeomCurveController.

#include "gcKernel/net/gcReplicationGroup.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

class eDynamicGeom;
class gcEntityGeomConfig;
class gcReplicationVisitor;

class gcSubGeomController : public cReflected<gcSubGeomController, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcSubGeomController", .friendlyName = "Sub Geom Controller",
        .id = 469, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr int kOpacityInterval = 30; // updates between opacity writes

    explicit gcSubGeomController(cBase* owner) : cReflected(owner) {}
    // Forgets its config.
    ~gcSubGeomController() override;
    gcSubGeomController& operator=(const gcSubGeomController& source) = default;

    const gcEntityGeomConfig* GetConfig() const { return m_pConfig; }
    eDynamicGeom* GetGeom() const { return m_pGeom; }
    void SetUp(const gcEntityGeomConfig* config, eDynamicGeom* geom);
    float GetOpacity() const { return m_fOpacity; }
    float GetTargetOpacity() const { return m_fTargetOpacity; }
    float GetOpacityStep() const { return m_fOpacityStep; }
    // At once for a fade time below one tick; else over as many update calls as the game's
    // fixed update steps fit in fadeTime.
    void SetOpacity(float opacity, cTimeValue fadeTime);

    // The geometry's own update, one step of the fade, and the opacity applied to it.
    virtual void Update(cTimeValue step);
    // The fade: its step, then the target while it runs, else the opacity.
    virtual void Replicate(gcReplicationVisitor* visitor);

private:
    const gcEntityGeomConfig* m_pConfig = nullptr; // not owned
    eDynamicGeom* m_pGeom = nullptr; // not owned: the entity's sub-geometry
    float m_fOpacity = 1.0f;
    float m_fTargetOpacity = 1.0f;
    float m_fOpacityStep = 0.0f; // per update call; 0: no fade
    gcReplicationGroup m_opacityGroup;
};

extern template class cReflected<gcSubGeomController, cBase>;
