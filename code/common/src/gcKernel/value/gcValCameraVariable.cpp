/*
 * Gives scripts access to a camera's numbers and flags by variable. Orientation and shake come
 * from the camera itself and can only be read; the rest live in the record of the camera's top
 * mode. FieldOf maps a variable to a pointer into that record along with the right to set it, and
 * Evaluate and Set share this mapping. A new variable therefore needs its enum name and either a
 * case in FieldOf or one in Evaluate.
 */
#include "gcKernel/value/gcValCameraVariable.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <type_traits>

template class cReflected<gcValCameraVariable, gcLValue>;

namespace {

using V = gcValCameraVariable;

// Where a Var lives in a mode record: a number or a flag, and whether scripts may set it.
struct gcRecordField {
    // At most one of the two pointers is set, and both are null when the variable has no field.
    // Whatever is settable has a pointer, which Set relies on.
    float* number = nullptr;
    bool* flag = nullptr;
    bool settable = false;
};

// Takes a reference because the result points at the caller's number; the record must outlive the
// returned field.
gcRecordField Settable(float& number)
{
    return {.number = &number, .settable = true};
}
gcRecordField ReadOnly(float& number)
{
    // The settable member keeps its default of false, so Evaluate can read the number and Set
    // turns it away.
    return {.number = &number};
}
// Flags have no read-only form: each one in the table can be set.
gcRecordField Flag(bool& flag)
{
    return {.flag = &flag, .settable = true};
}

// The field of record that var names; none for the camera's own quantities (its
// orientation and shake) and for numbers outside the table.
gcRecordField FieldOf(gcCameraModeRecord& record, V::gcVar var)
{
    // An alias into the record, not a copy, so the pointers made below reach the live state.
    gcCameraFollowState& follow = record.follow;
    switch (var) {
    // Desired values can be set while current ones are read-only: a script states the goal and
    // does not overwrite the present angle.
    case V::DesiredLocalHeading: return Settable(record.localHPR.desired.heading);
    case V::DesiredLocalPitch: return Settable(record.localHPR.desired.pitch);
    case V::DesiredLocalRoll: return Settable(record.localHPR.desired.roll);
    case V::CurrentLocalHeading: return ReadOnly(record.localHPR.current.heading);
    case V::CurrentLocalPitch: return ReadOnly(record.localHPR.current.pitch);
    case V::CurrentLocalRoll: return ReadOnly(record.localHPR.current.roll);
    case V::LocalHPRMaxSpeed: return Settable(record.localHPR.maxSpeed);
    case V::DesiredFollowHeading: return Settable(follow.followHPR.desired.heading);
    case V::DesiredFollowPitch: return Settable(follow.followHPR.desired.pitch);
    case V::CurrentFollowHeading: return ReadOnly(follow.followHPR.current.heading);
    case V::CurrentFollowPitch: return ReadOnly(follow.followHPR.current.pitch);
    // The HPR limits without a prefix belong to the follow angles; the local, additional and
    // offset angles have limits of their own.
    case V::HPRMaxSpeed: return Settable(follow.followHPR.maxSpeed);
    case V::HPRAcceleration: return Settable(follow.followHPR.acceleration);
    case V::HPRDeceleration: return Settable(follow.followHPR.deceleration);
    case V::UseFixedHeading: return Flag(follow.useFixedHeading);
    case V::DesiredAdditionalHeading: return Settable(follow.additionalHPR.desired.heading);
    case V::DesiredAdditionalPitch: return Settable(follow.additionalHPR.desired.pitch);
    case V::AdditionalHPRMaxSpeed: return Settable(follow.additionalHPR.maxSpeed);
    case V::DesiredOffsetHeading: return Settable(follow.offsetHPR.desired.heading);
    case V::DesiredOffsetPitch: return Settable(follow.offsetHPR.desired.pitch);
    case V::OffsetHPRMaxSpeed: return Settable(follow.offsetHPR.maxSpeed);
    case V::OffsetHPRAcceleration: return Settable(follow.offsetHPR.acceleration);
    case V::OffsetHPRDeceleration: return Settable(follow.offsetHPR.deceleration);
    case V::DesiredZOffset: return Settable(follow.zOffset.desired);
    // The desired distance sits directly in the follow state, while its maximum speed two lines
    // down sits in the nested followDistance.
    case V::DesiredFollowDistance: return Settable(follow.desiredFollowDistance);
    case V::MinFollowDistance: return Settable(follow.minFollowDistance);
    case V::FollowDistanceMaxSpeed: return Settable(follow.followDistance.maxSpeed);
    case V::SuspendReorient: return Flag(follow.suspendReorient);
    case V::SuspendZ: return Flag(follow.suspendZ);
    case V::MinColliderRadius: return Settable(follow.minColliderRadius);
    // Heading, Pitch, Roll and ShakeIntensity land here. The empty field is not settable, so
    // assigning to them does nothing.
    default: return {};
    }
}

} // namespace

