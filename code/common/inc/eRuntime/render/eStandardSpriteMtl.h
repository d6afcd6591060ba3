#pragma once

// eStandardSpriteMtl: the sprite material with one diffuse texture (texture slot 0) and, for
// the Texture Matrix type, an owned texture-coordinate generator that animates it. Owns the
// generator and its platform data, never shares them. Threads as eMaterial.

#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eTexCoordGen.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/object/cBasePtr.h"

class eStandardSpriteMtl : public cReflected<eStandardSpriteMtl, eSpriteMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eStandardSpriteMtl", .friendlyName = "Standard Sprite Material", .id = 66};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    // "General": blend mode, diffuse colour, flags and textures; then "Texture coordinates":
    // the type and the owned generator. The block holds the diffuse texture, the type, the
    // generator and the platform chunk.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    // How texture coordinates are applied.
    enum eMaterialType : int {
        kNormal = 0,
        kTextureMatrix = 1,
    };
    // The texture slots.
    enum eTextures : int {
        kDiffuse = 0,
    };

    // Defaults, then the device data.
    explicit eStandardSpriteMtl(cBase* owner);
    // Destroys the generator, then the platform data.
    ~eStandardSpriteMtl() override;
    // The sprite part, the type and a copy of source's generator of its own (none when
    // source has none), then the device data again.
    eStandardSpriteMtl& operator=(const eStandardSpriteMtl& source);

    eMaterialType GetMaterialType() const { return static_cast<eMaterialType>(m_type); }
    bool IsTextureMatrix() const { return GetMaterialType() == kTextureMatrix; }
    void SetMaterialType(eMaterialType type) { m_type = type; }
    const eTexCoordGen* GetTexCoordGen() const { return m_pTexCoordGen.Get(); }

    // Device side.
    void CreateData() override;
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    void ApplyDynamic(const eCamera& camera, const mOCS& frame, eColor color, float opacity) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eStandardSpriteMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eStandardSpriteMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    int32_t m_type = kNormal; // an eMaterialType
    cBasePtrT<eTexCoordGen> m_pTexCoordGen {this};
};

// The tables "Type" and "Textures".
const cEnum* cGetEnum(eStandardSpriteMtl::eMaterialType);
const cEnum* cGetEnum(eStandardSpriteMtl::eTextures);

extern template class cReflected<eStandardSpriteMtl, eSpriteMtl>;
