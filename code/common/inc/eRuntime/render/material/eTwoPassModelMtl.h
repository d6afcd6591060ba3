#pragma once

// eTwoPassModelMtl: the model material with two textured layers combined in the pixel
// program: texture slot 0 for the first, slot 1 for the second, each with its own way of
// applying texture coordinates, and one choice of how the two blend. Owns its two
// texture-coordinate generators (embedded) and its settings; copies get copies of their
// own. Threads as eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/eTexCoordGen.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include <cstdint>

class eTwoPassModelMtl : public cReflected<eTwoPassModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eTwoPassModelMtl", .friendlyName = "Two-Pass Model Material", .id = 73};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    // How each layer applies texture coordinates: first layer / second layer.
    enum eMaterialType : int {
        kNormalTextureMatrix = 0,
        kTextureMatrixNormal = 1,
        kTextureMatrixTextureMatrix = 2,
        kNormalSpheremap = 3,
    };
    // How the layers blend: first layer / second layer.
    enum eTwoPassBlendMode : int {
        kNormalAdd = 0,
        kNormalTransparent = 1,
        kNormalSubtract = 2,
        kNormalAlphaModulate = 3,
        kAddAdd = 4,
    };
    // The texture slots.
    enum eTextures : int {
        kPass1 = 0,
        kPass2 = 1,
    };
    // The model defaults, then the device data.
    explicit eTwoPassModelMtl(cBase* owner);
    // Destroys the settings and the platform data, then the generators.
    ~eTwoPassModelMtl() override;
    // The model part, the type, the blend, both generators, the second colour and a copy
    // of source's settings of its own, then the device data again.
    eTwoPassModelMtl& operator=(const eTwoPassModelMtl& source);

    // "General": "Flags", "Cull Flags", "Textures", "Blend Mode Pass 1", "Diffuse Color 1",
    // "Diffuse Color 2", "Emissive Color"; "Texture coordinates": "Type", "Texcoords Pass
    // 1", "Texcoords Pass 2"; "Xbox Only Settings": "Xbox Settings". Every edit rebuilds
    // the device data. Version 2 only is read.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read and warns of each used generator
    // that moves nothing.
    bool OnRead(unsigned int version);

    eMaterialType GetMaterialType() const { return static_cast<eMaterialType>(m_type); }
    void SetMaterialType(eMaterialType type) { m_type = type; }
    eTwoPassBlendMode GetTwoPassBlendMode() const { return static_cast<eTwoPassBlendMode>(m_blendMode); }
    void SetTwoPassBlendMode(eTwoPassBlendMode mode) { m_blendMode = mode; }
    eColor GetDiffuseColor2() const { return m_diffuseColor2; }
    void SetDiffuseColor2(eColor color) { m_diffuseColor2 = color; }
    // pass: 0 or 1.
    eTexCoordGen& GetTexCoordGen(int pass) { return pass == 0 ? m_texCoordGen1 : m_texCoordGen2; }
    const eTexCoordGen& GetTexCoordGen(int pass) const { return pass == 0 ? m_texCoordGen1 : m_texCoordGen2; }

    // Device side.
    void CreateData() override;
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    void ApplyDynamic(const eDrawInfo& record, const mOCS& frame, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eTwoPassModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eTwoPassModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    // The embedded generators as their property records reach them; an editor changes
    // them in place.
    const eTexCoordGen* GetTexCoordGen1() const { return &m_texCoordGen1; }
    const eTexCoordGen* GetTexCoordGen2() const { return &m_texCoordGen2; }
    // Whether the first or the second layer moves by its generator.
    bool UsesTexCoordGen1() const;
    bool UsesTexCoordGen2() const;

    int32_t m_type = kNormalTextureMatrix; // an eMaterialType
    int32_t m_blendMode = kNormalAdd; // an eTwoPassBlendMode
    eTexCoordGen m_texCoordGen1 {this};
    eTexCoordGen m_texCoordGen2 {this};
    eColor m_diffuseColor2 {0xFFFFFFFFu};
};

// The tables "Type", "Blend Mode" and "Textures".
const cEnum* cGetEnum(eTwoPassModelMtl::eMaterialType);
const cEnum* cGetEnum(eTwoPassModelMtl::eTwoPassBlendMode);
const cEnum* cGetEnum(eTwoPassModelMtl::eTextures);

extern template class cReflected<eTwoPassModelMtl, eModelMtl>;
