/*
 * Draws a textured ribbon along a B-spline from the geom's own frame to a separately set end
 * frame. Update builds the four control points, moves the jitter, may cast rays along the curve to
 * find a hit, and refits the radius. Cull then queues the curve in the camera bins, and Draw
 * samples the spline again from the stored points, jitter and hit frame to fill a strip that faces
 * the camera. After SetEndOCS an Update must run before Cull lets the curve through.
 */
#include "eRuntime/geom/eGeomCurve.h"

#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/geom/eGeomCurveTemplate.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eGeomTrailMtl.h"
#include "mAlgebra/mBSpline.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mVec2.h"

#include <algorithm>

template class cReflected<eGeomCurve, eDynamicGeom>;

namespace {

constexpr unsigned short kTrailPass = 0x80;
// Sizes the point array on Draw's stack, which is why Draw checks the subdivisions before it fills
// the array.
constexpr int kMaxPoints = eGeomCurve::GetNumPoints(eGeomCurveTemplate::kMaxSubdivisions);

// Each component (1 − 2u) × amount, u uniform in [0, 1).
mVec3 RandomOffset(float amount)
{
    mVec3 offset;
    for (int axis = 0; axis < 3; ++axis) {
        const float u = static_cast<float>(cEffectRand()) * (1.0f / 4294967296.0f);
        offset[axis] = (1.0f - 2.0f * u) * amount;
    }
    return offset;
}

mVec3 Sum(const mVec3& a, const mVec3& b)
{
    mVec3 sum;
    sum.Add(a, b);
    return sum;
}

mVec3 SplinePoint(const mVec3 controlPoints[eGeomCurve::kNumControlPoints], int segment, float t)
{
    mVec3 point;
    mBSpline::Interpolate(segment, t, controlPoints, eGeomCurve::kNumControlPoints, sizeof(mVec3), &point);
    return point;
}

// The unit vector from a to b; zero for a = b.
mVec3 Direction(const mVec3& a, const mVec3& b)
{
    mVec3 direction;
    direction.Sub(b, a);
    direction.Normalize();
    return direction;
}

} // namespace

eGeomCurve::eGeomCurve(cBase* owner) : cReflected(owner)
{
    m_endOCS.MakeIdentity();
    m_hitOCS.MakeIdentity();
    for (mVec3& point : m_controlPoints) {
        point = mVec3::Zero();
    }
    for (int k = 0; k < 2; ++k) {
        m_innerJitter[k] = mVec3::Zero();
        m_jitterVelocity[k] = mVec3::Zero();
    }
}

// The base class is reset on a full reset alone, but the cull flags are taken from the material
// each time, and are 0 without one.
void eGeomCurve::Reset(cMemPool* pool, bool full)
{
    if (full) {
        eDynamicGeom::Reset(pool, full);
    }
    const eGeomCurveTemplate* const curveTemplate = GetCurveTemplate();
    const eGeomTrailMtl* const material = curveTemplate != nullptr ? curveTemplate->GetMaterial().Get() : nullptr;
    SetGeomCullFlags(material != nullptr ? material->GetGeometryCullFlags() : 0u);
}

// Gives null for a missing template as well as for one of another type, so callers have a single
// case to check.
const eGeomCurveTemplate* eGeomCurve::GetCurveTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eGeomCurveTemplate::Type())
        ? static_cast<const eGeomCurveTemplate*>(geomTemplate)
        : nullptr;
}

void eGeomCurve::SetEndOCS(const mOCS& frame)
{
    m_endOCS = frame;
    // Update turns this into m_bEndReady, so that Cull does not show a curve that still runs to
    // the constructor's identity frame.
    m_bEndSet = true;
}

void eGeomCurve::SetRayCast(bool enable, int raySteps, int ignoreCount, eDynamicGeom* const* ignoreGeoms,
                            unsigned int rayMask)
{
    m_bRayCast = enable;
    m_nRaySteps = raySteps;
    m_nRayMask = rayMask;
    if (ignoreCount > kMaxIgnoreGeoms) {
        cLogError_("eGeomCurve: %d geometries to ignore, at most %d are kept", ignoreCount, kMaxIgnoreGeoms);
    }
    // A negative count becomes 0, and of too many geoms the first kMaxIgnoreGeoms are kept.
    m_nIgnoreCount = std::clamp(ignoreCount, 0, kMaxIgnoreGeoms);
    if (ignoreGeoms != nullptr) {
        std::copy_n(ignoreGeoms, m_nIgnoreCount, m_ignoreGeoms);
    }
}

