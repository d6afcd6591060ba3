/*
 * Holds what sprite-based particle templates share: setters that keep derived frame values in
 * step, an estimate of how many particles are needed, block reading and writing in three groups,
 * range checks and property records. A derived template strings the read and write groups together
 * with its own fields, checks the result with AreCountsInRange and then stores it. It also picks
 * entries by index from the record arrays, so their order matters to the derived tables.
 */
#include "eRuntime/particle/eSpriteParticleSysTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>

namespace {

using T = eSpriteParticleSysTemplate;

} // namespace

// Keeps the width of one frame as its share of the sheet: 4 columns give 0.25. The count must not
// be zero, and the property's range starts at 1.
void eSpriteParticleSysTemplate::SetFrameXCount(int count)
{
    m_sprite.frameXCount = count;
    m_sprite.frameWidth = 1.0f / float(count);
}

// The same rule for rows: 8 rows give a frame height of 0.125.
void eSpriteParticleSysTemplate::SetFrameYCount(int count)
{
    m_sprite.frameYCount = count;
    m_sprite.frameHeight = 1.0f / float(count);
}

// Keeps the duration of one frame beside the rate: 20 frames a second give 0.05 seconds. The rate
// is a divisor, so it must not be zero.
void eSpriteParticleSysTemplate::SetFrameRate(int rate)
{
    m_sprite.frameRate = rate;
    m_sprite.frameTime = 1.0f / float(rate);
}

// Births a second times lifetime estimates how many particles are alive at once, with the fraction
// cut off: 15 births and 0.5 seconds give 7.5, so 7.
int eSpriteParticleSysTemplate::NeededFor(const SpriteFields& fields)
{
    const float product = float(fields.birthRate) * fields.lifetime;
    // A value that differs from itself is not a number; it becomes -1 instead of reaching the
    // integer conversion.
    return product != product ? -1 : cTruncateTo<int>(product);
}

// The clamp lifts a zero or the -1 of an undefined product to 1, so the reported need is at least
// one particle.
int eSpriteParticleSysTemplate::GetNeededParticles() const
{
    return std::clamp(NeededFor(m_sprite), 1, kMostNeeded);
}

// Speed is stored as start, tolerance, end, while the roll rates put their tolerance last; the
// matching read function follows the same order.
void eSpriteParticleSysTemplate::WriteLifeAndSpeed(cWriteBlock& block, const SpriteFields& f)
{
    block.Write(f.lifetime);
    block.Write(f.lifetimeTol);
    block.Write(f.birthRate);
    block.Write(f.speedStart);
    block.Write(f.speedTol);
    block.Write(f.speedEnd);
}

void eSpriteParticleSysTemplate::ReadLifeAndSpeed(cReadBlock& block, SpriteFields& f)
{
    block.Read(f.lifetime);
    block.Read(f.lifetimeTol);
    block.Read(f.birthRate);
    block.Read(f.speedStart);
    block.Read(f.speedTol);
    block.Read(f.speedEnd);
}

void eSpriteParticleSysTemplate::WriteRollRates(cWriteBlock& block, const SpriteFields& f)
{
    block.Write(f.rollRateStart);
    block.Write(f.rollRateEnd);
    block.Write(f.rollRateTol);
}

void eSpriteParticleSysTemplate::ReadRollRates(cReadBlock& block, SpriteFields& f)
{
    block.Read(f.rollRateStart);
    block.Read(f.rollRateEnd);
    block.Read(f.rollRateTol);
}

// The derived frame width, height and time are stored beside the counts they come from. The read
// side takes them as stored and does not go through the setters that compute them.
void eSpriteParticleSysTemplate::WriteSheetSizeAndFades(cWriteBlock& block, const SpriteFields& f)
{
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
}

void eSpriteParticleSysTemplate::ReadSheetSizeAndFades(cReadBlock& block, SpriteFields& f)
{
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
}

// A sheet needs at least one column and one row: the first frame is chosen below their counts.
bool eSpriteParticleSysTemplate::IsSheetCountInRange(const char* what, int count) const
{
    // Zero is refused here with its own message; other counts go on to the general check against
    // kMaxFrameCount.
    if (count == 0) {
        cLogError_("eSpriteParticleSysTemplate: [%s] has no %s.", GetName(), what);
        return false;
    }
    return IsCountInRange(what, count, kMaxFrameCount);
}

