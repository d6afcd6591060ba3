#include "eRuntime/world/ePortal.h"

#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mSphere.h"

#include <gtest/gtest.h>

namespace {

// A 4 m square doorway at y = 10 spanning x and z from -2 to 2, its front toward +y.
class Doorway : public ePortal {
public:
    Doorway() : ePortal(nullptr) { SetGeometry(mOCS(mVec3(-2.0f, 10.0f, -2.0f), mBasis::Identity()), 4.0f, 4.0f); }
};

// A view from the origin along +y.
mFrustum ViewAlongY(float fov)
{
    mFrustum frustum;
    frustum.SetFOV(fov, fov, 0.1f, 100.0f);
    return frustum;
}

void ExpectPlane(const mPlane& actual, const mVec3& normal, float d)
{
    EXPECT_TRUE(actual.GetNormal().ApproxEqual(normal, 1e-4f))
        << actual.GetNormal().x << ", " << actual.GetNormal().y << ", " << actual.GetNormal().z;
    EXPECT_NEAR(actual.GetOffset(), d, 1e-4f);
}

} // namespace

// Seen from behind its plane (the reverse side) the whole doorway lies inside a 90° view:
// the side planes pass through the eye and the four edges, facing the opening; near and
// far stay. 0.19612 and 0.98058 are the components of (2, 10) over its length.
TEST(ePortalClipTest, TheFrustumNarrowsToTheOpening)
{
    const Doorway portal;
    const mFrustum view = ViewAlongY(90.0f);
    mFrustum narrowed;
    ASSERT_TRUE(portal.Clip(mVec3(0.0f, 0.0f, 0.0f), view, true, &narrowed));
    ExpectPlane(narrowed[mFrustum::mFrustumPlane_Near], view[mFrustum::mFrustumPlane_Near].GetNormal(),
                view[mFrustum::mFrustumPlane_Near].GetOffset());
    ExpectPlane(narrowed[mFrustum::mFrustumPlane_Far], view[mFrustum::mFrustumPlane_Far].GetNormal(),
                view[mFrustum::mFrustumPlane_Far].GetOffset());
    ExpectPlane(narrowed[mFrustum::mFrustumPlane_Left], mVec3(0.0f, 0.19612f, 0.98058f), 0.0f); // bottom edge
    ExpectPlane(narrowed[mFrustum::mFrustumPlane_Top], mVec3(-0.98058f, 0.19612f, 0.0f), 0.0f); // x = 2 edge
    ExpectPlane(narrowed[mFrustum::mFrustumPlane_Right], mVec3(0.0f, 0.19612f, -0.98058f), 0.0f); // top edge
    ExpectPlane(narrowed[mFrustum::mFrustumPlane_Bottom], mVec3(0.98058f, 0.19612f, 0.0f), 0.0f); // x = -2 edge

    struct Case {
        mVec3 centre;
        bool seen;
    };
    for (const Case c : {Case {mVec3(0.0f, 20.0f, 0.0f), true}, Case {mVec3(3.5f, 20.0f, 0.0f), true},
                         Case {mVec3(5.0f, 20.0f, 0.0f), false}, Case {mVec3(0.0f, 20.0f, -5.0f), false}}) {
        SCOPED_TRACE(c.centre.x);
        EXPECT_EQ(narrowed.Clip(mSphere(c.centre, 0.5f), 0x40) != 0, c.seen);
    }
}

// A view narrower than the doorway cuts it down to the part it sees: the new side planes
// are the view's own (10° off the axis each way for a 20° view).
TEST(ePortalClipTest, AWiderOpeningIsCutToTheView)
{
    const Doorway portal;
    mFrustum narrowed;
    ASSERT_TRUE(portal.Clip(mVec3(0.0f, 0.0f, 0.0f), ViewAlongY(20.0f), true, &narrowed));
    ExpectPlane(narrowed[mFrustum::mFrustumPlane_Bottom], mVec3(0.98481f, 0.17365f, 0.0f), 0.0f);
    ExpectPlane(narrowed[mFrustum::mFrustumPlane_Top], mVec3(-0.98481f, 0.17365f, 0.0f), 0.0f);
}

