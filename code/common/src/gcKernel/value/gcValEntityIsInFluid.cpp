/*
 * Tests whether an entity's model origin, or a named helper on the model, lies inside a fluid
 * volume of the model's world.
 */
#include "gcKernel/value/gcValEntityIsInFluid.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/world/eWorld.h"

template class cReflected<gcValEntityIsInFluid, gcValue>;

const cFields& gcValEntityIsInFluid::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityIsInFluid::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityIsInFluid::m_Helper>(cPropertyKind_Name, "Helper", ""),
    });
    return s_fields;
}

float gcValEntityIsInFluid::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    const eDynamicModel& model = entity->GetModel();
    mVec3 point = model.GetLocalToWorld().origin;
    if (!m_Helper.IsEmpty()) {
        const int node = model.GetSubObjectIndex(m_Helper, 0);
        // A helper that is named but not found on the model gives 0; it does not fall back to the
        // origin, which is used only when the name is empty.
        if (node < 0) {
            return 0.0f;
        }
        mOCS frame;
        model.GetSubObjectToWorld(node, &frame);
        point = frame.origin;
    }
    const eWorld* const world = model.GetWorld();
    // The room passed is the model's primary room even when the point comes from a helper. A model
    // without a world reads as not in fluid.
    return Truth(world != nullptr && world->IsPointInFluidVolume(model.GetPrimaryRoom(), point));
}

void gcValEntityIsInFluid::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.AppendF(".IsInFluid( %s )", m_Helper.Get());
}
