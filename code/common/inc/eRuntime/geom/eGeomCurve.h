#pragma once

// eGeomCurve: a camera-facing textured ribbon along a cubic B-spline from the geometry's own
// frame to an end frame its owner sets every frame; its inner control points can wander,
// its samples jitter, its width taper, and with ray casting on it stops at the first
// obstacle, which the owner reads back. Shaped by its eGeomCurveTemplate. Points at, never
// owns, the geometry it ignores or hit. Main thread only.

#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eDynamicGeom.h"

#include <cstdint>

class eGeomCurveTemplate;
class eRayCast;

class eGeomCurve : public cReflected<eGeomCurve, eDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomCurve", .friendlyName = "Geom Curve", .id = 468};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else
    static constexpr int kNumControlPoints = 4;
    static constexpr int kNumSegments = 5; // of the spline over the four control points
    static constexpr int kMaxIgnoreGeoms = 7;

    explicit eGeomCurve(cBase* owner = nullptr);
    // Every field of the curve, and the dynamic geometry's part.
    eGeomCurve& operator=(const eGeomCurve& source) = default;

    // With full, the base's reset; then the cull classes become those of the template's
    // material (none without one).
    void Reset(cMemPool* pool, bool full) override;

    // Shapes the curve from the frame and the end, moves the inner jitter, traces it when
    // ray casting is on and grows the radius to hold it; elapsed is the frame's time.
    void Update(cTimeValue elapsed) override;
    // One record in the trail pass, once the end is ready; never for override materials.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    // The ribbon as one strip of world-space vertices facing the record's camera.
    void Draw(const eDrawInfo& drawInfo) const override;

    // The frame of the curve's end; the curve is drawn from the next Update on.
    void SetEndOCS(const mOCS& frame);
    // The end waits for the next SetEndOCS, as when its owner picks a new target.
    void ClearEndSet() { m_bEndSet = false; }
    // The trace settings. ignoreCount entries of ignoreGeoms are copied when ignoreGeoms is
    // given; more than kMaxIgnoreGeoms is our caller's mistake, logged, and the first
    // kMaxIgnoreGeoms are kept. The ray cast takes what it can hold of them.
    void SetRayCast(bool enable, int raySteps, int ignoreCount, eDynamicGeom* const* ignoreGeoms,
                    unsigned int rayMask);

    const mOCS& GetEndOCS() const { return m_endOCS; }
    // P0 to P3 of the last Update, without jitter.
    const mVec3& GetControlPoint(int index) const { return m_controlPoints[index]; }
    const mVec3& GetInnerJitter(int index) const { return m_innerJitter[index]; }
    bool IsEndSet() const { return m_bEndSet; }
    bool IsEndReady() const { return m_bEndReady; }
    bool GetRayCast() const { return m_bRayCast; }
    int GetRaySteps() const { return m_nRaySteps; }
    // What the last trace met: a hit flag, the hit point with a basis along the hit
    // normal, the geometry and the surface hit.
    bool GetHit() const { return m_bHit; }
    const mOCS& GetHitOCS() const { return m_hitOCS; }
    const eGeom* GetHitGeom() const { return m_pHitGeom; }
    const cHandleT<eSurface>& GetHitSurface() const { return m_hitSurface; }

    // The number of points the ribbon takes for subdivisions samples a segment.
    static constexpr int GetNumPoints(int subdivisions) { return 1 + kNumSegments * subdivisions; }

private:
    // The template as a curve template; null when the curve has none or another kind.
    const eGeomCurveTemplate* GetCurveTemplate() const;
    // New inner jitter targets every rate, approached by a velocity per update.
    void UpdateJitter(const eGeomCurveTemplate& curveTemplate, cTimeValue elapsed);
    // The radius that holds the control points and the width, grown, never shrunk.
    void UpdateRadius(const eGeomCurveTemplate& curveTemplate);
    // Traces the spline segment by segment; the first hit ends it.
    void FindEndPoint();
    // The four points the spline runs through: the jittered inner points, and when the
    // trace hit, the end moved to the hit.
    void GetDrawControlPoints(const eGeomCurveTemplate& curveTemplate, mVec3 outPoints[kNumControlPoints]) const;
    void TakeHit(const eRayCast& cast);

    mOCS m_endOCS;
    mVec3 m_controlPoints[kNumControlPoints];
    cTimeValue m_jitterTimer = 0; // since the inner points took new targets
    mVec3 m_innerJitter[2]; // offsets of P1 and P2
    mVec3 m_jitterVelocity[2]; // added to the offsets every update
    bool m_bRayCast = false;
    int32_t m_nRaySteps = 1; // rays per segment
    bool m_bHit = false;
    mOCS m_hitOCS;
    const eGeom* m_pHitGeom = nullptr; // not owned
    cHandleT<eSurface> m_hitSurface;
    bool m_bEndSet = false;
    bool m_bEndReady = false; // an Update ran after the end was set; drawn only then
    uint32_t m_nRayMask = 0;
    int32_t m_nIgnoreCount = 0; // 0 to kMaxIgnoreGeoms
    eDynamicGeom* m_ignoreGeoms[kMaxIgnoreGeoms] = {}; // not owned
};

extern template class cReflected<eGeomCurve, eDynamicGeom>;
