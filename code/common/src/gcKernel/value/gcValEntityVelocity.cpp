/*
 * Returns one aspect of an entity's velocity: a world component, a world angle, a component along
 * the entity's own axes, or a speed. Evaluate takes the velocity and the entity's orientation
 * together and switches on the direction. An absent entity gives 0, the same answer as standing
 * still gives for the world components and speeds.
 */
#include "gcKernel/value/gcValEntityVelocity.h"

#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValueSpace.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <cmath>
#include <type_traits>

template class cReflected<gcValEntityVelocity, gcValue>;

namespace {

using Velocity = gcValEntityVelocity;

// The length of (x, y, z), in double precision.
float Length(double x, double y, double z) { return static_cast<float>(std::sqrt(x * x + y * y + z * z)); }

// The pitch of the motion: of the velocity scaled to unit length (as it is when at rest).
float PitchOfMotion(const mVec3& v)
{
    const float speed = Length(v.x, v.y, v.z);
    return mVec3(0.0f, 0.0f, speed != 0.0f ? v.z / speed : v.z).GetP();
}

} // namespace

const cEnum* cGetEnum(gcValEntityVelocity::gcDirection)
{
    static const cEnumTable s_table("Direction", {
        {"WorldX", Velocity::kWorldX},
        {"WorldY", Velocity::kWorldY},
        {"WorldZ", Velocity::kWorldZ},
        {"WorldHeading", Velocity::kWorldHeading},
        {"WorldPitch", Velocity::kWorldPitch},
        {"Right", Velocity::kRight},
        {"Forward", Velocity::kForward},
        {"Up", Velocity::kUp},
        {"Magnitude", Velocity::kMagnitude},
        {"MagnitudeXY", Velocity::kMagnitudeXY},
    });
    // Compares the row count with kNumDirections, so the build stops if a direction is added
    // without its text.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<Velocity::kNumDirections>>,
        "one name for every direction");
    return &s_table;
}

const cFields& gcValEntityVelocity::Fields()
{
    // The property order puts the direction first, while StoredAt puts the entity first in the
    // block; the two orders are independent.
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityVelocity::m_Direction>(cPropertyKind_Enum, "Direction",
            "Direction context of the velocity to return.")
            .StoredAt(1),
        cField<&gcValEntityVelocity::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
    });
    return s_fields;
}

float gcValEntityVelocity::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    const mVec3& v = entity->GetVelocity();
    const mBasis& axes = entity->GetLocalToWorld().basis;
    switch (m_Direction) {
    case kWorldX:
        return v.x;
    case kWorldY:
        return v.y;
    case kWorldZ:
        return v.z;
    case kWorldHeading:
        return v.GetH();
    case kWorldPitch:
        return PitchOfMotion(v);
    case kRight:
    case kForward:
    case kUp:
        // The offset from kRight is the component index, so kRight reads component 0. The three
        // enumerators must stay consecutive and in the order of the components that
        // LocalComponents returns, or the wrong axis is read.
        return gcValueSpace::LocalComponents(v, axes)[m_Direction - kRight];
    case kMagnitude:
        return Length(v.x, v.y, v.z);
    case kMagnitudeXY:
        // Leaving out z gives the horizontal speed: (3, 4, 12) yields 5 here and 13 from
        // kMagnitude.
        return Length(v.x, v.y, 0.0);
    case kNumDirections:
        break;
    }
    return 0.0f;
}

void gcValEntityVelocity::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.AppendF(".%s", cGetEnum(m_Direction)->GetEntryName(m_Direction));
}
