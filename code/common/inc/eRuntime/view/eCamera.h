#pragma once

// eCamera: the engine's camera: its frame in the world (looking along the frame's +Y, +Z up,
// +X right), the viewport it draws into, its frustum in camera and in world space, the
// projection and view matrices derived from them when first read after a change, fog,
// ambient colour, weather strength, material override, render target, effect slots and the
// smoothed speed and turning rate of its frame. The game owns one per viewport; the passes
// that draw build their own. It points at its world and room without owning them.
// Main thread only, not locked; the matrices are derived inside const reads.
//
// Matrices act on row vectors. Projection space is the right-handed view space that looks
// down -Z with +Y up: the camera's local point (x, y, z) becomes (x, z, -y), and depth runs
// from 0 at the near plane to 1 at the far plane. Angles are degrees.

#include "eRuntime/view/eCameraEffectMgr.h"
#include "eRuntime/view/eColor.h"
#include "eRuntime/view/eViewport.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eRect;
class eRoom;
class eRenderTarget;
class eWorld;

class eCamera {
public:
    enum eCameraFlags : uint32_t {
        // SetOrtho sizes the view by the viewport in pixels; MakeOrtho ignores the
        // configured fixed resolution.
        kCameraFlag_OrthoPixels = 0x01,
        // Draws through this camera fade with distance between fog near and fog far.
        kCameraFlag_Fog = 0x02,
        // The derived matrices are out of date.
        kCameraFlag_MatricesStale = 0x04,
        // The last frame change was a jump: no velocity is measured until Update.
        kCameraFlag_Cut = 0x08,
        kCameraFlag_NoNearFade = 0x10,
    };

    // Bits of s_nRenderFlags: each lets one kind of geometry be culled and drawn.
    enum eRenderFlags : uint32_t {
        kRender_StaticModel = 0x0001,
        kRender_Heightmap = 0x0002,
        kRender_DynamicModel = 0x0004,
        kRender_Shadow = 0x0008,
        kRender_Projector = 0x0010,
        kRender_DynamicLight = 0x0020,
        kRender_ParticleSystem = 0x0040,
        kRender_GeomTrail = 0x0080,
        kRender_Weather = 0x0100,
        kRender_Sky = 0x0200,
        kRender_Decals = 0x0400,
        kRender_CameraEffects = 0x0800,
        kRender_SpritesFont = 0x1000,
        // Culls offer every geometry whatever its cull flags and draw fluid volumes' trees.
        kRender_CollisionView = 0x2000,
        // Culls draw each room's tree.
        kRender_Rooms = 0x4000,
    };

    // Process-wide; 0xFFFF1FFF at load (the collision view and room drawing off).
    static uint32_t s_nRenderFlags;
    static uint32_t GetRenderFlags() { return s_nRenderFlags; }
    static void SetRenderFlagsOnOff(uint32_t on, uint32_t off) { s_nRenderFlags = (s_nRenderFlags | on) & ~off; }

    // Identity frame, no render target, every effect slot off; then Reset.
    eCamera();
    eCamera(const eCamera&) = default;
    eCamera(eCamera&&) = default;
    eCamera& operator=(const eCamera&) = default;
    eCamera& operator=(eCamera&&) = default;

    // The defaults: the viewport of the whole back buffer, the configuration's initial field
    // of view, near and far (75, 0.05, 600 without one), its "Far Clip" as projection far
    // (2048 without one), the identity frame as a cut, white fog from 0 to 1000, no ambient,
    // no world, every effect slot off. The render target stays.
    void Reset();
    // Ends the cut state of the last frame change; the time is not used.
    void Update(cTimeValue time);

    uint32_t GetFlags() const { return m_nFlags; }
    // flags = (flags & ~off) | on.
    void SetFlags(uint32_t on, uint32_t off) { m_nFlags = (m_nFlags & ~off) | on; }
    bool IsNearFadeDisabled() const { return (m_nFlags & kCameraFlag_NoNearFade) != 0; }

