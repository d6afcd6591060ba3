/*
 * Checks the numbers a camera produces: field of view, planes, smoothed motion, matrices, and
 * conversions between world, screen and texture space. The fixture sets the static back buffer to
 * 1280 × 720, which gives the default viewport, and restores the statics afterwards. A test that
 * needs configuration builds a local eConfigBase, which cameras find through a global pointer, so
 * it must exist before the code that reads it runs. Changes to the frame or frustum mark the
 * matrices stale, and the next read derives them. Expected values are worked out by hand, or
 * rebuilt from the static matrix functions.
 */
#include "eRuntime/view/eCamera.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eRect.h"
#include "mAlgebra/mTestSupport.h"
#include "support/ConfigTestSupport.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mVec4.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr float kAngleTolerance = 1e-3f; // degrees
// For results that pass through divisions or angles. Where the arithmetic is exact, tests use
// EXPECT_EQ or a tolerance of 0.
constexpr float kCameraTolerance = 1e-5f;

// The back buffer the cameras default to; no configuration unless a test makes one.
class eCameraTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A configuration left over from elsewhere would change the defaults that these tests
        // count on.
        ASSERT_EQ(eConfigBase::Get(), nullptr);
        // The buffer size and render flags are static and outlive the test, so they are saved here
        // for TearDown.
        m_savedWidth = eVideoPlatform::s_nBufferWidth;
        m_savedHeight = eVideoPlatform::s_nBufferHeight;
        m_savedRenderFlags = eCamera::s_nRenderFlags;
        eVideoPlatform::s_nBufferWidth = 1280;
        eVideoPlatform::s_nBufferHeight = 720;
    }
    void TearDown() override
    {
        eVideoPlatform::s_nBufferWidth = m_savedWidth;
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
        eCamera::s_nRenderFlags = m_savedRenderFlags;
    }

private:
    int m_savedWidth = 0;
    int m_savedHeight = 0;
    uint32_t m_savedRenderFlags = 0;
};

// A camera with its own viewport, reset and then the viewport applied.
eCamera CameraWithViewport(int width, int height)
{
    eCamera camera;
    const eViewport viewport(0, 0, width, height);
    // Without adjusting, the frustum still fits the 1280 × 720 default. Tests call SetFOV,
    // SetOrtho or SetFrustum next to get one that suits the new viewport.
    camera.SetViewport(&viewport, false);
    return camera;
}

// At (10, 20, 5), looking along world -X, up +Z: right is world +Y.
mOCS TurnedFrame()
{
    // The basis takes right, forward and up, in that order.
    return mOCS(mVec3(10.0f, 20.0f, 5.0f), mBasis(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f)));
}

// Angles are in degrees. With heading and pitch at 0 the camera looks along world +Y with +Z up.
mOCS FrameAt(const mVec3& position, float heading = 0.0f, float pitch = 0.0f)
{
    mBasis basis;
    basis.SetHP(heading, pitch);
    return mOCS(position, basis);
}

void ExpectFOV(const eCamera& camera, float horizontal, float vertical)
{
    float h = 0.0f;
    float v = 0.0f;
    camera.GetFrustum().GetFOV(&h, &v);
    EXPECT_NEAR(h, horizontal, kAngleTolerance);
    EXPECT_NEAR(v, vertical, kAngleTolerance);
}

void ExpectOrtho(const eCamera& camera, float nearDist, float farDist, float left, float right, float top, float bottom)
{
    // A fatal failure leaves this helper but not the test that called it. GetOrtho, like SetOrtho,
    // gives top before bottom, so a box with y up has the larger value first.
    ASSERT_TRUE(camera.GetFrustum().IsOrtho());
    float n, f, l, r, t, b;
    camera.GetFrustum().GetOrtho(&n, &f, &l, &r, &t, &b);
    EXPECT_FLOAT_EQ(n, nearDist);
    EXPECT_FLOAT_EQ(f, farDist);
    EXPECT_FLOAT_EQ(l, left);
    EXPECT_FLOAT_EQ(r, right);
    EXPECT_FLOAT_EQ(t, top);
    EXPECT_FLOAT_EQ(b, bottom);
}

// Points are rows and multiply from the left, so the translation sits in the last row of a matrix
// and counts once w is 1.
mVec4 Times(const mVec4& row, const mMatrix4& m)
{
    mVec4 out;
    for (int j = 0; j < 4; ++j) {
        out[j] = row.x * m[0][j] + row.y * m[1][j] + row.z * m[2][j] + row.w * m[3][j];
    }
    return out;
}

// Returns clip coordinates before the division; callers divide by w themselves.
mVec4 Project(const eCamera& camera, const mVec3& world)
{
    mVec4 clip;
    camera.GetWorldToProjection().Xform(world, &clip);
    return clip;
}

mVec3 Velocity(const eCamera& camera)
{
    mVec3 velocity;
    camera.GetVelocity(&velocity);
    return velocity;
}

// -- Construction and defaults ------------------------------------------------------------

TEST_F(eCameraTest, ResetDefaultsWithoutConfiguration)
{
    eCamera camera;
    // A new camera counts as just cut, so its first placement gives no velocity, and its matrices
    // wait for the first read.
    EXPECT_EQ(camera.GetFlags(), uint32_t(eCamera::kCameraFlag_MatricesStale | eCamera::kCameraFlag_Cut));
    EXPECT_EQ(camera.GetViewport(), (eViewport {0, 0, 1280, 720}));
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.05f);
    // The camera has two far distances: 600 for the frustum that culls, and 2048 for the
    // projection matrix.
    EXPECT_FLOAT_EQ(camera.GetFar(), 600.0f);
    EXPECT_FLOAT_EQ(camera.GetProjectionFar(), 2048.0f);
    // 75 degrees lie across the longer side. The vertical angle is 2 × atan(tan(37.5°) × 720 /
    // 1280), about 46.69.
    ExpectFOV(camera, 75.0f, 46.692126f);
    EXPECT_FALSE(camera.GetFrustum().IsOrtho());
    EXPECT_EQ(camera.GetFOVScalar(), 1.0f);
    EXPECT_EQ(camera.GetCameraToWorld(), mOCS::Identity());

    eColor fogColor;
    // The −1 cannot be mistaken for a default, so the values checked below must have been written
    // by the call.
    float fogNear = -1.0f;
    float fogFar = -1.0f;
    camera.GetFogInfo(&fogColor, &fogNear, &fogFar);
    EXPECT_EQ(uint32_t(fogColor), 0xFFFFFFFFu);
    EXPECT_EQ(fogNear, 0.0f);
    EXPECT_EQ(fogFar, 1000.0f);
    EXPECT_EQ(camera.GetWeatherAlpha(), 1.0f);
    EXPECT_EQ(camera.GetMaterialOverride(), -1);
    EXPECT_EQ(camera.GetAmbient(), mVec3::Zero());
    EXPECT_EQ(Velocity(camera), mVec3::Zero());
    EXPECT_EQ(camera.GetAngularVelocity(), 0.0f);
    EXPECT_EQ(camera.GetWorld(), nullptr);
    EXPECT_EQ(camera.GetRoom(), nullptr);
    EXPECT_EQ(camera.GetRenderTarget(), cHandleT<eRenderTarget>());
    EXPECT_FALSE(camera.IsNearFadeDisabled());
    for (int slot = 0; slot < eCameraEffectMgr::kNumSlots; ++slot) {
        EXPECT_FALSE(camera.GetCameraEffectMgr().GetEntry(slot).enabled) << slot;
    }
}

