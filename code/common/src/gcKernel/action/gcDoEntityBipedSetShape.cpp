/*
 * Gives a biped controller another movement collider shape and a mesh offset. Evaluate checks the
 * entity, the controller type and the shape number before it calls SetShape. The two read
 * functions accept older stored layouts, so that members loaded from any handled version look the
 * same to the rest of the class.
 */
#include "gcKernel/action/gcDoEntityBipedSetShape.h"

#include "gcKernel/entity/controller/gcBipedController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"

#include <cmath>
#include <cstdint>

template class cReflected<gcDoEntityBipedSetShape, gcAction>;

namespace {

constexpr unsigned int kWithoutOffsetVersion = 2;
constexpr unsigned int kValueShapeVersion = 4;
// Shape numbers at or beyond this size (and NaN) name no shape and are refused: their
// conversion to an integer is undefined.
constexpr float kShapeLimit = 2147483520.0f;

} // namespace

// Shown as entity, shape, offset; stored as entity, offset, shape.
const cFields& gcDoEntityBipedSetShape::Fields()
{
    using T = gcDoEntityBipedSetShape;
    // The offset is stored ahead of the shape although it is shown after it. Both have their own
    // read function because their stored form depends on the version.
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_ColliderShape>(cPropertyKind_OwnedValue, "Collider Shape", "Movement Collider Shape ID.")
            .ReadBy<&T::ReadColliderShape>()
            .StoredAt(2),
        cField<&T::m_PositionOffset>(cPropertyKind_Vec3, "Position Offset", "Mesh Root Offset")
            .ReadBy<&T::ReadPositionOffset>()
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.Range(-100.0, 100.0); }),
    });
    return s_fields;
}

bool gcDoEntityBipedSetShape::ReadPositionOffset(mVec3& offset, cReadBlock& block)
{
    // Version 2 data holds no offset. Reading one anyway would consume the bytes of the shape that
    // follows.
    if (block.GetVersion() == kWithoutOffsetVersion) {
        offset = mVec3(0.0f, 0.0f, 0.0f);
    } else {
        offset.Read(block);
    }
    return true;
}

// Before version 4 the shape is a number, held from then on as a constant.
bool gcDoEntityBipedSetShape::ReadColliderShape(gcDesiredValue& shape, cReadBlock& block)
{
    if (block.GetVersion() >= kValueShapeVersion) {
        return shape.Read(block);
    }
    // A stored 3 becomes a constant expression of value 3.0, made in the pool that holds the shape
    // member itself.
    int32_t index = 0;
    block.Read(index);
    shape = gcValNumber::Make(cMemPool::GetPoolFromPtr(&shape), static_cast<float>(index));
    return true;
}

float gcDoEntityBipedSetShape::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcBipedController* const biped = entity->GetPrimaryController<gcBipedController>();
    if (biped == nullptr) {
        return 0.0f;
    }
    const float shape = m_ColliderShape.Evaluate();
    // The comparison is negated on purpose: each comparison with NaN is false, so NaN ends up here
    // too. The limit is the largest float below 2 to the power 31, which keeps the cast below in
    // range.
    if (!(std::fabs(shape) < kShapeLimit)) {
        return 0.0f;
    }
    // The cast drops the fraction, so 2.9 selects shape 2. SetShape can still refuse, which gives
    // 0.
    return biped->SetShape(static_cast<int>(shape), m_PositionOffset) ? 1.0f : 0.0f;
}

void gcDoEntityBipedSetShape::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".BipedController.SetShape( ");
    m_ColliderShape.GetText(out);
    out.AppendF(", offset{ %.1f, %.1f, %.1f } )", m_PositionOffset.x, m_PositionOffset.y, m_PositionOffset.z);
}
