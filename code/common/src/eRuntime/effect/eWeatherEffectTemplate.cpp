/*
 * Describes the settings shared by weather effects: material, particle count and size, fades,
 * emission, wind influence and motion blur. One field table serves both the editor and the stored
 * block, and eWeatherEffect reads the values as it resets, updates and draws. The particle count
 * has a hard limit because Draw keeps its visible particles in an array of kMaxParticles. That
 * limit is kept by the editor's range, by ReadMaxParticles for stored data and by the clamp in
 * eWeatherEffect::Reset for counts set in code.
 */
#include "eRuntime/effect/eWeatherEffectTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/effect/eWeatherEffect.h"
#include "eRuntime/render/material/eWeatherEffectMtl.h"

template class cReflected<eWeatherEffectTemplate, eGeomTemplate>;

namespace {

// The particle count sizes the visible list of every draw, so a stored count beyond it is
// refused rather than clamped: the file is not what its editor could have written. The
// fields stored after it are not read, and the count stays as it was.
bool ReadMaxParticles(int32_t& count, cReadBlock& block)
{
    // Read into a local first, so that the template's count is only touched once the value has
    // passed.
    int32_t stored = 0;
    block.Read(stored);
    // Both ends are allowed: 0 gives an effect without particles, and kMaxParticles just fills the
    // visible list.
    if (stored < 0 || stored > eWeatherEffectTemplate::kMaxParticles) {
        cLogError_("eWeatherEffectTemplate: [%s] has %d particles, not 0 to %d", block.GetFile().GetFilename(), stored,
            eWeatherEffectTemplate::kMaxParticles);
        // Of this table's stored values only the material, at position 0, comes before the count.
        return false;
    }
    count = stored;
    return true;
}

} // namespace

// The rows stand in the editor's order; the block holds the material, the particle count,
// the far fade, the emission, the near fade start, the two fade distances, the particle
// size, the wind influence and the motion blur.
const cFields& eWeatherEffectTemplate::Fields()
{
    using T = eWeatherEffectTemplate;
    // The 20 counts the 17 fields and the 3 group starts, and the 4 matches the groups with
    // Emitter among them. StoredAt gives a field its place in the block, 0 to 16 with no gap or
    // repeat, so a row can move in the editor without changing the stored layout, while a changed
    // number breaks existing data. Near Fade Start is where that fade begins, but Far Fade is
    // where the other ends: a start of 1 over 4 is opaque from 5, and an end of 50 over 10 begins
    // to fade at 40.
    static const cFieldTable<20, 4> s_fields("Emitter", eGeomTemplate::Properties(), {
        cField<&T::m_material>(cPropertyDesc::Field<&T::m_material>(cPropertyKind_Material, "Material",
            "Material to use on particles")
                .Accepts(eWeatherEffectMtl::Type()))
            .ReadBy<&cReadLooseHandle<cHandleT<eWeatherEffectMtl>>>()
            .StoredAt(0),
        cField<&T::m_nMaxParticles>(cPropertyKind_Int, "Max particles", "Number of particles to use in the weather Effect")
            .Shown([](cPropertyDesc& record) { record.Range(0, kMaxParticles); })
            .ReadBy<&ReadMaxParticles>()
            .StoredAt(1),
        cField<&T::m_fParticleSize>(cPropertyKind_Float, "Particle Size", "Particle Size")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 2); })
            .StoredAt(9),
        cGroupStart("Fading"),
        cField<&T::m_fNearFadeStart>(cPropertyKind_Float, "Near Fade Start", "Distance at which particles fade near the camera")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .StoredAt(6),
        cField<&T::m_fNearFadeDistance>(cPropertyKind_Float, "Near Fade Distance", "Distance over which particles fade")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 2); })
            .StoredAt(8),
        cField<&T::m_fFarFade>(cPropertyKind_Float, "Far Fade", "Far Fade End")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .StoredAt(2),
        cField<&T::m_fFarFadeDistance>(cPropertyKind_Float, "Far Fade Distance", "Distance over which particles fade")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 2); })
            .StoredAt(7),
        cGroupStart("Movement"),
        cField<&T::m_fEmissionHeading>(cPropertyKind_Float, "Emission Heading", "Heading in which particles are emitted")
            .Shown([](cPropertyDesc& record) { record.Range(-180.0, 180.0, 2); })
            .StoredAt(3),
        cField<&T::m_fEmissionPitch>(cPropertyKind_Float, "Emission Pitch", "Pitch in which particles are emitted")
            .Shown([](cPropertyDesc& record) { record.Range(-90.0, 90.0, 2); })
            .StoredAt(4),
        cField<&T::m_fParticleVelocity>(cPropertyKind_Float, "Particle Velocity", "Particle Velocity")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 2); })
            .StoredAt(5),
        cField<&T::m_fWindInfluence>(cPropertyKind_Float, "Wind Influence", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10.0, 2); })
            .StoredAt(10),
        cField<&T::m_fWindInfluenceTolerance>(cPropertyKind_Float, "Wind Influence Tolerance %", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 2); })
            .StoredAt(11),
        cGroupStart("Motion Blur"),
        cField<&T::m_bEnableMotionBlur>(cPropertyKind_Bool, "Enable Motion Blur", "")
            .StoredAt(12),
        cField<&T::m_fCameraVelocityScale>(cPropertyKind_Float, "Camera Velocity Scale", "Amount to scale camera velocity by")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2).ApplicableIf<&T::IsMotionBlurred>(); })
            .StoredAt(13),
        cField<&T::m_fStartBlurVelocity>(cPropertyKind_Float, "Start Blur Velocity", "Velocity at which motion blur begins")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2).ApplicableIf<&T::IsMotionBlurred>(); })
            .StoredAt(14),
        cField<&T::m_fTransitionVelocity>(cPropertyKind_Float, "Transition Velocity", "Velocity at which full motion blur is used")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2).ApplicableIf<&T::IsMotionBlurred>(); })
            .StoredAt(15),
        cField<&T::m_fMaxVelocity>(cPropertyKind_Float, "Max Velocity", "Maximum Amount to blur particles")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2).ApplicableIf<&T::IsMotionBlurred>(); })
            .StoredAt(16),
    });
    return s_fields;
}

// The instance type has to stay in step with eWeatherEffect::GetWeatherTemplate, which accepts
// only a template of this type or one derived from it.
const cType* eWeatherEffectTemplate::GetInstanceType() const { return eWeatherEffect::Type(); }
