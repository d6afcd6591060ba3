#include "eRuntime/world/eRoomEnvironment.h"

#include "eRuntime/world/eSky.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eRoomEnvironment, cObject>;
template class cReflected<eRoomEnvironmentGroup, cGroup>;

eRoomEnvironment::eRoomEnvironment(cBase* owner)
    : cReflected(owner)
    , m_fadeTime(cTimeValue::TICKS_PER_SECOND)
{
}

const cPropertyGroup* eRoomEnvironment::Properties()
{
    constexpr uint8_t kFogPrecision = 2;
    constexpr uint8_t kColorSwitch = 1;
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Field<&eRoomEnvironment::m_fadeTime>(cPropertyKind_Time, "Fade Time",
                                                            "Time that the transition takes")
            .Range(0.0, 20.0),
        cPropertyDesc::Field<&eRoomEnvironment::m_sky>(ePropertyKind_Sky, "Sky", "Sky to display").Accepts(eSky::Type()),
        cPropertyDesc::Field<&eRoomEnvironment::m_bEnableWeather>(cPropertyKind_Bool, "Enable Weather",
                                                                  "Turns weather on and off"),
    });
    static const cPropertyTable s_fog("Fog", &s_general, {
        cPropertyDesc::Field<&eRoomEnvironment::m_bEnableFog>(cPropertyKind_Bool, "Enable Fog", "Turns fog on and off"),
        cPropertyDesc::Field<&eRoomEnvironment::m_fFogNear>(cPropertyKind_Float, "Fog Near Distance",
                                                            "Distance where fog starts")
            .Range(0.0, 10000.0, kFogPrecision)
            .ApplicableIf<&eRoomEnvironment::IsFogEnabled>(),
        cPropertyDesc::Field<&eRoomEnvironment::m_fFogFar>(cPropertyKind_Float, "Fog Far Distance",
                                                           "Distance where fog ends")
            .Range(0.0, 10000.0, kFogPrecision)
            .ApplicableIf<&eRoomEnvironment::IsFogEnabled>(),
        cPropertyDesc::Field<&eRoomEnvironment::m_fogColor>(cPropertyKind_Color, "Fog Color", "Color of the fog")
            .ColorSwitch(kColorSwitch)
            .ApplicableIf<&eRoomEnvironment::IsFogEnabled>(),
    });
    return &s_fog;
}

void eRoomEnvironment::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_bEnableFog);
        block.Write(m_fFogNear);
        block.Write(m_fFogFar);
        m_fogColor.Write(block);
        m_sky.Write(block);
        block.Write(m_bEnableWeather);
        m_fadeTime.Write(block);
    });
}

bool eRoomEnvironment::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_bEnableFog);
        block.Read(m_fFogNear);
        block.Read(m_fFogFar);
        m_fogColor.Read(block);
        m_sky.Read(block);
        block.Read(m_bEnableWeather);
        m_fadeTime.Read(block);
        return true;
    });
}

void eRoomEnvironment::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_sky.Get(), mask, this, visit, context, flags);
}

void eRoomEnvironment::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum,
                            eCameraBins* bins) const
{
    if (m_nVisitStamp == cullId) {
        return;
    }
    m_nVisitStamp = cullId;
    if (const eSky* const sky = m_sky.Get()) {
        sky->Cull(cullId, camera, frustum, bins);
    }
}