TEST_F(eCameraTest, ResetRestoresTheDefaultsAfterUse)
{
    eCamera camera;
    const eViewport viewport(4, 5, 640, 480);
    camera.SetViewport(&viewport, false);
    camera.SetOrtho(10.0f);
    camera.SetFlags(eCamera::kCameraFlag_OrthoPixels | eCamera::kCameraFlag_NoNearFade, 0);
    // Ends the cut, so the move and turn on the next line give the camera a velocity and an
    // angular velocity for Reset to clear.
    camera.Update(0);
    camera.SetCameraToWorld(FrameAt(mVec3(1.0f, 2.0f, 3.0f), 40.0f), false);
    camera.SetFogInfo(5.0f, 50.0f, eColor(0x80112233u));
    camera.SetAmbient(eColor(0xFFFFFFFFu));
    camera.SetWeatherAlpha(0.25f);
    camera.SetMaterialOverride(3);
    camera.SetNearFar(1.0f, 2.0f, 3.0f);
    camera.GetCameraEffectMgr().EnableEffect(2, true, 0, cHandleT<eCameraEffect>());
    // Makes sure that the slot is on; otherwise finding it off after Reset would prove nothing.
    ASSERT_TRUE(camera.GetCameraEffectMgr().GetEntry(2).enabled);

    camera.Reset();

    // An untouched camera serves as the reference, so the comparison follows the defaults if they
    // change.
    const eCamera fresh;
    EXPECT_EQ(camera.GetFlags(), fresh.GetFlags());
    EXPECT_EQ(camera.GetViewport(), fresh.GetViewport());
    EXPECT_FALSE(camera.GetFrustum().IsOrtho());
    ExpectFOV(camera, 75.0f, 46.692126f);
    EXPECT_FLOAT_EQ(camera.GetProjectionFar(), 2048.0f);
    EXPECT_EQ(camera.GetCameraToWorld(), mOCS::Identity());
    EXPECT_EQ(Velocity(camera), mVec3::Zero());
    EXPECT_EQ(camera.GetAngularVelocity(), 0.0f);
    EXPECT_EQ(camera.GetAmbient(), mVec3::Zero());
    EXPECT_EQ(camera.GetWeatherAlpha(), 1.0f);
    EXPECT_EQ(camera.GetMaterialOverride(), -1);
    EXPECT_FALSE(camera.GetCameraEffectMgr().GetEntry(2).enabled);
    // Only the enabled flag goes: the slot's opacity stays.
    EXPECT_EQ(camera.GetCameraEffectMgr().GetEntry(2).opacity, 1.0f);
    // Both cameras derive their matrix in this comparison, which covers frame, frustum and
    // projection far at once.
    EXPECT_EQ(camera.GetWorldToProjection(), fresh.GetWorldToProjection());
}

TEST_F(eCameraTest, ResetTakesTheConfiguredFieldOfViewAndDistances)
{
    // The configuration comes first because the camera's constructor reads it.
    eConfigBase config(nullptr);
    SetProperty(config, "Horizontal FOV Initial", 60.0f);
    SetProperty(config, "Near Cull", 0.25f);
    SetProperty(config, "Far Cull", 500.0f);
    SetProperty(config, "Far Clip", 900.0f);

    eCamera camera;
    // 2 × atan(tan(30°) × 720 / 1280) is about 35.98 degrees. Far Cull becomes the frustum's far
    // distance and Far Clip the projection's.
    ExpectFOV(camera, 60.0f, 35.983398f);
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.25f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 500.0f);
    EXPECT_FLOAT_EQ(camera.GetProjectionFar(), 900.0f);
    EXPECT_NEAR(camera.GetFOVScalar(), 1.0f, kCameraTolerance);

    // The scalar is the horizontal angle over the configured one; orthographic gives 1.
    camera.SetFOV(90.0f, 0.25f, 500.0f);
    // 90 degrees over the configured 60.
    EXPECT_NEAR(camera.GetFOVScalar(), 1.5f, kCameraTolerance);
    camera.SetOrtho(20.0f);
    EXPECT_EQ(camera.GetFOVScalar(), 1.0f);
}

TEST_F(eCameraTest, CopiesKeepEveryField)
{
    eCamera camera;
    camera.SetCameraToWorld(TurnedFrame(), true);
    camera.SetFogInfo(1.0f, 2.0f, eColor(0x01020304u));
    camera.GetCameraEffectMgr().EnableEffect(5, true, 0, cHandleT<eCameraEffect>());
    // This read brings the matrices up to date before the copy, so the copy carries finished ones.
    const mMatrix4 projection = camera.GetWorldToProjection();

    const eCamera copy(camera);
    EXPECT_EQ(copy.GetCameraToWorld(), TurnedFrame());
    EXPECT_EQ(copy.GetWorldToProjection(), projection);
    EXPECT_TRUE(copy.GetCameraEffectMgr().GetEntry(5).enabled);
    eCamera assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetViewport(), camera.GetViewport());
    EXPECT_EQ(assigned.GetFlags(), camera.GetFlags());
    EXPECT_TRUE(assigned.GetCameraEffectMgr().GetEntry(5).enabled);
    eColor color;
    float fogNear, fogFar;
    assigned.GetFogInfo(&color, &fogNear, &fogFar);
    EXPECT_EQ(uint32_t(color), 0x01020304u);
}

