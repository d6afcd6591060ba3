/*
 * Exposes engine-wide figures to scripts: platform number, frame rate, profiler times, sound data
 * counts and the timer's difficulty settings. Evaluate does the reading, while Set accepts the
 * three difficulty variables and ignores a write to another one. The profiler variables have no
 * cases of their own: GetProfileTime turns their place in the enum into a phase and a measure, so
 * the enum and kProfiledPhases have to stay in step. The figures come from globals, so two objects
 * with the same variable read the same source.
 */
#include "gcKernel/value/gcValSystem.h"

#include "gcKernel/debug/gcProfiler.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/gcTimer.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cSetPlatform.h"

#include "eRuntime/sound/eLumoSoundMgr.h"

#include <iterator>

template class cReflected<gcValSystem, gcLValue>;

namespace {

// The profiler's phases in the order of the variables, three variables each.
constexpr gcProfiler::gcScope kProfiledPhases[] = {
    gcProfiler::Entities, gcProfiler::Fire, gcProfiler::Flame, gcProfiler::FullFrame, gcProfiler::FrameUpdate,
    gcProfiler::GpuWait, gcProfiler::Physics, gcProfiler::Draw, gcProfiler::FireParticles,
};
// Nine phases times three make 27 variables, which must exactly fill the enum from
// RoProfileEntitiesCur up to RoSoundStreamedCount. The check catches a missing phase or variable,
// but not a wrong order.
static_assert(gcValSystem::RoProfileEntitiesCur + 3 * static_cast<int>(std::size(kProfiledPhases)) ==
                  gcValSystem::RoSoundStreamedCount,
              "three profiler variables a phase");

constexpr float kMillisecondsPerSecond = 1000.0f;

// The platforms the game reports as 0, and the one it reports as itself.
constexpr unsigned int kPlatformsOfZero[] = {0, 5, 9, 10, 11};
constexpr unsigned int kPlatformOfSeven = 7;

// Three results are possible: a platform in the list gives 0, platform 7 gives 7 and the rest give
// 8. So 5 becomes 0 and 3 becomes 8.
float PlatformNumber()
{
    const unsigned int platform = cGetCurrentPlatform();
    for (const unsigned int zero : kPlatformsOfZero) {
        if (platform == zero) {
            return 0.0f;
        }
    }
    return platform == kPlatformOfSeven ? 7.0f : 8.0f;
}

} // namespace

// The argument only selects this overload by its type and is not read.
const cEnum* cGetEnum(gcValSystem::EVar)
{
    static const cEnumTable s_table("System Variable", {
        {"RoCurPlatform", gcValSystem::RoCurPlatform},
        {"RoFps", gcValSystem::RoFps},
        {"RoProfileEntitiesCur", gcValSystem::RoProfileEntitiesCur},
        {"RoProfileEntitiesAvg", gcValSystem::RoProfileEntitiesAvg},
        {"RoProfileEntitiesMax", gcValSystem::RoProfileEntitiesMax},
        {"RoProfileFireCur", gcValSystem::RoProfileFireCur},
        {"RoProfileFireAvg", gcValSystem::RoProfileFireAvg},
        {"RoProfileFireMax", gcValSystem::RoProfileFireMax},
        {"RoProfileFlameCur", gcValSystem::RoProfileFlameCur},
        {"RoProfileFlameAvg", gcValSystem::RoProfileFlameAvg},
        {"RoProfileFlameMax", gcValSystem::RoProfileFlameMax},
        {"RoProfileFullFrameCur", gcValSystem::RoProfileFullFrameCur},
        {"RoProfileFullFrameAvg", gcValSystem::RoProfileFullFrameAvg},
        {"RoProfileFullFrameMax", gcValSystem::RoProfileFullFrameMax},
        {"RoProfileFrameUpdateCur", gcValSystem::RoProfileFrameUpdateCur},
        {"RoProfileFrameUpdateAvg", gcValSystem::RoProfileFrameUpdateAvg},
        {"RoProfileFrameUpdateMax", gcValSystem::RoProfileFrameUpdateMax},
        {"RoProfileGpuWaitCur", gcValSystem::RoProfileGpuWaitCur},
        {"RoProfileGpuWaitAvg", gcValSystem::RoProfileGpuWaitAvg},
        {"RoProfileGpuWaitMax", gcValSystem::RoProfileGpuWaitMax},
        {"RoProfilePhysicsCur", gcValSystem::RoProfilePhysicsCur},
        {"RoProfilePhysicsAvg", gcValSystem::RoProfilePhysicsAvg},
        {"RoProfilePhysicsMax", gcValSystem::RoProfilePhysicsMax},
        {"RoProfileDrawCur", gcValSystem::RoProfileDrawCur},
        {"RoProfileDrawAvg", gcValSystem::RoProfileDrawAvg},
        {"RoProfileDrawMax", gcValSystem::RoProfileDrawMax},
        {"RoProfileFireParticlesCur", gcValSystem::RoProfileFireParticlesCur},
        {"RoProfileFireParticlesAvg", gcValSystem::RoProfileFireParticlesAvg},
        {"RoProfileFireParticlesMax", gcValSystem::RoProfileFireParticlesMax},
        {"RoSoundStreamedCount", gcValSystem::RoSoundStreamedCount},
        {"RoSoundNonstreamedCount", gcValSystem::RoSoundNonstreamedCount},
        {"Difficulty", gcValSystem::Difficulty},
        {"DifficultyTimerScaleEasy", gcValSystem::DifficultyTimerScaleEasy},
        {"DifficultyTimerScaleNormal", gcValSystem::DifficultyTimerScaleNormal},
    });
    return &s_table;
}

