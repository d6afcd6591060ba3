/*
 * Runs one chosen operation on one sub-geometry controller of an entity: set its opacity, attract
 * its particles to a point or an entity, or scale its model. Evaluate finds the entity and the
 * controller, Apply picks the operation and checks the controller's type where the operation
 * depends on it, and ApplyScale chooses the axes. The field table describes the operands, and
 * GetText prints the ones that the chosen operation uses.
 */
#include "gcKernel/action/gcDoEntitySubGeomOp.h"

#include "gcKernel/action/gcDoEntitySetScale.h"
#include "gcKernel/entity/controller/gcDynamicModelController.h"
#include "gcKernel/entity/controller/gcParticleSystemController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/geom/eGeom.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <type_traits>

template class cReflected<gcDoEntitySubGeomOp, gcAction>;

// The unnamed argument only selects this overload by its type; its value is not read.
const cEnum* cGetEnum(gcDoEntitySubGeomOp::gcSubGeomOp)
{
    using O = gcDoEntitySubGeomOp;
    static const cEnumTable s_table("Op", {
        {"SetOpacity", "Param1 is opacity, Param2 is fade time.", O::kSetOpacity},
        {"SetAttractorPoint", "", O::kSetAttractorPoint},
        {"SetAttractorEntity", "", O::kSetAttractorEntity},
        {"SetModelScaleUniform", "", O::kSetModelScaleUniform},
        {"SetModelScaleX", "", O::kSetModelScaleX},
        {"SetModelScaleY", "", O::kSetModelScaleY},
        {"SetModelScaleZ", "", O::kSetModelScaleZ},
    });
    // The table's size is deduced from its rows, so the build stops when their number differs from
    // kNumOps. Only the count is compared: one operation listed twice in place of another would
    // still pass.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<O::kNumOps>>, "one name for every operation");
    return &s_table;
}

// Property order by the rows; block order by StoredAt; the visit in member order by the rows
// at the end.
const cFields& gcDoEntitySubGeomOp::Fields()
{
    using T = gcDoEntitySubGeomOp;
    // Twelve rows describe eight members, because m_Param1, m_Param2, m_Point and m_Target each
    // have one row that is stored but not visited and one that is visited but not stored. The
    // StoredAt positions run from 0 to 7 without a gap: Operation is listed first, yet is stored
    // at 5, after Node at 4. A new stored member needs its own position and a larger row count.
    static const cFieldTable<12> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Operation>(cPropertyKind_Enum, "Operation", "Operation to perform on the subgeom").StoredAt(5),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_Index>(cPropertyKind_OwnedValue, "Index", "").StoredAt(1),
        cField<&T::m_Param1>(cPropertyKind_OwnedValue, "Param1", "")
            .NotVisited()
            .StoredAt(6)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsParam1>(); }),
        cField<&T::m_Param2>(cPropertyKind_OwnedValue, "Param2", "")
            .NotVisited()
            .StoredAt(7)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsParam2>(); }),
        cField<&T::m_Point>(gcPropertyKind_DesiredPoint, "Point", "")
            .NotVisited()
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPoint>(); }),
        cField<&T::m_Target>(gcPropertyKind_DesiredEntity, "Target", "")
            .NotVisited()
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTarget>(); }),
        cField<&T::m_Node>(cPropertyKind_Name, "Node", "")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsTarget>(); }),
        // The visit, in member order.
        cField<&T::m_Target>().NotStored(),
        cField<&T::m_Point>().NotStored(),
        cField<&T::m_Param1>().NotStored(),
        cField<&T::m_Param2>().NotStored(),
    });
    return s_fields;
}

float gcDoEntitySubGeomOp::Evaluate() const
{
    const gcEntity* const entity = m_Entity.GetLocalOnly(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    // The index is truncated to an integer, so 2.9 selects controller 2.
    gcSubGeomController* const controller = entity->GetSubGeomController(cTruncateToInt32(m_Index.Evaluate()));
    if (controller == nullptr) {
        return 0.0f;
    }
    Apply(*controller);
    // 1 means that a controller was found, not that it changed: an operation that does not fit the
    // controller's type still ends here.
    return 1.0f;
}

void gcDoEntitySubGeomOp::Apply(gcSubGeomController& controller) const
{
    // The IsA test must come before the cast, since static_cast checks nothing at run time. For
    // other controllers the pointer stays null and both attractor cases do nothing.
    auto* const particles = controller.IsA(gcParticleSystemController::Type())
        ? static_cast<gcParticleSystemController*>(&controller)
        : nullptr;
    switch (m_Operation) {
    case kSetOpacity:
        // Opacity goes through the base controller, so it needs no type test. Param2 is in
        // seconds: 0.5 gives a fade of half a second.
        controller.SetOpacity(m_Param1.Evaluate(), cTimeValue::FromSeconds(m_Param2.Evaluate()));
        break;
    case kSetAttractorPoint:
        if (particles != nullptr) {
            particles->SetAttractorPoint(cHandleT<ePoint>(m_Point.Get(true)));
        }
        break;
    case kSetAttractorEntity:
        if (particles != nullptr) {
            particles->SetAttractorEntity(cHandleT<gcEntity>(m_Target.Get(true)), m_Node);
        }
        break;
    case kSetModelScaleUniform:
    case kSetModelScaleX:
    case kSetModelScaleY:
    case kSetModelScaleZ:
        if (controller.IsA(gcDynamicModelController::Type())) {
            ApplyScale(static_cast<gcDynamicModelController&>(controller));
        }
        break;
    default:
        break;
    }
}

void gcDoEntitySubGeomOp::ApplyScale(gcDynamicModelController& controller) const
{
    // The uniform operation matches none of the tests below and so keeps this starting mask; the
    // other three replace it with a single axis.
    unsigned int axes = eGeom::kGeomScaleAxes;
    if (m_Operation == kSetModelScaleX) {
        axes = eGeom::kGeomScaleX;
    } else if (m_Operation == kSetModelScaleY) {
        axes = eGeom::kGeomScaleY;
    } else if (m_Operation == kSetModelScaleZ) {
        axes = eGeom::kGeomScaleZ;
    }
    controller.SetScale(gcDoEntitySetScale::RaisedScale(m_Param1.Evaluate()), axes);
}

void gcDoEntitySubGeomOp::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append("[SubGeom(");
    m_Index.GetText(out);
    // With operand texts E, 2, 0.5 and 1, the opacity case reads E[SubGeom(2)].SetOpacity( 0.5,
    // over 1 sec ).
    out.Append(")].").AppendEnum(m_Operation);
    switch (m_Operation) {
    case kSetOpacity:
        out.Append("( ");
        m_Param1.GetText(out);
        out.Append(", over ");
        m_Param2.GetText(out);
        out.Append(" sec )");
        break;
    case kSetAttractorPoint:
        out.Append("( ");
        m_Point.GetText(out);
        out.Append(" )");
        break;
    case kSetAttractorEntity:
        out.Append("( ");
        m_Target.GetText(out);
        out.AppendF(" node %s )", m_Node.Get());
        break;
    case kSetModelScaleUniform:
    case kSetModelScaleX:
    case kSetModelScaleY:
    case kSetModelScaleZ:
        out.Append("( ");
        m_Param1.GetText(out);
        out.Append(" )");
        break;
    default:
        break;
    }
}
