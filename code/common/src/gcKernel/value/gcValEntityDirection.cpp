/*
 * Computes an angle for the line from an entity's node to a target, or for the node or its
 * gravity. Evaluate builds the node's frame, has LineToTarget find the line and Offset shift its
 * far end, lets Lob replace the direction when the shot has gravity, and finally converts to the
 * node's axes if m_Relative is set. Roll leaves early, since it needs no target, and the gravity
 * angles are handed to GravityAngle. A missing source or target gives 0, while a lob that cannot
 * reach gives kOutOfReach.
 */
#include "gcKernel/value/gcValEntityDirection.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcNodeName.h"
#include "gcKernel/value/gcValueSpace.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "mAlgebra/mAngle.h"

#include <type_traits>

template class cReflected<gcValEntityDirection, gcValue>;

namespace {

using Direction = gcValEntityDirection;

// The unit vector of heading and pitch (degrees).
mVec3 FromHeadingAndPitch(float heading, float pitch)
{
    // Heading 0 with pitch 0 gives (0, 1, 0), heading 90 gives (-1, 0, 0), and pitch 90 gives (0,
    // 0, 1). The level part shrinks with the cosine of the pitch, which keeps the length at 1.
    const float h = mAngle::ToRadians(heading);
    const float p = mAngle::ToRadians(pitch);
    const float level = mAngle::Cos(p);
    return mVec3(-mAngle::Sin(h) * level, mAngle::Cos(h) * level, mAngle::Sin(p));
}

} // namespace

const cEnum* cGetEnum(gcValEntityDirection::gcDirection)
{
    static const cEnumTable s_table("Direction", {
        {"Heading", Direction::kHeading},
        {"Pitch", Direction::kPitch},
        {"Roll", Direction::kRoll},
        {"GravityHeading", Direction::kGravityHeading},
        {"GravityPitch", Direction::kGravityPitch},
    });
    // The enum and its names must grow together; the build stops when a row is missing.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Direction::kNumDirections>>,
        "one name for every direction");
    return &s_table;
}

