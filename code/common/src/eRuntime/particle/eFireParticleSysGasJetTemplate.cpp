#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/particle/eFireParticleSysGasJet.h"

template class cReflected<eFireParticleSysGasJetTemplate, eGasJetParticleSysTemplate>;

eFireParticleSysGasJetTemplate::eFireParticleSysGasJetTemplate(cBase* owner)
    : cReflected(owner)
{
}

const cPropertyGroup* eFireParticleSysGasJetTemplate::Properties()
{
    using T = eFireParticleSysGasJetTemplate;
    static const cPropertyTable s_orientation("Particle Orientation", eGasJetParticleSysTemplate::Properties(),
        OrientationRecords());
    const auto& speed = SpeedRecords();
    static const cPropertyTable s_movement("Particle Movement", &s_orientation, {
        speed[0],
        speed[1],
        speed[2],
        cPropertyDesc::Accessors<&T::SetSpreadSpeedStart, &T::GetSpreadSpeedStart>(cPropertyKind_Float,
            "Spread Speed Start", "")
            .Range(0.0, 10.0, 2),
        cPropertyDesc::Accessors<&T::SetSpreadSpeedEnd, &T::GetSpreadSpeedEnd>(cPropertyKind_Float,
            "Spread Speed End", "")
            .Range(0.0, 10.0, 2),
    });
    return &s_movement;
}

void eFireParticleSysGasJetTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        WriteColours(block, GetColours());
        WriteLifeAndSpeed(block, GetSpriteFields());
        WriteRollRates(block, GetSpriteFields());
        WriteSheetSizeAndFades(block, GetSpriteFields());
        block.Write(m_spread.start);
        block.Write(m_spread.end);
    });
}

// Version 1 has no colours and five values of its own, dropped: three after the base
// block and two after the roll rate tolerance. The own fields change only once every
// count has passed.
bool eFireParticleSysGasJetTemplate::Read(cFile& file, cMemPool* pool)
{
    Colours colours = GetColours();
    SpriteFields sprite = GetSpriteFields();
    Spread spread = m_spread;
    const bool read = ReadBlock(file, pool, 1, kVersion, [&](cReadBlock& block) {
        const bool old = block.GetVersion() < 2;
        float dropped = 0.0f;
        if (old) {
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
        return AreCountsInRange(sprite);
    });
    if (!read) {
        return false;
    }
    TakeRead(colours, sprite);
    m_spread = spread;
    InitializeInstance();
    return true;
}

const cType* eFireParticleSysGasJetTemplate::GetInstanceType() const { return eFireParticleSysGasJet::Type(); }
