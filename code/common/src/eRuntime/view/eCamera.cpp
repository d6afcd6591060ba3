/*
 * Holds a viewpoint as a frame in the world, a frustum and a viewport, and maps points between
 * world and screen. SetFOV, SetOrtho, SetNearFar and MakeOrtho pass their frustum to SetFrustum,
 * which, like SetCameraToWorld, refreshes the world-space frustum and marks the matrices stale;
 * the matrix getters then rebuild them on demand. The viewport has to be set before the frustum,
 * since SetFOV and SetOrtho take its aspect. Matrices act on row vectors, so the left factor of a
 * product applies first.
 */
#include "eRuntime/view/eCamera.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eRect.h"

#include "mAlgebra/mAngle.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mVec4.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a configuration.
constexpr float kDefaultFOV = 75.0f;
constexpr float kDefaultNear = 0.05f;
constexpr float kDefaultFar = 600.0f;
constexpr float kDefaultProjectionFar = 2048.0f;

// Each pair of weights sums to 1, so a steady motion settles at its true value. From rest, steps
// of 10 give a velocity of 2, then 3.6, then 4.88, closing in on 10.
constexpr float kVelocityKeep = 0.8f;
constexpr float kVelocityTake = 0.2f;
constexpr float kTurnKeep = 0.25f;
constexpr float kTurnTake = 0.75f;

// From the camera's local axes (x right, y forward, z up) to those of projection space
// (x right, y up, z backward): (x, y, z) becomes (x, z, -y).
constexpr mOCS kCameraAxes(mVec3(0.0f, 0.0f, 0.0f),
                           mBasis(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, -1.0f), mVec3(0.0f, 1.0f, 0.0f)));

// From projection space to texture coordinates: u = 0.5x + 0.5w, v = -0.5y + 0.5w.
constexpr mMatrix4 kClipToTexture(mVec4(0.5f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, -0.5f, 0.0f, 0.0f),
                                  mVec4(0.0f, 0.0f, 1.0f, 0.0f), mVec4(0.5f, 0.5f, 0.0f, 1.0f));

constexpr mMatrix4 kZeroMatrix(mVec4(0.0f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, 0.0f, 0.0f, 0.0f),
                               mVec4(0.0f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, 0.0f, 0.0f, 0.0f));

// The extents of a frustum's side planes, as SetOrtho and SetPerspective take them.
struct FrustumExtents {
    float nearDist;
    float farDist;
    float left;
    float right;
    float top;
    float bottom;
};

FrustumExtents GetOrthoExtents(const mFrustum& frustum)
{
    FrustumExtents e;
    frustum.GetOrtho(&e.nearDist, &e.farDist, &e.left, &e.right, &e.top, &e.bottom);
    return e;
}

FrustumExtents GetPerspectiveExtents(const mFrustum& frustum)
{
    FrustumExtents e;
    frustum.GetPerspective(&e.nearDist, &e.farDist, &e.left, &e.right, &e.top, &e.bottom);
    return e;
}

// -(d of plane a + d of plane b): the extent between two opposite side planes of an
// orthographic frustum.
float SideExtent(const mFrustum& frustum, int a, int b)
{
    return -(frustum[a].GetOffset() + frustum[b].GetOffset());
}

float OrthoWidth(const mFrustum& frustum)
{
    return SideExtent(frustum, mFrustum::mFrustumPlane_Left, mFrustum::mFrustumPlane_Right);
}

float OrthoHeight(const mFrustum& frustum)
{
    return SideExtent(frustum, mFrustum::mFrustumPlane_Top, mFrustum::mFrustumPlane_Bottom);
}

// The full angle whose half-tangent is that of fov scaled by factor.
float ScaledAngle(float fov, float factor)
{
    // The aspect ratio holds between tangents, not between angles: 90 degrees scaled by 0.5 gives
    // about 53.1, not 45.
    const float halfTan = mAngle::Tan(mAngle::ToRadians(fov * 0.5f));
    return 2.0f * mAngle::ToDegrees(mAngle::Atan(halfTan * factor));
}

