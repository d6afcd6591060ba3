/*
 * Lists the configuration fields of a biped body after those of the base class, and after a read
 * passes any mask from an older stream through TakeOldCollisionMask.
 */
#include "eRuntime/physics/controller/eBipedControllerConfig.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eBipedControllerConfig, ePhysicsControllerConfig>;

namespace {

// Mass is listed as present since version 3; version 4 is the bound given to the old mask's
// reader.
constexpr unsigned int kBipedMassVersion = 3;
constexpr unsigned int kBipedNoMaskVersion = 4;

} // namespace

const cFields& eBipedControllerConfig::Fields()
{
    using C = eBipedControllerConfig;
    static const cFieldTable<2> s_fields("General", ePhysicsControllerConfig::Properties(), {
        cField<&C::m_oldCollisionMask>()
            .ReadBy<&C::ReadOldCollisionMask<kBipedNoMaskVersion>>(),
        cField<&C::m_fMass>(cPropertyKind_Float, "Mass", "Mass of the biped.")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 10000.0, 2); })
            .Since(kBipedMassVersion),
    });
    return s_fields;
}

bool eBipedControllerConfig::OnRead(unsigned int /*version*/)
{
    TakeOldCollisionMask();
    return true;
}
