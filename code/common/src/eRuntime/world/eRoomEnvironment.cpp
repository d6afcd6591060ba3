/*
 * Holds the sky, fog and weather settings that rooms refer to and passes the cull on to the sky.
 * Fields describes each setting once for both the property display and storage. Rooms reach Cull
 * through their own environment or their set's default, so one object may be called many times in
 * a pass, and the visit stamp lets only the first call through.
 */
#include "eRuntime/world/eRoomEnvironment.h"

#include "eRuntime/world/eSky.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eRoomEnvironment, cObject>;
template class cReflected<eRoomEnvironmentGroup, cGroup>;

eRoomEnvironment::eRoomEnvironment(cBase* owner)
    : cReflected(owner)
    , m_fadeTime(cTimeValue::TICKS_PER_SECOND)
{
}

const cFields& eRoomEnvironment::Fields()
{
    using E = eRoomEnvironment;
    constexpr uint8_t kFogPrecision = 2;
    constexpr uint8_t kColorSwitch = 1;
    // Rows follow the displayed order while StoredAt fixes the stored one: the fog settings take 0
    // to 3, then sky 4, weather 5 and fade time 6. Rows may be rearranged for display as long as
    // these indices stay.
    static const cFieldTable<8, 2> s_fields("General", cNamed::Properties(), {
        cField<&E::m_fadeTime>(cPropertyKind_Time, "Fade Time", "Time that the transition takes")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 20.0); })
            .StoredAt(6),
        cField<&E::m_sky>(ePropertyKind_Sky, "Sky", "Sky to display")
            .Shown([](cPropertyDesc& d) { d.Accepts(eSky::Type()); })
            .StoredAt(4),
        cField<&E::m_bEnableWeather>(cPropertyKind_Bool, "Enable Weather", "Turns weather on and off").StoredAt(5),
        cGroupStart("Fog"),
        cField<&E::m_bEnableFog>(cPropertyKind_Bool, "Enable Fog", "Turns fog on and off").StoredAt(0),
        cField<&E::m_fFogNear>(cPropertyKind_Float, "Fog Near Distance", "Distance where fog starts")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 10000.0, kFogPrecision).ApplicableIf<&E::IsFogEnabled>(); })
            .StoredAt(1),
        cField<&E::m_fFogFar>(cPropertyKind_Float, "Fog Far Distance", "Distance where fog ends")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 10000.0, kFogPrecision).ApplicableIf<&E::IsFogEnabled>(); })
            .StoredAt(2),
        cField<&E::m_fogColor>(cPropertyKind_Color, "Fog Color", "Color of the fog")
            .Shown([](cPropertyDesc& d) { d.ColorSwitch(kColorSwitch).ApplicableIf<&E::IsFogEnabled>(); })
            .StoredAt(3),
    });
    return s_fields;
}

void eRoomEnvironment::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum,
                            eCameraBins* bins) const
{
    // The sky is therefore culled with the camera and frustum of the first room to arrive; later
    // rooms with the same id add nothing, even if their frustum differs.
    if (m_nVisitStamp == cullId) {
        return;
    }
    // Stamped before the sky is looked up, so an environment without one also returns early next
    // time.
    m_nVisitStamp = cullId;
    if (const eSky* const sky = m_sky.Get()) {
        sky->Cull(cullId, camera, frustum, bins);
    }
}