    void AddToWorld(const eWorld* world, const eRoom* room)
    {
        m_pWorld = world;
        m_pRoom = room;
    }
    const eWorld* GetWorld() const { return m_pWorld; }
    const eRoom* GetRoom() const { return m_pRoom; }
    void ResetRoom() { m_pRoom = nullptr; }

    // Null means the whole back buffer. With adjust, the frustum is fitted to the new
    // aspect: an orthographic one keeps its zoom, a perspective one its larger angle.
    void SetViewport(const eViewport* viewport, bool adjust);
    const eViewport& GetViewport() const { return m_viewport; }

    // Places the camera and measures its motion: the velocity follows the displacement
    // (0.8 old, 0.2 new), the angular velocity the angle between the old and the new
    // viewing directions (0.25 old, 0.75 new); a cut, and every change until Update after
    // one, zeroes both instead.
    void SetCameraToWorld(const mOCS& frame, bool cut);
    const mOCS& GetCameraToWorld() const { return m_cameraToWorld; }

    // A perspective frustum whose angle fov spans the viewport's longer side. The
    // projection far stays.
    void SetFOV(float fov, float nearDist, float farDist);
    // The field of view Reset gives: the configuration's "Horizontal FOV Initial", 75
    // without one.
    static float GetInitialFOV();
    void SetNearFar(float nearDist, float farDist, float projectionFar);
    // An orthographic frustum whose longer side spans zoom (or, with
    // kCameraFlag_OrthoPixels, the viewport in pixels); near and far stay.
    void SetOrtho(float zoom);
    // The longer side of an orthographic frustum.
    float GetOrthoZoom() const;
    // The distances between the left and right and between the top and bottom planes of
    // an orthographic frustum.
    void GetOrthoVolumeSize(float* outWidth, float* outHeight) const;
    // The view rectangle centred on the origin: the fixed resolution when the
    // configuration fixes, keeps the aspect of and restricts the interface to it, else the
    // frustum's width and height.
    void GetOrthoRect(eRect* outRect) const;
    // The interface camera of source (or of this camera, for null): an orthographic view
    // from 0 to 1 deep of the viewport's pixels, or of the configured fixed resolution, y
    // up, centred, at the identity frame.
    void MakeOrtho(const eCamera* source);

    // Takes frustum as the camera-space frustum and carries it into the world.
    void SetFrustum(const mFrustum& frustum);
    const mFrustum& GetFrustum() const { return m_frustum; }
    const mFrustum& GetWorldFrustum() const { return m_worldFrustum; }

    float GetNear() const { return m_frustum[mFrustum::mFrustumPlane_Near].GetOffset(); }
    float GetFar() const { return -m_frustum[mFrustum::mFrustumPlane_Far].GetOffset(); }
    void GetNearFar(float* outNear, float* outFar) const
    {
        *outNear = GetNear();
        *outFar = GetFar();
    }
    // The far distance of the projection matrix and of binned geometry, apart from the
    // frustum's far plane.
    float GetProjectionFar() const { return m_fProjectionFar; }

    // Derived on first read after a change of frame or frustum.
    const mMatrix4& GetCameraToProjection() const;
    const mMatrix4& GetWorldToProjection() const;
    const mMatrix4& GetWorldToCamera() const;
    // Derives the three matrices when they are out of date.
    void UpdateWorldToProj() const;

    // The projection of frustum: perspective or orthographic as the frustum is, depth 0 at
    // its near plane and 1 at its far plane.
    static void GetProjection(const mFrustum& frustum, mMatrix4* outProjection);
    // The view of a camera at frame, and the view times projection.
    static void CalculateWorldToCamera(const mOCS& frame, const mMatrix4& projection, mMatrix4* outWorldToProjection,
                                       mMatrix4* outWorldToCamera);
    // outTexture carries a point of the camera space (as CalculateWorldToCamera makes it)
    // of a viewer at viewer into the texture space of a projector at projector with
    // frustum: u = 0.5x + 0.5w, v = -0.5y + 0.5w. outProjection is the projector's
    // projection, without off-centre terms or depth. An orthographic projection gives every
    // point z = 1.
    static void MakeTextureProjectionMatrix(mMatrix4* outTexture, mMatrix4* outProjection, const mOCS& viewer,
                                            const mOCS& projector, const mFrustum& frustum, bool orthographic);