const cEnum* cGetEnum(gcValCameraVariable::gcVar)
{
    static const cEnumTable s_table("Var", {
        {"Heading", V::Heading},
        {"Pitch", V::Pitch},
        {"Roll", V::Roll},
        {"HPRMaxSpeed", V::HPRMaxSpeed},
        {"HPRAcceleration", V::HPRAcceleration},
        {"HPRDeceleration", V::HPRDeceleration},
        {"DesiredLocalHeading", V::DesiredLocalHeading},
        {"DesiredLocalPitch", V::DesiredLocalPitch},
        {"DesiredLocalRoll", V::DesiredLocalRoll},
        {"CurrentLocalHeading", V::CurrentLocalHeading},
        {"CurrentLocalPitch", V::CurrentLocalPitch},
        {"CurrentLocalRoll", V::CurrentLocalRoll},
        {"LocalHPRMaxSpeed", V::LocalHPRMaxSpeed},
        {"DesiredFollowHeading", V::DesiredFollowHeading},
        {"DesiredFollowPitch", V::DesiredFollowPitch},
        {"CurrentFollowHeading", V::CurrentFollowHeading},
        {"CurrentFollowPitch", V::CurrentFollowPitch},
        {"UseFixedHeading", V::UseFixedHeading},
        {"DesiredAdditionalHeading", V::DesiredAdditionalHeading},
        {"DesiredAdditionalPitch", V::DesiredAdditionalPitch},
        {"AdditionalHPRMaxSpeed", V::AdditionalHPRMaxSpeed},
        {"DesiredOffsetHeading", V::DesiredOffsetHeading},
        {"DesiredOffsetPitch", V::DesiredOffsetPitch},
        {"OffsetHPRMaxSpeed", V::OffsetHPRMaxSpeed},
        {"OffsetHPRAcceleration", V::OffsetHPRAcceleration},
        {"OffsetHPRDeceleration", V::OffsetHPRDeceleration},
        {"DesiredZOffset", V::DesiredZOffset},
        {"DesiredFollowDistance", V::DesiredFollowDistance},
        {"MinFollowDistance", V::MinFollowDistance},
        {"FollowDistanceMaxSpeed", V::FollowDistanceMaxSpeed},
        {"SuspendReorient", V::SuspendReorient},
        {"SuspendZ", V::SuspendZ},
        {"MinColliderRadius", V::MinColliderRadius},
        {"ShakeIntensity", V::ShakeIntensity},
    });
    // The table's size is part of its type, so a variable added to the enum without a name here
    // fails to build.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<V::kNumVars>>, "one name for every variable");
    return &s_table;
}

const cFields& gcValCameraVariable::Fields()
{
    static const cFieldTable<3> s_fields("General", gcLValue::Properties(), {
        cField<&V::m_Camera>(gcPropertyKind_DesiredCamera, "Camera", "Camera to use"),
        cField<&V::m_bCinematicChannel>(cPropertyKind_Bool, "Cinematic Channel",
            "Action should be applied only to cameras set to cinematic mode."),
        cField<&V::m_Var>(cPropertyKind_Enum, "Var", "Variable to get/set.."),
    });
    return s_fields;
}

float gcValCameraVariable::Evaluate() const
{
    // A missing camera reads as 0, which a script cannot tell from a real 0.
    gcCamera* const camera = m_Camera.Get(true);
    if (camera == nullptr) {
        return 0.0f;
    }
    // The camera's own quantities are answered first, because FieldOf has no field for them.
    switch (m_Var) {
    case Heading: return camera->GetHPR().heading;
    case Pitch: return camera->GetHPR().pitch;
    case Roll: return camera->GetHPR().roll;
    case ShakeIntensity: return camera->GetShakeIntensity();
    default: break;
    }
    // The top mode is looked up at each read, so the same variable can give another value once a
    // different mode is on top.
    const gcRecordField field = FieldOf(camera->GetTopMode(), m_Var);
    if (field.flag != nullptr) {
        // Flags are tested before numbers, since a flag field has a null number and would
        // otherwise read as 0.
        return Truth(*field.flag);
    }
    return field.number != nullptr ? *field.number : 0.0f;
}

void gcValCameraVariable::Set(float value)
{
    gcCamera* const camera = m_Camera.Get(true);
    // The channel must match in both directions: a cinematic camera ignores a write without the
    // flag, and an ordinary camera ignores one with it. Evaluate makes no such test, so reading
    // works on either.
    if (camera == nullptr || camera->IsCinematicChannel() != m_bCinematicChannel) {
        return;
    }
    const gcRecordField field = FieldOf(camera->GetTopMode(), m_Var);
    // This one test covers read-only fields and variables without a field. Past it one pointer is
    // known to be set, so the number needs no null check.
    if (!field.settable) {
        return;
    }
    if (field.flag != nullptr) {
        *field.flag = IsTrue(value);
    } else {
        *field.number = value;
    }
}

void gcValCameraVariable::GetText(gcText& out) const
{
    // Reads as the camera followed by a dot and the variable, for example .MinFollowDistance; the
    // channel flag does not appear in the text.
    m_Camera.GetText(out);
    out.Append(".").AppendEnum(m_Var);
}
