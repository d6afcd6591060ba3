#include "gcKernel/fire/gcFlameExplosionTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcFlameExplosionTemplate, gcFlameTemplate>;

const cPropertyGroup* gcFlameExplosionTemplate::Properties()
{
    using T = gcFlameExplosionTemplate;
    static const cPropertyTable s_impulse("Impulse", gcFlameTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_fImpulseForce>(cPropertyKind_Float, "LinearForce",
            "The magnitude of the explosion's force.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_fImpulseRadius>(cPropertyKind_Float, "Radius",
            "The radius of the explosion's force.  This doesn't affect the visible flame particle.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_fMaxAngularForce>(cPropertyKind_Float, "Angular Force",
            "The maximum angular force applied.")
            .Range(0.0, 1000.0, 2),
    });
    static const cPropertyTable s_rumble("Rumble", &s_impulse, {
        cPropertyDesc::Field<&T::m_fRumbleLifeTime>(cPropertyKind_Float, "LifeTime",
            "Time in seconds to apply the rumble.")
            .Range(0.0, 60.0, 2),
        cPropertyDesc::Field<&T::m_fRumbleRadius>(cPropertyKind_Float, "Radius",
            "Radius from the entity center to emit the rumble.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_fRumbleContIntensity>(cPropertyKind_Float, "Controller Intensity",
            "Intensity for joystick rumble.")
            .Range(0.0, 1.0, 2),
        cPropertyDesc::Field<&T::m_fRumbleCameraIntensity>(cPropertyKind_Float, "Camera Intensity",
            "Intensity for camera shake.")
            .Range(0.0, 1.0, 2),
    });
    return &s_rumble;
}

void gcFlameExplosionTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fImpulseForce);
        block.Write(m_fImpulseRadius);
        block.Write(m_fMaxAngularForce);
        block.Write(m_fRumbleLifeTime);
        block.Write(m_fRumbleRadius);
        block.Write(m_fRumbleContIntensity);
        block.Write(m_fRumbleCameraIntensity);
    });
}

bool gcFlameExplosionTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_fImpulseForce);
        block.Read(m_fImpulseRadius);
        if (block.GetVersion() >= 2) {
            block.Read(m_fMaxAngularForce);
            block.Read(m_fRumbleLifeTime);
            block.Read(m_fRumbleRadius);
            block.Read(m_fRumbleContIntensity);
            block.Read(m_fRumbleCameraIntensity);
        }
        return true;
    });
}
