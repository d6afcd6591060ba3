/*
 * Moves an entity to a point, another entity or its node, the location of the current event, or a
 * camera. Evaluate drives the steps in a fixed order: read the lerp time, find the destination
 * frame, apply offsets and rotation to that frame, then lerp or snap. One mOCS carries the result
 * from step to step, and a step that fails ends the action with 0 before Move is reached.
 * Following a node is the exception: FindNodeDestination deals with that move itself and sets
 * handled, so the later steps are skipped.
 */
#include "gcKernel/action/gcDoEntityMoveToPoint.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcMsgEntityMoveTo.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcNodeName.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <cmath>

template class cReflected<gcDoEntityMoveToPoint, gcAction>;

namespace {

// Heading, pitch and roll in degrees.
struct tAngles {
    // Kept as separate numbers so that one angle can be overridden while the other two stay, which
    // a basis does not allow directly.
    float hpr[3] = {0.0f, 0.0f, 0.0f};

    static tAngles Of(const mBasis& basis)
    {
        tAngles angles;
        basis.GetHPR(&angles.hpr[0], &angles.hpr[1], &angles.hpr[2]);
        return angles;
    }
    mBasis ToBasis() const
    {
        mBasis basis;
        basis.SetHPR(hpr[0], hpr[1], hpr[2]);
        return basis;
    }
};

// The operand's value when it holds an expression (false when that is not finite); *out
// stays as it is without one.
bool EvaluateSet(const gcDesiredValue& operand, float* out)
{
    // No expression counts as success, so the caller's preset value acts as the default: 0 for a
    // lerp time or an offset, the base angle for an override.
    if (operand.Get() == nullptr) {
        return true;
    }
    const float value = operand.Evaluate();
    // NaN or infinity would spread through the frame into the entity's position, so the whole
    // action is given up instead.
    if (!std::isfinite(value)) {
        return false;
    }
    *out = value;
    return true;
}

} // namespace

