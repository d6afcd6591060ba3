/*
 * Projects an entity onto a camera's screen and returns its position or apparent size, or returns
 * its model radius, which needs no camera. Evaluate resolves the entity and camera, asks AimPoint
 * for the world point, and then projects that point itself or leaves it to WriteScreenPosition or
 * ApparentSize. The combined position has a side effect: it writes three temporaries of the
 * current event stack data. A missing entity or camera gives kNoAnswer.
 */
#include "gcKernel/value/gcValEntityScreenValue.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValueSpace.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mFrustum.h"

#include <type_traits>

template class cReflected<gcValEntityScreenValue, gcValue>;

namespace {

using Screen = gcValEntityScreenValue;

} // namespace

const cEnum* cGetEnum(gcValEntityScreenValue::eValue)
{
    static const cEnumTable s_table("Value", {
        {"XPos", Screen::kXPos},
        {"YPos", Screen::kYPos},
        {"XYZPos", "Sets Temp[1,2,3] to the entity's screen position vector and returns true if on screen",
            Screen::kXYZPos},
        {"Width", Screen::kWidth},
        {"Height", Screen::kHeight},
        {"Radius", Screen::kRadius},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Screen::kNumValues>>, "one name for every value");
    return &s_table;
}

const cEnum* cGetEnum(gcValEntityScreenValue::gcAdjustment)
{
    static const cEnumTable s_table("Adjustment", {
        {"<none>", Screen::kNoAdjustment},
        {"LeadTarget", Screen::kLeadTarget},
        {"UseGravityScale", Screen::kUseGravityScale},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Screen::kNumAdjustments>>,
        "one name for every adjustment");
    return &s_table;
}

// Property order by the rows; block order by StoredAt; the visit by the rows at the end.
const cFields& gcValEntityScreenValue::Fields()
{
    using T = gcValEntityScreenValue;
    // Eight rows describe the fields and five more add visits, which makes 13. The five fields
    // marked NotVisited in the first group are the ones that reappear as NotStored, so each is
    // stored once and visited once. The stored order is entity, helper node, camera, value,
    // adjustment, shot speed, shot gravity scale, world Z offset.
    static const cFieldTable<13> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").NotVisited().StoredAt(0),
        cField<&T::m_Camera>(gcPropertyKind_DesiredCamera, "Camera", "Camera to use.").NotVisited().StoredAt(2),
        cField<&T::m_HelperNode>(cPropertyKind_Name, "Helper Node", "The node on the target desiredEntity query.")
            .StoredAt(1),
        cField<&T::m_WorldZOffset>(cPropertyKind_OwnedValue, "World Z Offset", "").NotVisited().StoredAt(7),
        cField<&T::m_Value>(cPropertyKind_Enum, "Value", "Screen value to return.").StoredAt(3),
        cField<&T::m_Adjustment>(cPropertyKind_Enum, "Adjustment", "Aiming adjustment.").StoredAt(4),
        cField<&T::m_ShotSpeed>(cPropertyKind_OwnedValue, "ShotSpeed", "Velocity of projectile.")
            .NotVisited()
            .StoredAt(5),
        cField<&T::m_ShotGravityScale>(cPropertyKind_OwnedValue, "ShotGravityScale", "Gravity Scale of projectile.")
            .NotVisited()
            .StoredAt(6),
        // The visit, in its own order.
        cField<&T::m_Entity>().NotStored(),
        cField<&T::m_Camera>().NotStored(),
        cField<&T::m_ShotSpeed>().NotStored(),
        cField<&T::m_ShotGravityScale>().NotStored(),
        cField<&T::m_WorldZOffset>().NotStored(),
    });
    return s_fields;
}

float gcValEntityScreenValue::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return kNoAnswer;
    }
    // Answered before the camera lookup, so a radius is available even when no camera resolves.
    if (m_Value == kRadius) {
        return entity->GetModel().GetRadius();
    }
    const gcCamera* const camera = m_Camera.Get(true);
    if (camera == nullptr) {
        return kNoAnswer;
    }
    const mVec3 point = AimPoint(*entity, *camera);
    mVec3 screen;
    switch (m_Value) {
    case kXPos:
    case kYPos:
        // The on-screen result is dropped, so these coordinates are returned for points off the
        // screen as well.
        camera->GetEngineCamera().XformWorldToScreen(point, &screen, -1, -1);
        return m_Value == kXPos ? screen.x : screen.y;
    case kXYZPos:
        return Truth(WriteScreenPosition(*camera, point));
    case kWidth:
    case kHeight:
        return ApparentSize(*entity, *camera, point);
    case kRadius:
    case kNumValues:
        break;
    }
    return kNoAnswer;
}

// Starts at the helper node's origin. Without an adjustment the world Z offset is added to its
// height; with one, the point comes from CalcLeadingPosition, fed with the camera position, the
// entity's velocity and the shot speed.
mVec3 gcValEntityScreenValue::AimPoint(const gcEntity& entity, const gcCamera& camera) const
{
    mVec3 node = gcValueSpace::NodeFrame(entity, m_HelperNode).origin;
    if (m_Adjustment != kLeadTarget && m_Adjustment != kUseGravityScale) {
        node.z += m_WorldZOffset.Evaluate();
        return node;
    }
    mVec3 led;
    gcEntity::CalcLeadingPosition(camera.GetPosition(), mVec3(0.0f, 0.0f, 0.0f), node, entity.GetVelocity(),
        m_ShotSpeed.Evaluate(), &led);
    return led;
}

// The radius over the tangent of half the view's angle, over the eye's distance, times the
// viewport's pixels. Seen from no distance (or through no angle) the size has no answer.
float gcValEntityScreenValue::ApparentSize(const gcEntity& entity, const gcCamera& camera, const mVec3& point) const
{
    const eCamera& view = camera.GetEngineCamera();
    const float distance = view.GetCameraToWorld().origin.Distance(point);
    float wide = 0.0f;
    float high = 0.0f;
    view.GetFrustum().GetFOV(&wide, &high);
    const bool across = m_Value == kWidth;
    // The angle is converted from degrees and halved because the radius covers half the size: 90
    // degrees gives a slope of 1.
    const float slope = mAngle::Tan(mAngle::ToRadians(across ? wide : high) / 2.0f);
    if (distance == 0.0f || slope == 0.0f) {
        return kNoAnswer;
    }
    const float pixels = static_cast<float>(across ? view.GetViewport().width : view.GetViewport().height);
    // A radius of 1 seen from 10 units through 90 degrees on a viewport 1920 pixels wide gives 1 /
    // 1 / 10 * 1920 = 192 pixels.
    return entity.GetModel().GetRadius() / slope / distance * pixels;
}

bool gcValEntityScreenValue::WriteScreenPosition(const gcCamera& camera, const mVec3& point) const
{
    const eCamera& view = camera.GetEngineCamera();
    mVec3 screen;
    const bool onScreen = view.XformWorldToScreen(point, &screen, -1, -1);
    gcEventStackData* const data = gcEvent::GetCurStackData();
    // Without current stack data nothing is stored, yet the on-screen answer is still returned.
    if (data != nullptr) {
        // All three are written whether or not the point is on screen, so only the return value
        // tells the two cases apart.
        data->temps[gcEventStackData::kTemp1] = screen.x;
        data->temps[gcEventStackData::kTemp2] = screen.y;
        data->temps[gcEventStackData::kTemp3] = screen.z * view.GetFOVScalar();
    }
    return onScreen;
}

void gcValEntityScreenValue::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.AppendF(".Screen%s", cGetEnum(m_Value)->GetEntryName(m_Value));
}