const cFields& gcValSystem::Fields()
{
    static const cFieldTable<1> s_fields("General", gcLValue::Properties(), {
        cField<&gcValSystem::m_Var>(cPropertyKind_Enum, "Variable", ""),
    });
    return s_fields;
}

// m_Var must lie in the profiler's range, which Evaluate checks before the call; otherwise the
// phase index would leave the array. The offset divided by 3 gives the phase and the remainder
// gives current, average or maximum: offset 13 is phase 4, FrameUpdate, and measure 1, the
// average.
float gcValSystem::GetProfileTime() const
{
    const int offset = m_Var - RoProfileEntitiesCur;
    const gcProfiler::gcScope phase = kProfiledPhases[offset / 3];
    const int measure = offset % 3;
    const float seconds = measure == 0   ? g_Profiler.GetCurrent(phase)
                          : measure == 1 ? g_Profiler.GetAverage(phase)
                                         : g_Profiler.GetMax(phase);
    // The profiler keeps seconds and scripts get milliseconds, so 0.016 becomes 16.
    return seconds * kMillisecondsPerSecond;
}

float gcValSystem::Evaluate() const
{
    switch (m_Var) {
    case RoCurPlatform:
        return PlatformNumber();
    case RoFps: {
        // Frames a second at the last whole frame's length; 0 before one was measured.
        const float frame = g_Profiler.GetCurrent(gcProfiler::FullFrame);
        // A frame of 0.02 seconds gives 50. The test also keeps a length of 0 out of the division.
        return frame > 0.0f ? 1.0f / frame : 0.0f;
    }
    case RoSoundStreamedCount:
        return static_cast<float>(g_LumoSoundMgr.GetStreamedSoundDataCount());
    case RoSoundNonstreamedCount:
        return static_cast<float>(g_LumoSoundMgr.GetNonstreamedSoundDataCount());
    default:
        // Both ends are needed, as variables without a case land here too. One outside the range,
        // such as Difficulty, reads as 0.
        if (m_Var >= RoProfileEntitiesCur && m_Var < RoSoundStreamedCount) {
            return GetProfileTime();
        }
        return 0.0f;
    }
}

void gcValSystem::Set(float value)
{
    switch (m_Var) {
    case Difficulty:
        // The three setters belong to gcTimer as a class, so a write is not confined to this
        // object. Difficulty is a whole number and the value is truncated: 1.7 sets 1.
        gcTimer::SetDifficulty(cTruncateToInt32(value));
        break;
    case DifficultyTimerScaleEasy:
        gcTimer::SetDifficultyScaleEasy(value);
        break;
    case DifficultyTimerScaleNormal:
        gcTimer::SetDifficultyScaleNormal(value);
        break;
    default:
        break;
    }
}

void gcValSystem::GetText(gcText& out) const
{
    // The default EVar only selects the cGetEnum overload; the name itself is looked up from
    // m_Var.
    out.AppendF("System[%s]", cGetEnum(EVar {})->GetEntryName(m_Var));
}