const cEnum* cGetEnum(gcDoEntityMoveToPoint::gcMoveToTypes)
{
    static const cEnumTable s_table("Type", {
        {"Point", gcDoEntityMoveToPoint::kPoint},
        {"Entity Node", gcDoEntityMoveToPoint::kEntityNode},
        {"Event Location", gcDoEntityMoveToPoint::kEventLocation},
        {"Camera", gcDoEntityMoveToPoint::kCamera},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntityMoveToPoint::gcMoveToFlags)
{
    static const cEnumTable s_table("Flags", {
        {"Lerp to Destination", gcDoEntityMoveToPoint::kLerpToDestination},
        {"Offset Height (world)", gcDoEntityMoveToPoint::kOffsetHeightWorld},
        {"Offset Height (local)", gcDoEntityMoveToPoint::kOffsetHeightLocal},
        {"Do Not Affect Rotation", gcDoEntityMoveToPoint::kDoNotAffectRotation},
        {"Entity Snapshot", gcDoEntityMoveToPoint::kEntitySnapshot},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntityMoveToPoint::gcMoveToOffsetRotTypes)
{
    static const cEnumTable s_table("Offset Reference Rotation Type", {
        {"Source", gcDoEntityMoveToPoint::kOffsetSource},
        {"Destination", gcDoEntityMoveToPoint::kOffsetDestination},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoEntityMoveToPoint::gcMoveToFinalRotTypes)
{
    static const cEnumTable s_table("Final Rotation Type", {
        {"Source", gcDoEntityMoveToPoint::kFinalSource},
        {"Destination", gcDoEntityMoveToPoint::kFinalDestination},
        {"Offset Reference", gcDoEntityMoveToPoint::kFinalOffsetReference},
    });
    return &s_table;
}

// Property order by group; block order by StoredAt; the visit, in member order, by the rows
// at the end.
const cFields& gcDoEntityMoveToPoint::Fields()
{
    using T = gcDoEntityMoveToPoint;
    // Turns a member function pointer wrapped in a type into a property callback. ApplicableIf
    // needs the pointer as a template argument, and a lambda parameter's value is no constant
    // expression, so only the type of condition is used and nothing is captured.
    const auto shownIf = [](auto condition) {
        return [](cPropertyDesc& d) { d.ApplicableIf<decltype(condition)::value>(); };
    };
    using tLerp = std::integral_constant<decltype(&T::IsLerp), &T::IsLerp>;
    using tPoint = std::integral_constant<decltype(&T::ShowsPoint), &T::ShowsPoint>;
    using tNode = std::integral_constant<decltype(&T::ShowsEntityNode), &T::ShowsEntityNode>;
    using tCamera = std::integral_constant<decltype(&T::ShowsCamera), &T::ShowsCamera>;
    using tOffset = std::integral_constant<decltype(&T::ShowsOffset), &T::ShowsOffset>;
    using tFinal = std::integral_constant<decltype(&T::ShowsFinal), &T::ShowsFinal>;
    // The 42 rows are 21 fields, 6 group headings and the 15 visit rows. Each field marked
    // NotVisited has a matching NotStored row at the end, so a new operand of that kind takes both
    // rows and a larger count. The StoredAt numbers run from 1 to 21 without a gap or a repeat.
    static const cFieldTable<42, 7> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").NotVisited().StoredAt(1),
        cField<&T::m_DestinationType>(cPropertyKind_Enum, "Destination Type",
            "Selects the destination point as a desired point or as an entity node")
            .StoredAt(10),
        cField<&T::m_Flags>(cPropertyDesc::Accessors<&T::SetFlag, &T::GetFlag>(cPropertyKind_Bool, "MoveTo Flags",
                                                                              nullptr)
                .Enum(cGetEnum(kLerpToDestination)))
            .StoredAt(11),
        cField<&T::m_LerpTime>(cPropertyKind_OwnedValue, "Lerp Time",
            "Specifies the time to lerp the entity from its current position to the destination position")
            .Shown(shownIf(tLerp()))
            .NotVisited()
            .StoredAt(4),
        cGroupStart("Destination Point"),
        cField<&T::m_Point>(gcPropertyKind_DesiredPoint, "Desired Point",
            "Specifies the desired point to move the source entity to")
            .Shown(shownIf(tPoint()))
            .NotVisited()
            .StoredAt(2),
        cGroupStart("Destination Entity"),
        cField<&T::m_TargetEntity>(gcPropertyKind_DesiredEntity, "Target Entity",
            "Specifies the desired target entity to move the source entity to")
            .Shown(shownIf(tNode()))
            .NotVisited()
            .StoredAt(3),
        cField<&T::m_ToNode>(cPropertyKind_Name, "To Node", "The node on the entity to move to")
            .Shown(shownIf(tNode()))
            .StoredAt(12),
        cField<&T::m_NodeIndex>(cPropertyKind_OwnedValue, "Node Index",
            "Node number to append to the specified node name.")
            .Shown(shownIf(tNode()))
            .NotVisited()
            .StoredAt(13),
        cGroupStart("Destination Camera"),
        cField<&T::m_Camera>(gcPropertyKind_DesiredCamera, "Desired Camera",
            "Specifies the desired camera to move the source entity to")
            .Shown(shownIf(tCamera()))
            .NotVisited()
            .Since(kCameraSince)
            .StoredAt(21),
        cGroupStart("Destination Offset"),
        cField<&T::m_OffsetRotation>(cPropertyKind_Enum, "Offset Reference Rotation",
            "Select base for offset reference rotation.")
            .Shown(shownIf(tOffset()))
            .Since(kRotationsSince)
            .StoredAt(15),
        cField<&T::m_OffsetHeading>(cPropertyKind_OwnedValue, "Override Heading",
            "Override to use this world heading to calculate offsets.")
            .Shown(shownIf(tOffset()))
            .NotVisited()
            .StoredAt(5),
        cField<&T::m_OffsetPitch>(cPropertyKind_OwnedValue, "Override Pitch",
            "Override to use this world pitch to calculate offsets.")
            .Shown(shownIf(tOffset()))
            .NotVisited()
            .StoredAt(6),
        cField<&T::m_OffsetRoll>(cPropertyKind_OwnedValue, "Override Roll", "Override to use this roll to calculate offsets.")
            .Shown(shownIf(tOffset()))
            .NotVisited()
            .Since(kRotationsSince)
            .StoredAt(17),
        cField<&T::m_OffsetX>(cPropertyKind_OwnedValue, "Offset X", "Offset X.")
            .Shown(shownIf(tOffset()))
            .NotVisited()
            .StoredAt(7),
        cField<&T::m_OffsetY>(cPropertyKind_OwnedValue, "Offset Y", "Offset Y.")
            .Shown(shownIf(tOffset()))
            .NotVisited()
            .StoredAt(8),
        cField<&T::m_OffsetZ>(cPropertyKind_OwnedValue, "Offset Z", "Offset Z.")
            .Shown(shownIf(tOffset()))
            .NotVisited()
            .StoredAt(9),
        cGroupStart("Final Orientation Override"),
        cField<&T::m_FinalRotation>(cPropertyKind_Enum, "Final Rotation", "Select base for final rotation.")
            .Shown(shownIf(tFinal()))
            .Since(kRotationsSince)
            .StoredAt(16),
        cField<&T::m_FinalHeading>(cPropertyKind_OwnedValue, "Override Heading",
            "Override for final world heading orientation.")
            .Shown(shownIf(tFinal()))
            .NotVisited()
            .Since(kRotationsSince)
            .StoredAt(18),
        cField<&T::m_FinalPitch>(cPropertyKind_OwnedValue, "Override Pitch", "Override for final world pitch orientation.")
            .Shown(shownIf(tFinal()))
            .NotVisited()
            .Since(kRotationsSince)
            .StoredAt(19),
        cField<&T::m_FinalRoll>(cPropertyKind_OwnedValue, "Override Roll", "Override for final roll orientation.")
            .Shown(shownIf(tFinal()))
            .NotVisited()
            .Since(kRotationsSince)
            .StoredAt(20),
        cGroupStart("Networking"),
        cField<&T::m_NetReplicate>(cPropertyKind_Bool, "Net Replicate",
            "Replicates snap-to to the desired entity ( local or remote ).")
            .StoredAt(14),
        // The visit, in member order.
        cField<&T::m_Entity>().NotStored(),
        cField<&T::m_Point>().NotStored(),
        cField<&T::m_TargetEntity>().NotStored(),
        cField<&T::m_Camera>().NotStored(),
        cField<&T::m_LerpTime>().NotStored(),
        cField<&T::m_OffsetHeading>().NotStored(),
        cField<&T::m_OffsetPitch>().NotStored(),
        cField<&T::m_OffsetRoll>().NotStored(),
        cField<&T::m_OffsetX>().NotStored(),
        cField<&T::m_OffsetY>().NotStored(),
        cField<&T::m_OffsetZ>().NotStored(),
        cField<&T::m_FinalHeading>().NotStored(),
        cField<&T::m_FinalPitch>().NotStored(),
        cField<&T::m_FinalRoll>().NotStored(),
        cField<&T::m_NodeIndex>().NotStored(),
    });
    return s_fields;
}

bool gcDoEntityMoveToPoint::OnRead(unsigned int version)
{
    // Data older than kRotationsSince has no stored offset reference, as that field's row is
    // marked Since(kRotationsSince). With the rotation flag set the source is chosen here; without
    // it the field keeps its value.
    if (version < kRotationsSince && GetFlag(kDoNotAffectRotation)) {
        m_OffsetRotation = kOffsetSource;
    }
    return true;
}

void gcDoEntityMoveToPoint::SetFlag(int mask, bool on)
{
    // The mask may hold more than one bit. With m_Flags 5 and mask 4, switching off gives 1 and
    // switching on leaves 5.
    const uint32_t bits = static_cast<uint32_t>(mask);
    m_Flags = on ? (m_Flags | bits) : (m_Flags & ~bits);
}

void gcDoEntityMoveToPoint::BuildNodeName(cName& out) const
{
    out = gcIndexedNodeName(m_ToNode, m_NodeIndex);
}

void gcDoEntityMoveToPoint::GetNodeText(gcText& out) const
{
    gcAppendNodeText(out, m_ToNode, m_NodeIndex);
}

float gcDoEntityMoveToPoint::Evaluate() const
{
    gcEntity* const source = m_Entity.Get(true);
    // An attached source is not moved at all: neither a lerp nor a message is started and the
    // result is 0.
    if (source == nullptr || source->IsAttached()) {
        return 0.0f;
    }
    float seconds = 0.0f;
    // Evaluated for a snap too, so a lerp time that is not finite stops either kind of move.
    if (!EvaluateSet(m_LerpTime, &seconds)) {
        return 0.0f;
    }
    const cTimeValue length = cTimeValue::FromSeconds(seconds);
    mOCS frame = mOCS::Identity();
    bool handled = false;
    if (!FindDestination(*source, length, &frame, &handled)) {
        return 0.0f;
    }
    // The follow move has been dealt with in FindNodeDestination; going on would also send the
    // source to a fixed frame.
    if (handled) {
        return 1.0f;
    }
    // On failure frame may be half changed, but it is a local copy that is dropped, so the source
    // stays where it was.
    if (!ApplyOffsetAndRotation(*source, &frame)) {
        return 0.0f;
    }
    Move(*source, frame, length);
    return 1.0f;
}

bool gcDoEntityMoveToPoint::FindDestination(gcEntity& source, cTimeValue length, mOCS* out, bool* handled) const
{
    // Each case fills out or returns false; a type outside the four ends at the last return and
    // fails as well.
    switch (m_DestinationType) {
    case kPoint: {
        const ePoint* const point = m_Point.Get(true);
        if (point == nullptr) {
            return false;
        }
        *out = point->GetFrame();
        return true;
    }
    case kEntityNode:
        return FindNodeDestination(source, length, out, handled);
    case kEventLocation: {
        const gcEventParams* const params = gcEvent::GetCurParams();
        if (params == nullptr || params->location == nullptr) {
            return false;
        }
        *out = *params->location;
        return true;
    }
    case kCamera: {
        const gcCamera* const camera = m_Camera.Get(true);
        if (camera == nullptr) {
            return false;
        }
        out->origin = camera->GetPosition();
        out->basis.SetHPR(camera->GetHPR().heading, camera->GetHPR().pitch, camera->GetHPR().roll);
        return true;
    }
    }
    return false;
}

bool gcDoEntityMoveToPoint::FindNodeDestination(gcEntity& source, cTimeValue length, mOCS* out, bool* handled) const
{
    const gcEntity* const target = m_TargetEntity.Get(true);
    if (target == nullptr) {
        return false;
    }
    // Stays -1 when no node is named: the destination is then the target's own frame, and the -1
    // is passed on to LerpTo and the message.
    int node = -1;
    if (m_ToNode.IsEmpty()) {
        *out = target->GetLocalToWorld();
    } else {
        cName name;
        BuildNodeName(name);
        node = target->GetModel().GetSubObjectIndex(name, 0);
        target->GetModel().GetSubObjectToWorld(node, out);
    }
    // Past this point the frame in out is no longer used: the source gets the target and node
    // themselves, so the offsets and final rotation settings do not apply.
    if (!FollowsNode()) {
        return true;
    }
    const bool keepRotation = GetFlag(kDoNotAffectRotation);
    if (source.IsLocallyControlled()) {
        source.LerpTo(target, static_cast<short>(node), length, keepRotation);
    } else if (m_NetReplicate) {
        // A source controlled elsewhere is reached by message. With m_NetReplicate off nothing is
        // sent, but the move still counts as handled and Evaluate returns 1.
        source.Deliver(gcMsgEntityMoveTo(&source, target, node, length, keepRotation), nwConnectionHandle());
    }
    *handled = true;
    return true;
}

bool gcDoEntityMoveToPoint::ApplyOffsetAndRotation(const gcEntity& source, mOCS* frame) const
{
    // Both sets of angles are read before the frame's basis is overwritten below; the
    // destination's rotation would be lost otherwise and kFinalDestination could not use it.
    const tAngles sourceAngles = tAngles::Of(source.GetLocalToWorld().basis);
    const tAngles destinationAngles = tAngles::Of(frame->basis);
    tAngles offsetAngles = m_OffsetRotation == kOffsetSource ? sourceAngles : destinationAngles;
    // With a destination at heading 30, pitch 10, roll 0 and only the heading override set, to 90,
    // the offset angles become 90, 10, 0.
    for (int angle = 0; angle < 3; ++angle) {
        if (!EvaluateSet(this->*kOffsetOverrides[angle], &offsetAngles.hpr[angle])) {
            return false;
        }
    }
    // The basis holds the offset reference for now, because the offsets and the local height are
    // measured along its axes; the final rotation replaces it at the end.
    frame->basis = offsetAngles.ToBasis();
    for (int axis = 0; axis < 3; ++axis) {
        // Starts at 0 on each pass, so an axis without an expression adds nothing instead of
        // repeating the previous axis's offset.
        float offset = 0.0f;
        if (!EvaluateSet(this->*kOffsets[axis], &offset)) {
            return false;
        }
        // If the axes match the world's, offsets 2, 0 and 1 take an origin of (10, 0, 5) to (12,
        // 0, 6).
        frame->origin.AddScaled(frame->basis[axis], offset);
    }
    const float height = source.GetModel().GetColliderHeight();
    // The two height flags are independent and add up: with both set, an upright basis and a
    // height of 2, the origin rises by 4.
    if (GetFlag(kOffsetHeightLocal)) {
        frame->origin.AddScaled(frame->basis[2], height);
    }
    if (GetFlag(kOffsetHeightWorld)) {
        frame->origin.z += height;
    }
    // Takes precedence over m_FinalRotation and the three final overrides, which are not even
    // evaluated; the offsets have already been applied to the origin.
    if (GetFlag(kDoNotAffectRotation)) {
        frame->basis = sourceAngles.ToBasis();
        return true;
    }
    // offsetAngles already contains the offset overrides, so with kFinalOffsetReference an offset
    // heading of 90 is also the final heading, unless a final heading override replaces it. A
    // value other than the first two is treated as kFinalOffsetReference.
    tAngles finalAngles = m_FinalRotation == kFinalSource        ? sourceAngles
                          : m_FinalRotation == kFinalDestination ? destinationAngles
                                                                 : offsetAngles;
    for (int angle = 0; angle < 3; ++angle) {
        if (!EvaluateSet(this->*kFinalOverrides[angle], &finalAngles.hpr[angle])) {
            return false;
        }
    }
    frame->basis = finalAngles.ToBasis();
    return true;
}

void gcDoEntityMoveToPoint::Move(gcEntity& source, const mOCS& frame, cTimeValue length) const
{
    const bool local = source.IsLocallyControlled();
    // A lerp to a frame is started for a locally controlled source alone; m_NetReplicate extends
    // only the snap to other sources.
    if (IsLerp()) {
        if (local) {
            source.LerpTo(frame, length, GetFlag(kDoNotAffectRotation));
        }
    } else if (local) {
        source.SnapTo(frame, true);
    } else if (m_NetReplicate) {
        source.Deliver(gcMsgEntityMoveTo(&source, frame), nwConnectionHandle());
    }
}

void gcDoEntityMoveToPoint::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // The verb is built here from two choices and finished by the switch, giving for example
    // .NetSnapToPoint or .LerpToEventLocation.
    out.AppendF(".%s%s", m_NetReplicate ? "Net" : "", IsLerp() ? "Lerp" : "Snap");
    switch (m_DestinationType) {
    case kPoint:
        out.Append("ToPoint( ");
        m_Point.GetText(out);
        out.Append(" )");
        break;
    case kEntityNode:
        out.Append("ToEntityNode( ");
        m_TargetEntity.GetText(out);
        GetNodeText(out);
        out.Append(" )");
        break;
    case kEventLocation:
        out.Append("ToEventLocation");
        break;
    case kCamera:
        out.Append("ToCamera( ");
        m_Camera.GetText(out);
        out.Append(" )");
        break;
    }
    if (IsLerp()) {
        out.Append(" over ");
        m_LerpTime.GetText(out);
        out.Append(" seconds");
    }
}
