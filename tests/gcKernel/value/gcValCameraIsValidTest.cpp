// The camera validity test: which references name a camera, and its text.

#include "../camera/CameraReferenceTestSupport.h"

#include "gcKernel/value/gcValCameraIsValid.h"

#include <gtest/gtest.h>

namespace {

using C = gcDesiredCamera;

// Shares one value among the steps of a test; each step sets the reference's type and then
// evaluates, with or without an initiator.
class gcValCameraIsValidTest : public CameraReferenceTest {
protected:
    float EvaluateWith(gcEntity* initiator)
    {
        return WithInitiator(initiator, [&] { return m_value.Evaluate(); });
    }

    gcValCameraIsValid m_value {nullptr};
};

TEST_F(gcValCameraIsValidTest, OnlyAReferenceThatNamesACameraIsValid)
{
    gcEntity* const hero = PlayerEntity("Hero", 2);
    // A viewport counts by its number alone, whereas kCurrent and kEntity depend on what is
    // running at the time of the call. Type 9 is no listed reference and must read 0.
    const struct {
        C::gcType type;
        float expected;
    } cases[] = {
        {C::kViewport1, 1.0f},
        {C::kViewport5, 1.0f}, // inactive all the same
        {C::kCurrent, 0.0f}, // no camera is sending its message
        {C::kEntity, 1.0f}, // the initiator's player's viewport
        {static_cast<C::gcType>(9), 0.0f},
    };
    for (const auto& c : cases) {
        m_value.GetCamera().SetCameraType(c.type);
        EXPECT_EQ(EvaluateWith(hero), c.expected) << TextOf(m_value);
    }
    // The same reference gave 1 inside the loop, so the missing initiator alone makes the
    // difference.
    m_value.GetCamera().SetCameraType(C::kEntity);
    EXPECT_EQ(m_value.Evaluate(), 0.0f) << "no event runs: no initiator";
}

TEST_F(gcValCameraIsValidTest, AnEntityControlledElsewhereNamesNoCamera)
{
    gcEntity* const remote = PlayerEntity("Remote", 0);
    remote->SetNetClientId(3, nwConnectionHandle());
    // Makes this machine client 1 of a networked game until the end of the test. The entity
    // belongs to client 3 at first, then to client 1.
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    EXPECT_EQ(EvaluateWith(remote), 0.0f);
    remote->SetNetClientId(1, nwConnectionHandle());
    EXPECT_EQ(EvaluateWith(remote), 1.0f) << "controlled here";
}

TEST_F(gcValCameraIsValidTest, TheCurrentCameraIsValidWhileItsMessageIsHandled)
{
    m_value.GetCamera().SetCameraType(C::kCurrent);
    float during = 0.0f;
    // The listener stores its reading in a local variable, because the camera is current only
    // while the handler runs. PushMode() calls the handler before it returns, so the result can be
    // checked on the next line.
    gcEntity* const director =
        Listener("Director", gcStateMessages::kCameraModeSet, [&] { during = m_value.Evaluate(); });
    Camera(0)->PushMode(kCameraMode_LookFromPoint, 0, cHandleT<gcEntity>(director));
    EXPECT_EQ(during, 1.0f);
    EXPECT_EQ(m_value.Evaluate(), 0.0f);
}

TEST_F(gcValCameraIsValidTest, TheTextIsTheReferencesThenIsValid)
{
    EXPECT_EQ(TextOf(m_value), "<Initiator>.Camera.IsValid( )");
    m_value.GetCamera().SetCameraType(C::kViewport3);
    EXPECT_EQ(TextOf(m_value), "Viewport3.Camera.IsValid( )");
}

} // namespace
