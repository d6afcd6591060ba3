#pragma once

// eRefractionModelMtl: the two-layer model material whose second layer is a screen-aligned
// texture displaced by the refracted view direction (water, glass, heat), with its index of
// refraction and another platform's settings (eScreenLayerModelMtl gives the layers). Owns
// what its base owns, the settings among them; a copy owns copies of its own. Threads as
// eMaterial.

#include "eRuntime/render/material/eScreenLayerModelMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eRefractionModelMtl : public cReflected<eRefractionModelMtl, eScreenLayerModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eRefractionModelMtl", .friendlyName = "Refraction Model Material", .id = 314};
    static constexpr unsigned int kVersion = 3; // of the stored block, the only one read

    // Which layer is the refraction (first / second).
    enum eMaterialType : int {
        kRefractionTextureMatrix = 0,
        kTextureMatrixRefraction = 1,
    };
    // How the layers blend (first / second), eScreenLayerModelMtl's choices.
    enum eRefractionBlendMode : int {
        kNormalAdd = eScreenLayerModelMtl::kNormalAdd,
        kNormalTransparent = eScreenLayerModelMtl::kNormalTransparent,
        kNormalSubtract = eScreenLayerModelMtl::kNormalSubtract,
        kAddAdd = eScreenLayerModelMtl::kAddAdd,
    };

    explicit eRefractionModelMtl(cBase* owner);
    // The layers' part, the index of refraction and a copy of source's settings of its
    // own, then the device data again.
    eRefractionModelMtl& operator=(const eRefractionModelMtl& source);

    // "General": the reflection's records and "Index of Refraction"; "Texture
    // coordinates": "Type", "Texcoords"; "Xbox Only Settings": "Xbox Settings". Every edit
    // rebuilds the device data. Version 3 only is read.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    eMaterialType GetMaterialType() const { return static_cast<eMaterialType>(m_type); }
    void SetMaterialType(eMaterialType type) { m_type = type; }
    eRefractionBlendMode GetRefractionBlendMode() const { return static_cast<eRefractionBlendMode>(m_blendMode); }
    void SetRefractionBlendMode(eRefractionBlendMode mode) { m_blendMode = mode; }
    float GetIndexOfRefraction() const { return m_fIndexOfRefraction; }
    void SetIndexOfRefraction(float index) { m_fIndexOfRefraction = index; }


    // Device side: the settings choose the programs first.
    void CreateData() override;
    // The layers' steps, then the index of refraction into the pixel block.
    void Apply(const eCamera* camera, const eWorld* world) const override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eRefractionModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eRefractionModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    // The refraction family's blocks and programs.
    static const Family& GetFamily();
    void AssignCopy(const cBase* source) override;

    float m_fIndexOfRefraction = 0.75f; // the editor offers 0 to 16, files may hold any
};

// The tables "Type" and "Blend Mode".
const cEnum* cGetEnum(eRefractionModelMtl::eMaterialType);
const cEnum* cGetEnum(eRefractionModelMtl::eRefractionBlendMode);

extern template class cReflected<eRefractionModelMtl, eScreenLayerModelMtl>;