TEST_F(eCameraTest, FlagsAndRenderFlags)
{
    eCamera camera;
    camera.SetFlags(eCamera::kCameraFlag_NoNearFade | eCamera::kCameraFlag_OrthoPixels, eCamera::kCameraFlag_Cut);
    // Three bits are left: the stale mark from construction and the two switched on here. The cut
    // bit has gone.
    EXPECT_EQ(camera.GetFlags(), 0x15u);
    EXPECT_TRUE(camera.IsNearFadeDisabled());
    // On wins over off here; for the render flags off wins.
    camera.SetFlags(0x01u, 0x11u);
    // The call asks for 0x01 on and 0x11 off. 0x01 is in both and stays, so just 0x10 goes: 0x15
    // becomes 0x05.
    EXPECT_EQ(camera.GetFlags(), 0x05u);

    // The flags are static, so this holds as long as every earlier test has put them back.
    EXPECT_EQ(eCamera::GetRenderFlags(), 0xFFFF1FFFu);
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_CollisionView, eCamera::kRender_StaticModel);
    // The collision view sets 0x2000 and the static models clear 0x0001, which turns 0x1FFF into
    // 0x3FFE in the low half.
    EXPECT_EQ(eCamera::GetRenderFlags(), 0xFFFF3FFEu);
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_Rooms, eCamera::kRender_Rooms);
    // The rooms bit is asked both on and off and the value does not move: it was clear before, so
    // a win for on would show here.
    EXPECT_EQ(eCamera::GetRenderFlags(), 0xFFFF3FFEu);
}

TEST_F(eCameraTest, SetAmbientTakesRedGreenBlueOverTwoFiftyFive)
{
    eCamera camera;
    // Red is 0x80, or 128 / 255; green is 0x40, or 64 / 255; blue is 0x20, or 32 / 255. The top
    // byte is 0 and has no part in the result.
    camera.SetAmbient(eColor(0x00804020u));
    EXPECT_NEAR(camera.GetAmbient().x, 0.50196f, 1e-5f);
    EXPECT_NEAR(camera.GetAmbient().y, 0.25098f, 1e-5f);
    EXPECT_NEAR(camera.GetAmbient().z, 0.12549f, 1e-5f);
}

// -- Field of view, near and far, orthographic zoom ----------------------------------------

TEST_F(eCameraTest, SetFOVSpansTheLongerSide)
{
    // The angle given goes to the longer side and the other follows from the ratio: 2 ×
    // atan(tan(45°) × 720 / 1280) is about 58.72. A square viewport has it both ways.
    const struct {
        int width;
        int height;
        float horizontal;
        float vertical;
    } cases[] = {
        {1280, 720, 90.0f, 58.715507f},
        {720, 1280, 58.715507f, 90.0f},
        {512, 512, 90.0f, 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        eCamera camera = CameraWithViewport(c.width, c.height);
        camera.SetFOV(90.0f, 0.5f, 250.0f);
        ExpectFOV(camera, c.horizontal, c.vertical);
        EXPECT_FLOAT_EQ(camera.GetNear(), 0.5f);
        EXPECT_FLOAT_EQ(camera.GetFar(), 250.0f);
        // The projection far is not SetFOV's.
        EXPECT_FLOAT_EQ(camera.GetProjectionFar(), 2048.0f);
    }
}

TEST_F(eCameraTest, SetNearFarKeepsTheSides)
{
    eCamera camera;
    camera.SetFOV(90.0f, 1.0f, 100.0f);
    camera.SetNearFar(0.1f, 500.0f, 3000.0f);
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.1f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 500.0f);
    EXPECT_FLOAT_EQ(camera.GetProjectionFar(), 3000.0f);
    float nearDist = 0.0f;
    float farDist = 0.0f;
    camera.GetNearFar(&nearDist, &farDist);
    EXPECT_FLOAT_EQ(nearDist, 0.1f);
    EXPECT_FLOAT_EQ(farDist, 500.0f);
    // The side planes pass through the eye, so the angles must not change when the near plane
    // moves from 1 to 0.1.
    ExpectFOV(camera, 90.0f, 58.715507f);
}

TEST_F(eCameraTest, SetOrthoSizesTheLongerSideOrThePixels)
{
    // A zoom of 16 spans the longer side: 1280 × 720 gives 16 × 9, so the halves are 8 and 4.5. In
    // pixel mode the 16 is ignored, the box has the viewport's size, and the zoom reads back as
    // 1280.
    const struct {
        int width;
        int height;
        bool pixels;
        float halfWidth;
        float halfHeight;
        float zoom;
    } cases[] = {
        {1280, 720, false, 8.0f, 4.5f, 16.0f},
        {720, 1280, false, 4.5f, 8.0f, 16.0f},
        {400, 400, false, 8.0f, 8.0f, 16.0f},
        {1280, 720, true, 640.0f, 360.0f, 1280.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.pixels ? " pixels" : ""));
        eCamera camera = CameraWithViewport(c.width, c.height);
        // SetOrtho takes no distances of its own; it keeps the near and far set here.
        camera.SetNearFar(2.0f, 90.0f, 1000.0f);
        if (c.pixels) {
            // The flag must be set before SetOrtho, which chooses the size of the box by it.
            camera.SetFlags(eCamera::kCameraFlag_OrthoPixels, 0);
        }
        camera.SetOrtho(16.0f);
        ExpectOrtho(camera, 2.0f, 90.0f, -c.halfWidth, c.halfWidth, c.halfHeight, -c.halfHeight);
        EXPECT_FLOAT_EQ(camera.GetOrthoZoom(), c.zoom);
    }
}

TEST_F(eCameraTest, SetViewportWithAdjustRefitsTheFrustum)
{
    const eViewport tall(0, 0, 720, 1280);

    eCamera perspective = CameraWithViewport(1280, 720);
    perspective.SetFOV(90.0f, 1.0f, 100.0f);
    perspective.SetViewport(&tall, true);
    // The 90 degrees move to the side that is now longer instead of staying horizontal.
    ExpectFOV(perspective, 58.715507f, 90.0f);
    EXPECT_FLOAT_EQ(perspective.GetNear(), 1.0f);
    EXPECT_FLOAT_EQ(perspective.GetFar(), 100.0f);

    eCamera ortho = CameraWithViewport(1280, 720);
    ortho.SetNearFar(1.0f, 100.0f, 1000.0f);
    ortho.SetOrtho(16.0f);
    ortho.SetViewport(&tall, true);
    // The zoom of 16 now spans the height: 16 × 720 / 1280 = 9 across, 4.5 to each side.
    ExpectOrtho(ortho, 1.0f, 100.0f, -4.5f, 4.5f, 8.0f, -8.0f);

    // Without adjust the frustum stays; null is the whole back buffer.
    eCamera kept = CameraWithViewport(1280, 720);
    kept.SetFOV(90.0f, 1.0f, 100.0f);
    kept.SetViewport(&tall, false);
    ExpectFOV(kept, 90.0f, 58.715507f);
    kept.SetViewport(nullptr, false);
    EXPECT_EQ(kept.GetViewport(), (eViewport {0, 0, 1280, 720}));
}

// -- Frames, world frustum and motion ----------------------------------------------------