// Tests the fields passed in, not the template's current ones, so a reader can call it before
// committing. The checks stop at the first failure, and the last one compares the estimated
// particle need with this template's own limit.
bool eSpriteParticleSysTemplate::AreCountsInRange(const SpriteFields& f) const
{
    return IsCountInRange("births a second", f.birthRate, kMaxBirthRate) &&
        IsSheetCountInRange("sprite-sheet columns", f.frameXCount) &&
        IsSheetCountInRange("sprite-sheet rows", f.frameYCount) &&
        IsCountInRange("frames a second", f.frameRate, kMaxFrameCount) &&
        IsCountInRange("particles needed", NeededFor(f), m_nMaxNeeded);
}

cPropertyDesc eSpriteParticleSysTemplate::NeededRecord()
{
    // The null setter leaves this property without a way to write it: the value is computed from
    // birth rate and lifetime.
    return cPropertyDesc::Accessors<nullptr, &T::GetNeededParticles>(cPropertyKind_Int, "Approx Needed Particles", "")
        .Range(0.0, 1000.0);
}

// Returns a reference to an array of exactly three, so the size is part of the type. The static
// array is built once, in the order columns, rows, rate.
const cPropertyDesc (&eSpriteParticleSysTemplate::SheetRecords())[3]
{
    static const cPropertyDesc s_records[] = {
        cPropertyDesc::Accessors<&T::SetFrameXCount, &T::GetFrameXCount>(cPropertyKind_Int, "Frame X Count", "")
            .Range(1.0, 1000.0),
        cPropertyDesc::Accessors<&T::SetFrameYCount, &T::GetFrameYCount>(cPropertyKind_Int, "Frame Y Count", "")
            .Range(1.0, 1000.0),
        cPropertyDesc::Accessors<&T::SetFrameRate, &T::GetFrameRate>(cPropertyKind_Int, "Frame Rate", "")
            .Range(1.0, 30.0),
    };
    return s_records;
}

const cPropertyDesc (&eSpriteParticleSysTemplate::EmissionRecords())[3]
{
    static const cPropertyDesc s_records[] = {
        cPropertyDesc::Accessors<&T::SetBirthRate, &T::GetBirthRate>(cPropertyKind_Int, "Birth Rate", "")
            .Range(1.0, 1000.0),
        cPropertyDesc::Accessors<&T::SetParticleLifetime, &T::GetParticleLifetime>(cPropertyKind_Float, "Lifetime", "")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Accessors<&T::SetParticleLifetimeTol, &T::GetParticleLifetimeTol>(cPropertyKind_Float,
            "Lifetime Tol %", "")
            .Range(0.0, 100.0, 2),
    };
    return s_records;
}

// Indexes 0 to 4 are fade in, fade out, size start, size end and size tolerance. This differs from
// the stored order, where sizes come before fades and the size tolerance sits between start and
// end.
const cPropertyDesc (&eSpriteParticleSysTemplate::AppearanceRecords())[5]
{
    static const cPropertyDesc s_records[] = {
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
    };
    return s_records;
}

// The two rates accept negative values, so a sprite can roll either way; the tolerance is a
// percentage from 0 to 100.
const cPropertyDesc (&eSpriteParticleSysTemplate::OrientationRecords())[3]
{
    static const cPropertyDesc s_records[] = {
        cPropertyDesc::Accessors<&T::SetRollRateStart, &T::GetRollRateStart>(cPropertyKind_Float, "Roll Rate Start",
            "")
            .Range(-1000.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetRollRateEnd, &T::GetRollRateEnd>(cPropertyKind_Float, "Roll Rate End", "")
            .Range(-1000.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetRollRateTol, &T::GetRollRateTol>(cPropertyKind_Float, "Roll Rate Tol %", "")
            .Range(0.0, 100.0, 2),
    };
    return s_records;
}

// Listed as start, end, tolerance, whereas WriteLifeAndSpeed stores the tolerance in the middle.
const cPropertyDesc (&eSpriteParticleSysTemplate::SpeedRecords())[3]
{
    static const cPropertyDesc s_records[] = {
        cPropertyDesc::Accessors<&T::SetSpeedStart, &T::GetSpeedStart>(cPropertyKind_Float, "Speed Start", "")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetSpeedEnd, &T::GetSpeedEnd>(cPropertyKind_Float, "Speed End", "")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Accessors<&T::SetSpeedTol, &T::GetSpeedTol>(cPropertyKind_Float, "Speed Tol %", "")
            .Range(0.0, 100.0, 2),
    };
    return s_records;
}
