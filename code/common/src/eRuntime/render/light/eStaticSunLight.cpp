#include "eRuntime/render/light/eStaticSunLight.h"

#include "eRuntime/view/eCamera.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mRay.h"

template class cReflected<eStaticSunLight, eStaticLight>;

const cPropertyGroup* eStaticSunLight::Properties()
{
    constexpr uint8_t kReferenceFlags = 1;
    static const cPropertyTable s_sun("Directional Light", eStaticLight::Properties(), {
        cPropertyDesc::Field<&eStaticSunLight::m_fHeading>(cPropertyKind_Float, "Heading", "Heading of sunlight")
            .Range(-180.0, 180.0, 2),
        cPropertyDesc::Field<&eStaticSunLight::m_fPitch>(cPropertyKind_Float, "Pitch", "Pitch of sunlight")
            .Range(-90.0, 90.0, 2),
        cPropertyDesc::Field<&eStaticSunLight::m_lensFlare>(ePropertyKind_LensFlare, "Lens Flare", "")
            .Accepts(eLensFlare::Type(), kReferenceFlags),
    });
    return &s_sun;
}

void eStaticSunLight::SetHeadingPitch(float heading, float pitch)
{
    m_fHeading = heading;
    m_fPitch = pitch;
}

mVec3 eStaticSunLight::GetSunlightDirection() const
{
    const float heading = mAngle::ToRadians(m_fHeading);
    const float pitch = mAngle::ToRadians(m_fPitch);
    const float flat = mAngle::Cos(pitch);
    return mVec3(-mAngle::Sin(heading) * flat, mAngle::Cos(heading) * flat, mAngle::Sin(pitch));
}

void eStaticSunLight::GetDirectLight(mVec3* out, const mVec3& /*receiverPos*/, const mVec3& receiverNormal,
                                     const mRay& ray, const mVec3& /*lightNormal*/) const
{
    const float cosine = receiverNormal.Dot(ray.direction);
    ColourScaled(out, cosine, GetIntensity() * cosine);
}

void eStaticSunLight::GetSampleRay(mRay* ray, mVec3* /*lightNormal*/, const mVec3& receiverPos,
                                   const mVec3& /*receiverNormal*/) const
{
    // Toward the sun: against the way its light travels.
    mVec3 towardSun = GetSunlightDirection();
    towardSun.Scale(-1.0f);
    ray->Set(receiverPos, towardSun, -1.0f);
}

void eStaticSunLight::DrawLensFlare(const eWorld* world, const eCamera& camera, const eCamera& screenCamera) const
{
    const eLensFlare* const flare = m_lensFlare.Get();
    if (flare == nullptr || !m_bLensFlareEnabled) {
        return;
    }
    const mVec3 direction = GetSunlightDirection();
    mVec3 lightPosition = camera.GetCameraToWorld().origin;
    lightPosition.AddScaled(direction, -kFlareDistance);
    flare->Draw(world, camera, screenCamera, lightPosition, direction);
}

void eStaticSunLight::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                      unsigned int flags)
{
    eStaticLight::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_lensFlare.Get(), mask, this, visit, context, flags);
}

void eStaticSunLight::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fHeading);
        block.Write(m_fPitch);
        m_lensFlare.Write(block);
    });
}

bool eStaticSunLight::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        if (!FieldsFit(block, 2 * sizeof(float))) {
            return false;
        }
        block.Read(m_fHeading);
        block.Read(m_fPitch);
        cHandleT<eLensFlare> flare;
        flare.ReadHeldBy(block, this);
        m_lensFlare = flare;
        return true;
    });
}