void eGeomCurve::Update(cTimeValue elapsed)
{
    const eGeomCurveTemplate* const curveTemplate = GetCurveTemplate();
    if (curveTemplate == nullptr) {
        return;
    }
    const mOCS& frame = GetLocalToWorld();
    m_jitterTimer += elapsed;

    m_controlPoints[0] = frame.origin;
    // The inner points lie along each frame's basis[1]: origin (0, 0, 0), axis (0, 1, 0) and
    // offset 2 give (0, 2, 0).
    m_controlPoints[1].AddScaled(frame.origin, frame.basis[1], curveTemplate->GetControlPointOffset0());
    m_controlPoints[2].AddScaled(m_endOCS.origin, m_endOCS.basis[1], curveTemplate->GetControlPointOffset1());
    m_controlPoints[3] = m_endOCS.origin;

    // The jitter is moved first because FindEndPoint casts along the jittered curve.
    UpdateJitter(*curveTemplate, elapsed);
    FindEndPoint();
    UpdateRadius(*curveTemplate);

    // Called for its side effect: UpdateRadius may have marked the geom through SetVolume, and
    // this places it with the new radius now.
    GetLocalToWorld();
    if (m_bEndSet) {
        m_bEndReady = true;
    }
}

void eGeomCurve::UpdateJitter(const eGeomCurveTemplate& curveTemplate, cTimeValue elapsed)
{
    const cTimeValue rate = curveTemplate.GetControlJitterRate();
    // A new target is picked once the timer has passed the rate; a rate of zero picks none.
    if (rate > 0 && m_jitterTimer > rate) {
        // The velocity is a step per Update, not per second. With a rate of 0.5 s and 0.1 s
        // elapsed the step is 0.2, so each Update adds a fifth of the way from the old offset to
        // the target.
        const float step = elapsed.GetSeconds() / rate.GetSeconds();
        for (int k = 0; k < 2; ++k) {
            mVec3 target = RandomOffset(curveTemplate.GetControlPointJitter());
            m_jitterVelocity[k].Sub(target, m_innerJitter[k]);
            m_jitterVelocity[k].Scale(step);
        }
        m_jitterTimer = 0;
    }
    for (int k = 0; k < 2; ++k) {
        m_innerJitter[k].Add(m_jitterVelocity[k]);
    }
}

// Measured from the box of the unjittered control points, so the radius follows the shape
// rather than the jitter of one frame.
void eGeomCurve::UpdateRadius(const eGeomCurveTemplate& curveTemplate)
{
    mBox box;
    box.SetEmpty();
    box.Extend(kNumControlPoints, m_controlPoints, sizeof(mVec3));
    box.Grow(mVec3(curveTemplate.GetTrailWidth()));

    float radius = -1.0f;
    if (!box.IsEmpty()) {
        mVec3 corners[8];
        box.GetCorners(corners);
        // The bounding sphere is centred on the geom's origin and not on the box, so the farthest
        // corner decides the radius.
        const mVec3& centre = GetLocalToWorld().origin;
        float largest = 0.0f;
        for (const mVec3& corner : corners) {
            largest = std::max(largest, centre.Distance(corner));
        }
        radius = largest > 0.0f ? largest : -1.0f;
    }
    // The radius grows but does not shrink: with 10 stored, a measured 8 is ignored and 12 is
    // taken. This spares a new placement whenever the curve contracts. The negative value for a
    // curve without extent is passed on.
    if (radius > GetRadius() || radius < 0.0f) {
        SetVolume(radius);
    }
}

