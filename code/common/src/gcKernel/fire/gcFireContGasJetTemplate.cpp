#include "gcKernel/fire/gcFireContGasJetTemplate.h"

#include "gcKernel/fire/gcFireContGasJet.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFireContGasJetTemplate, gcFireContTemplate>;

namespace {

constexpr uint32_t kMaxGasParticlesOffered = 8; // entries an editor offers

} // namespace

const cPropertyGroup* gcFireContGasJetTemplate::Properties()
{
    using T = gcFireContGasJetTemplate;
    static const cPropertyTable s_general("General", gcFireContTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_mainFlameTemplate>(gcPropertyKind_Handle, "Main Flame Template",
            "Template for the main gas jet flame.")
            .Accepts(gcFlameGasJetTemplate::Type()),
        cPropertyDesc::Field<&T::m_pilotFlameTemplate>(gcPropertyKind_Handle, "Pilot Flame Template",
            "Template for the small pilot light flame.")
            .Accepts(gcFlameGasJetPilotTemplate::Type()),
        cPropertyDesc::ListAccessors<&T::SetGasParticle, &T::GetGasParticle, &T::GetGasParticleCount>(
            cPropertyKind_SubObject, "Gas Particle", "Particle system for non-burning gas.", kMaxGasParticlesOffered)
            .Accepts(gcEntityGeomConfig::Type()),
        cPropertyDesc::Field<&T::m_bGasOn>(cPropertyKind_Bool, "Gas On", "Start emitting gas when created."),
        cPropertyDesc::Field<&T::m_bBurning>(cPropertyKind_Bool, "Burning", "Ignite when created."),
        cPropertyDesc::Field<&T::m_bHasPilotLight>(cPropertyKind_Bool, "Has Pilot Light",
            "Maintains a pilot light even when the gas is turned off."),
    });
    return &s_general;
}

const cType* gcFireContGasJetTemplate::GetInstanceType() const { return gcFireContGasJet::Type(); }

cBase* gcFireContGasJetTemplate::GetGasParticle(int index) const
{
    return index >= 0 && index < m_gasParticles.GetSize() ? const_cast<gcEntityGeomConfig*>(m_gasParticles[index])
                                                          : nullptr;
}

void gcFireContGasJetTemplate::SetGasParticle(int index, cBase* config)
{
    if (index >= 0 && index < m_gasParticles.GetSize() && (config == nullptr || config->IsA(gcEntityGeomConfig::Type()))) {
        m_gasParticles.Set(index, config);
    }
}

void gcFireContGasJetTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_mainFlameTemplate.Write(block);
        m_pilotFlameTemplate.Write(block);
        m_gasParticles.Write(block);
        block.Write(m_bGasOn);
        block.Write(m_bBurning);
        block.Write(m_bHasPilotLight);
    });
}

// The list is read in place over a copy of the old one, which comes back when the read
// fails, so a refused block leaves every field as it was.
bool gcFireContGasJetTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        cHandleT<gcFlameGasJetTemplate> mainFlame;
        cHandleT<gcFlameGasJetPilotTemplate> pilotFlame;
        if (!mainFlame.ReadHeldBy(block, this) || !pilotFlame.ReadHeldBy(block, this)) {
            return false;
        }
        GasParticles previous(nullptr);
        previous = m_gasParticles;
        if (!m_gasParticles.Read(block)) {
            m_gasParticles = previous;
            return false;
        }
        block.Read(m_bGasOn);
        block.Read(m_bBurning);
        block.Read(m_bHasPilotLight);
        m_mainFlameTemplate = mainFlame;
        m_pilotFlameTemplate = pilotFlame;
        return true;
    });
}

void gcFireContGasJetTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                               unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_mainFlameTemplate.Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_pilotFlameTemplate.Get(), mask, this, visit, context, flags);
    for (int i = 0; i < m_gasParticles.GetSize(); ++i) {
        cObject::VisitReferenced(m_gasParticles.Get(i), mask, this, visit, context, flags);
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