    // The distance from the camera's position, and the same times the FOV scalar; both 0
    // for an orthographic frustum.
    float GetDistanceTo(const mVec3& point) const;
    float GetFOVDistanceTo(const mVec3& point) const;
    // The horizontal field of view over the configuration's initial one; 1 for an
    // orthographic frustum or without a configuration.
    float GetFOVScalar() const { return m_fFOVScalar; }
    void GetVelocity(mVec3* outVelocity) const { *outVelocity = m_velocity; }
    float GetAngularVelocity() const { return m_fAngularVelocity; }

    void SetFogInfo(float fogNear, float fogFar, eColor color)
    {
        m_fFogNear = fogNear;
        m_fFogFar = fogFar;
        m_fogColor = color;
    }
    void GetFogInfo(eColor* outColor, float* outNear, float* outFar) const
    {
        *outColor = m_fogColor;
        *outNear = m_fFogNear;
        *outFar = m_fFogFar;
    }

    // Red, green and blue of color times 1/255; alpha is not used.
    void SetAmbient(eColor color);
    const mVec3& GetAmbient() const { return m_ambient; }

    void SetWeatherAlpha(float alpha) { m_fWeatherAlpha = alpha; }
    float GetWeatherAlpha() const { return m_fWeatherAlpha; }
    void SetMaterialOverride(int32_t index) { m_nMaterialOverride = index; }
    int32_t GetMaterialOverride() const { return m_nMaterialOverride; }
    void SetRenderTarget(cHandleT<eRenderTarget> target) { m_renderTarget = target; }
    cHandleT<eRenderTarget> GetRenderTarget() const { return m_renderTarget; }
    eCameraEffectMgr& GetCameraEffectMgr() { return m_cameraEffectMgr; }
    const eCameraEffectMgr& GetCameraEffectMgr() const { return m_cameraEffectMgr; }

    // outScreen: pixels from the viewport's centre, y up, and the projected depth before
    // the division. A negative width or height means the size of this camera's interface
    // camera. False behind the camera; otherwise whether the point is on the screen, edges
    // included.
    bool XformWorldToScreen(const mVec3& point, mVec3* outScreen, int width, int height) const;
    // The point of the near plane under screen, given in pixels from the viewport's
    // centre, y up.
    void XformScreenToWorld(const mVec2& screen, mVec3* outPoint) const;

private:
    // Refits the frustum to the viewport's aspect.
    void AdjustFrustum();
    // The size of the interface camera MakeOrtho builds from this camera.
    void GetOrthoSize(int* outWidth, int* outHeight) const;
    // Width over height of the viewport.
    float GetAspect() const;

    mutable uint32_t m_nFlags; // eCameraFlags
    eViewport m_viewport;
    mFrustum m_frustum; // camera space: 0 near (d the near distance), 1 far (d minus the far distance), 2 to 5 sides
    mFrustum m_worldFrustum;
    mOCS m_cameraToWorld;
    mutable mMatrix4 m_cameraToProjection;
    mutable mMatrix4 m_worldToProjection;
    mutable mMatrix4 m_worldToCamera;
    float m_fProjectionFar; // metres
    float m_fFOVScalar;
    eColor m_fogColor;
    float m_fFogNear; // metres
    float m_fFogFar;
    float m_fWeatherAlpha; // 0 to 1
    mVec3 m_prevPosition;
    mVec3 m_velocity; // metres per frame change, smoothed
    float m_fPrevHeading; // degrees
    float m_fPrevPitch;
    float m_fPrevRoll;
    float m_fAngularVelocity; // degrees per frame change, smoothed
    int32_t m_nMaterialOverride; // -1: none
    mVec3 m_ambient; // red, green, blue, 0 to 1
    cHandleT<eRenderTarget> m_renderTarget; // empty: the back buffer
    const eWorld* m_pWorld;
    const eRoom* m_pRoom;
    eCameraEffectMgr m_cameraEffectMgr;
};