// The frame's viewing direction, from its heading and pitch.
mVec3 ViewDirection(float heading, float pitch)
{
    mVec3 direction;
    // Roll has no part in this, so a camera that only rolls reports no turn.
    direction.SetHP(heading, pitch);
    return direction;
}

} // namespace

uint32_t eCamera::s_nRenderFlags = 0xFFFF1FFFu;

eCamera::eCamera()
    : m_cameraToWorld(mOCS::Identity()), m_cameraToProjection(mMatrix4::Identity()),
      m_worldToProjection(mMatrix4::Identity()), m_worldToCamera(mMatrix4::Identity())
{
    Reset();
}

void eCamera::Reset()
{
    const eConfigBase* const config = eConfigBase::Get();
    // Assigning instead of or-ing drops the other flags, kCameraFlag_OrthoPixels and a pending cut
    // included.
    m_nFlags = kCameraFlag_MatricesStale;
    m_fProjectionFar = config != nullptr ? config->GetFarClip() : kDefaultProjectionFar;
    m_fFOVScalar = 1.0f;
    SetFogInfo(0.0f, 1000.0f, eColor(0xFFFFFFFFu));
    m_fWeatherAlpha = 1.0f;
    m_fAngularVelocity = 0.0f;
    m_nMaterialOverride = -1;
    m_pWorld = nullptr;
    m_pRoom = nullptr;
    m_ambient = mVec3::Zero();
    m_velocity = mVec3::Zero();
    // Has to come before SetFOV, which divides by the viewport's height through GetAspect. The
    // frustum is rebuilt just below, so no adjustment is asked for.
    SetViewport(nullptr, false);
    if (config != nullptr) {
        SetFOV(GetInitialFOV(), config->GetNearCull(), config->GetFarCull());
    } else {
        SetFOV(GetInitialFOV(), kDefaultNear, kDefaultFar);
    }
    SetCameraToWorld(mOCS::Identity(), true);
    m_cameraEffectMgr.Reset();
}

float eCamera::GetInitialFOV()
{
    const eConfigBase* const config = eConfigBase::Get();
    return config != nullptr ? config->GetHorizontalFOVInitial() : kDefaultFOV;
}

void eCamera::Update(cTimeValue /*time*/)
{
    // A cut stays in force until this call: frames set before it keep zero velocity even if their
    // own cut argument is false.
    m_nFlags &= ~kCameraFlag_Cut;
}

// Null selects the largest video size. Without adjust, the frustum keeps the shape of the old
// aspect until something refits it.
void eCamera::SetViewport(const eViewport* viewport, bool adjust)
{
    if (viewport != nullptr) {
        m_viewport = *viewport;
    } else {
        int width = 0;
        int height = 0;
        eVideo::GetMaxWidthHeight(&width, &height);
        m_viewport.Set(0, 0, width, height);
    }
    if (adjust) {
        AdjustFrustum();
    }
}

void eCamera::SetCameraToWorld(const mOCS& frame, bool cut)
{
    // The outgoing pose is saved before the new frame overwrites it, because the step and the turn
    // below are measured against it.
    m_cameraToWorld.basis.GetHPR(&m_fPrevHeading, &m_fPrevPitch, &m_fPrevRoll);
    m_prevPosition = m_cameraToWorld.origin;

    m_cameraToWorld = frame;
    m_worldFrustum.Xform(m_frustum, m_cameraToWorld);

    if (cut || (m_nFlags & kCameraFlag_Cut) != 0) {
        m_velocity = mVec3::Zero();
        m_fAngularVelocity = 0.0f;
        m_nFlags |= kCameraFlag_Cut;
    } else {
        mVec3 step;
        // The step is per call, not per second, so the velocity depends on how often a frame is
        // set.
        step.Sub(m_cameraToWorld.origin, m_prevPosition);
        m_velocity.AddScaled(m_velocity, kVelocityKeep, step, kVelocityTake);

        float heading, pitch, roll;
        m_cameraToWorld.basis.GetHPR(&heading, &pitch, &roll);
        const float cosTurn =
            ViewDirection(m_fPrevHeading, m_fPrevPitch).Dot(ViewDirection(heading, pitch));
        // Rounding can push the dot product of two unit vectors just past 1, where the arc cosine
        // has no value.
        const float turn = mAngle::ToDegrees(mAngle::Acos(mAngle::ClampUnit(cosTurn)));
        m_fAngularVelocity = kTurnTake * turn + kTurnKeep * m_fAngularVelocity;
    }
    m_nFlags |= kCameraFlag_MatricesStale;
}

