#pragma once

// eReflectionModelMtl: the two-layer model material whose second layer is a screen-aligned
// reflection texture (eScreenLayerModelMtl gives the layers). Owns what its base owns;
// threads as eMaterial.

#include "eRuntime/render/material/eScreenLayerModelMtl.h"
#include "eRuntime/system/ePlatformWriteTable.h"

class eReflectionModelMtl : public cReflected<eReflectionModelMtl, eScreenLayerModelMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eReflectionModelMtl", .friendlyName = "Reflection Model Material", .id = 287};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    // Which layer is the reflection (first / second).
    enum eMaterialType : int {
        kReflectionTextureMatrix = 0,
        kTextureMatrixReflection = 1,
    };
    // How the layers blend (first / second), eScreenLayerModelMtl's choices.
    enum eReflectionBlendMode : int {
        kNormalAdd = eScreenLayerModelMtl::kNormalAdd,
        kNormalTransparent = eScreenLayerModelMtl::kNormalTransparent,
        kNormalSubtract = eScreenLayerModelMtl::kNormalSubtract,
        kAddAdd = eScreenLayerModelMtl::kAddAdd,
    };

    explicit eReflectionModelMtl(cBase* owner);
    // The layers' part, then the device data again.
    eReflectionModelMtl& operator=(const eReflectionModelMtl& source);

    // "General": "Flags", "Cull Flags", "Textures", "Blend Mode Pass 1", "Diffuse Color 1",
    // "Diffuse Color 2", "Emissive Color"; "Texture coordinates": "Type", "Texcoords".
    // Every edit rebuilds the device data. Version 2 only is read.
    static const cFields& Fields();
    // Rebuilds the device data once the block has read.
    bool OnRead(unsigned int version);

    eMaterialType GetMaterialType() const { return static_cast<eMaterialType>(m_type); }
    void SetMaterialType(eMaterialType type) { m_type = type; }
    eReflectionBlendMode GetReflectionBlendMode() const { return static_cast<eReflectionBlendMode>(m_blendMode); }
    void SetReflectionBlendMode(eReflectionBlendMode mode) { m_blendMode = mode; }

    // Device side.
    void CreateData() override;

    // The writers of the platform chunk, slot 0 (pc) filled from the start.
    static ePlatformWriteTable<eReflectionModelMtl> s_platformWrite;
    static bool SetPlatformWrite(int platform, ePlatformWriteTable<eReflectionModelMtl>::Writer writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

private:
    // The reflection family's blocks and programs.
    static const Family& GetFamily();
    void AssignCopy(const cBase* source) override;
};

// The tables "Type" and "Blend Mode".
const cEnum* cGetEnum(eReflectionModelMtl::eMaterialType);
const cEnum* cGetEnum(eReflectionModelMtl::eReflectionBlendMode);

extern template class cReflected<eReflectionModelMtl, eScreenLayerModelMtl>;
