#pragma once

// eReflectionModelMtl: the two-layer model material whose one layer is a texture moved by an
// animated texture matrix and whose other maps a screen-aligned reflection texture through
// the camera's own texture projection. Owns its embedded texture-coordinate generator and
// what eModelMtl owns; threads as eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/ePlatformWriteTable.h"
#include "eRuntime/render/material/eTexCoordGen.h"

class eReflectionModelMtl : public cReflected<eReflectionModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eReflectionModelMtl", .friendlyName = "Reflection Model Material", .id = 287};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    // Which layer is the reflection (first / second).
    enum eMaterialType : int {
        kReflectionTextureMatrix = 0,
        kTextureMatrixReflection = 1,
    };
    // How the layers blend (first / second); "Add / Add" makes the material additive.
    enum eReflectionBlendMode : int {
        kNormalAdd = 0,
        kNormalTransparent = 1,
        kNormalSubtract = 2,
        kAddAdd = 3,
    };
    // The texture slots.
    enum eTextures : int {
        kPass1 = 0,
        kPass2 = 1,
    };

    explicit eReflectionModelMtl(cBase* owner);
    // The model-material part, the type, the blend choice, the generator's settings and
    // the second colour, then the device data again.
    eReflectionModelMtl& operator=(const eReflectionModelMtl& source);

    // "General": "Flags", "Cull Flags", "Textures", "Blend Mode Pass 1", "Diffuse Color 1",
    // "Diffuse Color 2", "Emissive Color"; "Texture coordinates": "Type", "Texcoords".
    // Every edit rebuilds the device data.
    static const cPropertyGroup* Properties();

    eMaterialType GetMaterialType() const { return static_cast<eMaterialType>(m_type); }
    void SetMaterialType(eMaterialType type) { m_type = type; }
    eReflectionBlendMode GetReflectionBlendMode() const { return static_cast<eReflectionBlendMode>(m_blendMode); }
    void SetReflectionBlendMode(eReflectionBlendMode mode) { m_blendMode = mode; }
    eColor GetDiffuseColor2() const { return m_diffuseColor2; }
    void SetDiffuseColor2(eColor color) { m_diffuseColor2 = color; }
    eTexCoordGen& GetTexCoordGen() { return m_texCoordGen; }
    const eTexCoordGen& GetTexCoordGen() const { return m_texCoordGen; }
    // The generator as the editor reaches it: the object itself, edited through its own
    // records.
    const eTexCoordGen* GetTexCoordGenObject() const { return &m_texCoordGen; }

    void Write(cFile& file) const override;
    // Version 2 only; another, or a failing part, is skipped and gives false. Rebuilds the
    // device data after a good read.
    bool Read(cFile& file, cMemPool* pool) override;
    // The material's own visit, then the generator.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

    // Device side.
    void CreateData() override;
    // The shared steps with both slots; with a camera, the two texture matrices.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    void ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eReflectionModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eReflectionModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    void AssignCopy(const cBase* source) override;
    void PlatformWrite(cFile& file) const { s_platformWrite.Write(*this, file); }

    int32_t m_type = kTextureMatrixReflection; // an eMaterialType
    int32_t m_blendMode = kNormalAdd; // an eReflectionBlendMode
    eTexCoordGen m_texCoordGen {this};
    eColor m_diffuseColor2 {0xFFFFFFFFu}; // of the second layer
};

// The tables "Type", "Blend Mode" and "Textures".
const cEnum* cGetEnum(eReflectionModelMtl::eMaterialType);
const cEnum* cGetEnum(eReflectionModelMtl::eReflectionBlendMode);
const cEnum* cGetEnum(eReflectionModelMtl::eTextures);

extern template class cReflected<eReflectionModelMtl, eModelMtl>;
