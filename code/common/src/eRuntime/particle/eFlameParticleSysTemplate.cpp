#include "eRuntime/particle/eFlameParticleSysTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

const cPropertyGroup* eFlameParticleSysTemplate::Properties()
{
    using T = eFlameParticleSysTemplate;
    static const cPropertyTable s_emitter("Emitter", eFireParticleSysTemplate::Properties(), {
        NeededRecord(),
        cPropertyDesc::Accessors<&T::SetEmitterSize, &T::GetEmitterSize>(cPropertyKind_Vec3, "Emitter Size", "")
            .Range(0.0, 100.0, 2),
    });
    const auto& sheet = SheetRecords();
    static const cPropertyTable s_material("Particle Material", &s_emitter, {
        cPropertyDesc::Accessors<&T::SetAlphaStart, &T::GetAlphaStart>(cPropertyKind_Float, "Alpha Start", "")
            .Range(0.0, 1.0, 2),
        cPropertyDesc::Accessors<&T::SetAlphaEnd, &T::GetAlphaEnd>(cPropertyKind_Float, "Alpha End", "")
            .Range(0.0, 1.0, 2),
        sheet[0],
        sheet[1],
        sheet[2],
    });
    static const cPropertyTable s_emission("Particle Emission", &s_material, EmissionRecords());
    static const cPropertyTable s_appearance("Particle Appearance", &s_emission, AppearanceRecords());
    static const cPropertyTable s_orientation("Particle Orientation", &s_appearance, OrientationRecords());
    const auto& speed = SpeedRecords();
    static const cPropertyTable s_movement("Particle Movement", &s_orientation, {
        speed[0],
        speed[1],
        speed[2],
        cPropertyDesc::Accessors<&T::SetConvergeSpeedStart, &T::GetConvergeSpeedStart>(cPropertyKind_Float,
            "Converge Speed Start", "")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetConvergeSpeedEnd, &T::GetConvergeSpeedEnd>(cPropertyKind_Float,
            "Converge Speed End", "")
            .Range(0.0, 1000.0, 2),
    });
    return &s_movement;
}

void eFlameParticleSysTemplate::WriteFlameFields(cWriteBlock& block) const
{
    const Fields& f = m_fields;
    const SpriteFields& sprite = GetSpriteFields();
    block.Write(f.emitterSize.x);
    block.Write(f.emitterSize.y);
    block.Write(f.emitterSize.z);
    WriteLifeAndSpeed(block, sprite);
    WriteRollRates(block, sprite);
    block.Write(f.alphaStart);
    block.Write(f.alphaEnd);
    WriteSheetSizeAndFades(block, sprite);
    block.Write(f.convergeSpeedStart);
    block.Write(f.convergeSpeedEnd);
}

bool eFlameParticleSysTemplate::ReadFlameFields(cReadBlock& block)
{
    Fields f;
    SpriteFields sprite;
    block.Read(f.emitterSize.x);
    block.Read(f.emitterSize.y);
    block.Read(f.emitterSize.z);
    ReadLifeAndSpeed(block, sprite);
    ReadRollRates(block, sprite);
    block.Read(f.alphaStart);
    block.Read(f.alphaEnd);
    ReadSheetSizeAndFades(block, sprite);
    block.Read(f.convergeSpeedStart);
    block.Read(f.convergeSpeedEnd);
    if (!AreCountsInRange(sprite)) {
        return false;
    }
    m_fields = f;
    SetSpriteFields(sprite);
    return true;
}

bool eFlameParticleSysTemplate::FinishRead(bool read)
{
    if (read) {
        InitializeInstance();
    }
    return read;
}