TEST_F(eCameraTest, WorldFrustumFollowsTheFrame)
{
    eCamera camera = CameraWithViewport(512, 512);
    camera.SetFOV(90.0f, 1.0f, 100.0f);
    camera.SetCameraToWorld(TurnedFrame(), true);

    const mFrustum& world = camera.GetWorldFrustum();
    // Normals point into the frustum, and a plane's offset is its normal times a point on it. The
    // near plane is at x = 10 − 1 = 9 with normal −X, so −9; the far plane is at x = −90 with
    // normal +X, so −90.
    EXPECT_TRUE(Near(world[mFrustum::mFrustumPlane_Near], mPlane(-1.0f, 0.0f, 0.0f, -9.0f), kCameraTolerance));
    EXPECT_TRUE(Near(world[mFrustum::mFrustumPlane_Far], mPlane(1.0f, 0.0f, 0.0f, -90.0f), kCameraTolerance));
    // Ahead along -X passes every plane; behind fails.
    const mVec3 ahead(0.0f, 20.0f, 5.0f);
    const mVec3 behind(20.0f, 20.0f, 5.0f);
    for (int i = 0; i < mFrustum::mFrustumPlane_Count; ++i) {
        EXPECT_GE(world[i].Distance(ahead), 0.0f) << i;
    }
    EXPECT_LT(world[mFrustum::mFrustumPlane_Near].Distance(behind), 0.0f);

    // A new frustum is carried by the current frame.
    mFrustum box;
    box.SetOrtho(0.0f, 1.0f, -2.0f, 2.0f, 3.0f, -3.0f);
    camera.SetFrustum(box);
    // The left side lies 2 to the left of y = 20, at y = 18, and its normal points right along +Y.
    EXPECT_TRUE(Near(camera.GetWorldFrustum()[mFrustum::mFrustumPlane_Left], mPlane(0.0f, 1.0f, 0.0f, 18.0f),
                     kCameraTolerance));
}

TEST_F(eCameraTest, VelocitySmoothsTheStepsBetweenCuts)
{
    eCamera camera;
    camera.Update(0);
    const mVec3 step(1.0f, -2.0f, 4.0f);
    camera.SetCameraToWorld(FrameAt(step), false);
    // Each step adds a fifth of itself to four fifths of the old velocity: from rest, 0.2 × (1,
    // −2, 4).
    EXPECT_TRUE(Near(Velocity(camera), mVec3(0.2f, -0.4f, 0.8f), kCameraTolerance));
    camera.Update(0);
    mVec3 twice;
    twice.Scale(step, 2.0f);
    // Twice the step from the origin, so the second move has the same length as the first. The
    // result is 0.8 × 0.2 + 0.2 = 0.36 of the step.
    camera.SetCameraToWorld(FrameAt(twice), false);
    EXPECT_TRUE(Near(Velocity(camera), mVec3(0.36f, -0.72f, 1.44f), kCameraTolerance));
}

TEST_F(eCameraTest, CutHoldsUntilUpdate)
{
    eCamera camera;
    camera.Update(0);
    camera.SetCameraToWorld(FrameAt(mVec3(5.0f, 0.0f, 0.0f)), false);
    // Guards the zero checks below, which would prove nothing had the camera been at rest.
    ASSERT_NE(Velocity(camera), mVec3::Zero());

    camera.SetCameraToWorld(FrameAt(mVec3(100.0f, 0.0f, 0.0f), 90.0f), true);
    EXPECT_NE(camera.GetFlags() & eCamera::kCameraFlag_Cut, 0u);
    // A move and a turn without a cut of their own, but the earlier cut still holds until Update
    // and suppresses both.
    camera.SetCameraToWorld(FrameAt(mVec3(110.0f, 0.0f, 0.0f), 0.0f), false);
    EXPECT_EQ(Velocity(camera), mVec3::Zero());
    EXPECT_EQ(camera.GetAngularVelocity(), 0.0f);
    EXPECT_NE(camera.GetFlags() & eCamera::kCameraFlag_Cut, 0u);

    camera.Update(0);
    EXPECT_EQ(camera.GetFlags() & eCamera::kCameraFlag_Cut, 0u);
    camera.SetCameraToWorld(FrameAt(mVec3(120.0f, 0.0f, 0.0f)), false);
    // The step is counted from 110, the last place set during the cut, and the velocity starts
    // again from zero: 0.2 × 10 = 2.
    EXPECT_TRUE(Near(Velocity(camera), mVec3(2.0f, 0.0f, 0.0f), kCameraTolerance));
}

TEST_F(eCameraTest, AngularVelocitySmoothsTheTurnOfTheViewingDirection)
{
    eCamera camera;
    camera.Update(0);
    camera.SetCameraToWorld(FrameAt(mVec3::Zero(), 90.0f), false);
    // Angles are smoothed faster than positions: three quarters of the new turn and a quarter of
    // the old value. 0.75 × 90 = 67.5, then 0.25 × 67.5 + 0.75 × 90 = 84.375.
    EXPECT_NEAR(camera.GetAngularVelocity(), 67.5f, kAngleTolerance);
    camera.SetCameraToWorld(FrameAt(mVec3::Zero(), 180.0f), false);
    EXPECT_NEAR(camera.GetAngularVelocity(), 84.375f, kAngleTolerance);
    // Pitch turns the view; roll alone does not.
    camera.SetCameraToWorld(FrameAt(mVec3::Zero(), 180.0f, 30.0f), false);
    // 0.25 × 84.375 + 0.75 × 30.
    EXPECT_NEAR(camera.GetAngularVelocity(), 43.59375f, kAngleTolerance);
    mBasis rolled;
    rolled.SetHPR(180.0f, 30.0f, 45.0f);
    // Heading and pitch stay the same, so the new turn is 0 and a quarter of the old value
    // remains: 43.59375 / 4.
    camera.SetCameraToWorld(mOCS(mVec3::Zero(), rolled), false);
    // The directions agree to rounding, which acos magnifies near 1.
    EXPECT_NEAR(camera.GetAngularVelocity(), 10.8984375f, 0.05f);
}

TEST_F(eCameraTest, DistancesAreZeroForAnOrthographicCamera)
{
    eConfigBase config(nullptr);
    // The configured angle sets the scalar behind GetFOVDistanceTo: a 90 degree view gives 90 / 60
    // = 1.5.
    SetProperty(config, "Horizontal FOV Initial", 60.0f);
    eCamera camera = CameraWithViewport(512, 512);
    camera.SetFOV(90.0f, 1.0f, 100.0f);
    camera.SetCameraToWorld(FrameAt(mVec3(1.0f, 2.0f, 3.0f)), true);
    const mVec3 point(4.0f, 6.0f, 3.0f);
    // The offset is (3, 4, 0), so the distance is 5, and 5 × 1.5 = 7.5.
    EXPECT_FLOAT_EQ(camera.GetDistanceTo(point), 5.0f);
    EXPECT_NEAR(camera.GetFOVDistanceTo(point), 7.5f, kCameraTolerance);
    camera.SetOrtho(10.0f);
    EXPECT_EQ(camera.GetDistanceTo(point), 0.0f);
    EXPECT_EQ(camera.GetFOVDistanceTo(point), 0.0f);
}

