/*
 * Describes the flame emitter to the property system and moves its settings to and from a data
 * block. The property table puts the flame's own accessors among the records shared through the
 * sprite template, and ends with the write and read pair as the stored form. That pair interleaves
 * flame and sprite fields in one fixed order. A read fills temporaries first and replaces the live
 * settings after the counts pass their range check.
 */
#include "eRuntime/particle/eFlameParticleSysTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cFieldTable.h"

const cFields& eFlameParticleSysTemplate::FlameFields()
{
    using T = eFlameParticleSysTemplate;
    // These are references to shared arrays, so the indexes used in the table depend on the order
    // of the records in each array.
    const auto& sheet = SheetRecords();
    const auto& emission = EmissionRecords();
    const auto& appearance = AppearanceRecords();
    const auto& orientation = OrientationRecords();
    const auto& speed = SpeedRecords();
    // Built on the first call and shared afterwards. The 29 entries are 23 properties, 5 group
    // headings and the stored form, so the number has to follow the list.
    static const cFieldTable<29, 6> s_fields("Emitter", eFireParticleSysTemplate::Properties(), {
        cProperty(NeededRecord()),
        cProperty(cPropertyDesc::Accessors<&T::SetEmitterSize, &T::GetEmitterSize>(
            cPropertyKind_Vec3, "Emitter Size", "")
            .Range(0.0, 100.0, 2)),
        cGroupStart("Particle Material"),
        cProperty(cPropertyDesc::Accessors<&T::SetAlphaStart, &T::GetAlphaStart>(cPropertyKind_Float, "Alpha Start", "")
            .Range(0.0, 1.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetAlphaEnd, &T::GetAlphaEnd>(cPropertyKind_Float, "Alpha End", "")
            .Range(0.0, 1.0, 2)),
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
        cGroupStart("Particle Orientation"),
        cProperty(orientation[0]),
        cProperty(orientation[1]),
        cProperty(orientation[2]),
        cGroupStart("Particle Movement"),
        cProperty(speed[0]),
        cProperty(speed[1]),
        cProperty(speed[2]),
        cProperty(cPropertyDesc::Accessors<&T::SetConvergeSpeedStart, &T::GetConvergeSpeedStart>(cPropertyKind_Float,
            "Converge Speed Start", "")
            .Range(0.0, 1000.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetConvergeSpeedEnd, &T::GetConvergeSpeedEnd>(cPropertyKind_Float,
            "Converge Speed End", "")
            .Range(0.0, 1000.0, 2)),
        cStoredForm<&T::WriteFlameFields, &T::ReadFlameFields>(),
    });
    return s_fields;
}

// The order of the writes is the format: ReadFlameFields must take the same values in the same
// order, so a change here needs its twin there.
void eFlameParticleSysTemplate::WriteFlameFields(cWriteBlock& block) const
{
    const FlameSettings& f = m_fields;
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
    FlameSettings f;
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
    // Nothing has touched the template yet, so a refused block leaves the flame and sprite
    // settings both as they were.
    if (!AreCountsInRange(sprite)) {
        return false;
    }
    m_fields = f;
    SetSpriteFields(sprite);
    return true;
}
