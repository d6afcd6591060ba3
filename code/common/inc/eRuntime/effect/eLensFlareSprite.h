#pragma once

// eLensFlareSprite: one sprite of a lens flare: where it sits on the line from the screen
// centre to the light, its scale, and whether it turns with the light's screen position.
// Owned by its flare; holds a handle of its sprite only. Read on the loader thread, drawn
// on the main thread.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class cEnum;
class eSprite;

class eLensFlareSprite : public cReflected<eLensFlareSprite, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eLensFlareSprite", .friendlyName = "Lens Flare Sprite", .id = 410};
    static constexpr unsigned int kVersion = 2; // of its own block, the only one read

    enum eFlags : uint32_t {
        kRotateX = 1, // turn by Degrees times the screen x of the sprite over the half width
    };

    explicit eLensFlareSprite(cBase* owner = nullptr) : cReflected(owner) {}
    eLensFlareSprite& operator=(const eLensFlareSprite& source) = default;

    // "General" (after the base's): "Flags", "Sprite", "Offset", "Scale", "Opacity", "Degrees".
    // Version 2 only; a sprite that is not loaded leaves the handle empty.
    static const cFields& Fields();

    // "<sprite name>: O=<offset> S=<scale> A=<opacity>".
    void GetName(char* out) const override;

    // Sets or clears bits; GetFlag: whether any of bits is set.
    void SetFlag(int bits, bool on);
    bool GetFlag(int bits) const { return (m_flags & static_cast<uint32_t>(bits)) != 0; }

    const cHandleT<eSprite>& GetSprite() const { return m_sprite; }
    void SetSprite(const cHandleT<eSprite>& sprite) { m_sprite = sprite; }
    float GetOffset() const { return m_fOffset; }
    float GetScale() const { return m_fScale; }
    float GetOpacity() const { return m_fOpacity; }
    float GetDegrees() const { return m_fDegrees; }
    void SetPlacement(float offset, float scale, float opacity, float degrees)
    {
        m_fOffset = offset;
        m_fScale = scale;
        m_fOpacity = opacity;
        m_fDegrees = degrees;
    }

private:
    bool IsRotated() const { return GetFlag(kRotateX); }

    uint32_t m_flags = 0; // eFlags
    cHandleT<eSprite> m_sprite;
    float m_fOffset = 0.0f; // along the ray to the light: 1 on it, 0 at the centre, -1 mirrored
    float m_fScale = 1.0f;
    float m_fOpacity = 1.0f; // shown in the name; the flare's fade alone sets the drawing
    float m_fDegrees = 180.0f; // the turn at the screen's edge, with kRotateX
};

// The table "Flags".
const cEnum* cGetEnum(eLensFlareSprite::eFlags);

extern template class cReflected<eLensFlareSprite, cBase>;