const cEnum* cGetEnum(gcValEntityDirection::gcTargetType)
{
    static const cEnumTable s_table("TargetType", {
        {"<none>", Direction::kNoTarget},
        {"Entity", Direction::kEntity},
        {"Point", Direction::kPoint},
        {"EventLocation", Direction::kEventLocation},
        {"Camera", Direction::kCamera},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Direction::kNumTargetTypes>>,
        "one name for every target type");
    return &s_table;
}

const cEnum* cGetEnum(gcValEntityDirection::gcAdjustment)
{
    static const cEnumTable s_table("Adjustment", {
        {"<none>", Direction::kNoAdjustment},
        {"LeadTarget", Direction::kLeadTarget},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Direction::kNumAdjustments>>,
        "one name for every adjustment");
    return &s_table;
}

const cEnum* cGetEnum(gcValEntityDirection::gcOffsetType)
{
    static const cEnumTable s_table("OffsetType", {
        {"<none>", Direction::kNoOffset},
        {"WorldZ", Direction::kWorldZ},
        {"Clock&Radius", Direction::kClockAndRadius},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Direction::kNumOffsetTypes>>,
        "one name for every offset type");
    return &s_table;
}

// Property order by the rows; block order by StoredAt; the visit by the rows at the end.
const cFields& gcValEntityDirection::Fields()
{
    using T = gcValEntityDirection;
    // The count of 29 is 19 property rows plus 10 visit rows. A field marked NotVisited appears a
    // second time at the end as NotStored, and that second row sets its turn in the visit. Add or
    // remove such a pair together and adjust the count. StoredAt numbers run from 0 to 18 without
    // gaps or repeats.
    static const cFieldTable<29> s_fields("General", gcValue::Properties(), {
        cField<&T::m_FromEntity>(gcPropertyKind_DesiredEntity, "From Entity", "").NotVisited().StoredAt(1),
        cField<&T::m_FromEntityNode>(cPropertyKind_Name, "From Entity Node", "Source object node").StoredAt(3),
        cField<&T::m_FromEntityNodeIndex>(cPropertyKind_OwnedValue, "From Entity Node Index",
            "Value to append to Source Node")
            .NotVisited()
            .Since(kFromNodeIndexSince)
            .StoredAt(18),
        cField<&T::m_Direction>(cPropertyKind_Enum, "Direction", "Direction to return.").StoredAt(0),
        cField<&T::m_TargetType>(cPropertyKind_Enum, "TargetType", "").StoredAt(9),
        cField<&T::m_Relative>(cPropertyKind_Bool, "Relative", "").StoredAt(11),
        cField<&T::m_ToEntity>(gcPropertyKind_DesiredEntity, "To Entity", "Target entity").NotVisited().StoredAt(2),
        cField<&T::m_ToEntityNode>(cPropertyKind_Name, "To Entity Node", "Target entity node").StoredAt(4),
        cField<&T::m_ToEntityNodeIndex>(cPropertyKind_OwnedValue, "To Entity Node Index",
            "Value to append to Target Node")
            .NotVisited()
            .StoredAt(5),
        cField<&T::m_ToPoint>(gcPropertyKind_DesiredPoint, "To Point", "").NotVisited().StoredAt(10),
        cField<&T::m_ToCamera>(gcPropertyKind_DesiredCamera, "To Camera", "Target camera")
            .NotVisited()
            .Since(kCameraSince)
            .StoredAt(17),
        cField<&T::m_Adjustment>(cPropertyKind_Enum, "Adjustment", "Aiming adjustment.").StoredAt(6),
        cField<&T::m_ShotSpeed>(cPropertyKind_OwnedValue, "Shot Speed", "Velocity of projectile.")
            .NotVisited()
            .StoredAt(7),
        cField<&T::m_ShotGravityScale>(cPropertyKind_OwnedValue, "Shot Gravity Scale", "Gravity Scale of projectile.")
            .NotVisited()
            .StoredAt(8),
        cField<&T::m_UseHighTrajectory>(cPropertyKind_Bool, "Use High Trajectory",
            "Use high trajectory when using gravity.")
            .StoredAt(13),
        cField<&T::m_ForceSameTime>(cPropertyKind_Bool, "Force Same Time",
            "Adjust pitch to deliver projectile in same timeframe as direct shot.")
            .StoredAt(14),
        cField<&T::m_TargetOffsetType>(cPropertyKind_Enum, "Target Offset Type", "Target offset type.").StoredAt(15),
        cField<&T::m_ZOffsetOrVisRadius>(cPropertyKind_OwnedValue, "Z Offset or VisRadius",
            "World Z Offset of target location or override for vis radius in SizeClock offset")
            .NotVisited()
            .StoredAt(12),
        cField<&T::m_TargetSizeClockAngle>(cPropertyKind_OwnedValue, "Target SizeClock Angle",
            "SizeClock offset angle (uses vis radius of target entity).")
            .NotVisited()
            .StoredAt(16),
        // The visit, in its own order.
        cField<&T::m_FromEntity>().NotStored(),
        cField<&T::m_ToEntity>().NotStored(),
        cField<&T::m_ToPoint>().NotStored(),
        cField<&T::m_ToCamera>().NotStored(),
        cField<&T::m_FromEntityNodeIndex>().NotStored(),
        cField<&T::m_ToEntityNodeIndex>().NotStored(),
        cField<&T::m_ShotSpeed>().NotStored(),
        cField<&T::m_ShotGravityScale>().NotStored(),
        cField<&T::m_ZOffsetOrVisRadius>().NotStored(),
        cField<&T::m_TargetSizeClockAngle>().NotStored(),
    });
    return s_fields;
}

float gcValEntityDirection::Evaluate() const
{
    gcEntity* const source = m_FromEntity.Get(true);
    if (source == nullptr) {
        return 0.0f;
    }
    // The name is kept as well as the frame built from it, because the entity helpers in
    // LineToTarget look the node up by name.
    const cName fromNode = gcIndexedNodeName(m_FromEntityNode, m_FromEntityNodeIndex);
    const mOCS from = gcValueSpace::NodeFrame(*source, fromNode);
    // Roll depends on the node's frame alone. Returning here means a missing target cannot turn it
    // into 0, and m_Relative has no effect on it.
    if (m_Direction == kRoll) {
        return gcValueSpace::RollOf(from.basis);
    }
    // Evaluated once and shared, so leading the target and lobbing the shot work with the same
    // speed.
    const float shotSpeed = m_ShotSpeed.Evaluate();
    mVec3 line(0.0f, 0.0f, 0.0f);
    // Offset has to run second, because it moves the end of the line that LineToTarget produced.
    // It is skipped when there is no line.
    if (!LineToTarget(*source, from, fromNode, shotSpeed, &line) || !Offset(&line)) {
        return 0.0f;
    }
    // The line keeps its full length because Lob rebuilds the target's position from it. Only this
    // copy is made a unit vector.
    mVec3 direction = line;
    direction.Normalize();
    // Without a gravity scale, or with a scale of 0, the shot flies straight and the direct line
    // already is the answer.
    if (m_ShotGravityScale.Get() != nullptr && m_ShotGravityScale.Evaluate() != 0.0f
        && !Lob(from.origin, line, shotSpeed, &direction)) {
        return kOutOfReach;
    }
    // Done after the other steps, since Offset and Lob work in world axes. When the node points
    // straight at the target, the local direction is (0, 1, 0), which is heading 0 and pitch 0.
    if (m_Relative) {
        direction = gcValueSpace::LocalComponents(direction, from.basis);
    }
    switch (m_Direction) {
    case kHeading:
        return direction.GetH();
    case kPitch:
        return direction.GetP();
    // GravityAngle takes the frame and not the direction, and does its own conversion for
    // m_Relative.
    case kGravityHeading:
    case kGravityPitch:
        return GravityAngle(*source, from);
    case kRoll:
    case kNumDirections:
        break;
    }
    return 0.0f;
}

bool gcValEntityDirection::LineToTarget(gcEntity& source, const mOCS& from, const cName& fromNode, float shotSpeed,
                                        mVec3* out) const
{
    mVec3 targetPosition;
    // Entity targets fill the result themselves and return. Point, event and camera targets only
    // set targetPosition and share the subtraction at the end. A false result means that the
    // chosen target does not exist at present.
    switch (m_TargetType) {
    // With no target the line is the node's own forward axis, basis[1], so heading and pitch tell
    // where the node points.
    case kNoTarget:
        *out = from.basis[1];
        return true;
    case kEntity: {
        const gcEntity* const target = m_ToEntity.Get(true);
        if (target == nullptr) {
            return false;
        }
        const cName toNode = gcIndexedNodeName(m_ToEntityNode, m_ToEntityNodeIndex);
        // Leading takes the shot speed into account, so the line can end away from the target's
        // present position. The plain helper ignores the speed.
        if (m_Adjustment == kLeadTarget) {
            source.GetLeadingVecToEntity(fromNode, target, toNode, shotSpeed, out);
        } else {
            source.GetVecToEntityHelper(fromNode, target, toNode, out);
        }
        return true;
    }
    case kPoint: {
        const ePoint* const point = m_ToPoint.Get(true);
        if (point == nullptr) {
            return false;
        }
        targetPosition = point->GetFrame().origin;
        break;
    }
    case kEventLocation: {
        // The location exists only while an event with parameters is current, and even then it may
        // be absent. Outside of that the value evaluates to 0.
        const gcEventParams* const params = gcEvent::GetCurParams();
        if (params == nullptr || params->location == nullptr) {
            return false;
        }
        targetPosition = params->location->origin;
        break;
    }
    case kCamera: {
        const gcCamera* const camera = m_ToCamera.Get(true);
        if (camera == nullptr) {
            return false;
        }
        targetPosition = camera->GetPosition();
        break;
    }
    case kNumTargetTypes:
    default:
        *out = mVec3(0.0f, 0.0f, 0.0f); // a stored type past the table
        return true;
    }
    // Target minus source: from (1, 2, 0) to (4, 6, 0) the line is (3, 4, 0).
    out->Sub(targetPosition, from.origin);
    return true;
}

bool gcValEntityDirection::Offset(mVec3* line) const
{
    // Raising the end of the line raises the target: (0, 10, 0) with an offset of 2 becomes (0,
    // 10, 2). The offset follows the world's Z axis, however the node is turned.
    if (m_TargetOffsetType == kWorldZ) {
        line->z += m_ZOffsetOrVisRadius.Evaluate();
        return true;
    }
    if (m_TargetOffsetType != kClockAndRadius) {
        return true;
    }
    // This offset is measured on the target entity, so m_ToEntity must resolve even if the line
    // came from another kind of target.
    const gcEntity* const target = m_ToEntity.Get(true);
    if (target == nullptr) {
        return false;
    }
    // A value given by the script overrides the size; otherwise the radius of the target's model
    // is used.
    const float radius =
        m_ZOffsetOrVisRadius.Get() != nullptr ? m_ZOffsetOrVisRadius.Evaluate() : target->GetModel().GetRadius();
    // Written as a negated test so that a radius that is not a number also leaves the line
    // unshifted, along with zero and negative ones.
    if (!(radius > 0.0f)) {
        return true;
    }
    const float angle = mAngle::ToRadians(m_TargetSizeClockAngle.Evaluate());
    // A normalized copy is enough to build the two axes; the line itself must keep its length
    // because the shift is added to it.
    mVec3 sight = *line;
    sight.Normalize();
    mVec3 right;
    // The two axes lie across the line of sight. For a sight along (0, 1, 0), right is (1, 0, 0)
    // and up is (0, 0, 1). Right needs normalizing because its length shrinks as the sight leans
    // towards Z; up then has unit length by itself.
    right.Cross(sight, mVec3::ZAxis());
    right.Normalize();
    mVec3 up;
    up.Cross(right, sight);
    // Angle 0 shifts the target up, and the negated sine sends 90 to the left. With a line of (0,
    // 10, 0) and a radius of 2, the results are (0, 10, 2) and (-2, 10, 0).
    line->AddScaled(*line, 1.0f, up, radius * mAngle::Cos(angle), right, radius * mAngle::Sin(-angle));
    return true;
}

bool gcValEntityDirection::Lob(const mVec3& from, const mVec3& line, float shotSpeed, mVec3* direction) const
{
    // Gravity bends the shot only in the vertical plane, so the heading of the direct line is kept
    // and just the pitch is replaced.
    const float heading = direction->GetH();
    mVec3 to;
    // The line already includes any lead or offset, so the rebuilt point includes them too.
    to.Add(from, line);
    bool reached = false;
    const float pitch = gcEntity::CalcLobAngle(from, to, shotSpeed, m_ShotGravityScale.Evaluate(),
        m_UseHighTrajectory, m_ForceSameTime, &reached);
    // The direction is left untouched on failure, and Evaluate then returns kOutOfReach instead of
    // an angle.
    if (!reached) {
        return false;
    }
    *direction = FromHeadingAndPitch(heading, pitch);
    return true;
}

// The heading or pitch of the gravity that the entity's simulated or biped controller uses;
// without one, 0 or straight down.
float gcValEntityDirection::GravityAngle(gcEntity& source, const mOCS& from) const
{
    constexpr float kStraightDown = -90.0f;
    ePhysicsController* const physics = source.GetModel().GetCurrentPhysicsController();
    mVec3 gravity;
    // The type is tested before each cast, because the two controller classes are handled
    // separately here. A controller of any other type is treated like none at all.
    if (physics != nullptr && physics->IsA(eSimulatedController::Type())) {
        static_cast<const eSimulatedController*>(physics)->GetGravityDirection(&gravity);
    } else if (physics != nullptr && physics->IsA(eBipedController::Type())) {
        static_cast<const eBipedController*>(physics)->GetGravityDirection(&gravity);
    } else {
        // Returned before the conversion below, so this fallback is the same with or without
        // m_Relative.
        return m_Direction == kGravityHeading ? 0.0f : kStraightDown;
    }
    if (m_Relative) {
        gravity = gcValueSpace::LocalComponents(gravity, from.basis);
    }
    return m_Direction == kGravityHeading ? gravity.GetH() : gravity.GetP();
}

void gcValEntityDirection::GetText(gcText& out) const
{
    m_FromEntity.GetText(out);
    gcAppendNodeText(out, m_FromEntityNode, m_FromEntityNodeIndex);
    // For example, a relative heading to the event's location reads ".RelativeHeadingTo(
    // EventLocation )" after the source. Without a target the "To" and the parentheses are left
    // out.
    out.AppendF(".%s%s%s", m_Relative ? "Relative" : "", cGetEnum(m_Direction)->GetEntryName(m_Direction),
        m_TargetType != kNoTarget ? "To" : "");
    if (m_TargetType == kNoTarget) {
        return;
    }
    out.Append("( ");
    switch (m_TargetType) {
    case kEntity:
        m_ToEntity.GetText(out);
        gcAppendNodeText(out, m_ToEntityNode, m_ToEntityNodeIndex);
        break;
    case kPoint:
        m_ToPoint.GetText(out);
        break;
    case kEventLocation:
        out.Append("EventLocation");
        break;
    case kCamera:
        out.Append("Camera[ ");
        m_ToCamera.GetText(out);
        out.Append(" ]");
        break;
    case kNoTarget:
    case kNumTargetTypes:
        break;
    }
    out.Append(" )");
}