float eCamera::GetAspect() const
{
    return static_cast<float>(m_viewport.width) / static_cast<float>(m_viewport.height);
}

// fov spans the longer side of the viewport, and the shorter side's angle follows from the aspect.
// At 16:9, 90 degrees across gives about 58.7 vertically; at 9:16 the two swap.
void eCamera::SetFOV(float fov, float nearDist, float farDist)
{
    const float aspect = GetAspect();
    float horizontal = fov;
    float vertical = fov;
    if (aspect > 1.0f) {
        vertical = ScaledAngle(fov, 1.0f / aspect);
    } else {
        horizontal = ScaledAngle(fov, aspect);
    }
    mFrustum frustum;
    frustum.SetFOV(horizontal, vertical, nearDist, farDist);
    SetFrustum(frustum);
}

void eCamera::SetNearFar(float nearDist, float farDist, float projectionFar)
{
    m_frustum[mFrustum::mFrustumPlane_Near].SetOffset(nearDist);
    // The near and far planes face each other, so the far offset has the opposite sign: a distance
    // of 600 is stored as -600.
    m_frustum[mFrustum::mFrustumPlane_Far].SetOffset(-farDist);
    m_fProjectionFar = projectionFar;
    SetFrustum(m_frustum);
}

// zoom is the length of the longer side in world units: 10 gives half extents of 5 by 2.5 at
// aspect 2, and 2.5 by 5 at aspect 0.5. With kCameraFlag_OrthoPixels it is ignored and one unit is
// one viewport pixel. Near and far carry over from the current frustum.
void eCamera::SetOrtho(float zoom)
{
    float halfWidth;
    float halfHeight;
    if ((m_nFlags & kCameraFlag_OrthoPixels) != 0) {
        halfWidth = static_cast<float>(m_viewport.width) * 0.5f;
        halfHeight = static_cast<float>(m_viewport.height) * 0.5f;
    } else {
        const float aspect = GetAspect();
        if (aspect > 1.0f) {
            halfWidth = zoom * 0.5f;
            halfHeight = zoom / (2.0f * aspect);
        } else {
            halfWidth = aspect * zoom * 0.5f;
            halfHeight = zoom * 0.5f;
        }
    }
    mFrustum frustum;
    frustum.SetOrtho(GetNear(), GetFar(), -halfWidth, halfWidth, halfHeight, -halfHeight);
    SetFrustum(frustum);
}

float eCamera::GetOrthoZoom() const
{
    return std::max(OrthoWidth(m_frustum), OrthoHeight(m_frustum));
}

void eCamera::GetOrthoVolumeSize(float* outWidth, float* outHeight) const
{
    *outWidth = OrthoWidth(m_frustum);
    *outHeight = OrthoHeight(m_frustum);
}

// Refits the frustum to the viewport's present shape, keeping near, far and the longer side's
// length or angle. SetOrtho builds symmetric extents, so an off-centre orthographic frustum comes
// back centred.
void eCamera::AdjustFrustum()
{
    if (m_frustum.IsOrtho()) {
        SetOrtho(GetOrthoZoom());
        return;
    }
    float horizontal, vertical;
    m_frustum.GetFOV(&horizontal, &vertical);
    SetFOV(std::max(horizontal, vertical), GetNear(), GetFar());
}

