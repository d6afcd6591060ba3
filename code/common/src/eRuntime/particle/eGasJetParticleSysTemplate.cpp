#include "eRuntime/particle/eGasJetParticleSysTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

const cPropertyGroup* eGasJetParticleSysTemplate::Properties()
{
    using T = eGasJetParticleSysTemplate;
    static const cPropertyTable s_emitter("Emitter", eFireParticleSysTemplate::Properties(), {NeededRecord()});
    const auto& sheet = SheetRecords();
    static const cPropertyTable s_material("Particle Material", &s_emitter, {
        cPropertyDesc::Accessors<&T::SetColorStart, &T::GetColorStart>(cPropertyKind_Color, "Color Start", ""),
        cPropertyDesc::Accessors<&T::SetColorEnd, &T::GetColorEnd>(cPropertyKind_Color, "Color End", ""),
        sheet[0],
        sheet[1],
        sheet[2],
    });
    static const cPropertyTable s_emission("Particle Emission", &s_material, EmissionRecords());
    static const cPropertyTable s_appearance("Particle Appearance", &s_emission, AppearanceRecords());
    return &s_appearance;
}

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

void eGasJetParticleSysTemplate::TakeRead(const Colours& colours, const SpriteFields& sprite)
{
    m_colours = colours;
    SetSpriteFields(sprite);
}
