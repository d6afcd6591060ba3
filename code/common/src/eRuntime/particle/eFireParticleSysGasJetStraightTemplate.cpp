#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/particle/eFireParticleSysGasJetStraight.h"

template class cReflected<eFireParticleSysGasJetStraightTemplate, eFireParticleSysTemplate>;

eFireParticleSysGasJetStraightTemplate::eFireParticleSysGasJetStraightTemplate(cBase* owner)
    : cReflected(owner)
{
}

const cPropertyGroup* eFireParticleSysGasJetStraightTemplate::Properties()
{
    using T = eFireParticleSysGasJetStraightTemplate;
    static const cPropertyTable s_emitter("Emitter", eFireParticleSysTemplate::Properties(), {
        cPropertyDesc::Accessors<nullptr, &T::GetNeededParticles>(cPropertyKind_Int, "Approx Needed Particles", "")
            .Range(0.0, 1000.0),
    });
    static const cPropertyTable s_material("Particle Material", &s_emitter, {
        cPropertyDesc::Accessors<&T::SetColorStart, &T::GetColorStart>(cPropertyKind_Color, "Color Start", ""),
        cPropertyDesc::Accessors<&T::SetColorEnd, &T::GetColorEnd>(cPropertyKind_Color, "Color End", ""),
        cPropertyDesc::Accessors<&T::SetFrameXCount, &T::GetFrameXCount>(cPropertyKind_Int, "Frame X Count", "")
            .Range(1.0, 1000.0),
        cPropertyDesc::Accessors<&T::SetFrameYCount, &T::GetFrameYCount>(cPropertyKind_Int, "Frame Y Count", "")
            .Range(1.0, 1000.0),
        cPropertyDesc::Accessors<&T::SetFrameRate, &T::GetFrameRate>(cPropertyKind_Int, "Frame Rate", "")
            .Range(1.0, 30.0),
    });
    static const cPropertyTable s_emission("Particle Emission", &s_material, {
        cPropertyDesc::Accessors<&T::SetBirthRate, &T::GetBirthRate>(cPropertyKind_Int, "Birth Rate", "")
            .Range(1.0, 1000.0),
        cPropertyDesc::Accessors<&T::SetParticleLifetime, &T::GetParticleLifetime>(cPropertyKind_Float, "Lifetime", "")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Accessors<&T::SetParticleLifetimeTol, &T::GetParticleLifetimeTol>(cPropertyKind_Float,
            "Lifetime Tol %", "")
            .Range(0.0, 100.0, 2),
    });
    static const cPropertyTable s_appearance("Particle Appearance", &s_emission, {
        cPropertyDesc::Accessors<&T::SetFadeInTime, &T::GetFadeInTime>(cPropertyKind_Float, "Fade In Time", "")
            .Range(0.01, 100.0, 2),
        cPropertyDesc::Accessors<&T::SetFadeOutTime, &T::GetFadeOutTime>(cPropertyKind_Float, "Fade Out Time", "")
            .Range(0.01, 100.0, 2),
        cPropertyDesc::Accessors<&T::SetSizeStart, &T::GetSizeStart>(cPropertyKind_Float, "Size Start", "")
            .Range(0.0, 500.0, 2),
        cPropertyDesc::Accessors<&T::SetSizeEnd, &T::GetSizeEnd>(cPropertyKind_Float, "Size End", "")
            .Range(0.0, 500.0, 2),
        cPropertyDesc::Accessors<&T::SetSizeTol, &T::GetSizeTol>(cPropertyKind_Float, "Size Tol %", "")
            .Range(0.0, 100.0, 2),
    });
    static const cPropertyTable s_movement("Particle Movement", &s_appearance, {
        cPropertyDesc::Accessors<&T::SetConeAngle, &T::GetConeAngle>(cPropertyKind_Float, "Cone Angle", "")
            .Range(0.0, 20.0, 2),
        cPropertyDesc::Accessors<&T::SetSpeedStart, &T::GetSpeedStart>(cPropertyKind_Float, "Speed Start", "")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetSpeedEnd, &T::GetSpeedEnd>(cPropertyKind_Float, "Speed End", "")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetSpeedTol, &T::GetSpeedTol>(cPropertyKind_Float, "Speed Tol %", "")
            .Range(0.0, 100.0, 2),
    });
    return &s_movement;
}

void eFireParticleSysGasJetStraightTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_settings.colorStart.Write(block);
        m_settings.colorEnd.Write(block);
        block.Write(m_settings.lifetime);
        block.Write(m_settings.lifetimeTol);
        block.Write(m_settings.birthRate);
        block.Write(m_settings.speedStart);
        block.Write(m_settings.speedTol);
        block.Write(m_settings.speedEnd);
        block.Write(m_settings.frameXCount);
        block.Write(m_settings.frameYCount);
        block.Write(m_settings.texFrameWidth);
        block.Write(m_settings.texFrameHeight);
        block.Write(m_settings.frameRate);
        block.Write(m_settings.frameTime);
        block.Write(m_settings.sizeStart);
        block.Write(m_settings.sizeTol);
        block.Write(m_settings.sizeEnd);
        block.Write(m_settings.fadeInTime);
        block.Write(m_settings.fadeOutTime);
        block.Write(m_settings.coneAngle);
    });
}

// Version 1 ends before the cone angle, which keeps its value. The own fields change only
// once every count has passed.
bool eFireParticleSysGasJetStraightTemplate::Read(cFile& file, cMemPool* pool)
{
    SSettings settings = m_settings;
    const bool read = ReadBlock(file, pool, 1, kVersion, [&](cReadBlock& block) {
        settings.colorStart.Read(block);
        settings.colorEnd.Read(block);
        block.Read(settings.lifetime);
        block.Read(settings.lifetimeTol);
        block.Read(settings.birthRate);
        block.Read(settings.speedStart);
        block.Read(settings.speedTol);
        block.Read(settings.speedEnd);
        block.Read(settings.frameXCount);
        block.Read(settings.frameYCount);
        block.Read(settings.texFrameWidth);
        block.Read(settings.texFrameHeight);
        block.Read(settings.frameRate);
        block.Read(settings.frameTime);
        block.Read(settings.sizeStart);
        block.Read(settings.sizeTol);
        block.Read(settings.sizeEnd);
        block.Read(settings.fadeInTime);
        block.Read(settings.fadeOutTime);
        if (block.GetVersion() >= 2) {
            block.Read(settings.coneAngle);
        }
        return AreCountsInRange(settings);
    });
    if (!read) {
        return false;
    }
    m_settings = settings;
    InitializeInstance();
    return true;
}

const cType* eFireParticleSysGasJetStraightTemplate::GetInstanceType() const { return eFireParticleSysGasJetStraight::Type(); }

int eFireParticleSysGasJetStraightTemplate::GetNeededParticles() const
{
    return eGasJetParticles<eFireParticleSysGasJetStraight::SParticleGasJet>::NeededFor(m_settings.birthRate, m_settings.lifetime);
}

void eFireParticleSysGasJetStraightTemplate::SetFrameXCount(int count)
{
    m_settings.frameXCount = count;
    m_settings.texFrameWidth = 1.0f / float(count);
}

void eFireParticleSysGasJetStraightTemplate::SetFrameYCount(int count)
{
    m_settings.frameYCount = count;
    m_settings.texFrameHeight = 1.0f / float(count);
}

void eFireParticleSysGasJetStraightTemplate::SetFrameRate(int rate)
{
    m_settings.frameRate = rate;
    m_settings.frameTime = 1.0f / float(rate);
}

bool eFireParticleSysGasJetStraightTemplate::AreCountsInRange(const SSettings& settings) const
{
    const int needed =
        eGasJetParticles<eFireParticleSysGasJetStraight::SParticleGasJet>::NeededFor(settings.birthRate, settings.lifetime);
    return IsCountInRange("births a second", settings.birthRate, kMaxParticles) &&
           IsCountInRange("needed particles", needed, kMaxParticles) &&
           IsCountInRange("frame columns", settings.frameXCount, kMaxFrames) &&
           IsCountInRange("frame rows", settings.frameYCount, kMaxFrames);
}
