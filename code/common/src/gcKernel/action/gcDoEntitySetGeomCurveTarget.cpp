/*
 * Points the geometry curve controller of one sub-geometry at a node on another entity or at a
 * point. Evaluate goes from the entity to the sub-geometry's controller, confirms its type, and
 * then makes the one call that the mode selects. The mode also decides which target properties are
 * shown and which form the text takes, so a new mode has to be handled in each of those places.
 */
#include "gcKernel/action/gcDoEntitySetGeomCurveTarget.h"

#include "gcKernel/entity/controller/gcGeomCurveController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntitySetGeomCurveTarget, gcAction>;

const cEnum* cGetEnum(gcDoEntitySetGeomCurveTarget::gcMode)
{
    static const cEnumTable s_table("Mode", {
        {"Set Target to Entity Node", gcDoEntitySetGeomCurveTarget::kSetTargetToEntityNode},
        {"Set Target to Point", gcDoEntitySetGeomCurveTarget::kSetTargetToPoint},
    });
    return &s_table;
}

// Shown as entity, sub-geometry index, mode, target entity, node, point; stored as entity,
// index, mode, point, target entity, node; visited as stored.
const cFields& gcDoEntitySetGeomCurveTarget::Fields()
{
    using T = gcDoEntitySetGeomCurveTarget;
    // Seven rows cover six members because the target entity has two. Its first row carries the
    // property and the stored place but is left out of the visit; the last row joins the visit
    // without storing the member again. Dropping either one would change the visit or the stored
    // block.
    static const cFieldTable<7> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_SubGeomIndex>(cPropertyKind_Int, "SubGeom Index", "The subgeom to set the desiredTarget on.")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.Range(0, 256); }),
        cField<&T::m_Mode>(cPropertyKind_Enum, "Mode", "").StoredAt(2),
        cField<&T::m_TargetEntity>(gcPropertyKind_DesiredEntity, "Target Entity", "The desiredEntity to lookat.")
            .StoredAt(4)
            .NotVisited()
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsEntityNode>(); }),
        cField<&T::m_Node>(cPropertyKind_Name, "Node", "The node to look at or from depending on the mode.")
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsEntityNode>(); }),
        cField<&T::m_Point>(gcPropertyKind_DesiredPoint, "Point", "The point to lookat.")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPoint>(); }),
        cField<&T::m_TargetEntity>().NotStored(),
    });
    return s_fields;
}

float gcDoEntitySetGeomCurveTarget::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcSubGeomController* const found = entity->GetSubGeomController(m_SubGeomIndex);
    // The type test must come before the static_cast below, which checks nothing at run time. An
    // index without a controller and a controller of a different type both end the action with 0.
    if (found == nullptr || found->GetType() != gcGeomCurveController::Type()) {
        return 0.0f;
    }
    gcGeomCurveController& curve = static_cast<gcGeomCurveController&>(*found);
    // A mode outside the two cases sets nothing and still returns 1. The resolved target is not
    // tested here, so a lookup that fails reaches the controller as a handle built from null.
    switch (m_Mode) {
    case kSetTargetToEntityNode: curve.SetTargetEntityNode(cHandleT<gcEntity>(m_TargetEntity.Get(true)), m_Node); break;
    case kSetTargetToPoint: curve.SetTargetPoint(cHandleT<ePoint>(m_Point.Get(true))); break;
    }
    return 1.0f;
}

void gcDoEntitySetGeomCurveTarget::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    switch (m_Mode) {
    case kSetTargetToEntityNode:
        // The index is turned into a plain int to match the %i in the format. The braces also make
        // the compiler refuse a narrowing conversion.
        out.AppendF("[SubGeom%i].SetTargetEntityNode( ", int {m_SubGeomIndex});
        m_TargetEntity.GetText(out);
        out.AppendF(".%s )", m_Node.Get());
        break;
    case kSetTargetToPoint:
        out.AppendF("[SubGeom%i].SetTargetPoint( ", int {m_SubGeomIndex});
        m_Point.GetText(out);
        out.Append(" )");
        break;
    }
}
