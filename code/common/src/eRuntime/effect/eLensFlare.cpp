/*
 * Draws a chain of sprites along the line from the screen centre through a light's projected
 * position. Draw projects the light, casts a ray to see whether a surface hides it, and fades the
 * sprites as the light nears the edge of the view. The surface mask decides which surfaces can
 * hide the light.
 */
#include "eRuntime/effect/eLensFlare.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cmath>

template class cReflected<eLensFlare, cObject>;

eLensFlare::eLensFlare(cBase* owner) : cReflected(owner), m_sprites(this) {}

eLensFlare& eLensFlare::operator=(const eLensFlare& source)
{
    if (this != &source) {
        cObject::operator=(source);
        m_sprites = source.m_sprites;
        m_surfaceMaskToHit = source.m_surfaceMaskToHit;
    }
    return *this;
}

// The block holds the sprites, then the mask; the visit reaches each sprite's references.
const cFields& eLensFlare::Fields()
{
    using T = eLensFlare;
    static const cFieldTable<3, 2> s_fields("General", cNamed::Properties(), {
        cField<&T::m_sprites>(cPropertyDesc::ListAccessors<nullptr, &T::GetSpriteObject, &T::GetNumSprites>(
            cPropertyKind_SubObject, "Lens Flares", nullptr, kMaxSprites)
                .Accepts(eLensFlareSprite::Type()))
            .ReadBy<&cReadWholeArray<cBaseArrayT<eLensFlareSprite>>>(),
        cGroupStart("Collision"),
        cField<&T::m_surfaceMaskToHit>(cPropertyKind_Bitmask, "Surface Mask To Hit", "Surfaces To Hit"),
    });
    return s_fields;
}

// Falls from 1 at the centre to 0 at the nearer pair of edges. With half sizes 640 and 360, an
// offset of length 90 gives 1 - 90 / 360 = 0.75. A reach of 0 fails the comparison, so it is never
// divided by.
float eLensFlare::GetFade(const mVec2& offset, float halfWidth, float halfHeight)
{
    const float reach = std::min(halfWidth, halfHeight);
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    return length < reach ? 1.0f - length / reach : 0.0f;
}

// The ray starts a tenth of a metre toward the light, so a surface at the camera itself
// does not hide it.
bool eLensFlare::IsOccluded(const eWorld* world, const eCamera& camera, const mVec3& lightPosition,
                            const mVec3& lightDirection) const
{
    const mVec3& eye = camera.GetCameraToWorld().origin;
    mVec3 start;
    // The direction points from the light to the eye, hence the negative factors.
    start.AddScaled(eye, lightDirection, -kRayStartOffset);
    mVec3 end;
    end.AddScaled(start, lightDirection, -eye.Distance(lightPosition));
    eRayCast cast(start, end, m_surfaceMaskToHit.GetMask(), true);
    return cast.Intersect(world, camera.GetRoom());
}

void eLensFlare::Draw(const eWorld* world, const eCamera& camera, const eCamera& screenCamera,
                      const mVec3& lightPosition, const mVec3& lightDirection) const
{
    if (m_sprites.GetSize() == 0) {
        return;
    }
    mVec3 projected;
    // A light that cannot be projected ends the draw before the costlier ray cast.
    if (!camera.XformWorldToScreen(lightPosition, &projected, -1, -1)) {
        return;
    }
    if (IsOccluded(world, camera, lightPosition, lightDirection)) {
        return;
    }
    const mVec2 offset(projected.x, projected.y);
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // A light exactly at the centre has no direction; the zero vector avoids a division by zero
    // and puts the sprites at the centre.
    const mVec2 along = length > 0.0f ? mVec2(offset.x / length, offset.y / length) : mVec2(0.0f, 0.0f);
    eRect view;
    screenCamera.GetOrthoRect(&view);
    const float halfWidth = view.width * 0.5f;
    const float fade = GetFade(offset, halfWidth, view.height * 0.5f);
    // Past this test both half sizes are above 0, which the division by halfWidth below needs.
    if (fade == 0.0f) {
        return;
    }
    for (int i = 0; i < m_sprites.GetSize(); ++i) {
        const eLensFlareSprite* const entry = m_sprites.Get(i);
        const eSprite* const sprite = entry != nullptr ? entry->GetSprite().Get() : nullptr;
        if (sprite == nullptr) {
            continue;
        }
        // An offset of 1 puts the sprite on the light, 0 at the centre and -1 at the mirrored
        // point. For a light 200 from the centre, 0.5 gives 100.
        const float t = entry->GetOffset() * length;
        const mVec2 centre(along.x * t, along.y * t);
        // The tilt grows with the horizontal distance from the centre: x 320 of a half width of
        // 640 at 90 degrees gives 45.
        const float angle = entry->GetFlag(eLensFlareSprite::kRotateX) ? centre.x / halfWidth * entry->GetDegrees() : 0.0f;
        const mVec2& size = sprite->GetSize();
        // The pivot transform is given a corner, so half the size is taken off the centre.
        const mVec2 corner(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f);
        mOCS transform = mOCS::Identity();
        eSprite::CalcPivotTransform(corner, size, angle, entry->GetScale(), nullptr, &transform);
        sprite->Draw(screenCamera, transform, &size, fade, 1.0f);
    }
}
