#pragma once

// gcValSystem: one variable of the system the scripts may read: the platform, the frame
// rate, the profiler's phase times in milliseconds, the sound manager's counts; and the
// timer difficulty and its scales, which scripts only assign (they read as 0).

#include "gcKernel/value/gcLValue.h"

class gcValSystem : public cReflected<gcValSystem, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValSystem", .friendlyName = "System Variable", .id = 647};
    static constexpr unsigned int kVersion = 1;

    enum EVar : int32_t {
        RoCurPlatform = 0,
        RoFps = 1,
        RoProfileEntitiesCur = 2,
        RoProfileEntitiesAvg = 3,
        RoProfileEntitiesMax = 4,
        RoProfileFireCur = 5,
        RoProfileFireAvg = 6,
        RoProfileFireMax = 7,
        RoProfileFlameCur = 8,
        RoProfileFlameAvg = 9,
        RoProfileFlameMax = 10,
        RoProfileFullFrameCur = 11,
        RoProfileFullFrameAvg = 12,
        RoProfileFullFrameMax = 13,
        RoProfileFrameUpdateCur = 14,
        RoProfileFrameUpdateAvg = 15,
        RoProfileFrameUpdateMax = 16,
        RoProfileGpuWaitCur = 17,
        RoProfileGpuWaitAvg = 18,
        RoProfileGpuWaitMax = 19,
        RoProfilePhysicsCur = 20,
        RoProfilePhysicsAvg = 21,
        RoProfilePhysicsMax = 22,
        RoProfileDrawCur = 23,
        RoProfileDrawAvg = 24,
        RoProfileDrawMax = 25,
        RoProfileFireParticlesCur = 26,
        RoProfileFireParticlesAvg = 27,
        RoProfileFireParticlesMax = 28,
        RoSoundStreamedCount = 29,
        RoSoundNonstreamedCount = 30,
        Difficulty = 31,
        DifficultyTimerScaleEasy = 32,
        DifficultyTimerScaleNormal = 33,
        kNumVars = 34,
    };

    explicit gcValSystem(cBase* owner) : cReflected(owner) {}
    gcValSystem(cBase* owner, EVar var) : cReflected(owner), m_Var(var) {}

    float Evaluate() const override;
    // Only the difficulty (truncated to an integer) and its two scales take a number.
    void Set(float value) override;
    // "System[%s]" with the variable's name, "???" without one.
    void GetText(gcText& out) const override;

    static const cFields& Fields();

private:
    // The profiler's time in milliseconds for the entries RoProfileEntitiesCur to
    // RoProfileFireParticlesMax.
    float GetProfileTime() const;

    EVar m_Var = RoCurPlatform;
};

const cEnum* cGetEnum(gcValSystem::EVar);

extern template class cReflected<gcValSystem, gcLValue>;
