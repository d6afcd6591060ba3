#include "eRuntime/particle/eFlameParticleSysTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>

const cPropertyGroup* eFlameParticleSysTemplate::Properties()
{
    using T = eFlameParticleSysTemplate;
    static const cPropertyTable s_emitter("Emitter", eFireParticleSysTemplate::Properties(), {
        cPropertyDesc::Accessors<nullptr, &T::GetNeededParticles>(cPropertyKind_Int, "Approx Needed Particles", "")
            .Range(0.0, 1000.0),
        cPropertyDesc::Accessors<&T::SetEmitterSize, &T::GetEmitterSize>(cPropertyKind_Vec3, "Emitter Size", "")
            .Range(0.0, 100.0, 2),
    });
    static const cPropertyTable s_material("Particle Material", &s_emitter, {
        cPropertyDesc::Accessors<&T::SetAlphaStart, &T::GetAlphaStart>(cPropertyKind_Float, "Alpha Start", "")
            .Range(0.0, 1.0, 2),
        cPropertyDesc::Accessors<&T::SetAlphaEnd, &T::GetAlphaEnd>(cPropertyKind_Float, "Alpha End", "")
            .Range(0.0, 1.0, 2),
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
        cPropertyDesc::Accessors<&T::SetParticleLifetime, &T::GetParticleLifetime>(cPropertyKind_Float, "Lifetime",
            "")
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
    static const cPropertyTable s_orientation("Particle Orientation", &s_appearance, {
        cPropertyDesc::Accessors<&T::SetRollRateStart, &T::GetRollRateStart>(cPropertyKind_Float, "Roll Rate Start",
            "")
            .Range(-1000.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetRollRateEnd, &T::GetRollRateEnd>(cPropertyKind_Float, "Roll Rate End", "")
            .Range(-1000.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetRollRateTol, &T::GetRollRateTol>(cPropertyKind_Float, "Roll Rate Tol %", "")
            .Range(0.0, 100.0, 2),
    });
    static const cPropertyTable s_movement("Particle Movement", &s_orientation, {
        cPropertyDesc::Accessors<&T::SetSpeedStart, &T::GetSpeedStart>(cPropertyKind_Float, "Speed Start", "")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetSpeedEnd, &T::GetSpeedEnd>(cPropertyKind_Float, "Speed End", "")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetSpeedTol, &T::GetSpeedTol>(cPropertyKind_Float, "Speed Tol %", "")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Accessors<&T::SetConvergeSpeedStart, &T::GetConvergeSpeedStart>(cPropertyKind_Float,
            "Converge Speed Start", "")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetConvergeSpeedEnd, &T::GetConvergeSpeedEnd>(cPropertyKind_Float,
            "Converge Speed End", "")
            .Range(0.0, 1000.0, 2),
    });
    return &s_movement;
}

void eFlameParticleSysTemplate::SetFrameXCount(int count)
{
    m_fields.frameXCount = count;
    m_fields.frameWidth = 1.0f / float(count);
}

void eFlameParticleSysTemplate::SetFrameYCount(int count)
{
    m_fields.frameYCount = count;
    m_fields.frameHeight = 1.0f / float(count);
}

void eFlameParticleSysTemplate::SetFrameRate(int rate)
{
    m_fields.frameRate = rate;
    m_fields.frameTime = 1.0f / float(rate);
}

int eFlameParticleSysTemplate::NeededFor(const Fields& fields)
{
    const float product = float(fields.birthRate) * fields.lifetime;
    return product != product ? -1 : cTruncateTo<int>(product);
}

int eFlameParticleSysTemplate::GetNeededParticles() const
{
    return std::clamp(NeededFor(m_fields), 1, kMaxNeededParticles);
}

void eFlameParticleSysTemplate::WriteFlameFields(cWriteBlock& block) const
{
    const Fields& f = m_fields;
    block.Write(f.emitterSize.x);
    block.Write(f.emitterSize.y);
    block.Write(f.emitterSize.z);
    block.Write(f.lifetime);
    block.Write(f.lifetimeTol);
    block.Write(f.birthRate);
    block.Write(f.speedStart);
    block.Write(f.speedTol);
    block.Write(f.speedEnd);
    block.Write(f.rollRateStart);
    block.Write(f.rollRateEnd);
    block.Write(f.rollRateTol);
    block.Write(f.alphaStart);
    block.Write(f.alphaEnd);
    block.Write(f.frameXCount);
    block.Write(f.frameYCount);
    block.Write(f.frameWidth);
    block.Write(f.frameHeight);
    block.Write(f.frameRate);
    block.Write(f.frameTime);
    block.Write(f.sizeStart);
    block.Write(f.sizeTol);
    block.Write(f.sizeEnd);
    block.Write(f.fadeInTime);
    block.Write(f.fadeOutTime);
    block.Write(f.convergeSpeedStart);
    block.Write(f.convergeSpeedEnd);
}

bool eFlameParticleSysTemplate::ReadFlameFields(cReadBlock& block)
{
    Fields f;
    block.Read(f.emitterSize.x);
    block.Read(f.emitterSize.y);
    block.Read(f.emitterSize.z);
    block.Read(f.lifetime);
    block.Read(f.lifetimeTol);
    block.Read(f.birthRate);
    block.Read(f.speedStart);
    block.Read(f.speedTol);
    block.Read(f.speedEnd);
    block.Read(f.rollRateStart);
    block.Read(f.rollRateEnd);
    block.Read(f.rollRateTol);
    block.Read(f.alphaStart);
    block.Read(f.alphaEnd);
    block.Read(f.frameXCount);
    block.Read(f.frameYCount);
    block.Read(f.frameWidth);
    block.Read(f.frameHeight);
    block.Read(f.frameRate);
    block.Read(f.frameTime);
    block.Read(f.sizeStart);
    block.Read(f.sizeTol);
    block.Read(f.sizeEnd);
    block.Read(f.fadeInTime);
    block.Read(f.fadeOutTime);
    block.Read(f.convergeSpeedStart);
    block.Read(f.convergeSpeedEnd);
    if (!AreCountsInRange(f)) {
        return false;
    }
    m_fields = f;
    return true;
}

// A sheet needs at least one column and one row: the first frame is chosen below their counts.
bool eFlameParticleSysTemplate::IsSheetCountInRange(const char* what, int count) const
{
    if (count == 0) {
        cLogError_("eFlameParticleSysTemplate: [%s] has no %s.", GetName(), what);
        return false;
    }
    return IsCountInRange(what, count, kMaxFrameCount);
}

bool eFlameParticleSysTemplate::AreCountsInRange(const Fields& f) const
{
    return IsCountInRange("births a second", f.birthRate, kMaxBirthRate) &&
        IsSheetCountInRange("sprite-sheet columns", f.frameXCount) &&
        IsSheetCountInRange("sprite-sheet rows", f.frameYCount) &&
        IsCountInRange("frames a second", f.frameRate, kMaxFrameCount) &&
        IsCountInRange("particles needed", NeededFor(f), kMaxNeededParticles);
}

bool eFlameParticleSysTemplate::FinishRead(bool read)
{
    if (read) {
        InitializeInstance();
    }
    return read;
}
