/*
 * Holds the settings of the straight gas jet: those shared by gas jets plus a cone angle. It
 * publishes them as a property table and stores them as a block whose reader and writer must agree
 * on the order of values.
 */
#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/particle/eFireParticleSysGasJetStraight.h"

template class cReflected<eFireParticleSysGasJetStraightTemplate, eGasJetParticleSysTemplate>;

eFireParticleSysGasJetStraightTemplate::eFireParticleSysGasJetStraightTemplate(cBase* owner)
    : cReflected(owner)
{
}

const cFields& eFireParticleSysGasJetStraightTemplate::Fields()
{
    using T = eFireParticleSysGasJetStraightTemplate;
    const auto& speed = SpeedRecords();
    // Built once, on the first call. The 5 counts the stored form as well as the four properties.
    static const cFieldTable<5> s_fields("Particle Movement", GasJetFields().GetProperties(), {
        cProperty(cPropertyDesc::Accessors<&T::SetConeAngle, &T::GetConeAngle>(cPropertyKind_Float, "Cone Angle", "")
            .Range(0.0, 20.0, 2)),
        cProperty(speed[0]),
        cProperty(speed[1]),
        cProperty(speed[2]),
        cStoredForm<&T::WriteSettings, &T::ReadSettings>(),
    });
    return s_fields;
}

bool eFireParticleSysGasJetStraightTemplate::OnRead(unsigned int /*version*/)
{
    InitializeInstance();
    return true;
}

void eFireParticleSysGasJetStraightTemplate::WriteSettings(cWriteBlock& block) const
{
    // This order is the stored layout, so any change here needs the same change in ReadSettings
    // and a way to tell older blocks apart.
    WriteColours(block, GetColours());
    WriteLifeAndSpeed(block, GetSpriteFields());
    WriteSheetSizeAndFades(block, GetSpriteFields());
    block.Write(m_fConeAngle);
}

bool eFireParticleSysGasJetStraightTemplate::ReadSettings(cReadBlock& block)
{
    // Reads into copies, so a block refused by the count check leaves the template as it was.
    Colours colours = GetColours();
    SpriteFields sprite = GetSpriteFields();
    float coneAngle = m_fConeAngle;
    ReadColours(block, colours);
    ReadLifeAndSpeed(block, sprite);
    ReadSheetSizeAndFades(block, sprite);
    // Version 1 blocks end before the cone angle; the current one is then kept.
    if (block.GetVersion() >= 2) {
        block.Read(coneAngle);
    }
    if (!AreCountsInRange(sprite)) {
        return false;
    }
    TakeRead(colours, sprite);
    m_fConeAngle = coneAngle;
    return true;
}

const cType* eFireParticleSysGasJetStraightTemplate::GetInstanceType() const
{
    return eFireParticleSysGasJetStraight::Type();
}
