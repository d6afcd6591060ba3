#pragma once

// eLensFlare: the row of sprites a bright light throws across the screen, along the line
// from the screen centre through the light's projected position, fading as that position
// leaves the centre and hidden while anything of its surface mask stands between the camera
// and the light. Stored in files of its own, drawn for the sun light of a map. Owns its
// sprite records; holds no run-time state. Main thread for drawing.

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/container/cBitmask.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "eRuntime/effect/eLensFlareSprite.h"

class eCamera;
class eWorld;
class mVec2;
class mVec3;

// Handle references to lens flares in property tables.
inline constexpr cPropertyKind ePropertyKind_LensFlare = cPropertyKind(69);

class eLensFlare : public cReflected<eLensFlare, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eLensFlare", .friendlyName = "Lens Flare", .id = 411,
        .dataDirectory = "LensFlares", .fileExtension = "lfl", .flags = 1};
    static constexpr unsigned int kVersion = 3; // of its own block, the only one read
    static constexpr int kMaxSprites = 64; // the most an editor offers
    static constexpr float kRayStartOffset = 0.1f; // metres from the camera toward the light

    explicit eLensFlare(cBase* owner = nullptr);
    // The object part, copies of the sprites, the mask.
    eLensFlare& operator=(const eLensFlare& source);

    // "General" (after cNamed's): "Lens Flares"; "Collision": "Surface Mask To Hit".
    // Version 3 only; sprites that cannot be read refuse the block and leave no sprites. The
    // visit reaches each sprite's references.
    static const cFields& Fields();

    // Draws the flare for a light at lightPosition shining along lightDirection (unit,
    // away from the light), seen by camera, with screenCamera the orthographic camera of 2D
    // drawing. Nothing when the light projects behind or off the screen, lies as far from
    // the centre as the screen's shorter half, or a ray through world meets a surface of
    // the mask on the way to it.
    virtual void Draw(const eWorld* world, const eCamera& camera, const eCamera& screenCamera,
                      const mVec3& lightPosition, const mVec3& lightDirection) const;

    // The fade of a light whose screen offset from the centre is offset on a screen of half
    // sizes halfWidth and halfHeight: 1 at the centre down to 0 at the shorter half.
    static float GetFade(const mVec2& offset, float halfWidth, float halfHeight);

    int GetNumSprites() const { return m_sprites.GetSize(); }
    // Null for an empty slot; no bounds check.
    const eLensFlareSprite* GetSprite(int index) const { return m_sprites.Get(index); }
    cBaseArrayT<eLensFlareSprite>& GetSprites() { return m_sprites; }
    const cBitmask& GetSurfaceMaskToHit() const { return m_surfaceMaskToHit; }
    void SetSurfaceMaskToHit(const cBitmask& mask) { m_surfaceMaskToHit = mask; }

private:
    // Whether a ray from the camera to the light meets a surface of the mask.
    bool IsOccluded(const eWorld* world, const eCamera& camera, const mVec3& lightPosition,
                    const mVec3& lightDirection) const;
    cBase* GetSpriteObject(int index) const { return const_cast<eLensFlareSprite*>(m_sprites.Get(index)); }

    cBaseArrayT<eLensFlareSprite> m_sprites; // in drawing order
    cBitmask m_surfaceMaskToHit {0xFFFFFFFFu}; // surfaces that hide the flare
};

extern template class cReflected<eLensFlare, cObject>;