TEST(ePortalClipTest, AnOpeningOutsideTheSidePlanesIsInvisible)
{
    const Doorway portal;
    mFrustum narrowed;
    mFrustum away;
    away.SetFOV(90.0f, 90.0f, 0.1f, 100.0f);
    away.Xform(away, mOCS(mVec3(0.0f, 0.0f, 0.0f), mBasis(mVec3(-1, 0, 0), mVec3(0, -1, 0), mVec3(0, 0, 1))));
    EXPECT_FALSE(portal.Clip(mVec3(0.0f, 0.0f, 0.0f), away, true, &narrowed)) << "looking away";
    mFrustum aside = ViewAlongY(20.0f);
    aside.Xform(aside, mOCS(mVec3(30.0f, 9.0f, 0.0f), mBasis::Identity()));
    EXPECT_FALSE(portal.Clip(mVec3(30.0f, 9.0f, 0.0f), aside, true, &narrowed)) << "off to the side";
}

// Seen from its front the doorway narrows the view the same way.
TEST(ePortalClipTest, TheFrontSideNarrowsToo)
{
    const Doorway portal;
    mFrustum view;
    view.SetFOV(90.0f, 90.0f, 0.1f, 100.0f);
    view.Xform(view, mOCS(mVec3(0.0f, 20.0f, 0.0f), mBasis(mVec3(-1, 0, 0), mVec3(0, -1, 0), mVec3(0, 0, 1))));
    mFrustum narrowed;
    ASSERT_TRUE(portal.Clip(mVec3(0.0f, 20.0f, 0.0f), view, false, &narrowed));
    EXPECT_NE(narrowed.Clip(mSphere(mVec3(0.0f, 0.0f, 0.0f), 0.5f), 0x40), 0u);
    EXPECT_EQ(narrowed.Clip(mSphere(mVec3(0.0f, 0.0f, 8.0f), 0.5f), 0x40), 0u);
}

// A view whose side planes pass exactly through the doorway's edges (x = ±2, z = ±2) sees
// all of it: corners on a plane stay, so the doorway is not lost and narrows the view as a
// wider view that holds it whole does.
TEST(ePortalClipTest, CornersOnTheSidePlanesStay)
{
    const Doorway portal;
    mFrustum tight;
    tight[mFrustum::mFrustumPlane_Near] = mPlane(mVec3(0.0f, 1.0f, 0.0f), 0.1f);
    tight[mFrustum::mFrustumPlane_Far] = mPlane(mVec3(0.0f, -1.0f, 0.0f), -100.0f);
    tight[mFrustum::mFrustumPlane_Left] = mPlane(mVec3(1.0f, 0.0f, 0.0f), -2.0f);
    tight[mFrustum::mFrustumPlane_Right] = mPlane(mVec3(-1.0f, 0.0f, 0.0f), -2.0f);
    tight[mFrustum::mFrustumPlane_Top] = mPlane(mVec3(0.0f, 0.0f, -1.0f), -2.0f);
    tight[mFrustum::mFrustumPlane_Bottom] = mPlane(mVec3(0.0f, 0.0f, 1.0f), -2.0f);
    mFrustum narrowed;
    ASSERT_TRUE(portal.Clip(mVec3(0.0f, 0.0f, 0.0f), tight, true, &narrowed));
    mFrustum whole;
    ASSERT_TRUE(portal.Clip(mVec3(0.0f, 0.0f, 0.0f), ViewAlongY(90.0f), true, &whole));
    for (int plane = mFrustum::mFrustumPlane_Left; plane <= mFrustum::mFrustumPlane_Bottom; ++plane) {
        SCOPED_TRACE(plane);
        ExpectPlane(narrowed[plane], whole[plane].GetNormal(), whole[plane].GetOffset());
    }
}