// The rectangle is centred on the origin: 1280 by 720 puts its corner at (-640, -360). The
// configured size replaces the frustum's own only when all three settings below are on.
void eCamera::GetOrthoRect(eRect* outRect) const
{
    const eConfigBase* const config = eConfigBase::Get();
    float width;
    float height;
    if (config != nullptr && config->IsFixedResolutionEnabled() && config->IsPreserveAspect() &&
        config->IsRestrictAnchor()) {
        int fixedWidth = 0;
        int fixedHeight = 0;
        config->GetOrthoResolution(&fixedWidth, &fixedHeight);
        width = static_cast<float>(fixedWidth);
        height = static_cast<float>(fixedHeight);
    } else {
        width = std::fabs(OrthoWidth(m_frustum));
        height = std::fabs(OrthoHeight(m_frustum));
    }
    outRect->Set(-width * 0.5f, -height * 0.5f, width, height);
}

void eCamera::GetOrthoSize(int* outWidth, int* outHeight) const
{
    *outWidth = m_viewport.width;
    *outHeight = m_viewport.height;
    const eConfigBase* const config = eConfigBase::Get();
    if ((m_nFlags & kCameraFlag_OrthoPixels) != 0 || config == nullptr || !config->IsFixedResolutionEnabled()) {
        return;
    }
    int fixedWidth = 0;
    int fixedHeight = 0;
    config->GetOrthoResolution(&fixedWidth, &fixedHeight);
    if (config->IsPreserveAspect()) {
        // The smallest rectangle of the viewport's aspect that holds the fixed resolution.
        eVideo::GetAspectWidthHeight(fixedWidth, fixedHeight, outWidth, outHeight);
        return;
    }
    *outWidth = fixedWidth;
    *outHeight = fixedHeight;
}

// Sets up a view in which one unit is one pixel of GetOrthoSize, the origin is the centre and
// depth runs from 0 to 1. A null source converts this camera in place.
void eCamera::MakeOrtho(const eCamera* source)
{
    if (source != nullptr) {
        *this = *source;
    }
    int width = 0;
    int height = 0;
    // Follows the copy, since the size depends on the viewport and flags taken from the source.
    GetOrthoSize(&width, &height);
    const float halfWidth = static_cast<float>(width) * 0.5f;
    const float halfHeight = static_cast<float>(height) * 0.5f;
    mFrustum frustum;
    frustum.SetOrtho(0.0f, 1.0f, -halfWidth, halfWidth, halfHeight, -halfHeight);
    SetFrustum(frustum);
    SetCameraToWorld(mOCS::Identity(), true);
}

void eCamera::SetFrustum(const mFrustum& frustum)
{
    m_frustum = frustum;
    m_worldFrustum.Xform(m_frustum, m_cameraToWorld);
    m_nFlags |= kCameraFlag_MatricesStale;

    const eConfigBase* const config = eConfigBase::Get();
    if (config == nullptr || m_frustum.IsOrtho()) {
        m_fFOVScalar = 1.0f;
        return;
    }
    float horizontal, vertical;
    m_frustum.GetFOV(&horizontal, &vertical);
    // An angle of 37.5 against an initial 75 gives 0.5, so GetFOVDistanceTo reports half the
    // distance in a zoomed-in view.
    m_fFOVScalar = horizontal / config->GetHorizontalFOVInitial();
}

const mMatrix4& eCamera::GetCameraToProjection() const
{
    UpdateWorldToProj();
    return m_cameraToProjection;
}

const mMatrix4& eCamera::GetWorldToProjection() const
{
    UpdateWorldToProj();
    return m_worldToProjection;
}

const mMatrix4& eCamera::GetWorldToCamera() const
{
    UpdateWorldToProj();
    return m_worldToCamera;
}

