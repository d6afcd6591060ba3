#pragma once

// eSpriteMtl: the base of the materials sprites and fonts draw with: the material's blend
// mode and textures plus depth and alpha-test flags and a diffuse colour the draw colour is
// modulated by. Owns what eMaterial owns; threads as eMaterial.

#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/view/eColor.h"

#include <cstdint>

class mOCS;

class eSpriteMtl : public cReflected<eSpriteMtl, eMaterial> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSpriteMtl", .friendlyName = "Sprite Material", .id = 63,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of the sprite material's own block, the only one read

    // The sprite flags, then the diffuse colour as its 32-bit value; the kinds show them.
    static const cFields& Fields();

    // Bits of the sprite flags.
    enum eSpriteMtlFlags : int {
        kAlphaTest = 1,
        kNoZWrite = 8,
        kNoZTest = 16,
    };

    explicit eSpriteMtl(cBase* owner) : cReflected(owner) {}
    // The material part (platform data into this material's own), the flags and the colour.
    eSpriteMtl& operator=(const eSpriteMtl& source);

    // True when any bit of flag is set.
    bool GetSpriteFlag(int flag) const { return (m_spriteFlags & static_cast<uint32_t>(flag)) != 0; }
    void SetSpriteFlag(int flag, bool on);
    uint32_t GetSpriteFlags() const { return m_spriteFlags; }
    eColor GetDiffuseColor() const { return m_diffuseColor; }
    void SetDiffuseColor(eColor color) { m_diffuseColor = color; }

    // The per-draw constants of one sprite: frame through camera to projection, and color
    // modulated by the diffuse colour with its alpha scaled by opacity.
    virtual void ApplyDynamic(const eCamera& camera, const mOCS& frame, eColor color, float opacity) const = 0;

private:
    void AssignCopy(const cBase* source) override = 0;

    uint32_t m_spriteFlags = kNoZWrite | kNoZTest;
    eColor m_diffuseColor {0xFFFFFFFFu};
};

// The table "Sprite Flags".
const cEnum* cGetEnum(eSpriteMtl::eSpriteMtlFlags);

extern template class cReflected<eSpriteMtl, eMaterial>;
