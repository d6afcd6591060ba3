#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/particle/eFireParticleSysGasJetStraight.h"

template class cReflected<eFireParticleSysGasJetStraightTemplate, eGasJetParticleSysTemplate>;

eFireParticleSysGasJetStraightTemplate::eFireParticleSysGasJetStraightTemplate(cBase* owner)
    : cReflected(owner)
{
}

const cPropertyGroup* eFireParticleSysGasJetStraightTemplate::Properties()
{
    using T = eFireParticleSysGasJetStraightTemplate;
    const auto& speed = SpeedRecords();
    static const cPropertyTable s_movement("Particle Movement", eGasJetParticleSysTemplate::Properties(), {
        cPropertyDesc::Accessors<&T::SetConeAngle, &T::GetConeAngle>(cPropertyKind_Float, "Cone Angle", "")
            .Range(0.0, 20.0, 2),
        speed[0],
        speed[1],
        speed[2],
    });
    return &s_movement;
}

void eFireParticleSysGasJetStraightTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        WriteColours(block, GetColours());
        WriteLifeAndSpeed(block, GetSpriteFields());
        WriteSheetSizeAndFades(block, GetSpriteFields());
        block.Write(m_fConeAngle);
    });
}

// Version 1 ends before the cone angle, which keeps its value. The own fields change only
// once every count has passed.
bool eFireParticleSysGasJetStraightTemplate::Read(cFile& file, cMemPool* pool)
{
    Colours colours = GetColours();
    SpriteFields sprite = GetSpriteFields();
    float coneAngle = m_fConeAngle;
    const bool read = ReadBlock(file, pool, 1, kVersion, [&](cReadBlock& block) {
        ReadColours(block, colours);
        ReadLifeAndSpeed(block, sprite);
        ReadSheetSizeAndFades(block, sprite);
        if (block.GetVersion() >= 2) {
            block.Read(coneAngle);
        }
        return AreCountsInRange(sprite);
    });
    if (!read) {
        return false;
    }
    TakeRead(colours, sprite);
    m_fConeAngle = coneAngle;
    InitializeInstance();
    return true;
}

const cType* eFireParticleSysGasJetStraightTemplate::GetInstanceType() const
{
    return eFireParticleSysGasJetStraight::Type();
}