// One flag covers all three matrices, so they are rebuilt together. The getters return references
// to these members, whose contents change at a later rebuild.
void eCamera::UpdateWorldToProj() const
{
    if ((m_nFlags & kCameraFlag_MatricesStale) == 0) {
        return;
    }
    // A perspective projection reaches to the projection far, wherever the frustum's far
    // plane culls.
    mFrustum projected = m_frustum;
    if (!projected.IsOrtho()) {
        projected[mFrustum::mFrustumPlane_Far].SetOffset(-m_fProjectionFar);
    }
    GetProjection(projected, &m_cameraToProjection);
    CalculateWorldToCamera(m_cameraToWorld, m_cameraToProjection, &m_worldToProjection, &m_worldToCamera);
    m_nFlags &= ~kCameraFlag_MatricesStale;
}

// Projection space looks along -z, and depth comes out as 0 at the near distance and 1 at the far
// one. Orthographic with near 1 and far 101, z = -101 gives 1.01 - 0.01 = 1.
void eCamera::GetProjection(const mFrustum& frustum, mMatrix4* outProjection)
{
    mMatrix4& m = *outProjection;
    m = kZeroMatrix;
    if (frustum.IsOrtho()) {
        const FrustumExtents e = GetOrthoExtents(frustum);
        m[0][0] = 2.0f / (e.right - e.left);
        m[1][1] = 2.0f / (e.top - e.bottom);
        m[2][2] = -1.0f / (e.farDist - e.nearDist);
        m[3][0] = -(e.left + e.right) / (e.right - e.left);
        m[3][1] = -(e.top + e.bottom) / (e.top - e.bottom);
        m[3][2] = -e.nearDist / (e.farDist - e.nearDist);
        m[3][3] = 1.0f;
        return;
    }
    const FrustumExtents e = GetPerspectiveExtents(frustum);
    m[0][0] = 2.0f * e.nearDist / (e.right - e.left);
    m[1][1] = 2.0f * e.nearDist / (e.top - e.bottom);
    // The off-centre terms sit in the z row, so the divide by w turns them into a constant shift
    // of the image.
    m[2][0] = (e.left + e.right) / (e.right - e.left);
    m[2][1] = (e.top + e.bottom) / (e.top - e.bottom);
    m[2][2] = -e.farDist / (e.farDist - e.nearDist);
    // Puts -z, the distance ahead, into w, so the divide shrinks what is farther away.
    m[2][3] = -1.0f;
    m[3][2] = -e.farDist * e.nearDist / (e.farDist - e.nearDist);
}

void eCamera::CalculateWorldToCamera(const mOCS& frame, const mMatrix4& projection, mMatrix4* outWorldToProjection,
                                     mMatrix4* outWorldToCamera)
{
    mOCS view;
    view.Inverse(frame);
    // The axis change has to follow the inverse: a point 5 ahead of the camera is (0, 5, 0) in its
    // local axes and (0, 0, -5) after this line.
    view.Xform(view, kCameraAxes);
    const mMatrix4 worldToCamera(view);
    outWorldToProjection->Xform(worldToCamera, projection);
    *outWorldToCamera = worldToCamera;
}

// Chains the viewer's projection-space axes, its local axes, the world, the projector and texture
// coordinates, so outTexture takes positions already in the viewer's camera space.
void eCamera::MakeTextureProjectionMatrix(mMatrix4* outTexture, mMatrix4* outProjection, const mOCS& viewer,
                                          const mOCS& projector, const mFrustum& frustum, bool orthographic)
{
    // Only the texture coordinates and w are needed: no off-centre terms, no depth.
    const FrustumExtents e = orthographic ? GetOrthoExtents(frustum) : GetPerspectiveExtents(frustum);
    // Perspective extents are measured at the near distance, hence the factor; orthographic ones
    // are the same at any depth.
    const float k = orthographic ? 2.0f : 2.0f * e.nearDist;
    mMatrix4 projection = kZeroMatrix;
    projection[0][0] = k / (e.right - e.left);
    projection[1][1] = k / (e.top - e.bottom);
    projection[2][2] = -1.0f;
    if (orthographic) {
        projection[3][3] = 1.0f;
    } else {
        projection[2][3] = -1.0f;
    }

    mOCS viewerToCamera;
    viewerToCamera.Inverse(kCameraAxes);
    mOCS viewToWorld;
    viewToWorld.Xform(viewerToCamera, viewer);
    mOCS worldToProjector;
    worldToProjector.AffineInverse(projector);
    mBasis projectorAxes;
    projectorAxes.SetHP(0.0f, -90.0f);
    mOCS viewToProjector;
    viewToProjector.Xform(viewToWorld, worldToProjector, mOCS(mVec3::Zero(), projectorAxes));

    mMatrix4 texture(viewToProjector);
    texture.Xform(texture, projection);
    texture.Xform(texture, kClipToTexture);
    if (orthographic) {
        for (int row = 0; row < 4; ++row) {
            // Makes the third coordinate a constant 1, equal to w. In perspective the two -1
            // entries of the projection already make it equal to w.
            texture[row][2] = row == 3 ? 1.0f : 0.0f;
        }
    }
    *outTexture = texture;
    *outProjection = projection;
}

