#pragma once

// eOnePassModelMtl: the model material with one lit, diffuse-textured layer (texture slot
// 0) whose coordinates are used as they are, moved by an animated texture matrix or
// replaced by a sphere map. Owns its texture-coordinate generator, which exists exactly
// while the type is Texture Matrix, and its settings; copies get copies of their own.
// Threads as eMaterial.

#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/eTexCoordGen.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include <cstdint>

class eOnePassModelMtl : public cReflected<eOnePassModelMtl, eModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eOnePassModelMtl", .friendlyName = "One Pass Model Material", .id = 27};
    static constexpr unsigned int kVersion = 5; // of the stored block, the only one read

    // How the diffuse texture's coordinates are applied.
    enum eMaterialType : int {
        kNormal = 0,
        kTextureMatrix = 1,
        kSpheremap = 2,
    };
    // The texture slots.
    enum eTextures : int {
        kDiffuse = 0,
    };

    // The model defaults, then the device data.
    explicit eOnePassModelMtl(cBase* owner);
    // Destroys the generator, then the settings and the platform data.
    ~eOnePassModelMtl() override;
    // The model part, the type and copies of source's generator and settings of its own,
    // then the device data again.
    eOnePassModelMtl& operator=(const eOnePassModelMtl& source);

    // "General": "Flags", "Cull Flags", "Blend Mode", "Diffuse Color", "Emissive Color",
    // "Textures"; "Texture coordinates": "Type", "Texcoords"; "Xbox Only Settings": "Xbox
    // Settings". Every edit rebuilds the device data.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read and warns of a generator that moves
    // nothing.
    bool OnRead(unsigned int version);

    eMaterialType GetMaterialType() const { return static_cast<eMaterialType>(m_type); }
    void SetMaterialType(eMaterialType type) { m_type = type; }
    eTexCoordGen* GetTexCoordGen() const { return m_pTexCoordGen.Get(); }
    // Takes generator, deleting the one held; CreateData drops it again unless the type is
    // Texture Matrix.
    void SetTexCoordGen(eTexCoordGen* generator) { m_pTexCoordGen = generator; }

    // Device side.
    void CreateData() override;
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    void ApplyDynamic(const eDrawInfo& record, const mOCS& frame, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eOnePassModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eOnePassModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    bool IsTextureMatrix() const { return GetMaterialType() == kTextureMatrix; }

    int32_t m_type = kNormal; // an eMaterialType
    cBasePtrT<eTexCoordGen> m_pTexCoordGen {this};
};

// The tables "Type" and "Textures".
const cEnum* cGetEnum(eOnePassModelMtl::eMaterialType);
const cEnum* cGetEnum(eOnePassModelMtl::eTextures);

extern template class cReflected<eOnePassModelMtl, eModelMtl>;
