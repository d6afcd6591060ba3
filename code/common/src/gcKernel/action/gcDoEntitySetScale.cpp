/*
 * Scales an entity's model along the axes that a scale type names. Evaluate passes the operand
 * through RaisedScale, turns the type into axis flags with AxesOf, and hands both to the model in
 * one call.
 */
#include "gcKernel/action/gcDoEntitySetScale.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/geom/eGeom.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <type_traits>

template class cReflected<gcDoEntitySetScale, gcAction>;

const cEnum* cGetEnum(gcDoEntitySetScale::gcGeomScaleType)
{
    using S = gcDoEntitySetScale;
    static const cEnumTable s_table("Scale Type", {
        {"Uniform", S::kUniform},
        {"X", S::kX},
        {"Y", S::kY},
        {"Z", S::kZ},
        {"XY", S::kXY},
        {"YZ", S::kYZ},
        {"XZ", S::kXZ},
    });
    // The table's type carries its number of entries, so a scale type added without a name here
    // stops the build instead of showing up as a missing name.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<S::kNumScaleTypes>>, "one name for every type");
    return &s_table;
}

// Shown and stored in the same order: entity, scale, scale type.
const cFields& gcDoEntitySetScale::Fields()
{
    using T = gcDoEntitySetScale;
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&T::m_Scale>(cPropertyKind_OwnedValue, "Scale", ""),
        cField<&T::m_ScaleType>(cPropertyKind_Enum, "Scale Type", ""),
    });
    return s_fields;
}

// Translates the type into a combination of axis flags: kXZ, for example, gives the X flag joined
// with the Z flag. The default branch takes kUniform and also a value outside the enum, so both
// scale all axes.
unsigned int gcDoEntitySetScale::AxesOf(gcGeomScaleType type)
{
    switch (type) {
    case kX:
        return eGeom::kGeomScaleX;
    case kY:
        return eGeom::kGeomScaleY;
    case kZ:
        return eGeom::kGeomScaleZ;
    case kXY:
        return eGeom::kGeomScaleX | eGeom::kGeomScaleY;
    case kYZ:
        return eGeom::kGeomScaleY | eGeom::kGeomScaleZ;
    case kXZ:
        return eGeom::kGeomScaleX | eGeom::kGeomScaleZ;
    default:
        return eGeom::kGeomScaleAxes;
    }
}

// Values at or below eGeom::kMinScale become that minimum; larger ones pass unchanged. The
// direction of the comparison matters: turned round to test for a scale below the minimum, it
// would let NaN through to the model.
float gcDoEntitySetScale::RaisedScale(float scale)
{
    return scale > eGeom::kMinScale ? scale : eGeom::kMinScale; // false for NaN
}

float gcDoEntitySetScale::Evaluate() const
{
    gcEntity* const entity = m_Entity.GetLocalOnly(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    entity->GetModel().SetScale(RaisedScale(m_Scale.Evaluate()), AxesOf(m_ScaleType));
    return 1.0f;
}

void gcDoEntitySetScale::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".SetScale").AppendEnum(m_ScaleType).Append("( ");
    m_Scale.GetText(out);
    out.Append(" )");
}
