// Entity Screen Value: the projected position in the middle of the view and behind the
// camera, the event's temporaries, the apparent size (and none from no distance), the
// offset and the lead of a moving entity, the radius without a camera, what does not
// resolve, and the text.

#include "EntityValueTestSupport.h"
#include "camera/CameraReferenceTestSupport.h"

#include "gcKernel/value/gcValEntityScreenValue.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Screen = gcValEntityScreenValue;

// The camera of viewport 2 at the origin looking along +y, 90 degrees across a 1280 by 720
// view; the entity 10 ahead of it.
class gcValEntityScreenValueTest : public CameraReferenceTest {
protected:
    gcValEntityScreenValueTest()
    {
        eCamera& view = Camera(1)->GetEngineCamera();
        eViewport viewport;
        viewport.width = 1280;
        viewport.height = 720;
        view.SetViewport(&viewport, false);
        view.SetFOV(90.0f, 0.5f, 600.0f);
        view.SetCameraToWorld(mOCS::Identity(), true);
        m_value.GetEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_entity)));
        m_value.GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
        Place(mVec3(0.0f, 10.0f, 0.0f));
    }
    ~gcValEntityScreenValueTest() override { m_entity->GetModel().RemoveFromWorld(); }

    gcEntity* InWorld(gcEntity* entity)
    {
        entity->AddToWorld(&m_world);
        return entity;
    }
    void Place(const mVec3& position) { m_entity->GetModel().SetLocalToWorld(PlacedFrame(position)); }
    float Read(Screen::eValue value)
    {
        m_value.SetValue(value);
        return m_value.Evaluate();
    }

    eWorld m_world;
    gcEntity* const m_entity = InWorld(m_scope.MakeEntity(m_scope.MakeTemplate("Hydrant"), "Hydrant01"));
    Screen m_value {nullptr};
    const tInitiatorFrame m_frame {nullptr}; // a script runs
};

TEST_F(gcValEntityScreenValueTest, APointInTheMiddleOfTheViewIsAtTheCentreAndOnScreen)
{
    EXPECT_NEAR(Read(Screen::kXPos), 0.0f, 1e-4f);
    EXPECT_NEAR(Read(Screen::kYPos), 0.0f, 1e-4f);
    Place(mVec3(-10.0f, 10.0f, 0.0f)); // on the left edge, 45 degrees off
    EXPECT_LT(Read(Screen::kXPos), 0.0f);
    EXPECT_NEAR(Read(Screen::kYPos), 0.0f, 1e-4f);

    Place(mVec3(0.0f, 10.0f, 0.0f));
    m_data.temps[gcEventStackData::kTemp1] = 7.0f;
    m_data.temps[gcEventStackData::kTemp2] = 7.0f;
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(Read(Screen::kXYZPos), 1.0f);
    EXPECT_NEAR(m_data.temps[gcEventStackData::kTemp1], 0.0f, 1e-4f);
    EXPECT_NEAR(m_data.temps[gcEventStackData::kTemp2], 0.0f, 1e-4f);
    mVec3 projected;
    const eCamera& view = Camera(1)->GetEngineCamera();
    view.XformWorldToScreen(mVec3(0.0f, 10.0f, 0.0f), &projected, -1, -1);
    EXPECT_FLOAT_EQ(m_data.temps[gcEventStackData::kTemp3], projected.z * view.GetFOVScalar());
}

TEST_F(gcValEntityScreenValueTest, APointBehindTheCameraIsOffScreenWithItsProjectionKept)
{
    Place(mVec3(3.0f, -10.0f, 1.0f));
    mVec3 projected;
    Camera(1)->GetEngineCamera().XformWorldToScreen(mVec3(3.0f, -10.0f, 1.0f), &projected, -1, -1);
    EXPECT_FLOAT_EQ(Read(Screen::kXPos), projected.x);
    EXPECT_FLOAT_EQ(Read(Screen::kYPos), projected.y);
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(Read(Screen::kXYZPos), 0.0f);
    EXPECT_FLOAT_EQ(m_data.temps[gcEventStackData::kTemp1], projected.x);
    EXPECT_FLOAT_EQ(m_data.temps[gcEventStackData::kTemp2], projected.y);
    EXPECT_EQ(Read(Screen::kXYZPos), 0.0f) << "and without a running event, the flag alone";
}

