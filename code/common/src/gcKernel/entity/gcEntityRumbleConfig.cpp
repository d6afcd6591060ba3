#include "gcKernel/entity/gcEntityRumbleConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcEntityRumbleConfig, cBase>;

namespace {

constexpr double kMaxTime = 60.0; // seconds, of the delay and the lifetime
constexpr double kMaxRadius = 1000.0;

} // namespace

const cPropertyGroup* gcEntityRumbleConfig::Properties()
{
    using R = gcEntityRumbleConfig;
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Field<&R::m_tStartDelay>(cPropertyKind_Time, "Start Delay",
            "Delay in seconds before the rumble begins.")
            .Range(0.0, kMaxTime),
        cPropertyDesc::Field<&R::m_tLifeTime>(cPropertyKind_Time, "LifeTime", "Time in seconds to apply the rumble.")
            .Range(0.0, kMaxTime),
        cPropertyDesc::Field<&R::m_fRadius>(cPropertyKind_Float, "Radius",
            "Radius from the entity center to emit the rumble.")
            .Range(0.0, kMaxRadius),
        cPropertyDesc::Field<&R::m_fControllerIntensity>(cPropertyKind_Float, "Controller Intensity",
            "Intensity for joystick rumble.")
            .Range(0.0, 1.0, 2),
        cPropertyDesc::Field<&R::m_fCameraIntensity>(cPropertyKind_Float, "Camera Intensity",
            "Intensity for camera shake.")
            .Range(0.0, 1.0, 2),
    });
    return &s_general;
}

void gcEntityRumbleConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_tStartDelay.Write(block);
        m_tLifeTime.Write(block);
        block.Write(m_fRadius);
        block.Write(m_fControllerIntensity);
        block.Write(m_fCameraIntensity);
    });
}

bool gcEntityRumbleConfig::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_tStartDelay.Read(block);
        m_tLifeTime.Read(block);
        block.Read(m_fRadius);
        block.Read(m_fControllerIntensity);
        block.Read(m_fCameraIntensity);
        return true;
    });
}
