/*
 * Describes the biped controller's editable settings and names the runtime class that goes with
 * them. The table adds to the base class's properties: the body list and the collision mask go
 * through accessors, while slope and gravity scale are bound directly to members.
 */
#include "eRuntime/physics/controller/eBipedControllerTemplate.h"

#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eBipedControllerConfig.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eBipedControllerTemplate, ePhysicsControllerTemplate>;

namespace {

// The list option the editor keeps for the body list.
constexpr int kBodyListOption = 1;

} // namespace

const cFields& eBipedControllerTemplate::Fields()
{
    using T = eBipedControllerTemplate;
    // StoredAt numbers are independent of the listing order: gravity scale has 0 and max slope 1,
    // although slope is listed first. Moving entries must leave these numbers with their fields.
    // The body list has a null first accessor.
    static const cFieldTable<4> s_fields("General", ePhysicsControllerTemplate::Properties(), {
        cProperty(cPropertyDesc::ListAccessors<nullptr, &T::GetBodyConfig, &T::GetNumBodyConfigs>(
            cPropertyKind_SubObject, "Body properties", "List of rigid body properties", kMaxEditedBodies)
                      .Accepts(eBipedControllerConfig::Type(), kBodyListOption)),
        cProperty(cPropertyDesc::Accessors<&T::SetCollisionMask, &T::GetCollisionMask>(cPropertyKind_Bitmask,
            "Default Collision Mask", "Collision mask the defines what objects are hit.")
                      .BitCount(32)),
        cField<&T::m_fMaxSlope>(cPropertyKind_Float, "Max Slope", "Maximum slope the biped can walk on")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 90.0, 2); })
            .StoredAt(1),
        cField<&T::m_fGravityScale>(cPropertyKind_Float, "Gravity Scale",
            "How much to increase the effect of gravity for this object")
            .Shown([](cPropertyDesc& d) { d.Range(0.1, 10.0, 2); })
            .StoredAt(0),
    });
    return s_fields;
}

void eBipedControllerTemplate::SetMesh(cHandleT<eMesh> /*mesh*/)
{
}

const cType* eBipedControllerTemplate::GetInstanceType() const
{
    return eBipedController::Type();
}