// -- Matrices -------------------------------------------------------------------------------

TEST_F(eCameraTest, PerspectiveProjectionReachesTheProjectionFar)
{
    mFrustum frustum;
    // An off-centre frustum, with left −1, right 3, top 2 and bottom −1, so that the terms that
    // are zero for a centred one are tested too.
    frustum.SetPerspective(1.0f, 100.0f, -1.0f, 3.0f, 2.0f, -1.0f);
    mMatrix4 projection;
    eCamera::GetProjection(frustum, &projection);
    // The scales are 2 / 4 and 2 / 3, the shifts (3 − 1) / 4 and (2 − 1) / 3. Depth uses −far /
    // (far − near) = −100 / 99, and the −1 puts the distance ahead into w.
    const mMatrix4 expected(mVec4(0.5f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, 2.0f / 3.0f, 0.0f, 0.0f),
                            mVec4(0.5f, 1.0f / 3.0f, -100.0f / 99.0f, -1.0f), mVec4(0.0f, 0.0f, -100.0f / 99.0f, 0.0f));
    EXPECT_TRUE(Near(projection, expected, kCameraTolerance));

    // The camera's matrix takes the projection far for the far plane.
    eCamera camera;
    camera.SetFrustum(frustum);
    // The frustum's far stays at 100 and the projection's becomes 1000; the matrix below must show
    // 1000 / 999, not 100 / 99.
    camera.SetNearFar(1.0f, 100.0f, 1000.0f);
    const mMatrix4& m = camera.GetCameraToProjection();
    EXPECT_NEAR(m[2][2], -1000.0f / 999.0f, kCameraTolerance);
    EXPECT_NEAR(m[3][2], -1000.0f / 999.0f, kCameraTolerance);
    // Depth 0 on the near plane, 1 at the projection far.
    const mVec4 atNear = Times(mVec4(0.0f, 0.0f, -1.0f, 1.0f), m);
    const mVec4 atFar = Times(mVec4(0.0f, 0.0f, -1000.0f, 1.0f), m);
    EXPECT_NEAR(atNear.z / atNear.w, 0.0f, kCameraTolerance);
    EXPECT_NEAR(atFar.z / atFar.w, 1.0f, kCameraTolerance);
}

TEST_F(eCameraTest, OrthographicProjectionKeepsTheFrustumFar)
{
    mFrustum frustum;
    frustum.SetOrtho(2.0f, 10.0f, -4.0f, 4.0f, 3.0f, -1.0f);
    // The scales are 2 / 8, 2 / 4 and −1 / 8. The last row centres the box: −(3 − 1) / 4
    // vertically and −2 / 8 in depth. All of these are exact in binary, so the matrices are
    // compared without a tolerance.
    const mMatrix4 expected(mVec4(0.25f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, 0.5f, 0.0f, 0.0f),
                            mVec4(0.0f, 0.0f, -0.125f, 0.0f), mVec4(0.0f, -0.5f, -0.25f, 1.0f));
    mMatrix4 projection;
    eCamera::GetProjection(frustum, &projection);
    EXPECT_EQ(projection, expected);

    eCamera camera;
    camera.SetFrustum(frustum);
    // The 1000 must have no effect here. Used as the far plane, it would make the depth scale −1 /
    // 998 instead of −1 / 8.
    camera.SetNearFar(2.0f, 10.0f, 1000.0f);
    EXPECT_EQ(camera.GetCameraToProjection(), expected);
}

TEST_F(eCameraTest, WorldToCameraTurnsForwardIntoMinusZ)
{
    // The rows show where the world axes go: X to camera +Z, since forward is −X, Y to +X, and Z
    // to +Y. The last row is the camera's position, negated and carried the same way: (−20, −5,
    // −10).
    const mMatrix4 expected(mVec4(0.0f, 0.0f, 1.0f, 0.0f), mVec4(1.0f, 0.0f, 0.0f, 0.0f),
                            mVec4(0.0f, 1.0f, 0.0f, 0.0f), mVec4(-20.0f, -5.0f, -10.0f, 1.0f));
    mMatrix4 worldToProjection;
    mMatrix4 worldToCamera;
    // With an identity projection the two outputs must be the same matrix.
    eCamera::CalculateWorldToCamera(TurnedFrame(), mMatrix4::Identity(), &worldToProjection, &worldToCamera);
    EXPECT_TRUE(Near(worldToCamera, expected, 0.0f));
    EXPECT_TRUE(Near(worldToProjection, expected, 0.0f));

    // The camera's own matrices: the world point one ahead on the near plane's centre is
    // at depth 0; one to the right and one up at the edges of a 90-degree view.
    eCamera camera = CameraWithViewport(512, 512);
    camera.SetFOV(90.0f, 1.0f, 100.0f);
    camera.SetCameraToWorld(TurnedFrame(), true);
    EXPECT_TRUE(Near(camera.GetWorldToCamera(), expected, 0.0f));
    mMatrix4 product;
    // World to camera stands first and the projection second, the order that row vectors need.
    product.Xform(expected, camera.GetCameraToProjection());
    EXPECT_TRUE(Near(camera.GetWorldToProjection(), product, kCameraTolerance));
    const mVec4 centre = Project(camera, mVec3(9.0f, 20.0f, 5.0f));
    const mVec4 right = Project(camera, mVec3(9.0f, 21.0f, 5.0f));
    const mVec4 up = Project(camera, mVec3(9.0f, 20.0f, 6.0f));
    EXPECT_NEAR(centre.z / centre.w, 0.0f, kCameraTolerance);
    EXPECT_NEAR(right.x / right.w, 1.0f, kCameraTolerance);
    EXPECT_NEAR(up.y / up.w, 1.0f, kCameraTolerance);
}

