/*
 * Holds the settings of the spinning gas jet: the shared gas jet values plus roll rates and a
 * spread speed that changes over a particle's life. The property table publishes them, and the
 * stored form writes them in a fixed order that the reader follows, including an older layout.
 */
#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/particle/eFireParticleSysGasJet.h"

template class cReflected<eFireParticleSysGasJetTemplate, eGasJetParticleSysTemplate>;

eFireParticleSysGasJetTemplate::eFireParticleSysGasJetTemplate(cBase* owner)
    : cReflected(owner)
{
}

const cFields& eFireParticleSysGasJetTemplate::Fields()
{
    using T = eFireParticleSysGasJetTemplate;
    const auto& orientation = OrientationRecords();
    const auto& speed = SpeedRecords();
    // The 10 counts every entry, group starts and stored form included; the 2 matches the opening
    // group and the one started inside.
    static const cFieldTable<10, 2> s_fields("Particle Orientation", GasJetFields().GetProperties(), {
        cProperty(orientation[0]),
        cProperty(orientation[1]),
        cProperty(orientation[2]),
        cGroupStart("Particle Movement"),
        cProperty(speed[0]),
        cProperty(speed[1]),
        cProperty(speed[2]),
        cProperty(cPropertyDesc::Accessors<&T::SetSpreadSpeedStart, &T::GetSpreadSpeedStart>(cPropertyKind_Float,
            "Spread Speed Start", "")
            .Range(0.0, 10.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetSpreadSpeedEnd, &T::GetSpreadSpeedEnd>(cPropertyKind_Float,
            "Spread Speed End", "")
            .Range(0.0, 10.0, 2)),
        cStoredForm<&T::WriteSettings, &T::ReadSettings>(),
    });
    return s_fields;
}

bool eFireParticleSysGasJetTemplate::OnRead(unsigned int /*version*/)
{
    InitializeInstance();
    return true;
}

void eFireParticleSysGasJetTemplate::WriteSettings(cWriteBlock& block) const
{
    // The roll rates sit between the speeds and the sheet values, and the spread comes last;
    // ReadSettings depends on this order.
    WriteColours(block, GetColours());
    WriteLifeAndSpeed(block, GetSpriteFields());
    WriteRollRates(block, GetSpriteFields());
    WriteSheetSizeAndFades(block, GetSpriteFields());
    block.Write(m_spread.start);
    block.Write(m_spread.end);
}

bool eFireParticleSysGasJetTemplate::ReadSettings(cReadBlock& block)
{
    // Works on copies that start from the current values, so whatever a block does not supply
    // keeps its setting.
    Colours colours = GetColours();
    SpriteFields sprite = GetSpriteFields();
    Spread spread = m_spread;
    const bool old = block.GetVersion() < 2;
    float dropped = 0.0f;
    if (old) {
        // Blocks before version 2 hold three floats where the colours now stand, and two more
        // after the roll rates. They are read only to move past them; skipping a read would shift
        // every later value.
        block.Read(dropped);
        block.Read(dropped);
        block.Read(dropped);
    } else {
        ReadColours(block, colours);
    }
    ReadLifeAndSpeed(block, sprite);
    ReadRollRates(block, sprite);
    if (old) {
        block.Read(dropped);
        block.Read(dropped);
    }
    ReadSheetSizeAndFades(block, sprite);
    block.Read(spread.start);
    block.Read(spread.end);
    // Nothing has been stored yet at this point, so a refusal changes no member.
    if (!AreCountsInRange(sprite)) {
        return false;
    }
    TakeRead(colours, sprite);
    m_spread = spread;
    return true;
}

const cType* eFireParticleSysGasJetTemplate::GetInstanceType() const { return eFireParticleSysGasJet::Type(); }
