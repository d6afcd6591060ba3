#include "eRuntime/effect/eWeatherEffectTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/effect/eWeatherEffect.h"
#include "eRuntime/render/material/eWeatherEffectMtl.h"

template class cReflected<eWeatherEffectTemplate, eGeomTemplate>;

const cPropertyGroup* eWeatherEffectTemplate::Properties()
{
    using T = eWeatherEffectTemplate;
    static const cPropertyTable s_emitter("Emitter", eGeomTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_material>(cPropertyKind_Material, "Material", "Material to use on particles")
            .Accepts(eWeatherEffectMtl::Type()),
        cPropertyDesc::Field<&T::m_nMaxParticles>(cPropertyKind_Int, "Max particles",
            "Number of particles to use in the weather Effect")
            .Range(0, kMaxParticles),
        cPropertyDesc::Field<&T::m_fParticleSize>(cPropertyKind_Float, "Particle Size", "Particle Size")
            .Range(0.0, 100.0, 2),
    });
    static const cPropertyTable s_fading("Fading", &s_emitter, {
        cPropertyDesc::Field<&T::m_fNearFadeStart>(cPropertyKind_Float, "Near Fade Start",
            "Distance at which particles fade near the camera")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_fNearFadeDistance>(cPropertyKind_Float, "Near Fade Distance",
            "Distance over which particles fade")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Field<&T::m_fFarFade>(cPropertyKind_Float, "Far Fade", "Far Fade End").Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_fFarFadeDistance>(cPropertyKind_Float, "Far Fade Distance",
            "Distance over which particles fade")
            .Range(0.0, 100.0, 2),
    });
    static const cPropertyTable s_movement("Movement", &s_fading, {
        cPropertyDesc::Field<&T::m_fEmissionHeading>(cPropertyKind_Float, "Emission Heading",
            "Heading in which particles are emitted")
            .Range(-180.0, 180.0, 2),
        cPropertyDesc::Field<&T::m_fEmissionPitch>(cPropertyKind_Float, "Emission Pitch",
            "Pitch in which particles are emitted")
            .Range(-90.0, 90.0, 2),
        cPropertyDesc::Field<&T::m_fParticleVelocity>(cPropertyKind_Float, "Particle Velocity", "Particle Velocity")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Field<&T::m_fWindInfluence>(cPropertyKind_Float, "Wind Influence", "").Range(0.0, 10.0, 2),
        cPropertyDesc::Field<&T::m_fWindInfluenceTolerance>(cPropertyKind_Float, "Wind Influence Tolerance %", "")
            .Range(0.0, 100.0, 2),
    });
    static const cPropertyTable s_motionBlur("Motion Blur", &s_movement, {
        cPropertyDesc::Field<&T::m_bEnableMotionBlur>(cPropertyKind_Bool, "Enable Motion Blur", ""),
        cPropertyDesc::Field<&T::m_fCameraVelocityScale>(cPropertyKind_Float, "Camera Velocity Scale",
            "Amount to scale camera velocity by")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&T::IsMotionBlurred>(),
        cPropertyDesc::Field<&T::m_fStartBlurVelocity>(cPropertyKind_Float, "Start Blur Velocity",
            "Velocity at which motion blur begins")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&T::IsMotionBlurred>(),
        cPropertyDesc::Field<&T::m_fTransitionVelocity>(cPropertyKind_Float, "Transition Velocity",
            "Velocity at which full motion blur is used")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&T::IsMotionBlurred>(),
        cPropertyDesc::Field<&T::m_fMaxVelocity>(cPropertyKind_Float, "Max Velocity",
            "Maximum Amount to blur particles")
            .Range(0.0, 1000.0, 2)
            .ApplicableIf<&T::IsMotionBlurred>(),
    });
    return &s_motionBlur;
}

void eWeatherEffectTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_material.Write(block);
        block.Write(m_nMaxParticles);
        block.Write(m_fFarFade);
        block.Write(m_fEmissionHeading);
        block.Write(m_fEmissionPitch);
        block.Write(m_fParticleVelocity);
        block.Write(m_fNearFadeStart);
        block.Write(m_fFarFadeDistance);
        block.Write(m_fNearFadeDistance);
        block.Write(m_fParticleSize);
        block.Write(m_fWindInfluence);
        block.Write(m_fWindInfluenceTolerance);
        block.Write(m_bEnableMotionBlur);
        block.Write(m_fCameraVelocityScale);
        block.Write(m_fStartBlurVelocity);
        block.Write(m_fTransitionVelocity);
        block.Write(m_fMaxVelocity);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was. The
// particle count sizes the visible list of every draw, so a stored count beyond it is
// refused rather than clamped: the file is not what its editor could have written.
bool eWeatherEffectTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        cHandleT<eWeatherEffectMtl> material;
        int32_t maxParticles = 0;
        float shape[10] = {}; // in the stored order
        bool motionBlur = false;
        float blur[4] = {};
        material.ReadHeldBy(block, this);
        block.Read(maxParticles);
        block.Read(10, shape);
        block.Read(motionBlur);
        block.Read(4, blur);
        if (maxParticles < 0 || maxParticles > kMaxParticles) {
            cLogError_("eWeatherEffectTemplate: [%s] has %d particles, not 0 to %d", GetName(), maxParticles,
                kMaxParticles);
            return false;
        }
        m_material = material;
        m_nMaxParticles = maxParticles;
        SetFades(shape[4], shape[6], shape[0], shape[5]);
        SetEmission(shape[1], shape[2], shape[3]);
        m_fParticleSize = shape[7];
        SetWindInfluence(shape[8], shape[9]);
        SetMotionBlur(motionBlur, blur[0], blur[1], blur[2], blur[3]);
        return true;
    });
}

void eWeatherEffectTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                             unsigned int flags)
{
    eGeomTemplate::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_material.cHandle::Get(), mask, this, visit, context, flags);
}

const cType* eWeatherEffectTemplate::GetInstanceType() const { return eWeatherEffect::Type(); }