float eCamera::GetDistanceTo(const mVec3& point) const
{
    // An orthographic view shows a point at the same size from any distance, so the distance
    // counts as 0.
    if (m_frustum.IsOrtho()) {
        return 0.0f;
    }
    return m_cameraToWorld.origin.Distance(point);
}

float eCamera::GetFOVDistanceTo(const mVec3& point) const
{
    return GetDistanceTo(point) * m_fFOVScalar;
}

void eCamera::SetAmbient(eColor color)
{
    float rgb[3];
    color.GetRGB(rgb);
    m_ambient.Set(rgb);
}

// The result is in pixels from the centre with y up, and z is the clip depth before the divide.
// For clip x 2 and w 4 at width 1280, x is 0.5 * 640 = 320. A negative width or height selects
// GetOrthoSize, and outScreen is written even when the result is false.
bool eCamera::XformWorldToScreen(const mVec3& point, mVec3* outScreen, int width, int height) const
{
    mVec4 clip;
    GetWorldToProjection().Xform(point, &clip);
    if (width < 0 || height < 0) {
        GetOrthoSize(&width, &height);
    }
    const float halfWidth = static_cast<float>(width) * 0.5f;
    const float halfHeight = static_cast<float>(height) * 0.5f;
    const float invW = 1.0f / clip.w;
    outScreen->Set(clip.x * invW * halfWidth, clip.y * invW * halfHeight, clip.z);
    // A negative w puts the point behind the camera, where the divide mirrors x and y and could
    // land them inside the screen.
    if (invW < 0.0f) {
        return false;
    }
    return -halfWidth <= outScreen->x && outScreen->x <= halfWidth && -halfHeight <= outScreen->y &&
           outScreen->y <= halfHeight;
}

// Finds the world point on the near plane under a screen position. With a perspective near plane
// 0.2 wide and a viewport of 1280, x = 320 lies 0.2 * 0.5 * 320 / 640 = 0.05 to the right.
void eCamera::XformScreenToWorld(const mVec2& screen, mVec3* outPoint) const
{
    float across;
    float up;
    float ahead;
    if (m_frustum.IsOrtho()) {
        across = OrthoWidth(m_frustum) * screen.x / static_cast<float>(m_viewport.width);
        up = OrthoHeight(m_frustum) * screen.y / static_cast<float>(m_viewport.height);
        ahead = GetNear();
    } else {
        // Pixels are counted from the centre in whole halves of the viewport.
        const FrustumExtents e = GetPerspectiveExtents(m_frustum);
        across = (e.right - e.left) * 0.5f * screen.x / static_cast<float>(m_viewport.width / 2);
        up = (e.top - e.bottom) * 0.5f * screen.y / static_cast<float>(m_viewport.height / 2);
        ahead = e.nearDist;
    }
    const mBasis& axes = m_cameraToWorld.basis;
    outPoint->AddScaled(axes[0], across, axes[2], up, axes[1], ahead);
    outPoint->Add(m_cameraToWorld.origin);
}
