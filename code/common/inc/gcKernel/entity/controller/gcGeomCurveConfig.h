#pragma once

// gcGeomCurveConfig: the sub-geometry configuration of a geometry curve: the base's
// settings ("Controllable" from the start), with the curve's collision test (segments,
// mask, entities to ignore) and the scripts a hit runs ("OnCollide", the touched surface's
// "OnTouched") with their parameters. Owned by its entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/ref/gcDesiredEntityHelper.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBitmask.h"
#include "cFoundation/object/cBasePtr.h"

#include <cstdint>

class gcGeomCurveConfig : public cReflected<gcGeomCurveConfig, gcEntityGeomConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGeomCurveConfig", .friendlyName = "Geom Curve", .id = 470};
    static constexpr unsigned int kVersion = 4; // of its own block, the only one read
    static constexpr int kMinSegments = 1;
    static constexpr int kMaxSegments = 4;
    static constexpr int kMaxIgnoredEntities = 4; // the test ignores no more

    explicit gcGeomCurveConfig(cBase* owner);
    // The base's settings and every field of the curve, the override parameters copied.
    gcGeomCurveConfig& operator=(const gcGeomCurveConfig& source);

    // gcGeomCurveController.
    const cType* GetControllerType() const override;
    // "General": "Geom Template", "Generate collide events", "Number of segements", "Surface
    // Mask To Hit", "OnCollide", "Override Parameters", "Generate Surface Touch", "Surface
    // Parameter", "Ignore Entities"; stored in declaration order (version 4 only). The
    // event's, the override's and the surface parameter's own read results do not count; a
    // list of entities the block cannot hold fails the read.
    static const cFields& Fields();
    // After a block that failed half-way: the curve's own settings back at their initial
    // values.
    void OnReadFailed();

    bool GetCollideEvents() const { return m_bCollideEvents; }
    void SetCollideEvents(bool on) { m_bCollideEvents = on; }
    int GetSegments() const { return m_nSegments; }
    void SetSegments(int segments) { m_nSegments = segments; }
    gcEvent& GetOnCollide() { return m_onCollide; }
    const gcEvent& GetOnCollide() const { return m_onCollide; }
    // "OnCollide" with params and data: running the script changes no setting of the config.
    float ApplyOnCollide(gcEventParams& params, gcEventStackData& data) const;
    const gcDesiredEventParams* GetOverrideParams() const { return m_pOverrideParams.Get(); }
    void SetOverrideParams(gcDesiredEventParams* params) { m_pOverrideParams = params; }
    const cBitmask& GetSurfaceMask() const { return m_surfaceMask; }
    void SetSurfaceMask(const cBitmask& mask) { m_surfaceMask = mask; }
    bool GetGenerateSurfaceTouch() const { return m_bGenerateSurfaceTouch; }
    void SetGenerateSurfaceTouch(bool on) { m_bGenerateSurfaceTouch = on; }
    const gcEnumEntryRef& GetSurfaceParameter() const { return m_surfaceParameter; }
    void SetSurfaceParameter(const gcEnumEntryRef& entry) { m_surfaceParameter = entry; }
    const cArray<gcDesiredEntityHelper>& GetIgnoreEntities() const { return m_ignoreEntities; }
    cArray<gcDesiredEntityHelper>& GetIgnoreEntities() { return m_ignoreEntities; }

private:
    bool AreCollideEventsOn() const { return m_bCollideEvents; }
    bool IsSurfaceTouchOn() const { return m_bCollideEvents && m_bGenerateSurfaceTouch; }

    bool m_bCollideEvents = false;
    int32_t m_nSegments = kMinSegments; // pieces per span in the curve's test
    gcEvent m_onCollide {this, "OnCollide"};
    cBasePtrT<gcDesiredEventParams> m_pOverrideParams {this};
    cBitmask m_surfaceMask {0xFFFFFFFFu};
    bool m_bGenerateSurfaceTouch = false;
    gcEnumEntryRef m_surfaceParameter;
    cArray<gcDesiredEntityHelper> m_ignoreEntities;
};

extern template class cReflected<gcGeomCurveConfig, gcEntityGeomConfig>;
