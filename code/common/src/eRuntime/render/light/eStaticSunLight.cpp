/*
 * Lights the world from one direction, given by heading and pitch, with no position and no
 * falloff. GetSunlightDirection gives the way the light travels; sample rays use its opposite, and
 * so does the placing of the lens flare, which is drawn only when it is loaded and enabled.
 */
#include "eRuntime/render/light/eStaticSunLight.h"

#include "eRuntime/system/eReadHandles.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mAngle.h"
#include "mAlgebra/mRay.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eStaticSunLight, eStaticLight>;

// A flare that is not loaded leaves the handle empty and the light readable.
const cFields& eStaticSunLight::Fields()
{
    using T = eStaticSunLight;
    constexpr uint8_t kReferenceFlags = 1;
    // The reader of Heading asks for the size of two floats because it also covers Pitch, which
    // follows it and has no check of its own.
    static const cFieldTable<3> s_fields("Directional Light", eStaticLight::Properties(), {
        cField<&T::m_fHeading>(cPropertyKind_Float, "Heading", "Heading of sunlight")
            .Shown([](cPropertyDesc& record) { record.Range(-180.0, 180.0, 2); })
            .ReadBy<&ReadFitting<2 * sizeof(float), float>>(),
        cField<&T::m_fPitch>(cPropertyKind_Float, "Pitch", "Pitch of sunlight")
            .Shown([](cPropertyDesc& record) { record.Range(-90.0, 90.0, 2); }),
        cField<&T::m_lensFlare>(ePropertyKind_LensFlare, "Lens Flare", "")
            .Shown([](cPropertyDesc& record) { record.Accepts(eLensFlare::Type(), kReferenceFlags); })
            .ReadBy<&eReadHandleOrEmpty<cHandleT<eLensFlare>>>(),
    });
    return s_fields;
}

void eStaticSunLight::SetHeadingPitch(float heading, float pitch)
{
    m_fHeading = heading;
    m_fPitch = pitch;
}

// Heading turns about the z axis and pitch lifts off the xy plane: 0 and 0 give (0, 1, 0), heading
// 90 gives (-1, 0, 0), and pitch -90 points straight down.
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
    // The length of -1 stands for a ray without an end point; GetDirectLight here does not read
    // it.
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
    // Placed at a fixed distance from the camera, against the light's direction, so the flare
    // moves with the viewer and shows no parallax, as if infinitely far away.
    lightPosition.AddScaled(direction, -kFlareDistance);
    flare->Draw(world, camera, screenCamera, lightPosition, direction);
}