void eGeomCurve::FindEndPoint()
{
    // Cleared first, so that a hit from the last Update does not outlive a curve that is now free.
    m_bHit = false;
    if (!m_bRayCast) {
        return;
    }
    // The same jitter that Draw adds to the inner points, so the rays follow the drawn curve apart
    // from its segment jitter.
    const mVec3 points[kNumControlPoints] = {m_controlPoints[0], Sum(m_controlPoints[1], m_innerJitter[0]),
        Sum(m_controlPoints[2], m_innerJitter[1]), m_controlPoints[3]};
    mVec3 previous = SplinePoint(points, mBSpline::Begin(), 0.0f);
    for (int segment = mBSpline::Begin(); segment < mBSpline::End(kNumControlPoints); ++segment) {
        // Each spline segment is cast as straight pieces: 4 steps end them at t = 0.25, 0.5, 0.75
        // and 1. With zero steps nothing is cast.
        for (int k = 1; k <= m_nRaySteps; ++k) {
            const mVec3 point = SplinePoint(points, segment, static_cast<float>(k) / static_cast<float>(m_nRaySteps));
            eRayCast cast(previous, point, m_nRayMask, false);
            for (int i = 0; i < m_nIgnoreCount; ++i) {
                cast.AddIgnoreGeom(m_ignoreGeoms[i]);
            }
            if (cast.Intersect(GetWorld(), GetPrimaryRoom())) {
                // The pieces run from start to end, so the first hit is the one nearest the start
                // along the curve.
                TakeHit(cast);
                return;
            }
            previous = point;
        }
    }
}

void eGeomCurve::TakeHit(const eRayCast& cast)
{
    m_bHit = true;
    m_hitOCS.origin = cast.hit.position;
    m_hitOCS.basis.SetDir(cast.hit.normal);
    m_pHitGeom = cast.hit.geom;
    m_hitSurface = cast.hit.surface;
}

void eGeomCurve::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& /*frustum*/, eCameraBins* bins,
                      unsigned int /*clipFlags*/, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
                      float opacity) const
{
    // The render flag is tested first, so a curve skipped for it does not use up the cull id.
    if ((eCamera::GetRenderFlags() & eCamera::kRender_GeomTrail) == 0 || !TakeCullId(cullId)) {
        return;
    }
    const eGeomCurveTemplate* const curveTemplate = GetCurveTemplate();
    // A pass that overrides materials leaves the curve out, since it is drawn with its own trail
    // material.
    if (GetOwnOpacity() == 0.0f || !m_bEndReady || overrideCount != 0 || overrideMaterials != nullptr ||
        curveTemplate == nullptr) {
        return;
    }
    const eGeomTrailMtl* const material = curveTemplate->GetMaterial().Get();
    if (material == nullptr) {
        return;
    }
    const float shownOpacity = GetOpacity(camera, opacity);
    if (shownOpacity == 0.0f) {
        return;
    }
    bins->AddDrawInfo(material, material->GetVertexShader(), material->GetGeometryCullFlags(), kTrailPass, &camera,
        this, 0, camera.GetDistanceTo(GetLocalToWorld().origin), shownOpacity, 1.0f, eColor(0xFFFFFFFFu));
}

void eGeomCurve::GetDrawControlPoints(const eGeomCurveTemplate& curveTemplate,
                                      mVec3 outPoints[kNumControlPoints]) const
{
    outPoints[0] = m_controlPoints[0];
    outPoints[1] = Sum(m_controlPoints[1], m_innerJitter[0]);
    // m_bHit stays from the last Update, so m_bRayCast is tested too: switching the ray cast off
    // frees the end at once.
    if (m_bRayCast && m_bHit) {
        // The end bends into the hit along the hit frame, as it would into the end frame.
        outPoints[2].AddScaled(m_hitOCS.origin, m_hitOCS.basis[1], curveTemplate.GetControlPointOffset1());
        outPoints[2].Add(m_innerJitter[1]);
        outPoints[3] = m_hitOCS.origin;
    } else {
        outPoints[2] = Sum(m_controlPoints[2], m_innerJitter[1]);
        outPoints[3] = m_controlPoints[3];
    }
}