TEST_F(gcValEntityScreenValueTest, TheApparentSizeIsTheRadiusOverTheSlopeAndTheDistance)
{
    // 90 degrees across 1280 pixels; 720 high, so tan of half the second angle is 0.5625.
    const float radius = m_entity->GetModel().GetRadius();
    EXPECT_NEAR(Read(Screen::kWidth), radius / 1.0f / 10.0f * 1280.0f, 1e-3f);
    EXPECT_NEAR(Read(Screen::kHeight), radius / 0.5625f / 10.0f * 720.0f, 1e-3f);
    m_entity->GetModel().SetScale(3.0f, 0);
    EXPECT_NEAR(Read(Screen::kWidth), 3.0f * radius * 128.0f, 1e-3f);
    EXPECT_NEAR(Read(Screen::kRadius), 3.0f * radius, 1e-6f);

    // Seen from the eye itself the size has no answer: the value's own, never infinity.
    Place(mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Read(Screen::kWidth), Screen::kNoAnswer);
    EXPECT_EQ(Read(Screen::kHeight), Screen::kNoAnswer);
}

TEST_F(gcValEntityScreenValueTest, TheOffsetRaisesTheNodeAndTheLeadIgnoresIt)
{
    m_value.SetHelperNode(cName("NoSuchNode")); // the entity's origin
    m_value.GetWorldZOffset() = gcValNumber::Make(&m_pool, 1.0f);
    const float raised = Read(Screen::kYPos);
    m_value.GetWorldZOffset() = gcValNumber::Make(&m_pool, 0.0f);
    Place(mVec3(0.0f, 10.0f, 1.0f));
    EXPECT_FLOAT_EQ(raised, Read(Screen::kYPos)) << "1 above the node";
    EXPECT_GT(raised, 0.0f);

    // An entity at rest is led to where it stands, whatever the offset and gravity say.
    Place(mVec3(2.0f, 10.0f, 0.0f));
    const float unled = Read(Screen::kXPos);
    m_value.GetWorldZOffset() = gcValNumber::Make(&m_pool, 5.0f);
    m_value.GetShotSpeed() = gcValNumber::Make(&m_pool, 20.0f);
    m_value.GetShotGravityScale() = gcValNumber::Make(&m_pool, 3.0f);
    for (const Screen::gcAdjustment adjustment : {Screen::kLeadTarget, Screen::kUseGravityScale}) {
        m_value.SetAdjustment(adjustment);
        EXPECT_FLOAT_EQ(Read(Screen::kXPos), unled) << adjustment;
        EXPECT_NEAR(Read(Screen::kYPos), 0.0f, 1e-4f) << adjustment;
    }
}

TEST_F(gcValEntityScreenValueTest, AMovingEntityIsLedAsAShotFromTheCameraMeetsIt)
{
    // 10 ahead moving 5 a second to the right, a shot of 10 a second from the camera's
    // position (the origin): they meet after sqrt(4/3) seconds.
    ASSERT_EQ(Camera(1)->GetPosition(), mVec3(0.0f, 0.0f, 0.0f));
    m_entity->SetVelocity(mVec3(5.0f, 0.0f, 0.0f));
    m_value.GetShotSpeed() = gcValNumber::Make(&m_pool, 10.0f);
    m_value.SetAdjustment(Screen::kLeadTarget);
    mVec3 met;
    Camera(1)->GetEngineCamera().XformWorldToScreen(mVec3(5.0f * std::sqrt(4.0f / 3.0f), 10.0f, 0.0f), &met, -1, -1);
    EXPECT_NEAR(Read(Screen::kXPos), met.x, 1e-2f);
    EXPECT_GT(met.x, 0.0f);
    m_value.SetAdjustment(Screen::kNoAdjustment);
    EXPECT_NEAR(Read(Screen::kXPos), 0.0f, 1e-4f) << "unled: where it stands";
}

TEST_F(gcValEntityScreenValueTest, WhatDoesNotResolveReadsTheSentinelButTheRadiusNeedsNoCamera)
{
    m_value.GetCamera().SetCameraType(gcDesiredCamera::kEntity); // an entity reference that finds none
    EXPECT_EQ(Read(Screen::kRadius), m_entity->GetModel().GetRadius());
    for (const Screen::eValue value : {Screen::kXPos, Screen::kYPos, Screen::kXYZPos, Screen::kWidth}) {
        EXPECT_EQ(Read(value), Screen::kNoAnswer) << value;
    }
    m_value.GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
    EXPECT_EQ(Read(static_cast<Screen::eValue>(6)), Screen::kNoAnswer) << "a value past the table";
    m_value.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    EXPECT_EQ(Read(Screen::kRadius), Screen::kNoAnswer);
    EXPECT_EQ(Read(Screen::kXPos), Screen::kNoAnswer);
}

TEST_F(gcValEntityScreenValueTest, TheTextNamesTheEntityAndTheValue)
{
    m_value.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    m_value.SetValue(Screen::kXYZPos);
    EXPECT_EQ(ValueText(m_value), "<Initiator>.ScreenXYZPos");
    m_value.SetValue(static_cast<Screen::eValue>(-3));
    EXPECT_EQ(ValueText(m_value), "<Initiator>.Screen???");
}

} // namespace
