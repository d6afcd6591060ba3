/*
 * Holds the settings of the simple smoke system and works out how many particles an instance
 * needs. A property table exposes the settings for editing with their ranges, while the stored
 * form writes and reads them as one plain sequence. Reading checks the birth rate and the particle
 * count before it changes anything, because instances size their arrays from them.
 */
#include "eRuntime/particle/eFireParticleSysSmokeSimpleTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimple.h"

#include <algorithm>

template class cReflected<eFireParticleSysSmokeSimpleTemplate, eFireParticleSysTemplate>;

const cFields& eFireParticleSysSmokeSimpleTemplate::Fields()
{
    using T = eFireParticleSysSmokeSimpleTemplate;
    // The 25 counts every entry, including group starts and the stored form, and the 6 matches the
    // opening group plus the five started inside, so adding an entry means adjusting them. The
    // needed particle count has no setter because it is calculated from the birth rate and
    // lifetime.
    static const cFieldTable<25, 6> s_fields("Emitter", eFireParticleSysTemplate::Properties(), {
        cProperty(cPropertyDesc::Accessors<nullptr, &T::GetNeededParticles>(
            cPropertyKind_Int, "Approx Needed Particles", "")
            .Range(0, 1000)),
        cProperty(cPropertyDesc::Field<&T::m_vEmitterSize>(cPropertyKind_Vec3, "Emitter Size", "")
            .Range(0.0, 100.0, 2)),
        cGroupStart("Particle Material"),
        cProperty(cPropertyDesc::Field<&T::m_colorStart>(cPropertyKind_Color, "Color Start", "")),
        cProperty(cPropertyDesc::Field<&T::m_colorEnd>(cPropertyKind_Color, "Color End", "")),
        cGroupStart("Particle Emission"),
        cProperty(cPropertyDesc::Field<&T::m_nBirthRate>(cPropertyKind_Int, "Birth Rate", "").Range(1, 1000)),
        cProperty(cPropertyDesc::Field<&T::m_fBirthRateTol>(cPropertyKind_Float, "Birth Rate Tol %", "")
            .Range(0.0, 100.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fLifetime>(cPropertyKind_Float, "Lifetime", "").Range(0.0, 100.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fLifetimeTol>(cPropertyKind_Float, "Lifetime Tol %", "")
            .Range(0.0, 100.0, 2)),
        cGroupStart("Particle Appearance"),
        cProperty(cPropertyDesc::Field<&T::m_fFadeInTime>(cPropertyKind_Float, "Fade In Time", "")
            .Range(0.01, 100.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fFadeOutTime>(cPropertyKind_Float, "Fade Out Time", "")
            .Range(0.01, 100.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fSizeStart>(cPropertyKind_Float, "Size Start", "").Range(0.0, 500.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fSizeEnd>(cPropertyKind_Float, "Size End", "").Range(0.0, 500.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fSizeTol>(cPropertyKind_Float, "Size Tol %", "").Range(0.0, 100.0, 2)),
        cGroupStart("Particle Orientation"),
        cProperty(cPropertyDesc::Field<&T::m_fRollRateStart>(cPropertyKind_Float, "Roll Rate Start", "")
            .Range(-1000.0, 1000.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fRollRateEnd>(cPropertyKind_Float, "Roll Rate End", "")
            .Range(-1000.0, 1000.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fRollRateTol>(cPropertyKind_Float, "Roll Rate Tol %", "")
            .Range(0.0, 100.0, 2)),
        cGroupStart("Particle Movement"),
        cProperty(cPropertyDesc::Field<&T::m_fSpeedStart>(cPropertyKind_Float, "Speed Start", "")
            .Range(0.0, 1000.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fSpeedEnd>(cPropertyKind_Float, "Speed End", "").Range(0.0, 1000.0, 2)),
        cProperty(cPropertyDesc::Field<&T::m_fSpeedTol>(cPropertyKind_Float, "Speed Tol %", "").Range(0.0, 100.0, 2)),
        cStoredForm<&T::WriteSettings, &T::ReadSettings>(),
    });
    return s_fields;
}

bool eFireParticleSysSmokeSimpleTemplate::OnRead(unsigned int /*version*/)
{
    InitializeInstance();
    return true;
}

void eFireParticleSysSmokeSimpleTemplate::WriteSettings(cWriteBlock& block) const
{
    // The values carry no names in the block, so this order is the format. It differs from the
    // order of the property table, and ReadSettings has to follow this one.
    m_vEmitterSize.Write(block);
    block.Write(m_fLifetime);
    block.Write(m_fLifetimeTol);
    block.Write(m_nBirthRate);
    block.Write(m_fBirthRateTol);
    block.Write(m_fSpeedStart);
    block.Write(m_fSpeedEnd);
    block.Write(m_fSpeedTol);
    block.Write(m_fRollRateStart);
    block.Write(m_fRollRateEnd);
    block.Write(m_fRollRateTol);
    m_colorStart.Write(block);
    m_colorEnd.Write(block);
    block.Write(m_fSizeStart);
    block.Write(m_fSizeEnd);
    block.Write(m_fSizeTol);
    block.Write(m_fFadeInTime);
    block.Write(m_fFadeOutTime);
}

// The birth rate and the lifetime size every instance's particle array, so counts beyond
// the bounds are refused rather than clamped.
bool eFireParticleSysSmokeSimpleTemplate::ReadSettings(cReadBlock& block)
{
    // Everything is read into locals first, so a refused block leaves the present settings whole.
    mVec3 emitterSize;
    float lifetime[2] = {}; // Lifetime, Lifetime Tol %
    int32_t birthRate = 0;
    float motion[7] = {}; // Birth Rate Tol %, Speed Start, End, Tol %, Roll Rate Start, End, Tol %
    eColor colors[2];
    float appearance[5] = {}; // Size Start, End, Tol %, Fade In Time, Fade Out Time
    emitterSize.Read(block);
    // One array read takes in values that were written one by one, here the lifetime and its
    // tolerance.
    block.Read(2, lifetime);
    block.Read(birthRate);
    // Takes the seven floats between the birth rate and the colours; the count must equal both the
    // array length and the number written there.
    block.Read(7, motion);
    colors[0].Read(block);
    colors[1].Read(block);
    block.Read(5, appearance);
    // The rate is tested first, so the needed count is worked out only from an accepted rate. Both
    // tests are required: a rate within bounds can still need too many particles when the lifetime
    // is long.
    if (!IsCountInRange("particles a second", birthRate, kMaxBirthRate) ||
        !IsCountInRange("needed particles", NeededParticlesFor(birthRate, lifetime[0]), kMaxNeededParticles)) {
        return false;
    }
    // From here on nothing can fail, so the settings change together.
    m_vEmitterSize = emitterSize;
    m_fLifetime = lifetime[0];
    m_fLifetimeTol = lifetime[1];
    m_nBirthRate = birthRate;
    // The indices follow the order of writing: the birth rate tolerance comes first, then three
    // speeds, then three roll rates.
    m_fBirthRateTol = motion[0];
    m_fSpeedStart = motion[1];
    m_fSpeedEnd = motion[2];
    m_fSpeedTol = motion[3];
    m_fRollRateStart = motion[4];
    m_fRollRateEnd = motion[5];
    m_fRollRateTol = motion[6];
    m_colorStart = colors[0];
    m_colorEnd = colors[1];
    m_fSizeStart = appearance[0];
    m_fSizeEnd = appearance[1];
    m_fSizeTol = appearance[2];
    m_fFadeInTime = appearance[3];
    m_fFadeOutTime = appearance[4];
    return true;
}

const cType* eFireParticleSysSmokeSimpleTemplate::GetInstanceType() const { return eFireParticleSysSmokeSimple::Type(); }

// Calculated anew on each call, so an edited birth rate or lifetime shows at once; running systems
// pick it up in their next update.
int eFireParticleSysSmokeSimpleTemplate::GetNeededParticles() const
{
    return NeededParticlesFor(m_nBirthRate, m_fLifetime);
}

// Truncated as a cast would, but defined for a lifetime that is not a number or too large.
int eFireParticleSysSmokeSimpleTemplate::NeededParticlesFor(int birthRate, float lifetime)
{
    // A rate of 20 and a lifetime of 2.5 need 50 slots. A rate of 3 and a lifetime of 0.1 truncate
    // to 0 and are raised to 1, so there is always a slot to spawn into. The lifetime tolerance is
    // not counted: when long-lived particles fill the array, births wait until a slot is free.
    return std::max(1, cTruncateToInt32(float(birthRate) * lifetime));
}
