/*
 * Describes the gas-jet emitter's properties and supplies the steps for storing its two colours
 * and taking over the values of a finished read. The sprite properties come from the shared
 * records, and the sprite fields are handed on through SetSpriteFields.
 */
#include "eRuntime/particle/eGasJetParticleSysTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cFieldTable.h"

const cFields& eGasJetParticleSysTemplate::GasJetFields()
{
    using T = eGasJetParticleSysTemplate;
    const auto& sheet = SheetRecords();
    const auto& emission = EmissionRecords();
    const auto& appearance = AppearanceRecords();
    // The 17 entries are 14 properties and 3 group headings; this table lists no stored form.
    static const cFieldTable<17, 4> s_fields("Emitter", eFireParticleSysTemplate::Properties(), {
        cProperty(NeededRecord()),
        cGroupStart("Particle Material"),
        cProperty(cPropertyDesc::Accessors<&T::SetColorStart, &T::GetColorStart>(
            cPropertyKind_Color, "Color Start", "")),
        cProperty(cPropertyDesc::Accessors<&T::SetColorEnd, &T::GetColorEnd>(cPropertyKind_Color, "Color End", "")),
        cProperty(sheet[0]),
        cProperty(sheet[1]),
        cProperty(sheet[2]),
        cGroupStart("Particle Emission"),
        cProperty(emission[0]),
        cProperty(emission[1]),
        cProperty(emission[2]),
        cGroupStart("Particle Appearance"),
        cProperty(appearance[0]),
        cProperty(appearance[1]),
        cProperty(appearance[2]),
        cProperty(appearance[3]),
        cProperty(appearance[4]),
    });
    return s_fields;
}

// Start goes before end, and ReadColours relies on that order.
void eGasJetParticleSysTemplate::WriteColours(cWriteBlock& block, const Colours& colours)
{
    colours.start.Write(block);
    colours.end.Write(block);
}

void eGasJetParticleSysTemplate::ReadColours(cReadBlock& block, Colours& colours)
{
    colours.start.Read(block);
    colours.end.Read(block);
}

// Replaces colours and sprite fields together and makes no range check of its own.
void eGasJetParticleSysTemplate::TakeRead(const Colours& colours, const SpriteFields& sprite)
{
    m_colours = colours;
    SetSpriteFields(sprite);
}
