#pragma once

// eRefractionModelMtl: the two-layer model material whose one layer is a texture moved by an
// animated texture matrix and whose other maps a screen-aligned texture displaced by the
// refracted view direction (water, glass, heat). Owns its embedded texture-coordinate
// generator and what eModelMtl owns, another platform's settings among them; a copy owns
// copies of its own. Threads as eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/ePlatformWriteTable.h"
#include "eRuntime/render/material/eTexCoordGen.h"

class eRefractionModelMtl : public cReflected<eRefractionModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eRefractionModelMtl", .friendlyName = "Refraction Model Material", .id = 314};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read

    // Which layer is the refraction (first / second).
    enum eMaterialType : int {
        kRefractionTextureMatrix = 0,
        kTextureMatrixRefraction = 1,
    };
    // How the layers blend (first / second); the values of the reflection's choice.
    enum eRefractionBlendMode : int {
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

    explicit eRefractionModelMtl(cBase* owner);
    // As the reflection's, with the index of refraction and a copy of source's settings of
    // its own, then the device data again.
    eRefractionModelMtl& operator=(const eRefractionModelMtl& source);

    // "General": the reflection's records and "Index of Refraction"; "Texture
    // coordinates": "Type", "Texcoords"; "Xbox Only Settings": "Xbox Settings". Every edit
    // rebuilds the device data.
    static const cPropertyGroup* Properties();

    eMaterialType GetMaterialType() const { return static_cast<eMaterialType>(m_type); }
    void SetMaterialType(eMaterialType type) { m_type = type; }
    eRefractionBlendMode GetRefractionBlendMode() const { return static_cast<eRefractionBlendMode>(m_blendMode); }
    void SetRefractionBlendMode(eRefractionBlendMode mode) { m_blendMode = mode; }
    float GetIndexOfRefraction() const { return m_fIndexOfRefraction; }
    void SetIndexOfRefraction(float index) { m_fIndexOfRefraction = index; }
    eColor GetDiffuseColor2() const { return m_diffuseColor2; }
    void SetDiffuseColor2(eColor color) { m_diffuseColor2 = color; }
    eTexCoordGen& GetTexCoordGen() { return m_texCoordGen; }
    const eTexCoordGen& GetTexCoordGen() const { return m_texCoordGen; }
    // The generator as the editor reaches it: the object itself, edited through its own
    // records.
    const eTexCoordGen* GetTexCoordGenObject() const { return &m_texCoordGen; }

    void Write(cFile& file) const override;
    // Version 3 only; another, or a failing part, is skipped and gives false. Rebuilds the
    // device data after a good read.
    bool Read(cFile& file, cMemPool* pool) override;
    // The material's own visit, then the generator and the settings.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

    // Device side.
    void CreateData() override;
    // The shared steps with both slots; with a camera, the two texture matrices and the
    // index of refraction.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    void ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eRefractionModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eRefractionModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    void AssignCopy(const cBase* source) override;
    void PlatformWrite(cFile& file) const { s_platformWrite.Write(*this, file); }

    int32_t m_type = kTextureMatrixRefraction; // an eMaterialType
    int32_t m_blendMode = kNormalAdd; // an eRefractionBlendMode
    eTexCoordGen m_texCoordGen {this};
    float m_fIndexOfRefraction = 0.75f; // the editor offers 0 to 16, files may hold any
    eColor m_diffuseColor2 {0xFFFFFFFFu}; // of the second layer
};

// The tables "Type", "Blend Mode" and "Textures".
const cEnum* cGetEnum(eRefractionModelMtl::eMaterialType);
const cEnum* cGetEnum(eRefractionModelMtl::eRefractionBlendMode);
const cEnum* cGetEnum(eRefractionModelMtl::eTextures);

extern template class cReflected<eRefractionModelMtl, eModelMtl>;