TEST_F(eCameraTest, MatricesAreDerivedOnFirstReadAfterEachChange)
{
    const eViewport wide(0, 0, 1000, 500);
    // Each entry changes the frame or the frustum in one way. The lambdas capture nothing, so they
    // convert to the plain function pointer in the table.
    const struct {
        const char* change;
        void (*apply)(eCamera&);
    } changes[] = {
        {"SetCameraToWorld", [](eCamera& c) { c.SetCameraToWorld(TurnedFrame(), false); }},
        {"SetFrustum", [](eCamera& c) {
             mFrustum frustum;
             frustum.SetFOV(30.0f, 20.0f, 1.0f, 50.0f);
             c.SetFrustum(frustum);
         }},
        {"SetFOV", [](eCamera& c) { c.SetFOV(40.0f, 1.0f, 100.0f); }},
        {"SetNearFar", [](eCamera& c) { c.SetNearFar(2.0f, 50.0f, 60.0f); }},
        {"SetOrtho", [](eCamera& c) { c.SetOrtho(30.0f); }},
        {"SetViewport adjusting", [](eCamera& c) {
             const eViewport tall(0, 0, 300, 900);
             c.SetViewport(&tall, true);
         }},
        {"MakeOrtho", [](eCamera& c) { c.MakeOrtho(nullptr); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        eCamera camera;
        camera.SetViewport(&wide, false);
        camera.SetCameraToWorld(FrameAt(mVec3(1.0f, 2.0f, 3.0f), 10.0f), true);
        // The read clears the stale flag, so finding it set after the change can be put down to
        // that change.
        const mMatrix4 before = camera.GetWorldToProjection();
        EXPECT_EQ(camera.GetFlags() & eCamera::kCameraFlag_MatricesStale, 0u);

        c.apply(camera);
        EXPECT_NE(camera.GetFlags() & eCamera::kCameraFlag_MatricesStale, 0u);
        // Read through a const camera, as the draw passes hold it.
        const eCamera& reader = camera;
        // The const getter has to derive the matrices itself and clear the flag; a reader makes no
        // separate call to update them.
        EXPECT_NE(reader.GetWorldToProjection(), before);
        EXPECT_EQ(camera.GetFlags() & eCamera::kCameraFlag_MatricesStale, 0u);

        mMatrix4 projection;
        mFrustum projected = camera.GetFrustum();
        if (!projected.IsOrtho()) {
            // Does by hand what the camera does: a perspective matrix reaches to the projection
            // far, an orthographic one keeps the frustum's own. The offset is negative because the
            // far plane's normal points back at the eye.
            projected[mFrustum::mFrustumPlane_Far].SetOffset(-camera.GetProjectionFar());
        }
        eCamera::GetProjection(projected, &projection);
        mMatrix4 worldToProjection;
        mMatrix4 worldToCamera;
        eCamera::CalculateWorldToCamera(camera.GetCameraToWorld(), projection, &worldToProjection, &worldToCamera);
        // The same functions run on the same input, so the results must match exactly.
        EXPECT_EQ(reader.GetCameraToProjection(), projection);
        EXPECT_EQ(reader.GetWorldToProjection(), worldToProjection);
        EXPECT_EQ(reader.GetWorldToCamera(), worldToCamera);
    }
}

TEST_F(eCameraTest, UnchangedSettersLeaveTheMatricesCurrent)
{
    eCamera camera;
    // Read for its side effect: it clears the stale flag, which none of the calls below may set
    // again.
    camera.GetWorldToProjection();
    camera.SetFogInfo(1.0f, 2.0f, eColor(0u));
    camera.SetAmbient(eColor(0xFF00FF00u));
    camera.SetWeatherAlpha(0.5f);
    camera.Update(0);
    EXPECT_EQ(camera.GetFlags() & eCamera::kCameraFlag_MatricesStale, 0u);
}

// -- Interface camera -----------------------------------------------------------------------

TEST_F(eCameraTest, MakeOrthoBuildsAPixelViewOfTheSource)
{
    eCamera source;
    const eViewport viewport(10, 20, 800, 600);
    source.SetViewport(&viewport, false);
    // Ends the cut, so the source has a velocity and no cut flag. The zero velocity and the cut
    // found on the new camera must then come from MakeOrtho.
    source.Update(0);
    source.SetCameraToWorld(TurnedFrame(), false);
    source.SetFogInfo(3.0f, 30.0f, eColor(0x11223344u));
    source.SetMaterialOverride(2);

    eCamera ortho;
    ortho.MakeOrtho(&source);
    // Half of 800 × 600 each way, so one unit is one pixel, with depth from 0 to 1.
    ExpectOrtho(ortho, 0.0f, 1.0f, -400.0f, 400.0f, 300.0f, -300.0f);
    EXPECT_EQ(ortho.GetCameraToWorld(), mOCS::Identity());
    EXPECT_NE(ortho.GetFlags() & eCamera::kCameraFlag_Cut, 0u);
    EXPECT_EQ(Velocity(ortho), mVec3::Zero());
    EXPECT_EQ(ortho.GetViewport(), viewport);
    EXPECT_EQ(ortho.GetMaterialOverride(), 2);
    eColor color;
    float fogNear, fogFar;
    ortho.GetFogInfo(&color, &fogNear, &fogFar);
    EXPECT_EQ(uint32_t(color), 0x11223344u);
    // Pixels from the viewport's centre, y up.
    mVec3 screen;
    // The frame is the identity: world x goes right, z goes up, and y is the depth, which with
    // near 0 and far 1 comes back unchanged as 0.5.
    EXPECT_TRUE(ortho.XformWorldToScreen(mVec3(-200.0f, 0.5f, 150.0f), &screen, 800, 600));
    EXPECT_TRUE(Near(screen, mVec3(-200.0f, 150.0f, 0.5f), 1e-4f));

    // Without a source the camera itself.
    source.MakeOrtho(nullptr);
    // The source keeps its own 800 × 600 viewport, so it ends up with the same box.
    ExpectOrtho(source, 0.0f, 1.0f, -400.0f, 400.0f, 300.0f, -300.0f);
}

TEST_F(eCameraTest, MakeOrthoTakesTheConfiguredFixedResolution)
{
    eConfigBase config(nullptr);
    SetProperty(config, "Fixed Resolution", int32_t(eConfigBase::k640x480));
    // Without fixed resolution the box is the viewport. With it, 640 × 480 gives halves of 320 and
    // 240. Keeping the aspect holds the height and widens to 480 × 1280 / 720, cut to 853, so
    // 426.5 a side. The pixel flag overrides the configuration.
    const struct {
        bool enabled;
        bool preserveAspect;
        bool pixels;
        float halfWidth;
        float halfHeight;
    } cases[] = {
        {false, false, false, 640.0f, 360.0f},
        {true, false, false, 320.0f, 240.0f},
        {true, true, false, 426.5f, 240.0f},
        {true, true, true, 640.0f, 360.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.preserveAspect << c.pixels);
        // The configuration outlives each pass, so both properties are written every time.
        SetProperty(config, "Fixed Resolution Enabled", c.enabled);
        SetProperty(config, "Preserve Aspect", c.preserveAspect);
        eCamera camera;
        if (c.pixels) {
            camera.SetFlags(eCamera::kCameraFlag_OrthoPixels, 0);
        }
        camera.MakeOrtho(nullptr);
        ExpectOrtho(camera, 0.0f, 1.0f, -c.halfWidth, c.halfWidth, c.halfHeight, -c.halfHeight);
        // No size given: the interface camera's.
        mVec3 screen;
        camera.XformWorldToScreen(mVec3(c.halfWidth, 0.5f, 0.0f), &screen, -1, -1);
        EXPECT_NEAR(screen.x, c.halfWidth, kCameraTolerance);
    }
}

TEST_F(eCameraTest, OrthoRectIsTheFrustumOrTheRestrictedFixedResolution)
{
    eCamera camera = CameraWithViewport(1280, 640);
    camera.SetOrtho(16.0f);
    eRect rect;
    camera.GetOrthoRect(&rect);
    // The rectangle is its lowest corner and its size: 16 wide and 16 × 640 / 1280 = 8 high,
    // centred on 0.
    EXPECT_EQ(rect, eRect(-8.0f, -4.0f, 16.0f, 8.0f));

    eConfigBase config(nullptr);
    SetProperty(config, "Fixed Resolution", int32_t(eConfigBase::k640x480));
    SetProperty(config, "Fixed Resolution Enabled", true);
    SetProperty(config, "Preserve Aspect", true);
    SetProperty(config, "Restrict Anchor", true);
    // The camera existed before the configuration, so the properties are read at the call. The
    // full 640 × 480 is used and not widened to the 2:1 viewport, although the aspect is to be
    // preserved.
    camera.GetOrthoRect(&rect);
    EXPECT_EQ(rect, eRect(-320.0f, -240.0f, 640.0f, 480.0f));
    SetProperty(config, "Restrict Anchor", false);
    camera.GetOrthoRect(&rect);
    EXPECT_EQ(rect, eRect(-8.0f, -4.0f, 16.0f, 8.0f));
}

// -- Screen conversions -------------------------------------------------------------------

TEST_F(eCameraTest, WorldToScreenIsInPixelsFromTheCentre)
{
    eCamera camera = CameraWithViewport(512, 512);
    camera.SetFOV(90.0f, 1.0f, 100.0f);
    camera.SetNearFar(1.0f, 100.0f, 1000.0f);
    camera.SetCameraToWorld(TurnedFrame(), true);

    // The second point is 4 ahead, 2 right and 1 down; at 90 degrees that is 2 / 4 × 256 = 128 and
    // −1 / 4 × 256 = −64. The third is 5 right, so 320 lies past the edge at 256; its position is
    // still written.
    const struct {
        const char* what;
        mVec3 world;
        bool onScreen;
        float x;
        float y;
    } cases[] = {
        {"ahead", mVec3(0.0f, 20.0f, 5.0f), true, 0.0f, 0.0f},
        {"half right, quarter down", mVec3(6.0f, 22.0f, 4.0f), true, 128.0f, -64.0f},
        {"beyond the right edge", mVec3(6.0f, 25.0f, 5.0f), false, 320.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mVec3 screen;
        EXPECT_EQ(camera.XformWorldToScreen(c.world, &screen, 512, 512), c.onScreen);
        EXPECT_NEAR(screen.x, c.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.y, 1e-3f);
    }
    // The depth stays undivided: distance 10 with near 1 and projection far 1000.
    mVec3 screen;
    camera.XformWorldToScreen(mVec3(0.0f, 20.0f, 5.0f), &screen, 512, 512);
    // The clip depth is (10 − 1) × 1000 / 999. Divided by w, which is 10, it would lie between 0
    // and 1.
    EXPECT_NEAR(screen.z, 9000.0f / 999.0f, 1e-4f);
    // Behind the camera, whatever lands in the rectangle.
    EXPECT_FALSE(camera.XformWorldToScreen(mVec3(20.0f, 20.0f, 5.0f), &screen, 512, 512));
    // A size given by the caller scales the result.
    camera.XformWorldToScreen(mVec3(6.0f, 22.0f, 4.0f), &screen, 1024, 256);
    // The same point at 1024 × 256: half of 512 and a quarter of 128.
    EXPECT_NEAR(screen.x, 256.0f, 1e-3f);
    EXPECT_NEAR(screen.y, -32.0f, 1e-3f);
}

TEST_F(eCameraTest, WorldToScreenCountsTheEdgeAsOnScreen)
{
    eCamera camera = CameraWithViewport(1024, 512);
    camera.SetFlags(eCamera::kCameraFlag_OrthoPixels, 0);
    // In pixel mode the zoom is not used, so 0 does no harm. The camera is at the identity, so x
    // and z are pixels from the centre and y is the depth.
    camera.SetOrtho(0.0f);
    mVec3 screen;
    EXPECT_TRUE(camera.XformWorldToScreen(mVec3(512.0f, 5.0f, 256.0f), &screen, 1024, 512));
    EXPECT_EQ(screen.x, 512.0f);
    EXPECT_EQ(screen.y, 256.0f);
    EXPECT_TRUE(camera.XformWorldToScreen(mVec3(-512.0f, 5.0f, -256.0f), &screen, 1024, 512));
    // One pixel past the right edge, and on the next line one below the bottom; the points exactly
    // on the edges passed.
    EXPECT_FALSE(camera.XformWorldToScreen(mVec3(513.0f, 5.0f, 0.0f), &screen, 1024, 512));
    EXPECT_FALSE(camera.XformWorldToScreen(mVec3(0.0f, 5.0f, -257.0f), &screen, 1024, 512));
}

TEST_F(eCameraTest, ScreenToWorldIsOnTheNearPlane)
{
    // The near plane is 2 ahead, at x = 8, and at 90 degrees reaches 2 to each side. Pixel −128 of
    // 256 gives −1, so y = 19, and −64 gives −0.5, so z = 4.5.
    const struct {
        const char* what;
        int width;
        int height;
        mVec2 screen;
        mVec3 world; // from TurnedFrame: right is +Y, forward -X, up +Z
    } cases[] = {
        {"centre", 512, 512, mVec2(0.0f, 0.0f), mVec3(8.0f, 20.0f, 5.0f)},
        {"right edge", 512, 512, mVec2(256.0f, 0.0f), mVec3(8.0f, 22.0f, 5.0f)},
        {"lower left", 512, 512, mVec2(-128.0f, -64.0f), mVec3(8.0f, 19.0f, 4.5f)},
        // Whole halves: 257 pixels wide counts 128 to the side.
        {"odd width", 257, 257, mVec2(128.0f, 0.0f), mVec3(8.0f, 22.0f, 5.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eCamera camera = CameraWithViewport(c.width, c.height);
        camera.SetFOV(90.0f, 2.0f, 100.0f);
        camera.SetCameraToWorld(TurnedFrame(), true);
        mVec3 world;
        camera.XformScreenToWorld(c.screen, &world);
        EXPECT_TRUE(Near(world, c.world, 1e-5f));
    }

    eCamera ortho = CameraWithViewport(800, 600);
    mFrustum box;
    box.SetOrtho(2.0f, 10.0f, -4.0f, 4.0f, 3.0f, -3.0f);
    ortho.SetFrustum(box);
    ortho.SetCameraToWorld(TurnedFrame(), true);
    mVec3 world;
    ortho.XformScreenToWorld(mVec2(100.0f, 150.0f), &world);
    // The box, not an angle, sets the scale: 100 / 400 × 4 = 1 to the right and 150 / 300 × 3 =
    // 1.5 up, on the near plane 2 ahead.
    EXPECT_TRUE(Near(world, mVec3(8.0f, 21.0f, 6.5f), kCameraTolerance));
}

// -- Texture projection ---------------------------------------------------------------------

// u/w and v/w of a camera-space point of the viewer.
mVec2 TextureCoordinates(const mMatrix4& texture, const mVec3& cameraSpace)
{
    // The division by w is what makes the projected texture shrink with distance. The orthographic
    // test has w = 1 and does without it.
    const mVec4 t = Times(mVec4(cameraSpace.x, cameraSpace.y, cameraSpace.z, 1.0f), texture);
    return mVec2(t.x / t.w, t.y / t.w);
}

TEST_F(eCameraTest, TextureProjectionPerspective)
{
    mFrustum frustum;
    frustum.SetFOV(90.0f, 90.0f, 1.0f, 100.0f);
    mMatrix4 texture;
    mMatrix4 projection;
    eCamera::MakeTextureProjectionMatrix(&texture, &projection, mOCS::Identity(), mOCS::Identity(), frustum, false);

    // The frustum's far distance does not appear: depth and w are both the distance ahead, so
    // depth over w is 1 everywhere.
    const mMatrix4 expectedProjection(mVec4(1.0f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, 1.0f, 0.0f, 0.0f),
                                      mVec4(0.0f, 0.0f, -1.0f, -1.0f), mVec4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(projection, expectedProjection, kCameraTolerance));
    // Viewer and projector in one place: the projection followed by the texture bias.
    const mMatrix4 expectedTexture(mVec4(0.5f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, -0.5f, 0.0f, 0.0f),
                                   mVec4(-0.5f, -0.5f, -1.0f, -1.0f), mVec4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(texture, expectedTexture, kCameraTolerance));

    // A viewer elsewhere: its camera-space points land where the projector sees them.
    const mOCS viewer = TurnedFrame();
    const mOCS projector = FrameAt(mVec3(0.0f, -5.0f, 0.0f));
    eCamera::MakeTextureProjectionMatrix(&texture, &projection, viewer, projector, frustum, false);
    mMatrix4 viewerToProjection;
    mMatrix4 worldToViewer;
    // Just the second output is used, to bring the world points below into the viewer's camera
    // space.
    eCamera::CalculateWorldToCamera(viewer, mMatrix4::Identity(), &viewerToProjection, &worldToViewer);
    // The projector is at y = −5 and looks along +Y. The third point is 10 ahead, 5 left and 10
    // up, so u = 0.5 − 0.25 and v = 0. The last is 20 ahead and 10 down, so v = 0.5 + 0.25.
    const struct {
        mVec3 world;
        mVec2 uv;
    } cases[] = {
        {mVec3(0.0f, 5.0f, 0.0f), mVec2(0.5f, 0.5f)},
        {mVec3(10.0f, 5.0f, 0.0f), mVec2(1.0f, 0.5f)},
        {mVec3(-5.0f, 5.0f, 10.0f), mVec2(0.25f, 0.0f)},
        {mVec3(0.0f, 15.0f, -10.0f), mVec2(0.5f, 0.75f)},
    };
    for (const auto& c : cases) {
        mVec4 cameraSpace;
        worldToViewer.Xform(c.world, &cameraSpace);
        EXPECT_TRUE(Near(TextureCoordinates(texture, mVec3(cameraSpace.x, cameraSpace.y, cameraSpace.z)), c.uv,
                         kCameraTolerance))
            << c.world.x << " " << c.world.y << " " << c.world.z;
    }
}

TEST_F(eCameraTest, TextureProjectionOrthographic)
{
    mFrustum frustum;
    frustum.SetOrtho(0.0f, 10.0f, -2.0f, 2.0f, 1.0f, -1.0f);
    mMatrix4 texture;
    mMatrix4 projection;
    const mOCS projector = FrameAt(mVec3(3.0f, 0.0f, 0.0f));
    eCamera::MakeTextureProjectionMatrix(&texture, &projection, mOCS::Identity(), projector, frustum, true);

    // The scales are 2 / 4 and 2 / 2. The depth scale is −1 and not −1 / 10, so the far distance
    // of 10 is left out here too.
    const mMatrix4 expectedProjection(mVec4(0.5f, 0.0f, 0.0f, 0.0f), mVec4(0.0f, 1.0f, 0.0f, 0.0f),
                                      mVec4(0.0f, 0.0f, -1.0f, 0.0f), mVec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(projection, expectedProjection);
    for (int row = 0; row < 4; ++row) {
        // The third column is zero but for a 1 in the last row, so every point gets a texture z of
        // 1, whatever its depth.
        EXPECT_EQ(texture[row][2], row == 3 ? 1.0f : 0.0f) << row;
    }

    // Camera space of the identity viewer: world (x, y, z) is (x, z, -y).
    const struct {
        mVec3 cameraSpace;
        mVec2 uv;
    } cases[] = {
        {mVec3(3.0f, 0.5f, -7.0f), mVec2(0.5f, 0.25f)},
        {mVec3(5.0f, -1.0f, -7.0f), mVec2(1.0f, 1.0f)},
        {mVec3(1.0f, 1.0f, -2.0f), mVec2(0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        const mVec4 t = Times(mVec4(c.cameraSpace.x, c.cameraSpace.y, c.cameraSpace.z, 1.0f), texture);
        EXPECT_NEAR(t.w, 1.0f, kCameraTolerance);
        EXPECT_TRUE(Near(mVec2(t.x, t.y), c.uv, kCameraTolerance)) << c.cameraSpace.x << " " << c.cameraSpace.y;
        EXPECT_EQ(t.z, 1.0f);
    }
}

} // namespace
