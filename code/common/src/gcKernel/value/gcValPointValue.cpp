/*
 * Reads one number, an angle or a world coordinate, from the frame of a chosen point or of the
 * current event's location. FindFrame picks the source by point type, and Evaluate then takes the
 * wanted variable from the frame it returns. When there is no frame the value is 0, which a script
 * cannot tell from a real 0.
 */
#include "gcKernel/value/gcValPointValue.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValueSpace.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/nav/ePoint.h"

#include <type_traits>

template class cReflected<gcValPointValue, gcValue>;

namespace {

using PointValue = gcValPointValue;

} // namespace

const cEnum* cGetEnum(gcValPointValue::gcPointType)
{
    static const cEnumTable s_table("Point Type", {
        {"Point", "Specific point", PointValue::kPoint},
        {"EventLocation", "Current event location", PointValue::kEventLocation},
    });
    // The table's size comes from its rows, so a point type added without a name stops the build.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<PointValue::kNumPointTypes>>,
        "one name for every point type");
    return &s_table;
}

const cEnum* cGetEnum(gcValPointValue::gcValue)
{
    static const cEnumTable s_table("Variable", {
        {"Heading", "Current world space heading", PointValue::kHeading},
        {"Pitch", "Current world space pitch", PointValue::kPitch},
        {"Roll", "Current world space roll", PointValue::kRoll},
        {"X", "Current world space X position", PointValue::kX},
        {"Y", "Current world space Y position", PointValue::kY},
        {"Z", "Current world space Z position", PointValue::kZ},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<PointValue::kNumValues>>,
        "one name for every variable");
    return &s_table;
}

const cFields& gcValPointValue::Fields()
{
    using T = gcValPointValue;
    // Inside this class plain gcValue means the nested enum of variables, so the base class has to
    // be written ::gcValue.
    static const cFieldTable<3> s_fields("General", ::gcValue::Properties(), {
        cField<&T::m_PointType>(cPropertyKind_Enum, "Point Type", ""),
        cField<&T::m_Variable>(cPropertyKind_Enum, "Variable", ""),
        cField<&T::m_Point>(gcPropertyKind_DesiredPoint, "Point", "Point to query"),
    });
    return s_fields;
}

float gcValPointValue::Evaluate() const
{
    const mOCS* const frame = FindFrame();
    if (frame == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case kHeading:
        // Heading and pitch follow from the direction of one axis, basis[1]. Roll needs the whole
        // basis, because an axis alone does not show a turn about itself.
        return frame->basis[1].GetH();
    case kPitch:
        return frame->basis[1].GetP();
    case kRoll:
        return gcValueSpace::RollOf(frame->basis);
    case kX:
    case kY:
    case kZ:
        // Relies on kX, kY and kZ being consecutive and in the order of the vector's components:
        // kY - kX is 1 and picks origin[1].
        return frame->origin[m_Variable - kX];
    case kNumValues:
        break;
    }
    return 0.0f;
}

// The frame is borrowed from the point or the event parameters, so it must not be freed or kept
// past this evaluation. Null means that no point was found, no event parameters are current, or
// the event has no location.
const mOCS* gcValPointValue::FindFrame() const
{
    switch (m_PointType) {
    case kPoint: {
        const ePoint* const point = m_Point.Get(true);
        return point != nullptr ? &point->GetFrame() : nullptr;
    }
    case kEventLocation: {
        const gcEventParams* const params = gcEvent::GetCurParams();
        return params != nullptr ? params->location : nullptr;
    }
    case kNumPointTypes:
        break;
    }
    return nullptr;
}

void gcValPointValue::GetText(gcText& out) const
{
    out.Append(cGetEnum(m_PointType)->GetEntryName(m_PointType));
    // Only a specific point has an operand to print; the event location is complete with its name.
    if (m_PointType == kPoint) {
        out.Append("( ");
        m_Point.GetText(out);
        out.Append(" )");
    }
    out.AppendF(".%s", cGetEnum(m_Variable)->GetEntryName(m_Variable));
}