void eGeomCurve::Draw(const eDrawInfo& drawInfo) const
{
    const eGeomCurveTemplate* const curveTemplate = GetCurveTemplate();
    const eGeomTrailMtl* const material = curveTemplate != nullptr ? curveTemplate->GetMaterial().Get() : nullptr;
    // Stored counts are checked at load; one set in code outside the range draws nothing.
    const int subdivisions = curveTemplate != nullptr ? curveTemplate->GetSubdivisions() : 0;
    // A count above the maximum would write past the end of the points array below.
    if (material == nullptr || subdivisions < eGeomCurveTemplate::kMinSubdivisions ||
        subdivisions > eGeomCurveTemplate::kMaxSubdivisions) {
        return;
    }
    const mOCS& frame = GetLocalToWorld();
    const float halfWidth = curveTemplate->GetTrailWidth() * 0.5f;
    const float step = 1.0f / static_cast<float>(subdivisions);
    // The opacity is truncated, not rounded: 0.5 gives 127.
    const eColor colour(cTruncateTo<uint8_t>(drawInfo.opacity * 255.0f), 255, 255, 255);

    mVec3 controlPoints[kNumControlPoints];
    GetDrawControlPoints(*curveTemplate, controlPoints);
    mVec3 points[kMaxPoints];
    int count = 0;
    points[count++] = SplinePoint(controlPoints, mBSpline::Begin(), 0.0f);
    for (int segment = mBSpline::Begin(); segment < mBSpline::End(kNumControlPoints); ++segment) {
        for (int k = 1; k <= subdivisions; ++k) {
            points[count] = SplinePoint(controlPoints, segment, static_cast<float>(k) * step);
            // The first point stays exactly on the start, while the others, the last included, get
            // a fresh random offset in each Draw.
            points[count++].Add(RandomOffset(curveTemplate->GetSegmentJitter()));
        }
    }

    // The whole length is summed before any vertex is written, because the texture and the taper
    // need each point's fraction of it.
    float length = 0.0f;
    for (int i = 1; i < count; ++i) {
        length += points[i - 1].Distance(points[i]);
    }
    // Over distance the tile value is the length of one repeat: length 20 and tile 4 give 5
    // repeats. Otherwise tile 4 means 4 repeats whatever the length.
    const float repeats =
        curveTemplate->GetTileTextureOverDistance() ? length / curveTemplate->GetTextureTile() : curveTemplate->GetTextureTile();
    float startHalfWidth = halfWidth;
    float endHalfWidth = halfWidth;
    if (curveTemplate->GetTaperCurve()) {
        // The percentage is the part of the width left at the tapered end: width 2 and 25 percent
        // run from a half width of 1 to 0.25.
        const float taper = curveTemplate->GetTaperPercentOfWidth() / 100.0f;
        if (curveTemplate->GetTaperType() == eGeomCurveTemplate::kTaperStart) {
            startHalfWidth = halfWidth * taper;
        } else if (curveTemplate->GetTaperType() == eGeomCurveTemplate::kTaperEnd) {
            endHalfWidth = halfWidth * taper;
        }
    }

    eDynamicVertChunk chunk;
    // Two vertices for each point, one on either edge of the ribbon.
    if (!chunk.BeginStrip(2 * count, GetRadius(), frame.origin)) {
        return;
    }
    const mVec3& eye = drawInfo.camera->GetCameraToWorld().origin;
    float travelled = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            travelled += points[i - 1].Distance(points[i]);
        }
        // The first point has no predecessor and borrows the direction of the first piece.
        const mVec3 along = i == 0 ? Direction(points[0], points[1]) : Direction(points[i - 1], points[i]);
        mVec3 side;
        // The side is at right angles to both the view line and the curve, which turns the ribbon
        // to the camera. It is not normalized, so the ribbon narrows where it runs towards or away
        // from the eye.
        side.Cross(Direction(eye, points[i]), along);
        // A ribbon with no length has nowhere to go: it stays at its start.
        const float fraction = length > 0.0f ? travelled / length : 0.0f;
        const float half = startHalfWidth + (endHalfWidth - startHalfWidth) * fraction;
        mVec3 corner;
        corner.AddScaled(points[i], side, -half);
        chunk.SetNext(corner, colour, mVec2(fraction * repeats, 0.0f));
        corner.AddScaled(points[i], side, half);
        chunk.SetNext(corner, colour, mVec2(fraction * repeats, 1.0f));
    }
    chunk.End(nullptr);
    // The corners are already in world space, hence the identity frame.
    material->ApplyDynamic(*drawInfo.camera, mOCS::Identity(), GetScale(), 1.0f);
    chunk.Draw();
}
