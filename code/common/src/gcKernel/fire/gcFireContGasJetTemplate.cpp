/*
 * Describes the template data of a gas jet container: two flame templates, a list of gas particle
 * configurations and three start flags, published as a property table chained to the base
 * template's. The gas particle accessors are handed to that table, so edits made through the
 * property system pass their index and type checks.
 */
#include "gcKernel/fire/gcFireContGasJetTemplate.h"

#include "gcKernel/fire/gcFireContGasJet.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFireContGasJetTemplate, gcFireContTemplate>;

namespace {

constexpr uint32_t kMaxGasParticlesOffered = 8; // entries an editor offers

} // namespace

const cType* gcFireContGasJetTemplate::GetInstanceType() const { return gcFireContGasJet::Type(); }

// The list yields const pointers while the accessor returns a plain cBase*, hence the const_cast.
// An index outside the list gives null.
cBase* gcFireContGasJetTemplate::GetGasParticle(int index) const
{
    return index >= 0 && index < m_gasParticles.GetSize() ? const_cast<gcEntityGeomConfig*>(m_gasParticles[index])
                                                          : nullptr;
}

void gcFireContGasJetTemplate::SetGasParticle(int index, cBase* config)
{
    // Null is accepted and empties the entry. A bad index or an object of another type leaves the
    // list as it was.
    if (index >= 0 && index < m_gasParticles.GetSize() && (config == nullptr || config->IsA(gcEntityGeomConfig::Type()))) {
        m_gasParticles.Set(index, config);
    }
}

const gcFlameGasJetTemplate* gcFireContGasJetTemplate::GetMainFlameTemplate() const
{
    return m_mainFlameTemplate.Get();
}

const gcFlameGasJetPilotTemplate* gcFireContGasJetTemplate::GetPilotFlameTemplate() const
{
    return m_pilotFlameTemplate.Get();
}

const cFields& gcFireContGasJetTemplate::Fields()
{
    using T = gcFireContGasJetTemplate;
    // Built on the first call and shared by later ones. The 6 counts the entries below, so it
    // changes along with them.
    static const cFieldTable<6> s_fields("General", gcFireContTemplate::Properties(), {
        cField<&T::m_mainFlameTemplate>(gcPropertyKind_Handle, "Main Flame Template",
            "Template for the main gas jet flame.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlameGasJetTemplate::Type()); }),
        cField<&T::m_pilotFlameTemplate>(gcPropertyKind_Handle, "Pilot Flame Template",
            "Template for the small pilot light flame.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlameGasJetPilotTemplate::Type()); }),
        cField<&T::m_gasParticles>(
            cPropertyDesc::ListAccessors<&T::SetGasParticle, &T::GetGasParticle, &T::GetGasParticleCount>(
                cPropertyKind_SubObject, "Gas Particle", "Particle system for non-burning gas.", kMaxGasParticlesOffered)
                .Accepts(gcEntityGeomConfig::Type())),
        cField<&T::m_bGasOn>(cPropertyKind_Bool, "Gas On", "Start emitting gas when created."),
        cField<&T::m_bBurning>(cPropertyKind_Bool, "Burning", "Ignite when created."),
        cField<&T::m_bHasPilotLight>(cPropertyKind_Bool, "Has Pilot Light",
            "Maintains a pilot light even when the gas is turned off."),
    });
    return s_fields;
}
